// The plane's "_plane" save table written into real Lua tables and read back: a plane saved in a
// turn and restored flies on exactly as the original does; the sub-records of the flight model,
// rotor manager and part animations come back with it.
#include "PlaneFixture.h"

#include "script/ScriptTableWriter.h"
#include "script/proptree/PropTree.h"
#include "units/air/PartAnims.h"
#include "units/air/PilotBot.h"
#include "units/air/PlaneWanderer.h"
#include "units/air/RotorManager.h"
#include "units/air/bot/BotCondition.h"
#include "units/air/bot/TightTurnCmd.h"
#include "world/entity/EntityScriptIds.h"

#include <cmath>
#include <memory>
#include <vector>

namespace {

constexpr float kSaveStep = 0.05f;

PlaneNetControlRecord Turn() {
    PlaneNetControlRecord record;
    record.roll = 0.4f;
    record.pitch = 0.2f;
    record.power = 0.8f;
    return record;
}

} // namespace

class PlaneSaveTest : public PlaneTest {
protected:
    // The plane's save into the global table of the name.
    cScriptValue SaveInto(const MPlane& plane, const char* name) {
        EXPECT_EQ(context.DoString((std::string(name) + " = {}").c_str()), 0);
        const cScriptValue table = context.Globals().Field(name);
        {
            cScriptTableWriter writer(table);
            plane.Save(writer);
        }
        return table;
    }
};

TEST_F(PlaneSaveTest, APlaneSavedInATurnFliesOnAsTheOriginalAfterLoading) {
    cRefPtr<MPlaneClass> cls;
    cls.Attach(MakeClass(kFighterKeys));
    std::unique_ptr<MPlane> original = MakePlane(cls.Get(), 700.0f, cls->travelSpeed);
    // The random drift of single play is rebuilt, not saved: both planes fly without it.
    original->Wanderer().enabled = false;
    for (int32_t i = 0; i < 60; ++i) {
        original->SetControlRecord(Turn());
        original->Step(kSaveStep);
        original->LateStep(kSaveStep);
    }
    original->rollFactor = 0.5f;
    original->engFactors[0] = 0.25f;
    original->forcedDrop = 2;
    original->failures[3] = true;
    ASSERT_GT(original->Dynamics().Om.Length(), 0.01f);

    const cScriptValue saved = SaveInto(*original, "Saved");
    const cScriptValue record = saved.Field("_plane");
    ASSERT_FALSE(record.IsNil());
    // No squadron: none of its three entries.
    EXPECT_TRUE(record.Field("squadron").IsNil());
    EXPECT_TRUE(record.Field("squadronIndex").IsNil());
    EXPECT_EQ(record.Field("planestate").ToInt(), 7);
    EXPECT_TRUE(record.Field("failures").Index(3).ToBool());
    // Saving changes nothing: a second save is the same table.
    const cScriptValue again = SaveInto(*original, "Again");
    EXPECT_STREQ(saved.ToText().CStr(), again.ToText().CStr());

    std::unique_ptr<MPlane> restored = CreatePlaneOfKind(cls->Kind(), 0);
    restored->AttachClass(cls.Get());
    restored->SetLocalMatrix(original->GetWorldMatrix());
    restored->InitPlane();
    restored->ReadSaveRecord(record);
    restored->Wanderer().enabled = false;
    EXPECT_EQ(restored->State(), 7);
    EXPECT_FLOAT_EQ(restored->rollFactor, 0.5f);
    EXPECT_FLOAT_EQ(restored->engFactors[0], 0.25f);
    EXPECT_EQ(restored->forcedDrop, 2);
    EXPECT_TRUE(restored->failures[3]);
    EXPECT_FLOAT_EQ(restored->flight.planeflown, original->flight.planeflown);
    EXPECT_FLOAT_EQ(restored->PartAnims()->gears.currentState, original->PartAnims()->gears.currentState);
    EXPECT_EQ(restored->Rotors().running, original->Rotors().running);
    EXPECT_FLOAT_EQ(restored->Rotors().rpm, original->Rotors().rpm);

    for (int32_t i = 0; i < 100; ++i) {
        for (MPlane* plane : {original.get(), restored.get()}) {
            plane->Step(kSaveStep);
            plane->LateStep(kSaveStep);
        }
    }
    const cMatrix4& a = original->GetWorldMatrix();
    const cMatrix4& b = restored->GetWorldMatrix();
    for (int32_t row = 0; row < 4; ++row)
        EXPECT_NEAR((a.Axis(row) - b.Axis(row)).Length(), 0.0f, row == 3 ? 1e-2f : 1e-4f) << "row " << row;
    EXPECT_NEAR(original->GetSpeed(), restored->GetSpeed(), 1e-3f);
}

TEST_F(PlaneSaveTest, ARecordWithoutValuesOrWithForeignOnesLeavesASaneFlyingPlane) {
    cRefPtr<MPlaneClass> cls;
    cls.Attach(MakeClass(kFighterKeys));
    ASSERT_EQ(context.DoString("Empty = {}\n"
                               "Odd = { planestate = 12, failures = 'x', control = 3, dynamics = { V = 'v' },"
                               "        squadron = 99999, squadronIndex = 15 }"),
              0);
    for (const char* name : {"Empty", "Odd"}) {
        std::unique_ptr<MPlane> plane = MakePlane(cls.Get(), 500.0f, 0.0f);
        plane->ReadSaveRecord(context.Globals().Field(name));
        EXPECT_EQ(plane->State(), 7) << name;
        EXPECT_EQ(plane->SquadronId(), 0) << name;
        EXPECT_EQ(plane->squadronIndex, -1) << name;
        EXPECT_FLOAT_EQ(plane->rollFactor, 1.0f) << name;
        plane->Step(kSaveStep);
        EXPECT_TRUE(std::isfinite(plane->GetWorldPosition().y)) << name;
    }
}

