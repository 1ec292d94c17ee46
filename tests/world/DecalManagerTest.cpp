#include "world/DecalManager.h"

#include "files/FileSystemX86.h"
#include "render/Renderer.h"
#include "support/ScriptFolder.h"
#include "support/ScriptedRenderer.h"
#include "tools/texture/TextureWriter.h"

#include "support/TestPaths.h"

#include <gtest/gtest.h>

#include <memory>

namespace {

TEST(DecalManagerTest, TheDemoDataGivesTwoClassesFoundByNameInAnyCase) {
    cFileSystemX86 fileSystem;
    fileSystem.Mount(VARDECK_SOURCE_PATH("/data/"), ".", 0, true, -1);
    cDecalManager manager;
    ASSERT_EQ(manager.ClassCount(), 2);
    const int32_t crater = manager.FindClass(cString("shellcrater"));
    ASSERT_GE(crater, 0);
    EXPECT_EQ(manager.FindClass(cString("SHELLCRATER")), crater);
    const cDecalClass& decal = manager.GetClass(crater);
    EXPECT_STREQ(decal.name.CStr(), "ShellCrater");
    EXPECT_EQ(decal.maxNum, 64);
    EXPECT_FLOAT_EQ(decal.size, 6.0f);
    EXPECT_FLOAT_EQ(decal.radius, 4.0f);
    EXPECT_FLOAT_EQ(decal.lifeTime, 90.0f);
    EXPECT_FLOAT_EQ(decal.fadeOutTime, 10.0f);
    EXPECT_STREQ(decal.textureName.CStr(), "decals/crater.dds");
    EXPECT_STREQ(decal.shaderName.CStr(), "decals/decal.shfx");
    EXPECT_NE(manager.FindClass(cString("BulletHole")), crater);
    EXPECT_GE(manager.FindClass(cString("bulletHOLE")), 0);

    EXPECT_EQ(manager.FindClass(cString("Shell")), -1);
    EXPECT_EQ(manager.FindClass(cString("ShellCraterX")), -1);
    EXPECT_EQ(manager.FindClass(cString()), -1);
    EXPECT_EQ(cDecalManager::Instance(), &manager);
}

TEST(DecalManagerTest, OnlyTextKeysMakeClassesAndMissingValuesReadAsZero) {
    cScriptFolder folder;
    folder.Write("scripts/datatables/decals.lua", "Decals = {\n"
                                                  "  [1] = {Size = 2},\n"
                                                  "  Scorch = {Size = 3, Maxnum = 'many'},\n"
                                                  "  Empty = 5,\n"
                                                  "}\n");
    cDecalManager manager;
    ASSERT_EQ(manager.ClassCount(), 2);
    const cDecalClass& scorch = manager.GetClass(manager.FindClass(cString("scorch")));
    EXPECT_FLOAT_EQ(scorch.size, 3.0f); // an integer value reads as a float
    EXPECT_EQ(scorch.maxNum, 0);
    EXPECT_EQ(scorch.radius, 0.0f);
    EXPECT_EQ(scorch.textureName.Length(), 0);
    EXPECT_EQ(scorch.texture.Get(), nullptr);
    const cDecalClass& empty = manager.GetClass(manager.FindClass(cString("Empty")));
    EXPECT_EQ(empty.size, 0.0f);
}

// Each class takes its renderer objects as it is made: the decal vertex format (position, normal,
// a four-float and a two-float texture coordinate: 48 bytes), its texture and its shader.
TEST(DecalManagerTest, AClassLoadsItsVertexFormatTextureAndShaderByName) {
    cScriptedRenderer gl;
    cScriptFolder folder;
    const auto tga = texturewriter::TgaBytes(texturewriter::MakePattern("checker", 4, 4));
    folder.Write("decals/scorch.tga", std::string(tga.begin(), tga.end()));
    folder.Write("decals/decal.shfx", "-- shader\n");
    folder.Write("scripts/datatables/decals.lua",
                 "Decals = { Scorch = {Texture = 'decals/scorch.tga', Shader = 'decals/decal.shfx'} }\n");
    cDecalManager manager;
    ASSERT_EQ(manager.ClassCount(), 1);
    const cDecalClass& scorch = manager.GetClass(0);
    ASSERT_NE(scorch.vertexFormat.Get(), nullptr);
    EXPECT_EQ(scorch.vertexFormat->GetElementCount(), 4);
    EXPECT_EQ(scorch.vertexFormat->GetStride(), 48u);
    ASSERT_NE(scorch.texture.Get(), nullptr);
    EXPECT_STREQ(scorch.texture->GetName().CStr(), "decals/scorch.tga");
    EXPECT_NE(scorch.shader.Get(), nullptr);
}

TEST(DecalManagerTest, WithoutTheTableThereAreNoClasses) {
    cScriptErrorCapture errors;
    cScriptFolder folder;
    folder.Write("scripts/datatables/decals.lua", "Decals = {Broken = {Size = }");
    cDecalManager manager;
    EXPECT_EQ(manager.ClassCount(), 0);
    EXPECT_EQ(manager.FindClass(cString("Broken")), -1);
    EXPECT_GE(errors.Count(), 1);
}

TEST(DecalManagerTest, RemovingAListMovesTheLastIntoItsPlace) {
    cScriptFolder folder;
    cDecalManager manager;
    cDecalList* a = manager.CreateList();
    cDecalList* b = manager.CreateList();
    cDecalList* c = manager.CreateList();
    EXPECT_EQ(a->RefCount(), 1);
    a->AddRef();
    manager.RemoveList(a);
    ASSERT_EQ(manager.ListCount(), 2);
    EXPECT_EQ(manager.GetList(0), c);
    EXPECT_EQ(manager.GetList(1), b);
    EXPECT_EQ(a->RefCount(), 1); // only the manager's reference went

    // A list the manager does not hold only loses one reference.
    a->AddRef();
    manager.RemoveList(a);
    EXPECT_EQ(manager.ListCount(), 2);
    EXPECT_EQ(a->RefCount(), 1);
    a->Release();

    manager.RemoveList(nullptr);
    EXPECT_EQ(manager.ListCount(), 2);
    manager.RemoveList(b);
    manager.RemoveList(c);
    EXPECT_EQ(manager.ListCount(), 0);
}

} // namespace
