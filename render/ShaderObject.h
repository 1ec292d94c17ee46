#pragma once
// A vertex-shader or pixel-shader object. Two objects may wrap the same device shader; the
// renderer compares them by it. It keeps its compiled code, from which it makes its device shader
// again on a new device.
#include "core/RefCounted.h"
#include "platform/graphics/GraphicsDevice.h"
#include "render/resources/DeviceResource.h"

#include <cstdint>
#include <vector>

class cShaderObject : public cRefCounted, public cDeviceResource {
public:
    explicit cShaderObject(platform::cGraphicsShader* shader) : shader(shader) {
        if (shader) shader->AddRef();
    }
    ~cShaderObject() override {
        if (shader) shader->Release();
    }
    platform::cGraphicsShader* GetDeviceShader() const { return shader; }

    void ReleaseDeviceObject() override {
        if (!shader) return;
        pixel = shader->IsPixelShader();
        code = shader->Code();
        shader->Release();
        shader = nullptr;
    }
    bool RecreateDeviceObject(platform::cGraphicsDevice& device) override {
        if (shader) return true;
        if (code.empty()) return true; // nothing was made
        const uint32_t size = static_cast<uint32_t>(code.size());
        const HRESULT result = pixel ? device.CreatePixelShader(code.data(), size, &shader)
                                     : device.CreateVertexShader(code.data(), size, &shader);
        if (!Succeeded(result)) shader = nullptr;
        return shader != nullptr;
    }
    bool IsDefaultPool() const override { return false; }

private:
    platform::cGraphicsShader* shader;
    bool pixel = false;
    std::vector<uint8_t> code;
};
