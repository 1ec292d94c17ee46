#include "world/entity/GameEntity.h"
#include "app/Game.h"
#include "core/properties/PropertySink.h"
#include "mission/Scoring.h"
#include "script/ScriptHost.h"
#include "script/ScriptState.h"
#include "units/net/NetEntity.h"
#include "world/entity/EntityPropertySource.h"
#include "world/entity/IdAllocator.h"
#include "world/entity/WorldOperator.h"
#include "world/update/WorldClock.h"

#include <gtest/gtest.h>

#include <lua.hpp>
#include <cmath>
#include <string>
#include <vector>

namespace {

// A game whose script host runs a real Lua state shared with the game's script context, and a
// world for its entities.
class GameEntityTest : public testing::Test {
protected:
    void SetUp() override {
        ASSERT_TRUE(game.ScriptHost()->Start());
        game.Context().SetState(game.ScriptHost()->State()->Get());
        game.ScriptHost()->SetScriptContext(&game.Context());
        game.world.worldObjects = std::make_unique<WorldOperator>();
        Run("function debugtrap(e) LastError = e return e end\n"
            "thisTable = {}\n"
            "Calls = {}\n"
            "function Think(self, message)\n"
            "  Calls[#Calls + 1] = {self = self, message = message, time = Now}\n"
            "end\n");
        SetWorldTime(0.0f);
        SGameEntity::SetThinkTimer(0.0f);
    }
    void TearDown() override { game.world.worldObjects.reset(); }

    void Run(const std::string& text) {
        const int32_t top = game.Context().GetTop();
        ASSERT_EQ(game.Context().DoString(text.c_str()), 0) << lua_tostring(game.Context().State(), -1);
        lua_settop(game.Context().State(), top);
    }
    std::string Text(const std::string& expression) {
        const int32_t top = game.Context().GetTop();
        std::string text = "<error>";
        if (game.Context().DoString(("return tostring(" + expression + ")").c_str()) == 0) {
            const char* result = lua_tostring(game.Context().State(), -1);
            text = result ? result : "<none>";
        }
        lua_settop(game.Context().State(), top);
        return text;
    }
    SGameEntity* Add(const char* name, SEntity* parent = nullptr) {
        auto* entity = new SGameEntity(true, 0);
        entity->SetName(name);
        cMatrix4 local;
        local.SetTranslation({1, 2, 3});
        entity->AddToScene(parent, game.world.worldObjects.get(), local);
        return entity;
    }
    std::string Entry(const SGameEntity* entity, const char* field) {
        return Text("thisTable['" + std::string(entity->Key().CStr()) + "']." + field);
    }
    // Runs world steps of the think pass alone, with the world time of each step in Now.
    int32_t Steps(int32_t n) {
        for (int32_t i = 0; i < n; ++i) {
            GetWorldClock().worldTime += WorldClock::kStep;
            Run("Now = " + std::to_string(GetWorldClock().worldTime));
            SGameEntity::UpdateThinkers(WorldClock::kStep);
        }
        return std::stoi(Text("#Calls"));
    }

    GGame game{""};
};

} // namespace

TEST_F(GameEntityTest, InitialisationMakesAFreshTableWithTheEntitysFields) {
    SGameEntity* boat = Add("Boat");
    boat->race = 4;
    const std::string key = std::to_string(boat->id);
    Run("thisTable['" + key + "'] = { Stale = true }");
    SEntity::InitAll(false);
    EXPECT_EQ(Entry(boat, "Stale"), "nil");
    EXPECT_EQ(Entry(boat, "ID"), key);
    EXPECT_EQ(Entry(boat, "Dead"), "false");
    EXPECT_EQ(Text("type(thisTable['" + key + "'].Ptr)"), "userdata");
    EXPECT_EQ(Entry(boat, "Name"), "Boat");
    EXPECT_EQ(Entry(boat, "Type"), "GAMEENTITY");
    EXPECT_EQ(Entry(boat, "Race"), "4");
    EXPECT_EQ(Entry(boat, "Party"), "2");
    EXPECT_EQ(game.world.worldObjects->TypeList(EntityType::kGameEntity).size(), 1u);
}

