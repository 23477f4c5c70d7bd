/*
 * Pitches a camera and applies its view to the current OpenGL matrix.
 */
#include "scene/Camera.h"

#include "scene/Matrix4.h"

#include <GL/gl.h>

void CCamera::Pitch(float angle)
{
    const Vec3 axis = Cross(up, direction);
    const Matrix4 rotation = Matrix4::FromAxisAngle(angle, axis.x, axis.y, axis.z);
    // Both vectors turn by the one rotation, built beforehand, so the angle between them is kept.
    direction = TransformDirection(rotation, direction);
    up = TransformDirection(rotation, up);
}

void CCamera::Apply(bool rotationOnly) const
{
    const Vec3 side = Cross(direction, up);
    const Vec3 rows[3] = {side, up, direction * -1.0f};
    Matrix4 view;
    for (int r = 0; r < 3; ++r) {
        view.At(r, 0) = rows[r].x;
        view.At(r, 1) = rows[r].y;
        view.At(r, 2) = rows[r].z;
    }
    glMultMatrixf(view.Data());
    // Multiplied in after the rotation, so it acts on points first: they are moved relative to the
    // eye, then turned.
    if (!rotationOnly)
        glTranslatef(-eye.x, -eye.y, -eye.z);
}
