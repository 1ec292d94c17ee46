#pragma once
// Where a base's fixed camera stands: the entity that owns the view and the camera's frame in that
// entity's own frame. The camera becomes the owner's child and takes the frame as its local
// matrix, so that it moves with the base and its world matrix is the frame carried into the world.
#include "core/math/Matrix4.h"

class SEntity;

struct sCameraReference {
    SEntity* owner = nullptr;
    cMatrix4 localFrame;

    // The frame carried into the world by the owner's world matrix (the frame itself without an
    // owner).
    cMatrix4 WorldMatrix() const;
};
