#include "app/MissionSave.h"

#include "app/Game.h"
#include "mission/Scoring.h"
#include "screens/views/InGameView.h"
#include "support/ProfileStorage.h"
#include "units/PlayerUnit.h"
#include "units/Vehicle.h"
#include "world/entity/Entity.h"
#include "world/entity/GameEntity.h"
#include "world/entity/WorldOperator.h"
#include "world/update/WorldClock.h"

#include <gtest/gtest.h>

#include <memory>
#include <vector>

namespace {

class MissionSaveTest : public tProfileStorageTest {
protected:
    void SetUp() override {
        tProfileStorageTest::SetUp();
        Profile().SetStorageName("Ann");
        ASSERT_EQ(SaveNewSlot("Ann", "Quick = 1", "Player = 1"), cSaveData::kStatusIdle);
        GGame& game = script.Game();
        game.missionKey = "M03";
        game.SetMission("scenes/harbour.scn", cString());
        game.world.worldObjects = std::make_unique<WorldOperator>();
        a = Add(12, 9, nullptr);
        b = Add(3, 9, a);
        Add(40, 71, nullptr); // a path: not saved
        cMatrix4 frame = cMatrix4::Identity();
        frame.SetTranslation({5, 6, 7});
        b->SetLocalMatrix(frame);
    }

    SEntity* Add(uint16_t id, int32_t typeCode, SEntity* parent) {
        auto* entity = new SGameEntity(id < SGameEntity::kHighIdBase, id);
        entity->SetTypeCode(typeCode);
        entity->AddToScene(parent, script.Game().world.worldObjects.get(), cMatrix4::Identity());
        return entity;
    }

    // Saves the mission into the slot's "game" file as a save request would; the stored text.
    std::string SaveMission() {
        saves->RequestSave("Ann", cSaveData::kKindGame);
        WaitForSaveData(nullptr);
        EXPECT_TRUE(saves->IsReadyForText());
        missionSave.Save();
        EXPECT_EQ(saves->GetStatus(), cSaveData::kStatusIdle);
        return Stored();
    }
    std::string Stored() { return StoredText("Ann", cSaveData::kKindGame); }
    // Loads the slot's file and runs the restore steps as a mission load does.
    bool Restore() {
        missionSave.ResetMissionGlobals();
        missionSave.LoadAndWait(nullptr);
        if (!missionSave.BeginRestore()) return false;
        missionSave.RestoreHierarchy();
        missionSave.FinishRestore();
        return true;
    }

    MMissionSave missionSave;
    SEntity* a = nullptr;
    SEntity* b = nullptr;
};

} // namespace

TEST_F(MissionSaveTest, SaveTextHoldsTheMissionInOrder) {
    ASSERT_TRUE(script.Run("function Tick() end\n"
                           "Mission = { step = 4, tick = Tick, me = nil }\nMission.me = Mission\n"
                           "thisTable = { ['12'] = { Name = 'boat' } }"));
    const std::string text = SaveMission();
    const char* order[] = {"_savedata = {\n",
                           "\t[\"playerSlot\"] = \"Ann\",\n",
                           "\t[\"missionID\"] = \"M03\",\n",
                           "\t[\"actSceneFile\"] = \"scenes/harbour.scn\",\n",
                           "\t[\"gameTime\"] = ",
                           "\t[\"actUnitID\"] = 0,\n",
                           "\t[\"scoring\"] = {\n",
                           "\t[\"_game\"] = {\n",
                           "\t[\"_entities\"] = {\n\t\t[12] = {\n\t\t\t[\"type\"] = 9,\n",
                           "\t\t\t[\"parentID\"] = 0,\n",
                           "\t\t[3] = {\n\t\t\t[\"type\"] = 9,\n",
                           "\t\t\t[\"parentID\"] = 12,\n",
                           "\t[\"entIDcont\"] = {\n\t\t[\"cont0\"] = {\n",
                           "}\nMission =\n",
                           "\t[\"me\"] = \"_t_|Mission\",\n",
                           "\t[\"tick\"] = \"_f_Tick\",\n",
                           "MissionGlobals = nil\nMessageSender = nil\nthisTable =\n"};
    size_t at = 0;
    for (const char* piece : order) {
        const size_t found = text.find(piece, at);
        ASSERT_NE(found, std::string::npos) << piece << "\n" << text;
        at = found;
    }
    // Entity 40 is a path and has no table of its own (the id tables list ids as values).
    EXPECT_EQ(text.find("[40] = {"), std::string::npos);
    EXPECT_EQ(script.Text("Mission.me == Mission and Mission.tick == Tick and __ == ''"), "true");
}

