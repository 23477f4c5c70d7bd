#pragma once
// The view of a 3D scene: an eye position, a viewing direction and an up vector, used as
// stored (nothing normalises them). A camera shot has the same nine floats.
#include "scene/Vec3.h"

struct CameraShot {
    Vec3 eye;
    Vec3 direction{0, 0, -1};
    Vec3 up{0, 1, 0};
};

class CCamera {
public:
    Vec3 eye;
    Vec3 direction{0, 0, -1};
    Vec3 up{0, 1, 0};

    void MoveAlongDirection(float distance) { eye += direction * distance; }
    void MoveAlongUp(float distance) { eye += up * distance; }
    // Along up x direction: with direction (0, 0, -1) and up (0, 1, 0), positive is -x.
    void MoveSideways(float distance) { eye += Cross(up, direction) * distance; }
    // Turns direction and up by angle radians about up x direction.
    void Pitch(float angle);
    // Multiplies the current model-view matrix by the view rotation (rows direction x up,
    // up, -direction), then, unless rotationOnly, translates by -eye.
    void Apply(bool rotationOnly = false) const;

    void SetShot(const CameraShot& shot)
    {
        eye = shot.eye;
        direction = shot.direction;
        up = shot.up;
    }
    CameraShot Shot() const { return {eye, direction, up}; }
};
