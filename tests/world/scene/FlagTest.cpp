#include "world/scene/Flag.h"

#include "scene/3dObject.h"
#include "support/ScriptedRenderer.h"

#include <gtest/gtest.h>

#include <memory>
#include <vector>

namespace {

TEST(Flag, AttachTakesTheClothsMeshAndSize) {
    cScriptedRenderer s;
    FlagCloth cloth(FlagCloth::kAngles[1]);
    cloth.UpdateVertices(s.renderer);
    FlagDesc desc;
    EXPECT_EQ(desc.width, 2.5f);
    EXPECT_EQ(desc.height, 1.5f);
    EXPECT_STREQ(desc.texture.CStr(), "Zaszlok.tga");
    desc.cloth = &cloth;
    cRefPtr<MFlag> flag;
    flag.Attach(new MFlag("flag01", desc));

    EXPECT_STREQ(flag->GetClassName(), "MFlag");
    EXPECT_TRUE(flag->IsKindOf(c3dObject::StaticClassId()));
    EXPECT_EQ(flag->VertexBuffer(), cloth.VertexBuffer());
    EXPECT_EQ(flag->IndexBuffer(), cloth.IndexBuffer());
    EXPECT_EQ(flag->SubsetVertexCount(), 2 * 16 * 16);
    EXPECT_EQ(flag->SubsetTriangleCount(), (4 * 16 - 4) * 15);
    EXPECT_FLOAT_EQ(flag->GetLocalBoundingSphere().w, 44.0f);
    EXPECT_STREQ(flag->Texture().CStr(), "Zaszlok.tga");

    FlagDesc bare;
    bare.cloth = nullptr;
    cRefPtr<MFlag> clothless;
    clothless.Attach(new MFlag("flag02", bare));
    EXPECT_EQ(clothless->VertexBuffer(), nullptr);
    EXPECT_EQ(clothless->SubsetTriangleCount(), 0);
}

TEST(Flag, FadesOutBetweenTheTwoLevelsAndTakesItsParentsMask) {
    struct Case {
        float lod;
        bool drawn;
        float alpha;
    };
    FlagCloth cloth(0.0f);
    FlagDesc desc;
    desc.cloth = &cloth;
    cRefPtr<c3dNode> mast(new c3dNode("mast"));
    mast->Release();
    mast->SetPassMask(0x5);
    auto* flag = new MFlag("flag", desc);
    auto* tassel = new c3dNode("tassel");
    flag->AddChild(tassel);
    mast->AddChild(flag);
    for (const Case& c : {Case{0.0f, true, 0.8f}, Case{0.4f, true, 0.8f}, Case{0.45f, true, 0.4f},
                          Case{0.5f, true, 0.0f}, Case{0.51f, false, 0.0f}}) {
        const int32_t before = flag->DrawCount();
        flag->Render(nullptr, c.lod, 0.8f, 0);
        EXPECT_EQ(flag->DrawCount() - before, c.drawn ? 1 : 0) << c.lod;
        if (c.drawn) {
            EXPECT_NEAR(flag->LastAlpha(), c.alpha, 1e-6f) << c.lod;
        }
    }
    EXPECT_EQ(flag->GetPassMask(), 0x5u);
    EXPECT_EQ(tassel->GetPassMask(), 0x5u);
    mast->RemoveChild(flag);
    flag->RemoveChild(tassel);
    tassel->Release();
    flag->Release();
}

TEST(Flag, FlagsComeFromTheirOwnPoolOf32PerBlock) {
    FlagDesc desc;
    std::vector<MFlag*> flags;
    for (int32_t i = 0; i < 33; ++i)
        flags.push_back(new MFlag("flag", desc));
    EXPECT_EQ(MFlag::Pool().SlotsPerBlock(), 32);
    EXPECT_EQ(MFlag::Pool().BlockCount(), 2);
    EXPECT_EQ(MFlag::Pool().BlockIndexOf(flags[0]), 0);
    EXPECT_EQ(MFlag::Pool().BlockIndexOf(flags[32]), 1);
    EXPECT_EQ(MFlag::Pool().FreeCount(1), 31);
    flags[32]->Release();
    EXPECT_EQ(MFlag::Pool().FreeCount(1), 32);
    for (int32_t i = 0; i < 32; ++i)
        flags[i]->Release();
    EXPECT_EQ(MFlag::Pool().FreeCount(0), 32);
}

} // namespace
