// Traffic records: the reader's defaults and conversions, templates of both enumerations, the
// scene's start values, deep copies, hostile values, and the name hash of the enumerations.
#include "units/traffic/TrafficParams.h"

#include "core/NameHashTable64.h"
#include "script/proptree/PropTree.h"
#include "support/DebugLogCapture.h"
#include "units/traffic/TrafficTestWorld.h"

#include <gtest/gtest.h>

#include <cstring>

namespace {

class TrafficParamsTest : public cTrafficTestWorld {
protected:
    void SetUp() override {
        cTrafficTestWorld::SetUp();
        auto vehicles = std::make_unique<CEnum>();
        vehicles->Add("Truck", 35);
        enums.Add("LandVehicleclasses", std::move(vehicles));
    }
    TrafficParams Read(const std::string& lua) {
        EXPECT_TRUE(script.Run("record = " + lua));
        const cScriptValue table = script.Context().Globals().Field("record");
        TrafficParams record;
        record.ReadScript(table);
        return record;
    }
};

} // namespace

TEST_F(TrafficParamsTest, AnEmptyBlockGivesTheReaderDefaults) {
    TrafficParams record = Read("{}");
    EXPECT_EQ(record.startPt, 0);
    EXPECT_EQ(record.endPt, 0);
    EXPECT_FALSE(record.cyclic);
    EXPECT_EQ(record.rowCount, 0);
    EXPECT_EQ(record.columns, 1);
    EXPECT_FLOAT_EQ(record.rowGap, 40.0f);
    EXPECT_FLOAT_EQ(record.columnGap, 10.0f);
    EXPECT_FLOAT_EQ(record.HP, 0.0f);
    EXPECT_FLOAT_EQ(record.speed, 5.0f);
    EXPECT_FLOAT_EQ(record.randomFactor, 0.0f);
    EXPECT_FLOAT_EQ(record.rowDev, 0.0f);
    EXPECT_FLOAT_EQ(record.columnDev, 0.0f);
    EXPECT_TRUE(record.templates.empty());
    EXPECT_TRUE(record.anims.empty());
    EXPECT_EQ(record.path, nullptr);
}

TEST_F(TrafficParamsTest, ValuesTemplatesOfBothKindsAndAnimsAreRead) {
    TrafficParams record =
        Read("{ startPt = 2, endPt = 4, cyclic = true, rowCount = 3, columns = 2, rowGap = 25,"
             " columnGap = 2.5, HP = 7, speed = 7.5, randomFactor = 0.25, rowDev = 1, columnDev = 0.5,"
             " templates = { Truck = 2, Sentry = 0.5 }, anims = { run = 3, Idle = 1, RUN = 4 } }");
    EXPECT_EQ(record.startPt, 2);
    EXPECT_EQ(record.endPt, 4);
    EXPECT_TRUE(record.cyclic);
    EXPECT_EQ(record.rowCount, 3);
    EXPECT_EQ(record.columns, 2);
    EXPECT_FLOAT_EQ(record.rowGap, 25.0f) << "an integer read as a float";
    EXPECT_FLOAT_EQ(record.columnGap, 2.5f);
    EXPECT_FLOAT_EQ(record.HP, 7.0f);
    EXPECT_FLOAT_EQ(record.speed, 7.5f);
    EXPECT_FLOAT_EQ(record.randomFactor, 0.25f);
    EXPECT_FLOAT_EQ(record.rowDev, 1.0f);
    EXPECT_FLOAT_EQ(record.columnDev, 0.5f);
    // Each name takes its id from its own enumeration.
    EXPECT_EQ(record.templates, (std::map<int32_t, float>{{2, 0.5f}, {35, 2.0f}}));
    ASSERT_EQ(record.anims.size(), 2u) << "names without case are one";
    EXPECT_FLOAT_EQ(record.anims.begin()->second, 1.0f);
    EXPECT_FLOAT_EQ(record.anims.at(cString("run")), record.anims.at(cString("Run")));
    EXPECT_TRUE(record.anims.at(cString("run")) == 3.0f || record.anims.at(cString("run")) == 4.0f);
}

