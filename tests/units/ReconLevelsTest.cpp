#include "units/ReconLevels.h"

#include "core/link/LinkRegistry.h"
#include "script/ScriptTableReader.h"
#include "script/ScriptTableWriter.h"
#include "support/GameScript.h"
#include "units/ReconData.h"
#include "units/net/NetEntity.h"
#include "world/entity/Entity.h"

#include <gtest/gtest.h>

#include <memory>
#include <string>
#include <tuple>
#include <vector>

namespace {

using tChange = std::tuple<int32_t, int32_t, int32_t>;

// Recon data that records every change it is told.
class cRecordingRecon : public MReconData {
public:
    void OnReconLevelChanged(int32_t party, int32_t oldLevel, int32_t newLevel) override {
        changes.emplace_back(party, oldLevel, newLevel);
    }
    std::vector<tChange> changes;
};

// An entity of a party that carries recon data through its network part.
class cReconUnit : public SEntity, public MNetEntity {
public:
    explicit cReconUnit(int32_t unitParty) {
        party = unitParty;
        SetName("Bismarck");
    }
    bool IsType(int32_t code) const override { return code == EntityType::kNetEntity || SEntity::IsType(code); }
    MNetEntity* GetNetEntity() override { return this; }
};

} // namespace

TEST(ReconLevels, PartyRelations) {
    struct sCase {
        int32_t a, b, relation;
    };
    const sCase cases[] = {{2, 2, 0}, {2, 0, 2}, {0, 2, 2}, {1, 2, 2}, {0, 1, 1}, {1, 0, 1}, {1, 1, 0}, {0, 0, 0}};
    for (const sCase& c : cases)
        EXPECT_EQ(GetPartyRelation(c.a, c.b), c.relation) << c.a << " and " << c.b;
}

TEST(ReconLevels, ThresholdsAndClamping) {
    struct sCase {
        float value;
        int32_t level;
    };
    const sCase cases[] = {{0.0f, 0}, {0.2499f, 0}, {0.25f, 1}, {0.4999f, 1}, {0.5f, 2}, {1.0f, 2}};
    for (const sCase& c : cases)
        EXPECT_EQ(DetectionLevelOf(c.value), c.level) << c.value;

    cRecordingRecon recon;
    ReconState& state = recon.GetReconState(1);
    state.AddValue(0.9f, false, nullptr);
    state.AddValue(0.3f, true, nullptr);
    EXPECT_FLOAT_EQ(state.Value(), 1.0f);
    state.AddValue(-2.0f, false, nullptr);
    EXPECT_FLOAT_EQ(state.Value(), 0.0f);
    state.AddValue(0.9f, false, nullptr);
    state.AddValue(0.3f, false, nullptr);
    EXPECT_FLOAT_EQ(state.Value(), 0.3f) << "set, not added";
    state.AddValue(0.0f / 0.0f, false, nullptr);
    EXPECT_FLOAT_EQ(state.Value(), 0.0f) << "a value that is no number";
}

TEST(ReconLevels, EveryChangeOfTheEffectiveLevelIsToldExactlyOnce) {
    cRecordingRecon recon;
    ReconState& state = recon.GetReconState(2);
    state.AddValue(0.1f, true, nullptr);
    EXPECT_TRUE(recon.changes.empty()) << "the value changed, the level did not";
    state.AddValue(0.2f, true, nullptr);
    state.AddValue(0.3f, true, nullptr);
    EXPECT_EQ(recon.changes, (std::vector<tChange>{{2, 0, 1}, {2, 1, 2}}));

    // A forced state keeps its effective level and tells nothing while forced.
    recon.changes.clear();
    state.ForceLevel(2);
    EXPECT_TRUE(recon.changes.empty()) << "forcing the level it has";
    state.Reset();
    state.AddValue(0.3f, false, nullptr);
    EXPECT_EQ(state.EffectiveLevel(), 2);
    EXPECT_EQ(state.Level(), 1);
    EXPECT_TRUE(recon.changes.empty());
    state.ClearForced();
    EXPECT_EQ(recon.changes, (std::vector<tChange>{{2, 2, 1}}));

    recon.changes.clear();
    state.ForceLevel(1);
    state.ClearForced();
    EXPECT_TRUE(recon.changes.empty()) << "forced and plain level agree";
    state.ForceLevel(0);
    state.SetLevel(2, nullptr);
    state.ClearForced();
    state.Reset();
    EXPECT_EQ(recon.changes, (std::vector<tChange>{{2, 1, 0}, {2, 0, 2}, {2, 2, 0}}));
    EXPECT_FLOAT_EQ(state.Value(), 0.0f);
}

TEST(ReconLevels, TheDetectorLinkLetsGoOfADeletedUnit) {
    cRecordingRecon recon;
    ReconState& state = recon.GetReconState(0);
    auto spotter = std::make_unique<cReconUnit>(0);
    state.AddValue(0.3f, true, spotter.get());
    EXPECT_EQ(state.Detector(), spotter.get());
    // The deletion as the world does it: the observers hear of it, then the unit goes.
    GetLinkRegistry()->NotifyDeleted(spotter.get());
    spotter.reset();
    EXPECT_EQ(state.Detector(), nullptr);

    cReconUnit other(0);
    state.SetLevel(1, &other);
    EXPECT_EQ(state.Detector(), &other);
    state.ForceLevel(2);
    EXPECT_EQ(state.Detector(), nullptr);
}

