#pragma once
// Minimal: wraps one device vertex declaration and makes it again on a new device; it lacks the
// key of vertex formats and the declaration map.
//
// A vertex declaration shared by the meshes whose streams have the same formats.
#include "core/RefCounted.h"
#include "platform/graphics/GraphicsDevice.h"
#include "render/resources/DeviceResource.h"

#include <vector>

class cVertexDeclaration : public cRefCounted, public cDeviceResource {
public:
    explicit cVertexDeclaration(platform::cGraphicsDeclaration* declaration) : declaration(declaration) {
        if (declaration) declaration->AddRef();
    }
    ~cVertexDeclaration() override {
        if (declaration) declaration->Release();
    }
    platform::cGraphicsDeclaration* GetDeviceDeclaration() const { return declaration; }

    void ReleaseDeviceObject() override {
        if (!declaration) return;
        elements = declaration->Elements();
        declaration->Release();
        declaration = nullptr;
    }
    bool RecreateDeviceObject(platform::cGraphicsDevice& device) override {
        if (declaration) return true;
        if (elements.empty()) return true; // nothing was made
        if (!Succeeded(
                device.CreateVertexDeclaration(elements.data(), static_cast<uint32_t>(elements.size()), &declaration)))
            declaration = nullptr;
        return declaration != nullptr;
    }
    bool IsDefaultPool() const override { return false; }

private:
    platform::cGraphicsDeclaration* declaration;
    std::vector<platform::D3DVERTEXELEMENT9> elements;
};