TEST_F(MissionSaveTest, RestoreBringsBackTheMissionTablesAndPlacement) {
    ASSERT_TRUE(script.Run("function Tick() return 'tick' end\n"
                           "thisTable = { ['12'] = { Name = 'boat' }, ['3'] = { Name = 'gun' } }\n"
                           "Mission = { step = 4, tick = Tick, boat = thisTable['12'] }\nMission.me = Mission"));
    SaveMission();
    GetWorldClock().worldTime = 30.0f;
    // The loaded game builds the entity anew, outside the world until the restore places it.
    delete b;
    b = new SGameEntity(true, 3);
    script.Game().missionKey = "other";
    ASSERT_TRUE(script.Run("Mission = nil thisTable = nil function Tick() return 'new' end"));

    missionSave.ResetMissionGlobals();
    missionSave.LoadAndWait(nullptr);
    ASSERT_TRUE(missionSave.BeginRestore());
    EXPECT_EQ(std::string(script.Game().missionKey.CStr()), "M03");
    ASSERT_EQ(script.Game().scenes.size(), 1u);
    EXPECT_EQ(std::string(script.Game().scenes[0]->path.CStr()), "scenes/harbour.scn");
    EXPECT_EQ(missionSave.NameTable().at(cString("boat")), 12);
    missionSave.RestoreHierarchy();
    EXPECT_TRUE(missionSave.NameTable().empty());
    EXPECT_EQ(b->parent, a);
    EXPECT_EQ(b->world, script.Game().world.worldObjects.get());
    EXPECT_EQ(b->localMatrix.Translation().y, 6.0f);
    missionSave.FinishRestore();
    EXPECT_EQ(GetWorldClock().worldTime, 0.0f);
    EXPECT_EQ(script.Text("_savedata"), "nil");
    EXPECT_EQ(script.Text("Mission.me == Mission and Mission.tick() == 'new' and Mission.step == 4"), "true");
    EXPECT_EQ(script.Text("Mission.boat == thisTable['12'] and Mission._R_ == nil"), "true");
}

TEST_F(MissionSaveTest, SavedEntitiesArePlacedInTheOrderOfTheirKeys) {
    // Three entities under one holder, each at its own frame; the holder's child list shows the
    // order in which the restore placed them.
    SEntity* holder = Add(7, 9, nullptr);
    SEntity* c = Add(4100, 9, nullptr);
    SEntity* placed[] = {a, b, c};
    for (SEntity* entity : placed) {
        cMatrix4 frame = cMatrix4::Identity();
        frame.SetTranslation({static_cast<float>(entity->Id()), 1, 2});
        entity->SetParent(holder);
        entity->SetLocalMatrix(frame);
    }
    const std::string text = SaveMission();
    ASSERT_LT(text.find("[12] = {"), text.find("[3] = {")) << text;
    // The loaded game builds the entities anew, outside the world until the restore places them.
    for (SEntity*& entity : placed) {
        const uint16_t id = entity->Id();
        delete entity;
        entity = new SGameEntity(id < SGameEntity::kHighIdBase, id);
        entity->SetTypeCode(9);
    }
    a = placed[0];
    b = placed[1];
    ASSERT_EQ(holder->childCount, 0);

    ASSERT_TRUE(Restore());
    std::vector<int32_t> order;
    for (SEntity* child = holder->firstChild; child; child = child->nextSibling)
        order.push_back(child->Id());
    EXPECT_EQ(order, (std::vector<int32_t>{3, 12, 4100}));
    for (SEntity* entity : placed) {
        EXPECT_EQ(entity->parent, holder) << entity->Id();
        EXPECT_EQ(entity->localMatrix.Translation().x, static_cast<float>(entity->Id()));
    }
}

