#include "visual/ViewGeometry.h"

namespace {
constexpr float kHalfFieldTangent = 0.41421356f; // tan(22.5 degrees)
constexpr float kAspect = 4.0f / 3.0f;

struct MapCamera {
    V3 eye, direction, up;
};

// The world map's camera as it sets itself up: pitch by -0.6 radians about its right axis,
// then move the eye 3 units down and 4.9 units back.
MapCamera WorldMapCamera()
{
    MapCamera camera{{0, 0, 0}, {0, 0, -1}, {0, 1, 0}};
    const M4 pitch = AxisAngle(Cross(camera.up, camera.direction), -0.6f);
    camera.direction = TransformDirection(pitch, camera.direction);
    camera.up = TransformDirection(pitch, camera.up);
    camera.eye = camera.eye - camera.up * 3.0f;
    camera.eye = camera.eye - camera.direction * 4.9f;
    return camera;
}
} // namespace

M4 BoardView() { return Translation({0, 0, -4.7f}) * RotationX(-75.0f * kDegrees); }

Vec2 ProjectToScreen(V3 eye)
{
    const float depth = -eye.z;
    return {400.0f * (1.0f + eye.x / (depth * kHalfFieldTangent * kAspect)), 300.0f * (1.0f - eye.y / (depth * kHalfFieldTangent))};
}

Vec2 MapPictureToScreen(float u, float v)
{
    const MapCamera camera = WorldMapCamera();
    const V3 world{-4.0f + 8.0f * u, 3.0f - 6.0f * v, -5.5f / 1.2f};
    const V3 side = Cross(camera.direction, camera.up);
    const V3 relative = world - camera.eye;
    return ProjectToScreen({Dot(side, relative), Dot(camera.up, relative), -Dot(camera.direction, relative)});
}

V3 MarkerPositionAt(Vec2 screen)
{
    // A marker-frame point (x, 0, z) is at eye (x, a z, b z - 4.7) with a = sin 75, b = cos 75.
    const float a = std::sin(75.0f * kDegrees), b = std::cos(75.0f * kDegrees);
    const float ndcX = screen.x / 400.0f - 1.0f, ndcY = 1.0f - screen.y / 300.0f;
    const float z = ndcY * kHalfFieldTangent * 4.7f / (a + ndcY * kHalfFieldTangent * b);
    const float x = ndcX * kHalfFieldTangent * kAspect * (4.7f - b * z);
    return {x, 0, z};
}

V3 StageToBoard(V3 stage) { return {stage.x, -stage.z, stage.y}; }
