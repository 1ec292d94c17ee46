// Vertex formats: adding elements, the queries by usage, and the layouts ".mvfm" names stand for.
#include "render/resources/VertexFormat.h"

#include <gtest/gtest.h>

namespace {

cRefPtr<cVertexFormat> Make(const char* name) {
    cRefPtr<cVertexFormat> format;
    format.Attach(cVertexFormat::CreateFromName(name));
    return format;
}

} // namespace

TEST(VertexFormatTest, ElementsTakeTheNextOffsetAndTheStrideSumsTheirSizes) {
    cVertexFormat format;
    format.AddElement(kDeclTypeFloat3, kDeclUsagePosition);
    format.AddElement(kDeclTypeFloat3, kDeclUsageNormal);
    format.AddElement(kDeclTypeFloat2, kDeclUsageTexCoord);
    EXPECT_EQ(format.GetElementOffset(kDeclUsagePosition, 0), 0);
    EXPECT_EQ(format.GetElementOffset(kDeclUsageNormal, 0), 12);
    EXPECT_EQ(format.GetElementOffset(kDeclUsageTexCoord, 0), 24);
    EXPECT_EQ(format.GetStride(), 32u);
    EXPECT_TRUE(format.HasElement(kDeclUsageTexCoord, 0));
    EXPECT_EQ(format.FindElement(kDeclUsageTexCoord, 1), -1);
    EXPECT_EQ(format.FindElement(kDeclUsageTexCoord, 0), 2);
    EXPECT_EQ(format.GetElementSize(kDeclUsageNormal, 0), 12);

    // An explicit offset still advances the next offset and the stride by the type's size; the
    // end marker counts 4 bytes.
    format.AddElement(kDeclTypeFloat1, kDeclUsageColor, 100);
    EXPECT_EQ(format.GetElementOffset(kDeclUsageColor, 0), 100);
    EXPECT_EQ(format.NextOffset(), 36u);
    EXPECT_EQ(format.GetStride(), 36u);
    format.AddElement(kDeclTypeUnused, 14);
    EXPECT_EQ(format.GetStride(), 40u);
    EXPECT_EQ(format.Elements()[4].offset, 36);

    format.Clear();
    EXPECT_EQ(format.GetElementCount(), 0);
    EXPECT_EQ(format.GetStride(), 0u);
    EXPECT_FALSE(format.HasElement(kDeclUsagePosition, 0));
    EXPECT_EQ(format.NextOffset(), 40u);
}

TEST(VertexFormatTest, LetterCodesSpellTheElementsInOrder) {
    cRefPtr<cVertexFormat> colour = Make("pf43cc.mvfm");
    ASSERT_TRUE(colour);
    ASSERT_EQ(colour->GetElementCount(), 2);
    EXPECT_EQ(colour->Elements()[1].offset, 12);
    EXPECT_EQ(colour->Elements()[1].type, kDeclTypeD3dColor);
    EXPECT_EQ(colour->Elements()[1].usage, kDeclUsageColor);
    EXPECT_EQ(colour->GetStride(), 16u);

    // Repeated usages become further elements of that usage; "pcpc" is two colour-typed positions.
    cRefPtr<cVertexFormat> terrain = Make("pf43nf43uf42uf42uf42cc.mvfm");
    ASSERT_TRUE(terrain);
    EXPECT_EQ(terrain->GetElementOffset(kDeclUsageTexCoord, 2), 40);
    EXPECT_EQ(terrain->Elements()[4].usageIndex, 2);
    cRefPtr<cVertexFormat> ati = Make("pcpc.mvfm");
    ASSERT_TRUE(ati);
    EXPECT_EQ(ati->GetElementType(kDeclUsagePosition, 1), kDeclTypeD3dColor);
    EXPECT_EQ(ati->GetStride(), 8u);
    cRefPtr<cVertexFormat> halves = Make("nf24.mvfm");
    ASSERT_TRUE(halves);
    EXPECT_EQ(halves->GetElementType(kDeclUsageNormal, 0), kDeclTypeFloat16x4);

    // Tokens and extension compare without case.
    EXPECT_TRUE(Make("PF43.MVFM"));
    // Every type token.
    cRefPtr<cVertexFormat> all = Make("pf41pf42pf43pf44pcpub4pss2pss4pubn4pssn2pssn4pusn2pusn4pud3psdn3pf22pf24.mvfm");
    ASSERT_TRUE(all);
    ASSERT_EQ(all->GetElementCount(), 17);
    for (int32_t type = 0; type < 17; ++type)
        EXPECT_EQ(all->Elements()[static_cast<size_t>(type)].type, type);
    EXPECT_EQ(all->GetStride(), 108u);
}