TEST_F(GameEntityTest, DeathCallsTheThinkFunctionLastAndRemovalLeavesThePosition) {
    SGameEntity* boat = Add("Boat");
    SEntity::InitAll(false);
    SGameEntity::SetThinkFunction(boat, "Think");
    boat->Kill(false);
    SEntity::ProcessKillsAndRemovals();
    EXPECT_EQ(Entry(boat, "Dead"), "true");
    EXPECT_EQ(Entry(boat, "KillReason"), "harm");
    ASSERT_EQ(Text("#Calls"), "1");
    EXPECT_EQ(Text("Calls[1].self == thisTable['" + std::string(boat->Key().CStr()) + "']"), "true");
    EXPECT_EQ(Text("Calls[1].message.Message"), "0");
    EXPECT_EQ(Text("Calls[1].message.ID"), boat->Key().CStr());
    EXPECT_EQ(boat->ThinkFunction(), nullptr);

    boat->Remove(KillReason::kHarm);
    SEntity::ProcessKillsAndRemovals();
    EXPECT_EQ(Entry(boat, "Ptr"), "nil");
    EXPECT_EQ(Entry(boat, "LastPosition.x") + Entry(boat, "LastPosition.y") + Entry(boat, "LastPosition.z"), "123");
    EXPECT_TRUE(game.world.worldObjects->TypeList(EntityType::kGameEntity).empty());
    // The entity thinks no more.
    Steps(100);
    EXPECT_EQ(Text("#Calls"), "1");
}

TEST_F(GameEntityTest, ThinkingRunsOnTheThreeSecondCadenceOrItsOwnTiming) {
    SGameEntity* boat = Add("Boat");
    SGameEntity* tug = Add("Tug");
    SEntity::InitAll(false);
    SGameEntity::SetThinkFunction(boat, "Think");
    // The pass that brings the entity onto the think list.
    SGameEntity::UpdateThinkers(0.0f);
    SGameEntity::SetThinkTimer(0.0f);
    EXPECT_EQ(Steps(1), 1);
    EXPECT_EQ(Steps(58), 1);
    EXPECT_EQ(Steps(3), 2);
    EXPECT_EQ(Text("math.abs(Calls[2].time - Calls[1].time - 3) < 0.06"), "true");

    Run("Calls = {}");
    SGameEntity::SetThinkFunction(tug, "Think");
    SGameEntity::UpdateThinkers(0.0f);
    tug->hasTiming = true;
    tug->timing = 0.5f;
    // Ten steps of 0.05 s use the timing up (within the rounding of the sums).
    Steps(9);
    EXPECT_EQ(Text("#Calls"), "0");
    Steps(2);
    EXPECT_EQ(Text("#Calls"), "1");
    EXPECT_EQ(Text("Calls[1].self.ID"), tug->Key().CStr());
    // Then the tug goes with the three-second cadence of the boat.
    Steps(60);
    EXPECT_EQ(Text("#Calls"), "3");
}

TEST_F(GameEntityTest, ASavedEntityKeepsItsTableAndTakesBackItsState) {
    SGameEntity* boat = new SGameEntity(true, 77);
    ASSERT_EQ(boat->id, 77);
    boat->SetPropertySource(SEntityPropertySource::ForSave(5));
    Run("thisTable['77'] = { Keep = 1, ID = '77', Dead = false }\n"
        "_savedata = { _entities = { [5] = {\n"
        "  _entity = { active = true, deadMeat = true, invincible = 2 },\n"
        "  _gameEntity = { thinkFunction = 'Think', timing = 0.5, roleAvailable = { [0] = 3, [8] = 8 } } } } }");
    SGameEntity* gun = new SGameEntity(true, 0);
    boat->AddToScene(nullptr, game.world.worldObjects.get(), cMatrix4::Identity());
    gun->AddToScene(boat, game.world.worldObjects.get(), cMatrix4::Identity());
    SEntity::InitAll(false);
    EXPECT_EQ(Text("thisTable['77'].Keep"), "1");
    EXPECT_EQ(Text("type(thisTable['77'].Ptr)"), "userdata");
    EXPECT_TRUE(boat->deadMeat);
    EXPECT_EQ(boat->killReason, KillReason::kHarm);
    EXPECT_EQ(boat->invincible, 2.0f);
    EXPECT_EQ(gun->invincible, 2.0f);
    EXPECT_STREQ(boat->ThinkFunction(), "Think");
    EXPECT_TRUE(boat->hasTiming);
    EXPECT_EQ(boat->timing, 0.5f);
    EXPECT_EQ(boat->roleAvailable[0], 3);
    EXPECT_EQ(boat->roleAvailable[4], SGameEntity::kRoleOpen);
    EXPECT_EQ(boat->roleAvailable[8], SGameEntity::kRoleClosed);
    EXPECT_EQ(boat->PropertySource(), nullptr);
}

