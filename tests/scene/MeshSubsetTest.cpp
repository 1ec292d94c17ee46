// Mesh subsets: streams and their declaration, the chain of subsets, pipe data, copies, and the
// material edits over a subtree.
#include "scene/MeshSubset.h"

#include "render/Texture.h"
#include "scene/3dObject.h"
#include "scene/Mesh.h"
#include "support/ScriptedRenderer.h"

#include <gtest/gtest.h>

#include <vector>

namespace {

cRefPtr<cMeshSubset> NewSubset() {
    cRefPtr<cMeshSubset> subset;
    subset.Attach(CreateDrawBatch());
    return subset;
}

// The chain from head as the positions of its links in subsets.
std::vector<int> Chain(cMeshSubset* head, const std::vector<cRefPtr<cMeshSubset>>& subsets) {
    std::vector<int> found;
    for (cMeshSubset* link = head; link && found.size() < 16; link = link->GetNextSubset())
        for (size_t i = 0; i < subsets.size(); ++i)
            if (subsets[i].Get() == link) found.push_back(static_cast<int>(i));
    return found;
}

} // namespace

TEST(MeshSubset, NewSubsetsHoldTheDefaults) {
    cRefPtr<cMeshSubset> subset = NewSubset();
    EXPECT_EQ(subset->GetPrimitiveType(), cMeshSubset::kTriangleList);
    EXPECT_EQ(subset->GetPrimitiveCount(), 0);
    EXPECT_EQ(subset->GetInstanceCount(), 0);
    EXPECT_TRUE(subset->IsIndexed());
    EXPECT_EQ(subset->GetBoundingSphere(), (cVector4{0, 0, 0, 1e10f}));
    EXPECT_EQ(subset->GetStreamCount(), 0);
    EXPECT_EQ(subset->GetPipeData(), nullptr);
}

TEST(MeshSubset, DeclarationsComeFromTheStreamsOrTheMeshsFirstStream) {
    cScriptedRenderer s;
    cRefPtr<cVertexFormat> positions, coords;
    positions.Attach(s.renderer->GetVertexFormat(cString("pf43.mvfm")));
    coords.Attach(s.renderer->GetVertexFormat(cString("uf42.mvfm")));
    cRefPtr<cD3DVertexBuffer> meshStream, first, second;
    meshStream.Attach(s.renderer->CreateVertexBuffer(4, 1, positions.Get()));
    first.Attach(s.renderer->CreateVertexBuffer(4, 1, positions.Get()));
    second.Attach(s.renderer->CreateVertexBuffer(4, 1, coords.Get()));
    cRefPtr<cMesh> mesh;
    mesh.Attach(new cMesh);
    mesh->SetVertexStream(0, meshStream.Get());

    // No streams: the mesh's stream 0.
    cRefPtr<cMeshSubset> bare = NewSubset();
    bare->BuildVertexDeclaration(mesh.Get());
    ASSERT_EQ(bare->GetStreamCount(), 1);
    EXPECT_EQ(bare->GetVertexStream(0), meshStream.Get());
    ASSERT_NE(bare->GetVertexDeclaration(), nullptr);
    EXPECT_EQ(bare->GetVertexDeclaration()->GetStreamFormat(0), positions.Get());

    // Two own streams, then a second build: only the mesh's stream 0 is left.
    cRefPtr<cMeshSubset> own = NewSubset();
    EXPECT_TRUE(own->AddVertexStream(first.Get()));
    EXPECT_TRUE(own->AddVertexStream(second.Get()));
    own->BuildVertexDeclaration(mesh.Get());
    ASSERT_NE(own->GetVertexDeclaration(), nullptr);
    EXPECT_EQ(own->GetVertexDeclaration()->GetStreamCount(), 2u);
    EXPECT_EQ(own->GetVertexDeclaration()->GetStreamFormat(1), coords.Get());
    own->BuildVertexDeclaration(mesh.Get());
    ASSERT_EQ(own->GetStreamCount(), 1);
    EXPECT_EQ(own->GetVertexStream(0), meshStream.Get());
    EXPECT_EQ(first->RefCount(), 1);

    // Four streams at most.
    for (int i = 0; i < 3; ++i)
        EXPECT_TRUE(own->AddVertexStream(second.Get()));
    EXPECT_FALSE(own->AddVertexStream(second.Get()));
    EXPECT_FALSE(own->SetVertexStream(4, second.Get()));
    EXPECT_EQ(own->GetStreamCount(), cMeshSubset::kMaxStreams);
    EXPECT_EQ(second->RefCount(), 4);
}

