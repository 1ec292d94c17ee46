// Materials: texture slots, owner references, constant bindings by name and pointer, copies, the
// pass lookup per camera pass index, and creation by shader file name.
#include "render/Material.h"

#include "files/FileSystemX86.h"
#include "render/Texture.h"
#include "render/shaders/ShaderPass.h"
#include "support/ScriptedRenderer.h"
#include "support/TempFolder.h"

#include <gtest/gtest.h>

#include <strings.h>

#include <array>

#include <string>
#include <vector>

namespace {

// A definition whose passes 0 and 6 declare the listed names: vertex register 10 + i for name i in
// pass 0 and pixel register 20 + i in pass 6.
class cListedConstantsDefinition : public cShaderDefinition {
public:
    explicit cListedConstantsDefinition(std::vector<std::string> names) : names(std::move(names)) {}

    cMaterialConstantBinding* SetConstantHandler(cMaterial* material, cMaterialConstantBinding* binding,
                                                 const cString& name, const float* data, int32_t count,
                                                 bool isMatrix) override {
        ++handled;
        for (size_t i = 0; i < names.size(); ++i) {
            if (names[i].size() != static_cast<size_t>(name.Length()) || strcasecmp(names[i].c_str(), name.CStr()) != 0)
                continue;
            if (!binding) binding = material->AddConstantBinding();
            if (!binding) return nullptr;
            binding->name = name;
            binding->data = data;
            binding->count = count;
            binding->isMatrix = isMatrix;
            binding->vertexRegisters[0] = 10 + static_cast<int32_t>(i);
            binding->pixelRegisters[6] = 20 + static_cast<int32_t>(i);
            return binding;
        }
        return binding;
    }
    cShaderPass* PickPass(int32_t passIndex, float dissolve) const override {
        ++picks;
        return passIndex == 13 ? pass.Get() : nullptr;
    }

    std::vector<std::string> names;
    int32_t handled = 0;
    mutable int32_t picks = 0;
    cRefPtr<cShaderPass> pass{cRefPtr<cShaderPass>()};
};

cRefPtr<cListedConstantsDefinition> Definition(std::vector<std::string> names) {
    cRefPtr<cListedConstantsDefinition> definition;
    definition.Attach(new cListedConstantsDefinition(std::move(names)));
    return definition;
}

cRefPtr<cMaterial> MaterialOn(cShaderDefinition* definition) {
    cRefPtr<cMaterial> material;
    material.Attach(new cMaterial(definition));
    return material;
}

std::array<float, 4> FactorOf(float value) {
    return {value, value, value, value};
}

cRefPtr<cTexture> Texture() {
    cRefPtr<cTexture> texture;
    texture.Attach(new cTexture(nullptr));
    return texture;
}

} // namespace

TEST(Material, NewMaterialHoldsItsDefinitionAndTheDefaultColours) {
    auto definition = Definition({});
    EXPECT_FALSE(definition->IsUsed());
    {
        auto material = MaterialOn(definition.Get());
        EXPECT_EQ(definition->RefCount(), 2);
        EXPECT_TRUE(definition->IsUsed());
        const cMaterialColors& c = *material->GetColorBlock();
        EXPECT_EQ(std::vector<float>(c.diffuse, c.diffuse + 4), (std::vector<float>{1, 1, 1, 1}));
        EXPECT_EQ(std::vector<float>(c.emissive, c.emissive + 4), (std::vector<float>{0, 0, 0, 0}));
        EXPECT_EQ(c.power, 10.0f);
        EXPECT_EQ(material->GetStencilRef(), -1);
        EXPECT_EQ(material->GetTextureCount(), 0);
        EXPECT_FALSE(material->IsColorBlockAssigned());
    }
    EXPECT_EQ(definition->RefCount(), 1);
}

