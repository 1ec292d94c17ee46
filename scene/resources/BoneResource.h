#pragma once
// A bone of a skinned mesh ("Bone"): its name (matched against the mesh's weight-map names), its
// position and rotation in its parent's space and a value kept with it.
#include "core/String.h"
#include "core/math/Vector3.h"
#include "scene/SceneResource.h"

class cBoneResource : public cSceneResource {
    DECLARE_CLASS_INFO()

public:
    bool Read(cChunkNode& node);

    const cString& GetName() const { return name; }
    const cVector3& GetPosition() const { return position; }
    // Heading, pitch, bank in radians.
    const cVector3& GetRotation() const { return rotation; }
    float GetValue() const { return value; }

    cString name;
    cVector3 position;
    cVector3 rotation;
    float value = 0.0f;
};

cResourceFactory* GetBoneResourceFactory();
