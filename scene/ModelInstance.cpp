/*
 * Draws a model at its placement; the Wizard's scale comes after the transform, so it shrinks the
 * mesh and not its position.
 */
#include "scene/ModelInstance.h"

#include "scene/Model.h"

#include <GL/gl.h>

void CModelInstance::Draw() const
{
    if (!model)
        return;
    glDisable(GL_CULL_FACE);
    glPushMatrix();
    glMultMatrixf(transform.Data());
    if (model->Path() == CModel::kWizardPath)
        glScalef(0.5f, 0.5f, 0.5f);
    model->Draw();
    glPopMatrix();
    glEnable(GL_CULL_FACE);
}
