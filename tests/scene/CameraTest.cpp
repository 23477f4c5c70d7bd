/*
 * Checks a free camera made of an eye, a direction and an up vector. Moves shift the eye along
 * those vectors as stored, pitching turns the two vectors and leaves the eye alone, and Apply
 * turns all three into the OpenGL view. The moves and the pitch are plain arithmetic, while the
 * view is compared with gluLookAt on a real context.
 */
#include "scene/Camera.h"
#include "support/GLContext.h"

#include <GL/gl.h>
#include <GL/glu.h>
#include <gtest/gtest.h>

#include <functional>
#include <vector>

namespace {

// The tolerance absorbs the rounding of the sine and cosine in a rotation.
void ExpectNear(const Vec3& actual, const Vec3& expected)
{
    EXPECT_NEAR(actual.x, expected.x, 1e-5f);
    EXPECT_NEAR(actual.y, expected.y, 1e-5f);
    EXPECT_NEAR(actual.z, expected.z, 1e-5f);
}

TEST(Camera, MovesFollowTheStoredVectors)
{
    struct Case {
        const char* name;
        CameraShot start;
        std::function<void(CCamera&)> move;
        Vec3 eye;
    };
    // The side axis is up x direction: (0,1,0) x (0,0,-1) = (-1,0,0), so a positive amount moves
    // towards -x and -2 takes x from 1 to 3. Lengths count too: a direction of length 2 moved by 1
    // covers 2 units.
    const std::vector<Case> cases = {
        {"sideways 1 moves towards -x", {}, [](CCamera& c) { c.MoveSideways(1); }, {-1, 0, 0}},
        {"sideways -2", {{1, 1, 1}}, [](CCamera& c) { c.MoveSideways(-2); }, {3, 1, 1}},
        {"along the direction", {{1, 1, 1}}, [](CCamera& c) { c.MoveAlongDirection(2); }, {1, 1, -1}},
        {"along up", {{1, 1, 1}}, [](CCamera& c) { c.MoveAlongUp(3); }, {1, 4, 1}},
        {"vectors are not normalised", {{}, {0, 0, -2}, {0, 3, 0}}, [](CCamera& c) { c.MoveAlongDirection(1); c.MoveAlongUp(1); },
         {0, 3, -2}},
        {"sideways for a camera looking along +x", {{}, {1, 0, 0}, {0, 1, 0}}, [](CCamera& c) { c.MoveSideways(1); }, {0, 0, -1}},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        CCamera camera;
        camera.SetShot(c.start);
        c.move(camera);
        ExpectNear(camera.eye, c.eye);
    }
}

TEST(Camera, PitchTurnsDirectionAndUpAboutTheSideAxis)
{
    CCamera camera;
    camera.eye = {1, 2, 3};
    // A quarter turn takes the view from -z to -y and up from +y to -z. The opposite turn restores
    // both, so the angle is relative to the current pose.
    camera.Pitch(1.5707963f);
    ExpectNear(camera.direction, {0, -1, 0});
    ExpectNear(camera.up, {0, 0, -1});
    EXPECT_EQ(camera.eye, (Vec3{1, 2, 3}));
    camera.Pitch(-1.5707963f);
    ExpectNear(camera.direction, {0, 0, -1});
    ExpectNear(camera.up, {0, 1, 0});
}

TEST(Camera, ApplyIsTheLookAtViewOfAnUprightCamera)
{
    REQUIRE_GL_CONTEXT();
    const CameraShot shots[] = {
        {{1, 2, 3}, {0, 0, -1}, {0, 1, 0}},
        {{-4, 0.5f, 2}, {1, 0, 0}, {0, 1, 0}},
        {{0, 5, 0}, {0, -0.6f, -0.8f}, {0, 0.8f, -0.6f}},
    };
    glMatrixMode(GL_MODELVIEW);
    for (const CameraShot& shot : shots) {
        CCamera camera;
        camera.SetShot(shot);
        float applied[16], lookAt[16], rotationOnly[16];
        // gluLookAt multiplies onto the current matrix, so each of the three views starts from the
        // identity to be comparable.
        glLoadIdentity();
        camera.Apply();
        glGetFloatv(GL_MODELVIEW_MATRIX, applied);
        glLoadIdentity();
        gluLookAt(shot.eye.x, shot.eye.y, shot.eye.z, shot.eye.x + shot.direction.x, shot.eye.y + shot.direction.y,
                  shot.eye.z + shot.direction.z, shot.up.x, shot.up.y, shot.up.z);
        glGetFloatv(GL_MODELVIEW_MATRIX, lookAt);
        glLoadIdentity();
        camera.Apply(true);
        glGetFloatv(GL_MODELVIEW_MATRIX, rotationOnly);
        for (int i = 0; i < 16; ++i) {
            EXPECT_NEAR(applied[i], lookAt[i], 1e-5f) << "element " << i;
            // Elements 12 to 14 hold the translation in OpenGL's column order. Apply(true) leaves
            // them at zero and keeps the rotation.
            EXPECT_NEAR(rotationOnly[i], i >= 12 && i < 15 ? 0.0f : lookAt[i], 1e-5f) << "element " << i;
        }
    }
    glLoadIdentity();
}

} // namespace