// The stored state is applied as a fresh plane takes it (Flying: 3600 s flown, else 0; not landed,
// no water), then the stored flight time, landing mark and water overwrite what it set. Without a
// squadron both places keep their initial values.
TEST_F(PlaneSaveTest, TheStoredStateIsAppliedThenItsStoredValuesOverwriteIt) {
    cRefPtr<MPlaneClass> cls;
    cls.Attach(MakeClass(kFighterKeys));
    const struct {
        const char* record;
        int32_t state;
        float flown;
        bool landed;
        float water;
    } cases[] = {
        {"{ planestate = 7, planeflown = 12 }", 7, 12.0f, false, 0.0f},
        {"{ planestate = 7 }", 7, 3600.0f, false, 0.0f},
        {"{ planestate = 4, planelanded = true }", 4, 0.0f, true, 0.0f},
        {"{ planestate = 6, planewaterfill = 0.5 }", 6, 0.0f, false, 0.5f},
    };
    for (const auto& c : cases) {
        ASSERT_EQ(context.DoString((std::string("Record = ") + c.record).c_str()), 0);
        std::unique_ptr<MPlane> plane = MakePlane(cls.Get(), 500.0f, 0.0f);
        plane->flight.planelanded = true;
        plane->flight.planewaterfill = 0.9f;
        plane->ReadSaveRecord(context.Globals().Field("Record"));
        EXPECT_EQ(plane->State(), c.state) << c.record;
        EXPECT_FLOAT_EQ(plane->flight.planeflown, c.flown) << c.record;
        EXPECT_EQ(plane->flight.planelanded, c.landed) << c.record;
        EXPECT_FLOAT_EQ(plane->flight.planewaterfill, c.water) << c.record;
        EXPECT_EQ(plane->formationIndex, 0) << c.record;
        EXPECT_EQ(plane->squadronIndex, -1) << c.record;
    }
}

TEST_F(PlaneSaveTest, APlaneSavedInTheMiddleOfItsPilotsTurnLoadsAndFliesTheSame) {
    // Saved entity references travel as game ids: the turn's end condition names the plane.
    InstallEntityScriptCallbacks();
    cRefPtr<MPlaneClass> cls;
    cls.Attach(MakeClass(kFighterKeys));
    std::unique_ptr<MPlane> plane = CreatePlaneOfKind(cls->Kind(), 0);
    plane->AttachClass(cls.Get());
    cMatrix4 at;
    at.SetTranslation({0.0f, 1500.0f, 0.0f});
    plane->SetLocalMatrix(at);
    CPropTree properties;
    properties.SetFloat("VelocitySI", cls->travelSpeed);
    plane->ReadCreationProperties(&properties);
    plane->active = true;
    plane->Wanderer().enabled = false;
    MPilotBot& bot = *plane->PilotBot();
    bot.PushCommand(std::make_unique<TightTurnCmd>(
        &bot, std::make_unique<BotTurnAwayCondition>(plane.get(), 0.0f, 1500.0f, 4000.0f), false));
    // Halfway through the turn, just after a decision.
    for (int32_t i = 0; i < 30; ++i) {
        plane->Step(kSaveStep);
        plane->LateStep(kSaveStep);
    }
    ASSERT_EQ(bot.CommandCount(), 1);
    const cMatrix4 savedAt = plane->GetWorldMatrix();
    const cScriptValue record = SaveInto(*plane, "Saved").Field("_plane");
    EXPECT_STREQ(record.Field("pilotBot").Index(1).Field("commandName").ToText().CStr(), "TightTurnCmd");

    // The flight from the save on, twice: as it went on, and after loading the save into the plane.
    auto fly = [&](std::vector<cMatrix4>& track, std::vector<int32_t>& stack) {
        for (int32_t i = 0; i < 160; ++i) {
            plane->Step(kSaveStep);
            plane->LateStep(kSaveStep);
            track.push_back(plane->GetWorldMatrix());
            stack.push_back(bot.CommandCount());
        }
    };
    std::vector<cMatrix4> original, loaded;
    std::vector<int32_t> originalStack, loadedStack;
    fly(original, originalStack);
    ASSERT_EQ(originalStack.back(), 0) << "the turn ended";
    plane->SetLocalMatrix(savedAt);
    plane->ReadSaveRecord(record);
    ASSERT_EQ(bot.CommandCount(), 1) << "the turn came back";
    EXPECT_STREQ(bot.TopCommand()->GetName(), "tightturn");
    fly(loaded, loadedStack);
    EXPECT_EQ(originalStack, loadedStack);
    for (size_t i = 0; i < original.size(); i += 20)
        EXPECT_NEAR((original[i].Translation() - loaded[i].Translation()).Length(), 0.0f, 0.05f) << "step " << i;
}