TEST_F(GameEntityTest, RolesStayWithinTheNineAndOnlyPlayerSlotsChangeTheParty) {
    SGameEntity* boat = Add("Boat");
    game.world.players[2]->party = Party::kAxis;
    boat->SetRoleAvailability(1, 12);
    EXPECT_EQ(boat->party, Party::kNeutral);
    boat->SetRoleAvailability(1, 2);
    EXPECT_EQ(boat->party, Party::kAxis);
    EXPECT_TRUE(boat->IsRoleAvailableTo(5));
    EXPECT_EQ(boat->RoleMaskFor(2), SGameEntity::kAllRoles);
    boat->SetRoleOwner(9, 3);
    boat->SetRoleOwner(-1, 3);
    boat->SetRoleOwners(1 << 4, 3);
    EXPECT_TRUE(boat->HasRoleOwner(3));
    EXPECT_EQ(boat->roleOwner[4], 3);

    // Replacing touches the roles of the mask that hold the old value, and leaves the party.
    game.world.players[5]->party = Party::kAllied;
    boat->SetRoleAvailability(1 << 1, 3);
    const int32_t party = boat->party;
    boat->ReplaceRoleAvailability(0b111, SGameEntity::kRoleOpen, 5);
    EXPECT_EQ(std::vector<int32_t>(boat->roleAvailable, boat->roleAvailable + 4), (std::vector<int32_t>{2, 3, 5, 9}));
    EXPECT_EQ(boat->party, party);
    // Only role 0 losing its owner clears the owner flag.
    boat->ownerFlag = true;
    boat->SetRoleOwner(1, SGameEntity::kNoOwner);
    EXPECT_TRUE(boat->ownerFlag);
    boat->SetRoleOwner(0, 4);
    EXPECT_TRUE(boat->ownerFlag);
    game.world.SetLocalPlayerSlot(4);
    EXPECT_TRUE(boat->IsOwnedByLocalPlayer(0));
    EXPECT_FALSE(boat->IsOwnedByLocalPlayer(1));
    // A role is open to a player slot or to anyone, not when closed.
    boat->SetRoleAvailability(1 << 3, SGameEntity::kRoleClosed);
    EXPECT_EQ(std::string(boat->IsRoleOpen(0) ? "o" : "-") + (boat->IsRoleOpen(3) ? "o" : "-") +
                  (boat->IsRoleOpen(4) ? "o" : "-") + (boat->IsRoleOpen(9) ? "o" : "-"),
              "o-o-");
    boat->SetRoleOwner(0, SGameEntity::kNoOwner);
    EXPECT_FALSE(boat->ownerFlag);
}

namespace {

class cNetUnit : public SGameEntity {
public:
    cNetUnit() : SGameEntity(true, 0) {}
    bool IsType(int32_t code) const override { return code == EntityType::kNetEntity || SGameEntity::IsType(code); }
};

} // namespace

TEST_F(GameEntityTest, ClosingAHeldRoleOfANetworkEntityPostsOneMessage) {
    cNetUnit unit;
    game.world.players[3]->party = Party::kAllied;
    unit.roleOwner[0] = 3;
    MNetEntity::postedMessages.Reset();
    unit.SetRoleAvailability(1, SGameEntity::kRoleClosed);
    EXPECT_EQ(MNetEntity::postedMessages.Count(), 1);
    EXPECT_EQ(unit.party, Party::kNeutral);
}

TEST(IdAllocator, HandsOutNeverUsedIdsFirstAndReusesReleasedOnesLate) {
    cIdAllocator ids(4096, 4096);
    EXPECT_EQ(ids.Allocate(0, nullptr), 4097);
    EXPECT_EQ(ids.Allocate(0, nullptr), 4098);
    EXPECT_EQ(ids.Allocate(0, nullptr), 4099);
    ids.Release(4098);
    EXPECT_EQ(ids.Allocate(0, nullptr), 4100);
    EXPECT_EQ(ids.Allocate(5000, nullptr), 5000);
    // Out of the range, a wanted id gives the next free one.
    EXPECT_EQ(ids.Allocate(12, nullptr), 4101);
    EXPECT_EQ(&GetEntityIdAllocatorOf(5000), &GetEntityIdAllocator(false));
    EXPECT_EQ(&GetEntityIdAllocatorOf(4095), &GetEntityIdAllocator(true));

    SEntity owner;
    cIdAllocator small(0, 4);
    for (int32_t i = 0; i < 3; ++i)
        small.Allocate(0, &owner);
    EXPECT_EQ(small.Allocate(0, &owner), 0) << "a full range has no id to give";
    small.Release(2);
    EXPECT_EQ(small.Allocate(0, &owner), 2);
}

TEST_F(GameEntityTest, GameEntitiesTakeTheLowestFreeIdsAndGiveThemBack) {
    auto* a = new SGameEntity(true, 0);
    auto* b = new SGameEntity(true, 0);
    EXPECT_EQ(b->id, a->id + 1);
    EXPECT_EQ(GetEntityIdAllocator(true).OwnerOf(a->id), a);
    const uint16_t id = a->id;
    delete a;
    EXPECT_EQ(GetEntityIdAllocator(true).OwnerOf(id), nullptr);
    delete b;
}