TEST_F(TrafficParamsTest, HostileValuesAreSkippedWithALogLine) {
    cDebugLogCapture log;
    TrafficParams record =
        Read("{ columns = 'many', rowGap = '25', speed = {}, startPt = 1.5,"
             " templates = { Nobody = 1, Sentry = 'heavy', Rifleman = 2 }, anims = { run = 'fast' } }");
    EXPECT_EQ(record.columns, 1);
    EXPECT_FLOAT_EQ(record.rowGap, 40.0f);
    EXPECT_FLOAT_EQ(record.speed, 5.0f);
    EXPECT_EQ(record.startPt, 0) << "a fraction is no index";
    EXPECT_EQ(record.templates, (std::map<int32_t, float>{{1, 2.0f}}));
    EXPECT_TRUE(record.anims.empty());
    EXPECT_TRUE(log.Has("TrafficParams: template Nobody is no land vehicle class nor soldier type: skipped"));
    EXPECT_TRUE(log.Has("TrafficParams: \"rowGap\" is no number: skipped"));
}

TEST_F(TrafficParamsTest, SceneItemsStartUnsetAndCopiesAreIndependent) {
    const TrafficParams scene = TrafficParams::SceneDefaults();
    EXPECT_EQ(scene.startPt, -1);
    EXPECT_EQ(scene.endPt, -1);
    EXPECT_EQ(scene.columns, 1);
    EXPECT_FLOAT_EQ(scene.rowGap, 40.0f);
    EXPECT_FLOAT_EQ(scene.columnGap, 10.0f);
    EXPECT_FLOAT_EQ(scene.speed, 5.0f);
    const TrafficParams blank;
    EXPECT_EQ(blank.columns, 0);
    EXPECT_FLOAT_EQ(blank.rowGap, 0.0f);

    TrafficParams source =
        Read("{ startPt = 3, endPt = 1, speed = 2, templates = { Rifleman = 1 }, anims = { run = 1 } }");
    TrafficParams copy;
    copy.CopyFrom(source);
    EXPECT_EQ(copy.startPt, 3);
    EXPECT_EQ(copy.endPt, 1);
    EXPECT_FLOAT_EQ(copy.speed, 2.0f);
    copy.templates[2] = 5.0f;
    copy.anims[cString("idle")] = 1.0f;
    copy.anims[cString("run")] = 9.0f;
    EXPECT_EQ(source.templates.size(), 1u);
    EXPECT_EQ(source.anims.size(), 1u);
    EXPECT_FLOAT_EQ(source.anims.at(cString("run")), 1.0f);
}

TEST(TrafficNameHash, EnumerationNamesFallIntoTheBucketsOfTheCaseFreeHash) {
    // h = n, step = (n / 32) | 1, over the first n / step characters h ^= upper(c) + h * 32 + h / 4.
    const struct {
        const char* name;
        uint32_t bucket;
    } cases[] = {
        {"", 0},
        {"Sailor", 33},
        {"aaaaaaaaaaaaaaaaaaaaaaaaaaaaaaa", 53},                                        // 31
        {"LandVehicleclasses_Abcdefghijklm", 55},                                       // 32: every character
        {"SoldierTypesSoldierTypesSoldierTypesSoldierTypesSoldierTypesSoldierTyp", 60}, // 70: the first 23
        {"SOLDIERTYPES", 59},
        {"soldiertypes", 59},
    };
    using Table = NameHashTable64<cNameTable<int32_t>::Entry>;
    for (const auto& c : cases)
        EXPECT_EQ(Table::Hash(c.name, static_cast<int32_t>(std::strlen(c.name))), c.bucket) << c.name;
    CEnum types;
    types.Add("SoldierTypes", 4);
    int32_t id = 0;
    EXPECT_TRUE(types.IdOf("SOLDIERtypes", id));
    EXPECT_EQ(id, 4);
    EXPECT_FALSE(types.Has("SoldierType"));
}