TEST(Material, TextureSlotsCountOnePastTheHighestAndRefuseSlotsOutsideZeroToEight) {
    auto material = MaterialOn(nullptr);
    auto texture = Texture();
    EXPECT_TRUE(material->SetTexture(5, texture.Get()));
    EXPECT_EQ(material->GetTextureCount(), 6);
    for (int32_t slot = 0; slot < 5; ++slot)
        EXPECT_EQ(material->GetTexture(slot), nullptr);
    EXPECT_EQ(material->GetTexture(5), texture.Get());
    EXPECT_EQ(texture->RefCount(), 2);
    EXPECT_TRUE(material->SetTexture(5, texture.Get()));
    EXPECT_EQ(texture->RefCount(), 2);
    EXPECT_TRUE(material->SetTexture(2, nullptr));
    EXPECT_EQ(material->GetTextureCount(), 6);
    // Slot numbers come from model files: anything outside 0 to 8 is refused and changes nothing.
    for (int32_t slot : {-1, 9, 1000}) {
        EXPECT_FALSE(material->SetTexture(slot, texture.Get())) << slot;
        EXPECT_EQ(material->GetTexture(slot), nullptr);
    }
    EXPECT_EQ(material->GetTextureCount(), 6);
    EXPECT_EQ(texture->RefCount(), 2);
    // The slot just past the count raises it by one; slot 8, the last, gives 9.
    EXPECT_TRUE(material->SetTexture(6, texture.Get()));
    EXPECT_EQ(material->GetTextureCount(), 7);
    EXPECT_EQ(material->GetTexture(6), texture.Get());
    EXPECT_TRUE(material->SetTexture(8, texture.Get()));
    EXPECT_EQ(material->GetTextureCount(), 9);
    EXPECT_EQ(texture->RefCount(), 4);
    material.Reset();
    EXPECT_EQ(texture->RefCount(), 1);
}

TEST(Material, OwnerReferencesFollowTheFlag) {
    auto material = MaterialOn(nullptr);
    cRefPtr<cRefCounted> first, second;
    first.Attach(new cRefCounted);
    second.Attach(new cRefCounted);
    material->SetOwner(first.Get(), true);
    EXPECT_EQ(first->RefCount(), 2);
    // Setting the current owner again keeps exactly one reference on it.
    material->SetOwner(first.Get(), true);
    EXPECT_EQ(first->RefCount(), 2);
    material->SetOwner(second.Get(), false);
    EXPECT_EQ(first->RefCount(), 1);
    EXPECT_EQ(second->RefCount(), 1);
    EXPECT_EQ(material->GetOwner(), second.Get());
    material->SetOwner(second.Get(), true);
    EXPECT_EQ(second->RefCount(), 2);
    material.Reset();
    EXPECT_EQ(second->RefCount(), 1);
}

TEST(Material, ConstantsBindByNameToTheCallersFloats) {
    auto definition = Definition({"cBlend", "cTint"});
    auto material = MaterialOn(definition.Get());
    float first[4] = {1, 2, 3, 4};
    float second[4] = {5, 6, 7, 8};

    // A name no shader declares binds nothing.
    EXPECT_EQ(material->SetConstantFloat("cBlendFactor", first), nullptr);
    EXPECT_EQ(material->GetConstantBindingCount(), 0);

    cMaterialConstantBinding* tint = material->SetConstantVec4("cTint", first);
    ASSERT_NE(tint, nullptr);
    EXPECT_EQ(tint->GetVertexRegister(0), 11);
    EXPECT_EQ(tint->GetPixelRegister(6), 21);
    // Names differing only in case are the same binding, now at the second pointer.
    EXPECT_EQ(material->SetConstantVec3("CTINT", second), tint);
    EXPECT_EQ(material->GetConstantBindingCount(), 1);
    EXPECT_EQ(tint->data, second);
    EXPECT_EQ(tint->count, 3);
    // The material reads the floats at each draw: a change behind the pointer needs no call.
    second[0] = 42.0f;
    EXPECT_EQ(material->GetConstantBinding(0)->data[0], 42.0f);

    const float matrix[16] = {};
    cMaterialConstantBinding* blend = material->SetConstantMatrix("cBlend", matrix);
    ASSERT_NE(blend, nullptr);
    EXPECT_TRUE(blend->isMatrix);
    EXPECT_EQ(blend->count, 16);
    EXPECT_EQ(material->SetConstantVec4Array("cBlend", first, 3)->count, 12);
    EXPECT_FALSE(blend->isMatrix);

    // A camera pass index above 13 reads no register.
    for (int32_t pass : {-1, 14, 31}) {
        EXPECT_EQ(tint->GetVertexRegister(pass), -1) << pass;
        EXPECT_EQ(tint->GetPixelRegister(pass), -1) << pass;
    }

    // A new definition drops every binding, even when it declares the same names.
    auto same = Definition({"cBlend", "cTint"});
    material->SetShaderDefinition(same.Get());
    EXPECT_EQ(material->GetConstantBindingCount(), 0);
    EXPECT_EQ(definition->RefCount(), 1);
    EXPECT_TRUE(same->IsUsed());
}

