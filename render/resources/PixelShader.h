#pragma once
// A compiled pixel shader held for the renderer (see cShaderObject), named so in resource
// reports.
#include "render/ShaderObject.h"

class cPixelShader : public cShaderObject {
public:
    explicit cPixelShader(platform::cGraphicsShader* shader) : cShaderObject(shader, true) {}
    const char* GetTypeName() const override { return "PixelShader"; }
};