TEST(MeshSubset, SettingTheHeldMaterialAgainKeepsItsCount) {
    cRefPtr<cMaterial> material;
    material.Attach(new cMaterial(nullptr));
    cRefPtr<cMeshSubset> subset = NewSubset();
    subset->SetMaterial(material.Get());
    subset->SetMaterial(material.Get());
    EXPECT_EQ(material->RefCount(), 2);
    subset->SetMaterial(nullptr);
    EXPECT_EQ(material->RefCount(), 1);
}

TEST(MeshSubset, ChainsAppendAtTheEndAndRefuseLoops) {
    std::vector<cRefPtr<cMeshSubset>> s;
    for (int i = 0; i < 5; ++i)
        s.push_back(NewSubset());
    EXPECT_TRUE(s[0]->AppendSubset(s[1].Get()));
    EXPECT_TRUE(s[0]->AppendSubset(s[2].Get()));
    EXPECT_EQ(Chain(s[0].Get(), s), (std::vector<int>{0, 1, 2}));
    EXPECT_EQ(s[2]->RefCount(), 2);

    const struct {
        int head;
        int appended;
    } refused[] = {{0, 0}, {0, 1}, {0, 2}, {2, 0}, {1, 0}};
    for (const auto& r : refused)
        EXPECT_FALSE(s[static_cast<size_t>(r.head)]->AppendSubset(s[static_cast<size_t>(r.appended)].Get()))
            << r.head << " <- " << r.appended;
    EXPECT_FALSE(s[0]->AppendSubset(nullptr));
    EXPECT_EQ(Chain(s[0].Get(), s), (std::vector<int>{0, 1, 2}));
    // A chain whose tail is already linked elsewhere is refused as well when it leads back.
    EXPECT_TRUE(s[3]->AppendSubset(s[0].Get()));
    EXPECT_FALSE(s[0]->AppendSubset(s[3].Get()));

    // Removing relinks the successor and releases the removed subset; strangers are ignored.
    s[0]->RemoveSubset(s[1].Get());
    EXPECT_EQ(Chain(s[0].Get(), s), (std::vector<int>{0, 2}));
    EXPECT_EQ(s[1]->GetNextSubset(), nullptr);
    EXPECT_EQ(s[1]->RefCount(), 1);
    s[0]->RemoveSubset(s[4].Get());
    s[0]->RemoveSubset(s[0].Get());
    EXPECT_EQ(Chain(s[0].Get(), s), (std::vector<int>{0, 2}));
}

TEST(MeshSubset, ALongChainIsReleasedWithoutDeepRecursion) {
    cRefPtr<cMeshSubset> head = NewSubset();
    cMeshSubset* tail = head.Get();
    for (int i = 0; i < 100000; ++i) {
        cRefPtr<cMeshSubset> link = NewSubset();
        ASSERT_TRUE(tail->AppendSubset(link.Get()));
        tail = link.Get();
    }
    head.Reset();
    SUCCEED();
}

namespace {} // namespace

TEST(MeshSubset, PipeDataComesFromTheMaterialsDefinition) {
    cRefPtr<cMeshSubset> subset = NewSubset();
    subset->CreatePipeData(nullptr);
    EXPECT_EQ(subset->GetPipeData(), nullptr);

    cRefPtr<cShaderDefinition> plain, instanced;
    plain.Attach(new cShaderDefinition);
    // A definition naming an instancing kind gives every subset drawn with it pipe data of its own.
    instanced.Attach(new cShaderDefinition);
    instanced->SetInstancingKind(cString("Generic"));
    cRefPtr<cMaterial> material;
    material.Attach(new cMaterial(plain.Get()));
    subset->SetMaterial(material.Get());
    subset->CreatePipeData(nullptr);
    EXPECT_EQ(subset->GetPipeData(), nullptr);

    material->SetShaderDefinition(instanced.Get());
    subset->CreatePipeData(nullptr);
    ASSERT_NE(subset->GetPipeData(), nullptr);
    EXPECT_EQ(subset->GetPipeData()->RefCount(), 1);
    ASSERT_NE(subset->GetPipeData()->GetWriter(), nullptr);
    EXPECT_STREQ(subset->GetPipeData()->GetWriter()->GetKind().CStr(), "generic");
    cRefPtr<cMeshSubset> other = NewSubset();
    other->SetMaterial(material.Get());
    other->CreatePipeData(nullptr);
    EXPECT_NE(other->GetPipeData()->GetGroupId(), subset->GetPipeData()->GetGroupId());

    // A copy shares every counted member.
    subset->SetPrimitiveCount(9);
    subset->AppendSubset(other.Get());
    cRefPtr<cMeshSubset> copy;
    copy.Attach(new cMeshSubset(*subset));
    EXPECT_EQ(copy->GetPrimitiveCount(), 9);
    EXPECT_EQ(copy->GetPipeData(), subset->GetPipeData());
    EXPECT_EQ(subset->GetPipeData()->RefCount(), 2);
    EXPECT_EQ(copy->GetNextSubset(), other.Get());
    EXPECT_EQ(material->RefCount(), 4);
}

