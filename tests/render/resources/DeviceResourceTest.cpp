// The renderer's walk of its device objects on the scripted device: a reset renews only the
// default-pool ones, a re-created device all of them, each with its contents.
#include "render/ShaderObject.h"
#include "render/Texture.h"
#include "render/VertexDeclaration.h"
#include "render/resources/D3DIndexBuffer.h"
#include "support/ScriptedRenderer.h"

#include <gtest/gtest.h>

#include <cstring>

using namespace platform;

namespace {

struct sObjects {
    cRefPtr<cTexture> managed, target;
    cRefPtr<cD3DIndexBuffer> indices;
    cRefPtr<cShaderObject> shader;
    cRefPtr<cVertexDeclaration> declaration;
};

sObjects Make(cGraphicsDevice& device) {
    sObjects made;
    cGraphicsTexture* texture = nullptr;
    EXPECT_EQ(device.CreateTexture(4, 4, 1, 0, D3DFMT_A8R8G8B8, D3DPOOL_MANAGED, &texture), D3D_OK);
    std::memset(texture->PeekLevel(0)->Bits(), 0xAB, 64);
    made.managed.Attach(new cTexture(texture));
    texture->Release();
    EXPECT_EQ(device.CreateTexture(8, 8, 1, D3DUSAGE_RENDERTARGET, D3DFMT_A8R8G8B8, D3DPOOL_DEFAULT, &texture), D3D_OK);
    made.target.Attach(new cTexture(texture));
    texture->Release();
    cGraphicsBuffer* buffer = nullptr;
    EXPECT_EQ(device.CreateIndexBuffer(6, 0, D3DFMT_INDEX16, D3DPOOL_MANAGED, &buffer), D3D_OK);
    const uint16_t indices[3] = {7, 8, 9};
    void* data = nullptr;
    EXPECT_EQ(buffer->Lock(0, 0, &data), D3D_OK);
    std::memcpy(data, indices, sizeof indices);
    cRefPtr<cD3DIndexStore> indexStore;
    indexStore.Attach(new cD3DIndexStore(buffer, D3DPOOL_MANAGED, 6));
    made.indices.Attach(new cD3DIndexBuffer(3, D3DFMT_INDEX16, D3DPOOL_MANAGED, indexStore.Get()));
    buffer->Release();
    const uint8_t code[] = {1, 2, 3};
    cGraphicsShader* shader = nullptr;
    EXPECT_EQ(device.CreatePixelShader(code, sizeof code, &shader), D3D_OK);
    made.shader.Attach(new cShaderObject(shader));
    shader->Release();
    const D3DVERTEXELEMENT9 elements[] = {{0, 0, D3DDECLTYPE_FLOAT3, 0, 0, 0}, {0xFF, 0, D3DDECLTYPE_UNUSED, 0, 0, 0}};
    cGraphicsDeclaration* declaration = nullptr;
    EXPECT_EQ(device.CreateVertexDeclaration(elements, 2, &declaration), D3D_OK);
    made.declaration.Attach(new cVertexDeclaration(declaration));
    declaration->Release();
    return made;
}

size_t Listed(const sDeviceResourceLists& lists) {
    return lists.vertexBuffers.Count() + lists.indexBuffers.Count() + lists.vertexShaders.Count() +
           lists.pixelShaders.Count() + lists.declarations.Count() + lists.textures.Count() + lists.surfaces.Count() +
           lists.queries.Count();
}

} // namespace

TEST(DeviceResourceTest, AResetRenewsTheDefaultPoolAndANewDeviceEverything) {
    cScriptedRenderer s;
    sObjects objects = Make(*s.renderer->GetDevice());
    const sDeviceResourceLists& lists = s.renderer->GetDeviceResourceLists();
    EXPECT_EQ(Listed(lists), 5u);
    EXPECT_EQ(lists.textures.Count(), 2u);
    EXPECT_EQ(lists.indexBuffers.Count(), 1u);
    EXPECT_EQ(lists.pixelShaders.Count(), 1u);
    EXPECT_EQ(lists.declarations.Count(), 1u);
    cGraphicsTexture* managed = objects.managed->GetBaseTexture();
    cGraphicsTexture* target = objects.target->GetBaseTexture();

    // A lost device that asks to be reset.
    s.script->Inject("Present", D3DERR_DEVICELOST);
    s.Frames(1);
    s.script->Inject("TestCooperativeLevel", D3DERR_DEVICENOTRESET);
    s.Frames(1);
    ASSERT_EQ(s.Count("Reset"), 1u);
    EXPECT_EQ(objects.managed->GetBaseTexture(), managed);
    ASSERT_NE(objects.target->GetBaseTexture(), nullptr);
    EXPECT_NE(objects.target->GetBaseTexture(), target);
    EXPECT_EQ(objects.target->GetBaseTexture()->GetDesc().Usage, D3DUSAGE_RENDERTARGET);

    s.renderer->RecreateDevice();
    ASSERT_TRUE(s.renderer->HasDevice());
    ASSERT_NE(objects.managed->GetBaseTexture(), nullptr);
    EXPECT_NE(objects.managed->GetBaseTexture(), managed);
    EXPECT_EQ(objects.managed->GetBaseTexture()->PeekLevel(0)->Bits()[63], 0xAB);
    ASSERT_NE(objects.indices->GetDeviceBuffer(), nullptr);
    EXPECT_EQ(objects.indices->GetDeviceBuffer()->Data()[4], 9);
    ASSERT_NE(objects.shader->GetDeviceShader(), nullptr);
    EXPECT_TRUE(objects.shader->GetDeviceShader()->IsPixelShader());
    EXPECT_EQ(objects.shader->GetDeviceShader()->Code(), (std::vector<uint8_t>{1, 2, 3}));
    ASSERT_NE(objects.declaration->GetDeviceDeclaration(), nullptr);
    EXPECT_EQ(objects.declaration->GetDeviceDeclaration()->Elements().size(), 2u);

    objects = {};
    EXPECT_EQ(Listed(lists), 0u);
}
