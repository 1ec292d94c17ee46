#pragma once
// Minimal: a shader definition known by its name only; it lacks the definition file, its passes
// and its compiled shaders.
//
// The definition of the shader a material draws with, named by its file path.
#include "core/RefCounted.h"
#include "core/String.h"

class cShaderDefinition : public cRefCounted {
public:
    explicit cShaderDefinition(const cString& name) : name(name) {}

    const cString& GetName() const { return name; }

private:
    cString name;
};