namespace {

// A drawable under parent whose mesh has one subset per shader name.
c3dObject* Drawable(const char* name, std::vector<const char*> shaders, c3dNode* parent) {
    cRefPtr<cMesh> mesh;
    mesh.Attach(new cMesh);
    for (const char* shader : shaders) {
        cRefPtr<cShaderDefinition> definition;
        definition.Attach(new cShaderDefinition(cString(shader)));
        cRefPtr<cMaterial> material;
        material.Attach(new cMaterial(definition.Get()));
        cRefPtr<cMeshSubset> subset = NewSubset();
        subset->SetMaterial(material.Get());
        mesh->AddSubset(subset.Get());
    }
    auto* object = new c3dObject(cString(name));
    object->SetMesh(0, mesh.Get());
    if (parent) object->SetParent(parent);
    return object;
}

cMaterial* MaterialOf(c3dObject* object, int32_t subset) {
    return object->GetMesh()->GetSubset(subset)->GetMaterial();
}

} // namespace

TEST(MeshSubset, SubtreeEditsReachEveryMatchingMaterialBelowTheNode) {
    c3dObject* root = Drawable("root", {"shaders/hull.fx", "shaders/glass.fx"}, nullptr);
    auto* plain = new c3dNode(cString("plain"));
    plain->SetParent(root);
    c3dObject* deep = Drawable("deep", {"shaders/hull_damaged.fx"}, plain);
    c3dObject* aside = Drawable("aside", {"shaders/hull.fx"}, nullptr);
    cRefPtr<cTexture> oldTexture, newTexture;
    oldTexture.Attach(new cTexture(nullptr));
    newTexture.Attach(new cTexture(nullptr));

    EXPECT_FALSE(SetTextureByShaderName(root, "sail", newTexture.Get(), 1));
    EXPECT_EQ(MaterialOf(root, 0)->GetTextureCount(), 0);
    EXPECT_TRUE(SetTextureByShaderName(root, "hull", oldTexture.Get(), 1));
    EXPECT_EQ(MaterialOf(root, 0)->GetTexture(1), oldTexture.Get());
    EXPECT_EQ(MaterialOf(root, 1)->GetTextureCount(), 0);
    EXPECT_EQ(MaterialOf(deep, 0)->GetTexture(1), oldTexture.Get());
    EXPECT_EQ(MaterialOf(aside, 0)->GetTextureCount(), 0);
    // A slot no material has is refused, and so nothing changed.
    EXPECT_FALSE(SetTextureByShaderName(root, "hull", newTexture.Get(), 9));

    cRefPtr<cTexture> keptTexture;
    keptTexture.Attach(new cTexture(nullptr));
    MaterialOf(deep, 0)->SetTexture(0, keptTexture.Get());
    ReplaceTexture(plain, oldTexture.Get(), newTexture.Get());
    EXPECT_EQ(MaterialOf(root, 0)->GetTexture(1), oldTexture.Get());
    EXPECT_EQ(MaterialOf(deep, 0)->GetTexture(1), newTexture.Get());
    EXPECT_EQ(MaterialOf(deep, 0)->GetTexture(0), keptTexture.Get()) << "only the old texture's slots change";

    const float red[4] = {1, 0, 0, 1};
    SetColorByShaderName(root, "glass", red);
    EXPECT_EQ(MaterialOf(root, 1)->GetColorBlock()->diffuse[1], 0.0f);
    EXPECT_EQ(MaterialOf(root, 0)->GetColorBlock()->diffuse[1], 1.0f);
    EXPECT_EQ(MaterialOf(deep, 0)->GetColorBlock()->diffuse[1], 1.0f);
    root->Detach();
    aside->Detach();
}
