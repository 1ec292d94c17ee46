#pragma once
// A compiled vertex shader held for the renderer (see cShaderObject), named so in resource
// reports.
#include "render/ShaderObject.h"

class cVertexShader : public cShaderObject {
public:
    explicit cVertexShader(platform::cGraphicsShader* shader) : cShaderObject(shader, false) {}
    const char* GetTypeName() const override { return "VertexShader"; }
};
