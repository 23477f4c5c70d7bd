#pragma once
// A model placed in the world. Created and owned by the scene registry; the model is the
// registry's too.
#include "scene/Matrix4.h"

class CModel;

class CModelInstance {
public:
    explicit CModelInstance(CModel* model) : model(model) {}
    virtual ~CModelInstance() = default;

    // Draws the model under the transform with back-face culling off (the Wizard at half
    // size); culling is on again afterwards. An instance without a model draws nothing.
    void Draw() const;

    CModel* Model() const { return model; }
    Matrix4& Transform() { return transform; }
    const Matrix4& Transform() const { return transform; }

private:
    CModel* model;
    Matrix4 transform;
};
