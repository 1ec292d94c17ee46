#pragma once
// Minimal: wraps one compiled device shader; it lacks registration with the renderer and the
// re-creation after device loss.
//
// A vertex-shader or pixel-shader object. Two objects may wrap the same device shader; the
// renderer compares them by it.
#include "core/RefCounted.h"
#include "platform/graphics/GraphicsDevice.h"

class cShaderObject : public cRefCounted {
public:
    explicit cShaderObject(platform::cGraphicsShader* shader) : shader(shader) {
        if (shader) shader->AddRef();
    }
    ~cShaderObject() override {
        if (shader) shader->Release();
    }
    platform::cGraphicsShader* GetDeviceShader() const { return shader; }

private:
    platform::cGraphicsShader* shader;
};
