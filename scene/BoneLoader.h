#pragma once
// Minimal: names its type only; it lacks the reading of bones.
//
// The loader of "Bone" resources.
#include "scene/ResourceLoader.h"

class cBoneLoader : public cResourceLoader {
public:
    const char* TypeName() const override { return "Bone"; }
};
