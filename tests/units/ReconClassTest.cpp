#include "units/ReconClass.h"

#include "support/TestPaths.h"
#include "support/GameScript.h"

#include <gtest/gtest.h>

#include <fstream>
#include <sstream>
#include <string>

namespace {

const char* const kTable = "ReconClass = {\n"
                           "  [4] = {Details = {\n"
                           "    observerair = {\n"
                           "      SubjectSurface = {\n"
                           "        {Dist = 1000, Gain = 0.5, MaxLevel = 1, RawType = 3, Angle = 0.5},\n"
                           "        {Dist = 200, Gain = 2, RawType = 0},\n"
                           "        {Dist = 300, MaxLevel = 0},\n"
                           "        {Dist = 400, MaxLevel = 'two'},\n"
                           "        'not a table',\n"
                           "      },\n"
                           "      GUIRANGE = {{Range = 700, Color = {0.1, 0.2, 0.3, 0.4}, RawType = 2, Angle = 1}},\n"
                           "      SubjectUnknown = {{Dist = 5}},\n"
                           "    },\n"
                           "    ObserverDeepUnderwater = {SubjectDeepUnderwater = {{Dist = 50, Gain = 1}}},\n"
                           "    ObserverNowhere = {SubjectAir = {{Dist = 9}}},\n"
                           "  }},\n"
                           "  [5] = {Details = 'none'},\n"
                           "}\n";

class ReconClassTest : public ::testing::Test {
protected:
    void SetUp() override { ASSERT_TRUE(script.Run(kTable)); }
    cGameScript script;
};

std::string DemoTable() {
    std::ifstream file(VARDECK_SOURCE_PATH("/data/scripts/datatables/autoload/reconclass.lua"));
    std::stringstream text;
    text << file.rdbuf();
    return text.str();
}

int32_t TotalEntries(const ReconClass& recon) {
    int32_t total = 0;
    for (int32_t o = 0; o < ReconKind::kCount; ++o) {
        total += static_cast<int32_t>(recon.GuiRanges(o).size());
        for (int32_t s = 0; s < ReconKind::kCount; ++s)
            total += static_cast<int32_t>(recon.Entries(o, s).size());
    }
    return total;
}

} // namespace

TEST_F(ReconClassTest, DetailsBecomeEntriesByObserverAndSubject) {
    cRefPtr<ReconClass> recon = GetReconClass(4);
    ASSERT_TRUE(recon);
    const auto& entries = recon->Entries(ReconKind::kAir, ReconKind::kSurface);
    ASSERT_EQ(entries.size(), 4u) << "the element that is no table is skipped";
    EXPECT_FLOAT_EQ(entries[0].dist, 1000.0f);
    EXPECT_FLOAT_EQ(entries[0].distSq, 1.0e6f);
    EXPECT_FLOAT_EQ(entries[0].gainHalf, 0.25f);
    EXPECT_FLOAT_EQ(entries[0].maxValue, 0.25f);
    EXPECT_EQ(entries[0].rawType, 3);
    EXPECT_TRUE(entries[0].hasAngle);
    EXPECT_FLOAT_EQ(entries[0].angle, 0.5f);
    EXPECT_FLOAT_EQ(entries[1].gainHalf, 1.0f);
    EXPECT_FLOAT_EQ(entries[1].maxValue, 1.0f) << "a missing MaxLevel allows identification";
    EXPECT_FALSE(entries[1].hasAngle);
    EXPECT_FLOAT_EQ(entries[2].maxValue, 0.0f);
    EXPECT_FLOAT_EQ(entries[2].gainHalf, 0.0f);
    EXPECT_FLOAT_EQ(entries[3].maxValue, 1.0f) << "a MaxLevel that is no number reads as 2";

    const auto& ranges = recon->GuiRanges(ReconKind::kAir);
    ASSERT_EQ(ranges.size(), 1u);
    EXPECT_FLOAT_EQ(ranges[0].range, 700.0f);
    EXPECT_EQ(ranges[0].rawType, 2);
    EXPECT_TRUE(ranges[0].hasAngle);
    EXPECT_FLOAT_EQ(ranges[0].color[0], 0.1f);
    EXPECT_FLOAT_EQ(ranges[0].color[3], 0.4f);

    ASSERT_EQ(recon->Entries(ReconKind::kDeepUnderwater, ReconKind::kDeepUnderwater).size(), 1u);
    // Unknown observer and subject names, and kind 6, add nothing.
    EXPECT_EQ(TotalEntries(*recon), 6);
    EXPECT_TRUE(recon->Entries(ReconKind::kNone, ReconKind::kSurface).empty());
    EXPECT_TRUE(recon->Entries(-1, 9).empty());

    EXPECT_EQ(script.Text("ReconClass[4].ID"), "4");
    EXPECT_EQ(script.Text("ReconClass[4].Got"), "true");
}

TEST_F(ReconClassTest, EachNumberLoadsOnceAndIsKept) {
    cRefPtr<ReconClass> first = GetReconClass(4);
    ASSERT_TRUE(script.Run("ReconClass[4].Details.ObserverAir = nil"));
    EXPECT_EQ(GetReconClass(4).Get(), first.Get()) << "a class is never reloaded";
    EXPECT_EQ(first->RefCount(), 2) << "the registry's reference and ours";
    EXPECT_EQ(ReconClassRegistry::GetOrCreate()->Size(), 5);

    // Entries without usable details give empty classes, kept all the same.
    for (int32_t n : {5, 6}) {
        cRefPtr<ReconClass> empty = GetReconClass(n);
        ASSERT_TRUE(empty) << n;
        EXPECT_EQ(TotalEntries(*empty), 0) << n;
        EXPECT_EQ(GetReconClass(n).Get(), empty.Get()) << n;
    }
    EXPECT_EQ(script.Text("ReconClass[6]"), "nil") << "no entry is made up";
}

TEST_F(ReconClassTest, NumbersOutsideTheIdRangeGiveNoClass) {
    for (int32_t n : {-1, 2048, 1000000000}) {
        EXPECT_FALSE(GetReconClass(n)) << n;
    }
    EXPECT_EQ(ReconClassRegistry::GetOrCreate()->Size(), 0) << "the registry did not grow";
    EXPECT_TRUE(GetReconClass(2047));
    EXPECT_EQ(ReconClassRegistry::GetOrCreate()->Size(), 2048);
}

TEST(ReconClassData, TheDemoTableHasItsThreeObservers) {
    cGameScript script;
    ASSERT_TRUE(script.Run(DemoTable()));
    cRefPtr<ReconClass> ship = GetReconClass(1);
    cRefPtr<ReconClass> submarine = GetReconClass(2);
    cRefPtr<ReconClass> plane = GetReconClass(3);
    EXPECT_FALSE(ship->Entries(ReconKind::kSurface, ReconKind::kSurface).empty());
    EXPECT_FALSE(ship->GuiRanges(ReconKind::kSurface).empty());
    EXPECT_FALSE(submarine->Entries(ReconKind::kUnderwater, ReconKind::kSurface).empty());
    EXPECT_FALSE(submarine->Entries(ReconKind::kPeriscopeOut, ReconKind::kSurface).empty());
    EXPECT_FALSE(plane->Entries(ReconKind::kAir, ReconKind::kSurface).empty());
    EXPECT_TRUE(plane->Entries(ReconKind::kAir, ReconKind::kUnderwater).empty());
}