TEST(Material, WithoutADefinitionNothingBinds) {
    auto material = MaterialOn(nullptr);
    const float value = 1.0f;
    EXPECT_EQ(material->SetConstantFloat("cAny", &value), nullptr);
    EXPECT_EQ(material->GetShaderPass(0, 1.0f), nullptr);
}

TEST(Material, TheThirtyThirdNameIsRefused) {
    std::vector<std::string> names;
    for (int i = 0; i < 33; ++i)
        names.push_back("c" + std::to_string(i));
    auto definition = Definition(names);
    auto material = MaterialOn(definition.Get());
    const float value = 1.0f;
    for (int i = 0; i < 32; ++i)
        ASSERT_NE(material->SetConstantFloat(names[static_cast<size_t>(i)].c_str(), &value), nullptr) << i;
    EXPECT_EQ(material->SetConstantFloat("c32", &value), nullptr);
    EXPECT_EQ(material->GetConstantBindingCount(), 32);
    // Names already bound are still updated.
    const float other = 2.0f;
    EXPECT_EQ(material->SetConstantFloat("c31", &other)->data, &other);
}

TEST(Material, CopiesShareTexturesAndColoursButNotBindings) {
    auto definition = Definition({"cTint"});
    auto source = MaterialOn(definition.Get());
    auto texture = Texture();
    source->SetTexture(3, texture.Get());
    source->GetColorBlock()->diffuse[1] = 0.5f;
    source->SetStencilRef(7);
    cRefPtr<cRefCounted> owner;
    owner.Attach(new cRefCounted);
    source->SetOwner(owner.Get(), true);
    const float tint[4] = {1, 0, 0, 1};
    source->SetConstantVec4("cTint", tint);

    cRefPtr<cMaterial> copy;
    copy.Attach(cMaterial::CopyConstruct(*source));
    ASSERT_NE(copy.Get(), nullptr);
    EXPECT_EQ(copy->GetShaderDefinition(), definition.Get());
    EXPECT_EQ(copy->GetTextureCount(), 4);
    EXPECT_EQ(copy->GetTexture(3), texture.Get());
    EXPECT_EQ(texture->RefCount(), 3);
    EXPECT_EQ(copy->GetColorBlock()->diffuse[1], 0.5f);
    EXPECT_TRUE(copy->IsColorBlockAssigned());
    EXPECT_EQ(copy->GetStencilRef(), 7);
    EXPECT_EQ(copy->GetOwner(), owner.Get());
    EXPECT_EQ(owner->RefCount(), 3);
    EXPECT_EQ(copy->GetConstantBindingCount(), 0);

    source->CopyConstantsTo(copy.Get());
    ASSERT_EQ(copy->GetConstantBindingCount(), 1);
    EXPECT_EQ(copy->GetConstantBinding(0)->data, tint);
    // Editing the copy's colour leaves the source's alone.
    copy->GetColorBlock()->diffuse[1] = 1.0f;
    EXPECT_EQ(source->GetColorBlock()->diffuse[1], 0.5f);
}