TEST_F(MissionSaveTest, TheRestoredMissionPlaysOnAtItsSavedDifficulty) {
    GGame& game = script.Game();
    game.scoring = std::make_unique<MScoring>();
    game.scoring->GetActiveRecord().difficulty = 2;
    SaveMission();
    game.scoring->GetActiveRecord().difficulty = 0;
    game.Profile().difficulty = 1;
    GetWorldClock().worldTime = 30.0f;
    ASSERT_TRUE(Restore());
    EXPECT_EQ(game.scoring->GetActiveRecord().difficulty, 2);
    EXPECT_EQ(game.Profile().difficulty, 2);
    EXPECT_EQ(GetWorldClock().worldTime, 0.0f);

    // Without a script state nothing is read, and the rest still happens.
    game.scoring->GetActiveRecord().difficulty = 0;
    GetWorldClock().worldTime = 30.0f;
    script.Context().Close();
    missionSave.FinishRestore();
    EXPECT_EQ(game.Profile().difficulty, 0);
    EXPECT_EQ(GetWorldClock().worldTime, 0.0f);
}

TEST_F(MissionSaveTest, NameTableMarksNamesOfSeveralLivingEntities) {
    ASSERT_TRUE(script.Run("thisTable = { ['1'] = { Name = 'a' }, ['2'] = { Name = 'a' }, ['3'] = { Name = 'b' },\n"
                           "  ['4'] = { Name = 'b', Dead = true }, ['5'] = { Name = 7 } }"));
    missionSave.BuildNameTable();
    EXPECT_EQ(missionSave.NameTable().at(cString("A")), MMissionSave::kAmbiguousName);
    EXPECT_EQ(missionSave.NameTable().at(cString("b")), 3);
    EXPECT_EQ(missionSave.NameTable().size(), 2u);
    EXPECT_EQ(missionSave.FindSavedId(cString("b")), 0);
}

// A damaged or hostile save is refused with nothing applied.
TEST_F(MissionSaveTest, DamagedSavesAreRefused) {
    const char* texts[] = {
        "_savedata = {",                                                // cut short
        "Mission = { }",                                                // no _savedata
        "_savedata = 3",                                                // not a table
        "os = nil _savedata = { missionID = 'x' } while true do end",   // never ends
        "_savedata = { missionID = 'x' } Mission = { f = loadstring }", // code where data belongs
    };
    for (const char* text : texts) {
        ASSERT_TRUE(script.Run("Mission = { keep = 1 }"));
        saves->RequestSave("Ann", cSaveData::kKindGame);
        WaitForSaveData(nullptr);
        saves->AppendText(text);
        WaitForSaveData(nullptr);
        missionSave.LoadAndWait(nullptr);
        const bool began = missionSave.BeginRestore();
        // Only the last text is whole data: its function is dropped and the rest comes over.
        const bool whole = std::string(text).find("loadstring") != std::string::npos;
        EXPECT_EQ(began, whole) << text;
        EXPECT_EQ(std::string(script.Game().missionKey.CStr()), whole ? "x" : "M03") << text;
        EXPECT_EQ(script.Text("Mission.keep"), whole ? "nil" : "1") << text;
        EXPECT_EQ(script.Text("Mission.f"), "nil") << text;
        script.Game().missionKey = "M03";
    }
}

TEST_F(MissionSaveTest, ARestoredSaveControlsTheUnitItWasSavedWith) {
    GGame& game = script.Game();
    game.world.localPlayer = 0;
    game.world.players[0]->party = Party::kAllied;
    auto* escort = new MVehicle(true, 20);
    escort->AddToScene(nullptr, game.world.worldObjects.get(), cMatrix4::Identity());
    escort->active = true;
    escort->party = Party::kAllied;
    SetPlayerUnit(escort);
    const std::string text = SaveMission();
    EXPECT_NE(text.find("\t[\"actUnitID\"] = 20,\n"), std::string::npos) << text;
    SetPlayerUnit(nullptr);
    g_InGameView = std::make_unique<GVInGame>();
    g_InGameView->selector = std::make_unique<GISelector>(*g_InGameView);
    EXPECT_TRUE(Restore());
    EXPECT_EQ(GetControlledEntity(), escort);
    EXPECT_EQ(g_InGameView->RequestedInterface(), INTF_SCENE3D);
    EXPECT_EQ(g_InGameView->RequestedEntity(), escort);
    SetPlayerUnit(nullptr);
    g_InGameView.reset();
}
