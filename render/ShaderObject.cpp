#include "render/ShaderObject.h"

#include "render/Renderer.h"

cShaderObject::cShaderObject(platform::cGraphicsShader* shader, bool pixel) : shader(shader), pixel(pixel) {
    if (shader) shader->AddRef();
    cRenderer* renderer = cRenderer::Instance();
    if (!renderer) return;
    if (pixel)
        renderer->RegisterPixelShader(this);
    else
        renderer->RegisterVertexShader(this);
}

cShaderObject::~cShaderObject() {
    if (cRenderer* renderer = cRenderer::Instance()) {
        if (pixel)
            renderer->UnregisterPixelShader(this);
        else
            renderer->UnregisterVertexShader(this);
    }
    if (shader) shader->Release();
}