TEST(Material, OwnConstantsAreTheMaterialsFloatsAndCopiesGetTheirOwn) {
    auto definition = Definition({"cShadowFactor", "cTint", "c2", "c3", "c4"});
    auto material = MaterialOn(definition.Get());
    {
        // The caller's floats go out of scope at once: the material keeps its own.
        const float factor[4] = {0.25f, 0.25f, 0.25f, 0.25f};
        ASSERT_NE(material->SetOwnConstantVec4("cShadowFactor", factor), nullptr);
    }
    const float* own = material->FindOwnConstant("CSHADOWFACTOR");
    ASSERT_NE(own, nullptr);
    EXPECT_EQ(material->GetConstantBinding(0)->data, own);
    EXPECT_EQ(own[3], 0.25f);
    // Again under the name: the same floats are rewritten, no second binding.
    const float again[4] = {0.0f, 0.0f, 0.0f, 0.75f};
    material->SetOwnConstantVec4("cshadowfactor", again);
    EXPECT_EQ(material->GetConstantBindingCount(), 1);
    EXPECT_EQ(material->FindOwnConstant("cShadowFactor"), own);
    EXPECT_EQ(own[3], 0.75f);
    // A name no pass declares binds nothing and takes none of the floats; a caller's binding is
    // not the material's own.
    EXPECT_EQ(material->SetOwnConstantVec4("cUnknown", again), nullptr);
    const float tint[4] = {1.0f, 0.0f, 0.0f, 1.0f};
    material->SetConstantVec4("cTint", tint);
    EXPECT_EQ(material->FindOwnConstant("cTint"), nullptr);
    EXPECT_EQ(material->FindOwnConstant(nullptr), nullptr);
    // Four names of its own at most: the fifth is refused, and the floats of the others stay.
    EXPECT_NE(material->SetOwnConstantVec4("c2", again), nullptr);
    EXPECT_NE(material->SetOwnConstantVec4("c3", again), nullptr);
    EXPECT_NE(material->SetOwnConstantVec4("c4", again), nullptr);
    EXPECT_EQ(material->SetOwnConstantVec4("cTint", tint), nullptr);
    EXPECT_EQ(material->FindOwnConstant("cTint"), nullptr);
    EXPECT_EQ(own[3], 0.75f);

    // A copy gets the caller's pointers but floats of its own for the source's own constants, so
    // it outlives the source and a change of either leaves the other alone.
    cRefPtr<cMaterial> copy;
    copy.Attach(cMaterial::CopyConstruct(*material));
    material->CopyConstantsTo(copy.Get());
    const float* copied = copy->FindOwnConstant("cShadowFactor");
    ASSERT_NE(copied, nullptr);
    EXPECT_NE(copied, own);
    EXPECT_EQ(copy->FindConstantBinding(cString("cTint"))->data, tint);
    material->SetOwnConstantVec4("cShadowFactor", FactorOf(0.5f).data());
    material.Reset();
    EXPECT_EQ(copied[3], 0.75f);

    // A new definition drops the bindings and frees the floats.
    copy->SetShaderDefinition(definition.Get());
    for (const char* name : {"c2", "c3", "c4", "cTint"})
        EXPECT_NE(copy->SetOwnConstantVec4(name, again), nullptr) << name;
}

TEST(Material, ThePassOfACameraPassIndexAboveThirteenIsNone) {
    auto definition = Definition({});
    definition->pass.Attach(new cShaderPass);
    auto material = MaterialOn(definition.Get());
    EXPECT_EQ(material->GetShaderPass(13, 1.0f), definition->pass.Get());
    EXPECT_EQ(material->GetShaderPass(0, 1.0f), nullptr);
    const int32_t picks = definition->picks;
    for (int32_t pass : {14, 31, -1})
        EXPECT_EQ(material->GetShaderPass(pass, 1.0f), nullptr) << pass;
    // The definition's per-pass tables are never asked past their 14 entries.
    EXPECT_EQ(definition->picks, picks);
}

TEST(Material, CreateMaterialByNameHoldsTheRenderersDefinitionOnce) {
    cTempFolder folder;
    cScriptedRenderer s;
    auto* fileSystem = new cFileSystemX86; // owned by the singleton registry
    fileSystem->Mount(cString(folder.Path().c_str()), cString("."), 0, true, -1);
    folder.Write("shaderfx/hull.shfx", "-- shader\n");
    cRefPtr<cMaterial> material;
    material.Attach(CreateMaterialByName(cString("shaderfx/hull.mshd")));
    ASSERT_NE(material.Get(), nullptr);
    cShaderDefinition* definition = material->GetShaderDefinition();
    ASSERT_NE(definition, nullptr);
    EXPECT_STREQ(definition->GetName().CStr(), "shaderfx/hull.shfx");
    EXPECT_TRUE(definition->IsUsed());
    // The renderer's cache and the material hold it; the lookup's own reference was dropped.
    EXPECT_EQ(definition->RefCount(), 2);
    material.Reset();
    EXPECT_EQ(definition->RefCount(), 1);
}
