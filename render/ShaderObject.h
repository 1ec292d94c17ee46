#pragma once
// A vertex-shader or pixel-shader object (the two kinds are cVertexShader and cPixelShader in
// render/resources/). Two objects may wrap the same device shader; the renderer compares them by
// it. While the device is lost it keeps the shader's compiled code, from which it makes its device
// shader again on the new device. Each lists itself in the renderer's vertex-shader or pixel-shader
// list.
#include "core/RefCounted.h"
#include "platform/graphics/GraphicsDevice.h"
#include "render/resources/DeviceResource.h"

#include <cstdint>
#include <vector>

class cShaderObject : public cRefCounted, public cDeviceResource {
public:
    // Of the device shader's kind (a vertex shader when there is none).
    explicit cShaderObject(platform::cGraphicsShader* shader)
        : cShaderObject(shader, shader && shader->IsPixelShader()) {}
    cShaderObject(platform::cGraphicsShader* shader, bool pixel);
    ~cShaderObject() override;
    platform::cGraphicsShader* GetDeviceShader() const { return shader; }
    // The kind it was made as, which names its list.
    bool IsPixelShader() const { return pixel; }
    // The name in the renderer's resource reports.
    virtual const char* GetTypeName() const { return "Shader"; }
    // The code kept while the device is lost (empty otherwise).
    const std::vector<uint8_t>& GetSavedCode() const { return code; }

    void OnDeviceLost() {
        if (!shader) return;
        codePixel = shader->IsPixelShader();
        code = shader->Code();
        shader->Release();
        shader = nullptr;
    }
    void OnDeviceReset(platform::cGraphicsDevice& device) {
        if (shader || code.empty()) return;
        const uint32_t size = static_cast<uint32_t>(code.size());
        const HRESULT result = codePixel ? device.CreatePixelShader(code.data(), size, &shader)
                                         : device.CreateVertexShader(code.data(), size, &shader);
        if (!Succeeded(result)) {
            shader = nullptr;
            return;
        }
        code = {};
    }

    void ReleaseDeviceObject() override { OnDeviceLost(); }
    bool RecreateDeviceObject(platform::cGraphicsDevice& device) override {
        const bool made = shader == nullptr && !code.empty();
        OnDeviceReset(device);
        return !made || shader != nullptr;
    }
    bool IsDefaultPool() const override { return false; }

private:
    platform::cGraphicsShader* shader;
    bool pixel = false;     // the list it is in
    bool codePixel = false; // the kind of the kept code
    std::vector<uint8_t> code;
};
