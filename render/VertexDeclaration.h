#pragma once
// Minimal: wraps one device vertex declaration; it lacks the key of vertex formats, the
// declaration map and the re-creation after device loss.
//
// A vertex declaration shared by the meshes whose streams have the same formats.
#include "core/RefCounted.h"
#include "platform/graphics/GraphicsDevice.h"

class cVertexDeclaration : public cRefCounted {
public:
    explicit cVertexDeclaration(platform::cGraphicsDeclaration* declaration) : declaration(declaration) {
        if (declaration) declaration->AddRef();
    }
    ~cVertexDeclaration() override {
        if (declaration) declaration->Release();
    }
    platform::cGraphicsDeclaration* GetDeviceDeclaration() const { return declaration; }

private:
    platform::cGraphicsDeclaration* declaration;
};