TEST(VertexFormatTest, NamesThatAreNoLayoutFail) {
    for (const char* name : {"pf43", "pf4.mvfm", "xf43.mvfm", ".mvfm", "", "pf43.mvf", "pf43.mvfmx", "pf43cc", "p",
                             "pf43.txt", "pf43zz.mvfm"})
        EXPECT_FALSE(Make(name)) << name;
}

TEST(VertexFormatTest, EveryDescriptiveNameStandsForItsLetterCode) {
    struct sCase {
        const char* name;
        int32_t elements;
        uint32_t stride;
    };
    const sCase cases[] = {{"simple.mvfm", 3, 32},
                           {"simpleindexed.mvfm", 4, 36},
                           {"color.mvfm", 2, 16},
                           {"position.mvfm", 1, 12},
                           {"oceanheightmapgen.mvfm", 2, 24},
                           {"oceannormalmapgen.mvfm", 6, 56},
                           {"oceanheightmap.mvfm", 1, 8},
                           {"simplecolor.mvfm", 3, 24},
                           {"simplecolor2.mvfm", 5, 40},
                           {"ship.mvfm", 6, 64},
                           {"shipvc.mvfm", 7, 68},
                           {"gun.mvfm", 3, 32},
                           {"gunvc.mvfm", 4, 36},
                           {"gunvcindexed.mvfm", 5, 40},
                           {"ocean.mvfm", 3, 36},
                           {"projocean.mvfm", 1, 8},
                           {"projoceanfull.mvfm", 2, 12},
                           {"terraindx9ati.mvfm", 2, 8},
                           {"shadowmap.mvfm", 3, 32},
                           {"airplane.mvfm", 5, 56},
                           {"airplaneindexed.mvfm", 6, 60},
                           {"transformpps.mvfm", 1, 12},
                           {"particlesprite.mvfm", 6, 40},
                           {"particleaxial.mvfm", 5, 44},
                           {"particlefloating.mvfm", 4, 36},
                           {"particleaxialsprite.mvfm", 6, 56},
                           {"coast.mvfm", 1, 12},
                           {"beam.mvfm", 3, 28},
                           {"waterparticle.mvfm", 1, 4},
                           {"watertracer.mvfm", 3, 24},
                           {"choppy.mvfm", 3, 28},
                           {"cloud.mvfm", 4, 32},
                           {"impostor.mvfm", 2, 20},
                           {"skined.mvfm", 5, 64},
                           {"skinedUW.mvfm", 7, 88},
                           {"FoliageNoInst.mvfm", 5, 48},
                           {"rope.mvfm", 4, 36},
                           {"FullscreenQuad.mvfm", 5, 48},
                           {"lightning.mvfm", 3, 24},
                           {"foliagesprite.mvfm", 4, 36},
                           {"traceline.mvfm", 5, 48},
                           {"airfield.mvfm", 4, 40},
                           {"watertracerskined.mvfm", 5, 64},
                           {"watertracerskinedstatic.mvfm", 3, 32},
                           {"waterspray.mvfm", 4, 48},
                           {"bterrain2.mvfm", 4, 40},
                           {"bterrain3.mvfm", 5, 48},
                           {"bterrain4.mvfm", 6, 56},
                           {"uterrain3.mvfm", 6, 52},
                           {"uterrain4.mvfm", 7, 60},
                           {"shore.mvfm", 3, 24},
                           {"river.mvfm", 6, 60},
                           {"foliagevc.mvfm", 4, 36},
                           {"decal.mvfm", 4, 48}};
    ASSERT_EQ(std::size(cases), 54u);
    ASSERT_EQ(cVertexFormat::Aliases().size(), 54u);
    for (size_t i = 0; i < std::size(cases); ++i) {
        const sCase& c = cases[i];
        EXPECT_EQ(cVertexFormat::Aliases()[i].alias, c.name);
        // The names reach the cache lower-cased.
        cString lowered(c.name);
        lowered.ToLower();
        for (const char* name : {c.name, lowered.CStr()}) {
            cRefPtr<cVertexFormat> format = Make(name);
            ASSERT_TRUE(format) << name;
            EXPECT_EQ(format->GetElementCount(), c.elements) << name;
            EXPECT_EQ(format->GetStride(), c.stride) << name;
        }
    }
}