namespace {

// Notes the game entity's own table of a save: "{table", "key=value", "}" (the entity base's
// lines before it are left out).
class cGameEntitySink : public cPropertySink {
public:
    void BeginTable(cPropertyKey key) override {
        inside = inside || (key.kind == kKeyName && std::string(key.name) == "_gameEntity");
        if (inside) lines.push_back("{" + Key(key));
    }
    void EndTable() override {
        if (inside) lines.push_back("}");
    }
    void WriteField(cPropertyKey key, cTypedValue value) override {
        if (!inside) return;
        std::string text = "?";
        if (value.type == kTypeString) text = value.text ? value.text : "<null>";
        if (value.type == kTypeInt) text = std::to_string(value.intValue);
        if (value.type == kTypeFloat) text = std::to_string(value.floatValue);
        lines.push_back(Key(key) + "=" + text);
    }
    static std::string Key(cPropertyKey key) {
        return key.kind == kKeyName ? std::string(key.name) : "[" + std::to_string(key.index) + "]";
    }
    bool inside = false;
    std::vector<std::string> lines;
};

} // namespace

// The save holds the think function, the own timing, and only the roles that are not open; party
// and race reach the script table as they change; a heading turns the local frame about the
// vertical by minus the angle and keeps its place.
TEST_F(GameEntityTest, SavingPartyAndRaceAndHeading) {
    SGameEntity* boat = Add("Boat");
    SEntity::InitAll(false);
    SGameEntity::SetThinkFunction(boat, "Think");
    boat->hasTiming = true;
    boat->timing = 0.5f;
    boat->SetRoleAvailability(1 << 0, 3);
    boat->SetRoleAvailability(1 << 8, SGameEntity::kRoleClosed);
    cGameEntitySink sink;
    boat->Save(sink);
    EXPECT_EQ(sink.lines, (std::vector<std::string>{"{_gameEntity", "thinkFunction=Think", "timing=0.500000",
                                                     "{roleAvailable", "[0]=3", "[8]=8", "}", "}"}));

    boat->SetPartyAndRace(Party::kAxis, 3, nullptr);
    EXPECT_EQ(Entry(boat, "Race") + " " + Entry(boat, "Party"), "3 " + std::to_string(Party::kAxis));

    boat->SetLocalHeading(static_cast<float>(M_PI / 2));
    const cMatrix4& local = boat->localMatrix;
    EXPECT_NEAR(local.m[0][2], 1.0f, 1e-6f);
    EXPECT_NEAR(local.m[2][0], -1.0f, 1e-6f);
    EXPECT_NEAR(local.m[0][0], 0.0f, 1e-6f);
    EXPECT_EQ(local.Translation().x + local.Translation().y + local.Translation().z, 6.0f);
    EXPECT_EQ(local.Translation().z, 3.0f);
}

namespace {

class cHeldUnit : public SGameEntity {
public:
    cHeldUnit() : SGameEntity(true, 0) {}
    bool IsType(int32_t code) const override { return code == EntityType::kVehicle || SGameEntity::IsType(code); }
};

} // namespace

// Each owner stamp of role 0 credits role 0's player with the time since the last stamp; the
// first, with nobody holding the role, credits nothing.
TEST_F(GameEntityTest, RoleZerosPlayerIsCreditedTheTimeSinceTheLastStamp) {
    game.scoring = std::make_unique<MScoring>();
    cHeldUnit unit;
    SetWorldTime(1.0f);
    unit.SetRoleOwner(0, 2);
    SetWorldTime(5.5f);
    unit.SetRoleOwner(0, SGameEntity::kNoOwner);
    EXPECT_EQ(game.scoring->GetRecord(2)->unitUsage[unit.GetCategory()], 4.5f);
    EXPECT_EQ(unit.ownerSince, 5.5f);
}

// An own think countdown that reaches exactly 0 thinks on that step.
TEST_F(GameEntityTest, AnOwnTimingThinksOnTheStepItReachesZero) {
    SGameEntity* tug = Add("Tug");
    SEntity::InitAll(false);
    SGameEntity::SetThinkFunction(tug, "Think");
    SGameEntity::UpdateThinkers(0.0f);
    SGameEntity::SetThinkTimer(3.0f);
    tug->hasTiming = true;
    tug->timing = 2.0f * WorldClock::kStep;
    EXPECT_EQ(Steps(1), 0);
    EXPECT_EQ(Steps(1), 1);
    // The shared timer is raised by three seconds from where the pass left it: a long pass of one
    // second from 0 leaves it at 2.
    SGameEntity::SetThinkTimer(0.0f);
    SGameEntity::UpdateThinkers(1.0f);
    EXPECT_EQ(SGameEntity::ThinkTimer(), 2.0f);
}