TEST(ReconLevels, LevelsVisibilityAndNamesFollowTheStates) {
    cReconUnit enemy(1);
    cReconUnit neutral(2);
    cReconUnit own(0);
    enemy.GetReconState(0).AddValue(0.5f, false, nullptr);
    neutral.GetReconState(0).AddValue(1.0f, false, nullptr);
    own.GetReconState(0).AddValue(0.6f, false, nullptr);
    EXPECT_EQ(GetReconLevel(0, &enemy), ReconLevel::kEnemy);
    EXPECT_EQ(GetReconLevel(0, &neutral), ReconLevel::kNeutral);
    EXPECT_EQ(GetReconLevel(0, &own), ReconLevel::kOwn);
    EXPECT_EQ(GetReconLevel(2, &neutral), ReconLevel::kUnknown);
    neutral.GetReconState(2).ForceLevel(2);
    EXPECT_EQ(GetReconLevel(2, &neutral), ReconLevel::kOwn);

    enemy.GetReconState(1).AddValue(0.3f, false, nullptr);
    EXPECT_EQ(GetReconLevel(1, &enemy), ReconLevel::kUnknown) << "only detected";
    EXPECT_EQ(GetVisibleForParty(1, &enemy), &enemy);
    EXPECT_EQ(GetVisibleForParty(2, &enemy), nullptr);
    EXPECT_EQ(std::string(GetReconDisplayName(1, &enemy).CStr()), "globals.unknown");
    EXPECT_EQ(std::string(GetReconDisplayName(0, &enemy).CStr()), "Bismarck");
    enemy.SetGuiName(cString("Battleship"), 0);
    EXPECT_EQ(std::string(GetReconDisplayName(0, &enemy).CStr()), "Battleship");

    // Entities without recon data are always visible; nothing is visible of nothing.
    SEntity marker;
    EXPECT_EQ(GetVisibleForParty(0, &marker), &marker);
    EXPECT_EQ(GetVisibleForParty(0, nullptr), nullptr);
    EXPECT_EQ(GetReconLevel(0, &marker), ReconLevel::kUnknown);
}

TEST(ReconLevels, PartiesOutsideTheThreeAreRefused) {
    cReconUnit unit(1);
    for (int32_t party : {0, 1, 2})
        unit.GetReconState(party).ForceLevel(2);
    for (int32_t party : {-1, 3, 1000000000}) {
        EXPECT_EQ(GetReconLevel(party, &unit), ReconLevel::kUnknown) << party;
        EXPECT_EQ(GetVisibleForParty(party, &unit), nullptr) << party;
        EXPECT_EQ(std::string(GetReconDisplayName(party, &unit).CStr()), "globals.unknown") << party;
    }
}

TEST(ReconLevels, LevelNames) {
    struct sCase {
        const char* name;
        int32_t level;
    };
    const sCase cases[] = {{"OWN", 0},      {"enemy", 1}, {"Neutral", 2}, {"Unknown", 3},
                           {"friendly", 4}, {"", 4},      {"OWNER", 4}};
    for (const sCase& c : cases)
        EXPECT_EQ(ReconLevelFromName(cString(c.name)), c.level) << c.name;
}

TEST(ReconLevels, StatesSaveTheirValueAndForceAndLoadWithoutNotification) {
    cGameScript script;
    cRecordingRecon saved;
    saved.GetReconState(0).ForceLevel(1);
    saved.GetReconState(1).AddValue(0.3f, false, nullptr);
    ASSERT_TRUE(script.Run("Saved = {}"));
    {
        const cScriptValue table = script.Context().Globals().Field("Saved");
        cScriptTableWriter writer(table);
        saved.SaveRecon(writer);
    }
    EXPECT_EQ(script.Keys("Saved"), "0,1") << "party 2 has neither value nor force";
    EXPECT_EQ(script.Keys("Saved[0]"), "forcedLevel,value");
    EXPECT_EQ(script.Text("Saved[0].value"), "0");
    EXPECT_EQ(script.Text("Saved[0].forcedLevel"), "1");
    EXPECT_EQ(script.Keys("Saved[1]"), "value");

    // A hostile value from a save is brought into range.
    ASSERT_TRUE(script.Run("Saved[2] = {value = 7}"));
    cRecordingRecon loaded;
    loaded.GetReconState(1).ForceLevel(2);
    loaded.changes.clear();
    {
        const cScriptValue table = script.Context().Globals().Field("Saved");
        cScriptTableReader reader(table);
        loaded.LoadRecon(reader);
    }
    EXPECT_TRUE(loaded.changes.empty());
    EXPECT_TRUE(loaded.GetReconState(0).IsForced());
    EXPECT_EQ(loaded.GetReconState(0).EffectiveLevel(), 1);
    EXPECT_NEAR(loaded.GetReconState(1).Value(), 0.3f, 1e-6f);
    EXPECT_EQ(loaded.GetReconState(1).Level(), 1);
    EXPECT_TRUE(loaded.GetReconState(1).IsForced()) << "loading never clears a force";
    EXPECT_FLOAT_EQ(loaded.GetReconState(2).Value(), 1.0f);
    EXPECT_EQ(loaded.GetReconState(2).Level(), 2);
}
