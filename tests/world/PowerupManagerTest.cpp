// The power-up classes read from a real Lua table, their selection texts, and held power-ups used
// on units whose values the effects multiply until they expire.
#include "world/PowerupManager.h"

#include "core/link/LinkRegistry.h"
#include "net/MultiPlayer.h"
#include "net/NetworkPeer.h"
#include "net/messages/MissionMsgs.h"
#include "script/ScriptContext.h"
#include "script/ScriptValue.h"
#include "support/QuietScoringEvents.h"
#include "support/ReceivedMessage.h"
#include "support/StubGameFlow.h"
#include "units/air/Plane.h"
#include "units/air/PlaneSquadron.h"
#include "units/naval/Ship.h"
#include "units/Vehicle.h"
#include "world/GameWorld.h"
#include "world/ObjectIds.h"
#include "world/ScoringEvents.h"
#include "world/update/WorldClock.h"

#include <gtest/gtest.h>

#include <algorithm>
#include <set>
#include <string>
#include <utility>
#include <vector>

namespace {

const char* const kClasses = R"(PowerupClasses = {
    [1] = {
        Escort = {
            Tug = { targetType = 1, targetFilter = 1, cooldown = 60, duration = 20,
                    allied = { unitClassIndex = 31, equipmentIndex = 2 }, japanese = { unitClassIndex = 41 } },
            Twice = { targetType = 4 },
        },
        Cover = { Umbrella = { targetType = 1 }, Strike = { targetType = 2, random = false },
                  Flare = { targetType = 4, random = false } },
    },
    [2] = {
        Boost = {
            Steam = { targetType = 4, duration = 30, cooldown = 90, multipliers = { [4] = 1.5, [5] = 0.5 },
                      allied = { unitClassIndex = 7 } },
            Flat = { targetType = 4, multipliers = { [4] = 1.0 } },
            KindZero = { targetType = 4, multipliers = { [0] = 2 } },
            Hidden = { targetType = 4, random = false, multipliers = { [1] = 2 } },
            Around = { targetType = 3, duration = 10, multipliers = { [1] = 2 } },
            NoTarget = { multipliers = { [1] = 2 } },
        },
    },
    [3] = {
        Command = {
            Twice = { targetType = 4, multipliers = { [7] = 0.8 } },
            School = { targetType = 4, multipliers = { [8] = 1.25 } },
        },
    },
})";

int32_t OwnerOf(const SEntity* entity) {
    const auto* vehicle = dynamic_cast<const MVehicle*>(entity);
    return vehicle ? vehicle->ownerSlot : 8;
}
int32_t SideOf(int32_t player) {
    return player < 4 ? 0 : 1;
}
std::vector<std::string> hintsAsked;
void AskHint(const char* hint) {
    hintsAsked.emplace_back(hint);
}

// The scoring as far as the power-ups report to it: the players whose uses it heard of.
class cUseRecorder : public cQuietScoringEvents {
public:
    void OnPowerupUsed(int32_t player) override { players.push_back(player); }
    std::vector<int32_t> players;
};

// The support manager's side: the requests it was asked for.
class RecordingSpawner : public cPowerupSupportSpawner {
public:
    struct Request {
        int32_t player;
        int32_t unitClassIndex;
        SEntity* target;
        int32_t equipmentIndex;
        MPowerupSupportContext context;
    };
    void SpawnSupportSquadron(int32_t player, int32_t unitClassIndex, SEntity* target, int32_t equipmentIndex,
                              const MPowerupSupportContext& context) override {
        requests.push_back({player, unitClassIndex, target, equipmentIndex, context});
    }
    std::vector<Request> requests;
};

class PowerupManagerTest : public ::testing::Test {
protected:
    void SetUp() override {
        MPowerupManager::SetGameLookups(&OwnerOf, &SideOf);
        GetWorldClock().worldTime = 100.0f;
        ASSERT_TRUE(context.Open(cScriptContext::kMaskBase));
        ASSERT_EQ(context.DoString(kClasses), 0);
        {
            const cScriptValue table = context.Globals().Field("PowerupClasses");
            manager.ReadClasses(table);
        }
        context.Close();
        ship.ownerSlot = 1;
        ship.party = 0;
    }
    void TearDown() override {
        MPowerupManager::SetGameLookups(nullptr, nullptr);
        GetWorldClock().worldTime = 0.0f;
    }
    const MPowerupClass& Class(const char* name) const {
        const MPowerupClass* found = manager.FindClass(cString(name));
        EXPECT_NE(found, nullptr) << name;
        return *found;
    }
    // The list's names in sorted order (a group's classes come in the table's own order).
    std::vector<std::string> List(const char* name) const {
        std::vector<std::string> out;
        if (const std::vector<cString>* list = manager.RandomList(cString(name)))
            for (const cString& entry : *list)
                out.emplace_back(entry.CStr());
        std::sort(out.begin(), out.end());
        return out;
    }
    static void Advance(float seconds) { GetWorldClock().worldTime += seconds; }

    cScriptContext context;
    MPowerupManager manager;
    MVehicle ship;
};

TEST_F(PowerupManagerTest, ClassesCategoriesMultipliersAndRandomLists) {
    for (int32_t kind = 0; kind < 16; ++kind)
        EXPECT_EQ(Class("tug").multipliers[static_cast<size_t>(kind)], 1.0f) << kind;
    EXPECT_EQ(Class("KindZero").multipliers[0], 2.0f);
    EXPECT_EQ(Class("KindZero").multipliers[1], 1.0f);
    EXPECT_EQ(Class("Steam").multipliers[4], 1.5f);
    EXPECT_EQ(Class("Steam").duration, 30.0f);
    EXPECT_EQ(Class("Tug").targetFilter, 1);
    EXPECT_EQ(Class("Umbrella").targetFilter, 15);
    // Without a target type a class applies to nothing.
    EXPECT_EQ(Class("NoTarget").targetType, 0);
    // Defined in categories 1 and 3: the later one holds, and both wildcard lists name it.
    EXPECT_EQ(Class("Twice").category, 3);
    EXPECT_EQ(List("A*"), (std::vector<std::string>{"Tug", "Twice", "Umbrella"}));
    EXPECT_EQ(List("T*"), (std::vector<std::string>{"School", "Twice"}));
    EXPECT_EQ(List("escort"), (std::vector<std::string>{"Tug", "Twice"}));
    const std::vector<std::string> timed = List("S*");
    EXPECT_EQ(std::count(timed.begin(), timed.end(), "Hidden"), 0);
    EXPECT_EQ(timed.size(), 5u);
    EXPECT_EQ(manager.FindClass(cString("nothing")), nullptr);
}

// One icon for both sides wins; without it the local player's side reads its own key, as the scene
// loads; without a local player there is none.
TEST_F(PowerupManagerTest, AClassTakesItsCommonIconElseTheLocalSidesOwn) {
    ASSERT_TRUE(context.Open(cScriptContext::kMaskBase));
    ASSERT_EQ(context.DoString("Icons = { [2] = { G = {"
                               "  Both = { targetType = 4, PUMicon = 'b', USPUMicon = 'u', JapPUMicon = 'j' },"
                               "  Sided = { targetType = 4, USPUMicon = 'u', JapPUMicon = 'j' } } } }"),
              0);
    const cScriptValue table = context.Globals().Field("Icons");
    GameWorld world;
    const struct {
        int32_t localSlot;
        const char* both;
        const char* sided;
    } kCases[] = {{-1, "b", ""}, {1, "b", "u"}, {5, "b", "j"}};
    for (const auto& c : kCases) {
        world.SetLocalPlayerSlot(c.localSlot);
        MPowerupManager loaded;
        loaded.ReadClasses(table);
        ASSERT_NE(loaded.FindClass(cString("Both")), nullptr);
        EXPECT_STREQ(loaded.FindClass(cString("Both"))->icon.CStr(), c.both) << c.localSlot;
        EXPECT_STREQ(loaded.FindClass(cString("Sided"))->icon.CStr(), c.sided) << c.localSlot;
    }
    context.Close();
}

namespace {

std::vector<std::pair<int32_t, int32_t>> preparedClasses;

void RecordPreparedClass(int32_t classIndex, int32_t side) {
    preparedClasses.emplace_back(classIndex, side);
}

} // namespace

// Looking a support class up loads its sides' unit classes, side 0 first, once each; a class
// without unit classes and a timed class (its unit index notwithstanding) load none.
TEST_F(PowerupManagerTest, ASupportClassPreparesItsUnitClassesOncePerSide) {
    preparedClasses.clear();
    MPowerupManager::SetClassPreparer(&RecordPreparedClass);
    manager.FindClass(cString("Tug"));
    manager.FindClass(cString("tug"));
    manager.FindClass(cString("Umbrella"));
    manager.FindClass(cString("Steam"));
    MPowerupManager::SetClassPreparer(nullptr);
    EXPECT_EQ(preparedClasses, (std::vector<std::pair<int32_t, int32_t>>{{31, 0}, {41, 1}}));
}

TEST_F(PowerupManagerTest, SelectionTexts) {
    // Mode A picks once per scene.
    const cString first = manager.ResolveClassSpec(cString("A[Escort,Cover]"));
    const std::set<std::string> escortOrCover = {"Tug", "Twice", "Umbrella"};
    EXPECT_EQ(escortOrCover.count(first.CStr()), 1u);
    for (int i = 0; i < 5; ++i)
        EXPECT_STREQ(manager.ResolveClassSpec(cString("A[Escort,Cover]")).CStr(), first.CStr());
    // Mode T draws without repetition, then gives nothing.
    std::set<std::string> drawn;
    for (int i = 0; i < 2; ++i)
        drawn.insert(manager.ResolveClassSpec(cString("T[Steam,School]")).CStr());
    EXPECT_EQ(drawn, (std::set<std::string>{"Steam", "School"}));
    EXPECT_STREQ(manager.ResolveClassSpec(cString("T[Steam,School]")).CStr(), "");
    // "*" takes the mode's wildcard list; S draws from it every time.
    for (int i = 0; i < 5; ++i)
        EXPECT_NE(manager.FindClass(manager.ResolveClassSpec(cString("S[*]"))), nullptr);
    EXPECT_EQ(List("S*").size(), 5u);
    // A lower-case mode is no mode: its tokens are plain names.
    EXPECT_STREQ(manager.ResolveClassSpec(cString("s[Steam]")).CStr(), "Steam");
    EXPECT_STREQ(manager.ResolveClassSpec(cString("")).CStr(), "");
}

TEST_F(PowerupManagerTest, TargetFilters) {
    MShip surface;
    MVehicle plain;
    const MPowerupClass& tug = Class("Tug");
    EXPECT_TRUE(MPowerupManager::PassesTargetFilter(&surface, tug));
    EXPECT_FALSE(MPowerupManager::PassesTargetFilter(&plain, tug));
    EXPECT_FALSE(MPowerupManager::PassesTargetFilter(nullptr, tug));
    EXPECT_TRUE(MPowerupManager::PassesTargetFilter(nullptr, Class("Steam")));
    EXPECT_TRUE(MPowerupManager::PassesTargetFilter(&plain, Class("Umbrella")));
    EXPECT_TRUE(MPowerupClass::MatchesFilter(&surface, tug));
    EXPECT_FALSE(MPowerupClass::MatchesFilter(nullptr, Class("Umbrella")));
}

TEST_F(PowerupManagerTest, MultipliersMultiply) {
    EXPECT_EQ(manager.GetMultiplier(4, &ship), 1.0f);
    MPowerupEffect effect;
    effect.kind = 4;
    effect.party = 0;
    effect.value = 1.5f;
    manager.InsertEffect(effect);
    effect.party = 3;
    effect.player = 1;
    effect.value = 2.0f;
    manager.InsertEffect(effect);
    // Another party's effect does not reach the ship.
    effect.player = -1;
    effect.party = 1;
    effect.value = 7.0f;
    manager.InsertEffect(effect);
    EXPECT_EQ(manager.GetMultiplier(4, &ship), 3.0f);
    EXPECT_EQ(manager.GetMultiplier(5, &ship), 1.0f);
}

// A timed use makes one effect per changed multiplier for the using player's units; the class then
// cools down, and with its last use the power-up stays until its effects end.
TEST_F(PowerupManagerTest, TimedPowerups) {
    MOwnedPowerup* owned = manager.Add(1, cString("steam"), 1);
    ASSERT_NE(owned, nullptr);
    ASSERT_TRUE(manager.Use(owned, 1, nullptr));
    EXPECT_EQ(owned->usesLeft, 0);
    EXPECT_EQ(owned->activeEffects, 2);
    EXPECT_EQ(manager.GetMultiplier(4, &ship), 1.5f);
    EXPECT_EQ(manager.GetMultiplier(5, &ship), 0.5f);
    EXPECT_EQ(manager.Cooldown(1, &Class("Steam")).cooldownEnd, 190.0f);
    EXPECT_NEAR(manager.Cooldown(1, &Class("Steam")).GetCooldownFraction(145.0f), 0.5f, 1e-6f);
    ASSERT_EQ(manager.Held(1).size(), 1u);
    Advance(30.0f);
    manager.Update();
    EXPECT_EQ(manager.Held(1).size(), 1u) << "ends after, not at, its expiry";
    Advance(0.05f);
    manager.Update();
    EXPECT_TRUE(manager.Held(1).empty());
    EXPECT_EQ(manager.GetMultiplier(4, &ship), 1.0f);

    // Cooling down: a second power-up of the class waits for the end of the cooldown.
    MOwnedPowerup* again = manager.Add(1, cString("Steam"));
    EXPECT_FALSE(manager.Use(again, 1, nullptr));
    Advance(60.0f);
    EXPECT_TRUE(manager.Use(again, 1, nullptr));
    EXPECT_EQ(again->usesLeft, -1);
}

TEST_F(PowerupManagerTest, UsesThatCreateNothingCountNothing) {
    MOwnedPowerup* flat = manager.Add(1, cString("Flat"), 2);
    EXPECT_FALSE(manager.Use(flat, 1, nullptr));
    EXPECT_EQ(flat->usesLeft, 2);
    EXPECT_EQ(manager.Cooldown(1, &Class("Flat")).cooldownEnd, 0.0f);
    // Target type 3 from a script's grant: effects without a centre reach nobody.
    MOwnedPowerup* around = manager.Add(0, cString("Around"));
    EXPECT_TRUE(manager.Use(around, 0, nullptr));
    ASSERT_EQ(manager.Effects(1).size(), 1u);
    EXPECT_EQ(manager.Effects(1)[0]->centre, 0);
    EXPECT_EQ(manager.GetMultiplier(1, &ship), 1.0f);
}

TEST_F(PowerupManagerTest, RefusedGains) {
    hintsAsked.clear();
    MPowerupManager::SetHintRequest(&AskHint);
    EXPECT_EQ(manager.Add(1, cString("unknown")), nullptr);
    EXPECT_EQ(manager.Add(8, cString("Steam")), nullptr);
    EXPECT_EQ(manager.Add(-1, cString("Steam")), nullptr);
    manager.enabled = false;
    EXPECT_EQ(manager.Add(1, cString("Steam")), nullptr);
    manager.enabled = true;
    for (int32_t player = 0; player < 8; ++player)
        EXPECT_TRUE(manager.Held(player).empty());
    // A refused gain asks for no hint; a gain asks for the power-up hint.
    EXPECT_TRUE(hintsAsked.empty());
    ASSERT_NE(manager.Add(5, cString("Steam")), nullptr);
    EXPECT_EQ(hintsAsked, std::vector<std::string>{"PUM1STGET"});
    MPowerupManager::SetHintRequest(nullptr);
}

// A support use waits, pending, for its unit to die; it needs a target of the filter's kind.
TEST_F(PowerupManagerTest, SupportStaysPending) {
    MShip target;
    MOwnedPowerup* tug = manager.Add(2, cString("Tug"), 1);
    EXPECT_FALSE(manager.Use(tug, 2, &ship));
    ASSERT_TRUE(manager.Use(tug, 2, &target));
    EXPECT_TRUE(manager.Held(2).empty()) << "its last use removes it at once";
    const MPowerupCooldown& cooldown = manager.Cooldown(2, &Class("Tug"));
    EXPECT_TRUE(cooldown.pending);
    EXPECT_EQ(cooldown.GetCooldownFraction(1000.0f), 1.0f);
    EXPECT_EQ(cooldown.ReadyTime(1000.0f), 1060.0f);
}

TEST_F(PowerupManagerTest, AvailableListsEachReadyClassOnce) {
    MOwnedPowerup* a = manager.Add(3, cString("Steam"));
    manager.Add(3, cString("KindZero"));
    MOwnedPowerup* b = manager.Add(3, cString("Steam"));
    std::vector<MOwnedPowerup*> available;
    manager.CollectAvailable(3, available);
    ASSERT_EQ(available.size(), 2u);
    EXPECT_EQ(available[0], b);
    ASSERT_TRUE(manager.Use(a, 3, nullptr));
    manager.CollectAvailable(3, available);
    EXPECT_EQ(available.size(), 1u);
}

// A command building's permanent power-up goes with the building: captured from player 1 by player
// 2, player 1 loses it with its effects and player 2 gains it.
TEST_F(PowerupManagerTest, ACapturedBuildingMovesItsPowerup) {
    MVehicle building;
    building.ownerSlot = 1;
    MPowerupBinding binding;
    binding.building = &building;
    binding.powerupClass = &Class("School");
    manager.GrantFromBinding(&binding);
    ASSERT_EQ(manager.Held(1).size(), 1u);
    EXPECT_EQ(manager.GetMultiplier(8, &ship), 1.25f);

    building.ownerSlot = 2;
    manager.RemoveBinding(&binding);
    manager.GrantFromBinding(&binding);
    EXPECT_TRUE(manager.Held(1).empty());
    ASSERT_EQ(manager.Held(2).size(), 1u);
    EXPECT_EQ(manager.Held(2)[0]->binding, &binding);
    EXPECT_EQ(manager.GetMultiplier(8, &ship), 1.0f);
    ship.ownerSlot = 2;
    EXPECT_EQ(manager.GetMultiplier(8, &ship), 1.25f);
    manager.RemoveBinding(&binding);
    EXPECT_TRUE(manager.Effects(8).empty());
}

// A client follows the host's announcements; player slots outside 0 to 7, from the 4-bit player
// and the 5-bit source player, are refused.
TEST_F(PowerupManagerTest, AClientAppliesTheHostsMessages) {
    GameWorld world;
    world.session.SetMode(MMultiPlayer::kModeClient);
    hintsAsked.clear();
    MPowerupManager::SetHintRequest(&AskHint);
    MPowerupMsg gain;
    gain.name = cString("STEAM");
    gain.value = 2;
    for (int32_t player : {-1, -8, 3}) {
        gain.position = player;
        manager.OnPowerupMessage(*Received<MPowerupMsg>(gain));
    }
    for (int32_t player = 0; player < 8; ++player)
        EXPECT_EQ(manager.Held(player).size(), player == 3 ? 1u : 0u) << player;
    // The gain the client applies asks for the power-up hint; the refused ones do not.
    EXPECT_EQ(hintsAsked, std::vector<std::string>{"PUM1STGET"});
    MPowerupManager::SetHintRequest(nullptr);
    // A use keeps it with one use less; the removal names it by its new count.
    gain.kind = 1;
    manager.OnPowerupMessage(*Received<MPowerupMsg>(gain));
    ASSERT_EQ(manager.Held(3).size(), 1u);
    EXPECT_EQ(manager.Held(3)[0]->usesLeft, 1);
    EXPECT_EQ(manager.Cooldown(3, &Class("Steam")).cooldownEnd, 190.0f);
    gain.kind = 2;
    manager.OnPowerupMessage(*Received<MPowerupMsg>(gain));
    EXPECT_EQ(manager.Held(3).size(), 1u) << "no power-up with two uses left";
    gain.value = 1;
    manager.OnPowerupMessage(*Received<MPowerupMsg>(gain));
    EXPECT_TRUE(manager.Held(3).empty());

    MPowerupEffectMsg effect;
    effect.effect = 4;
    effect.firstValue = 1.5f;
    effect.amount = 1;
    effect.small = 3;
    effect.secondValue = 130.0f;
    effect.text = cString("Steam");
    for (int32_t source : {-1, 9, 15, 1}) {
        effect.position = source;
        manager.OnEffectMessage(*Received<MPowerupEffectMsg>(effect));
    }
    ASSERT_EQ(manager.Effects(4).size(), 1u);
    EXPECT_EQ(manager.GetMultiplier(4, &ship), 1.5f);
    // A removal that matches no effect exactly changes nothing.
    effect.kind = 2;
    effect.secondValue = 130.5f;
    manager.OnEffectMessage(*Received<MPowerupEffectMsg>(effect));
    EXPECT_EQ(manager.Effects(4).size(), 1u);
    effect.secondValue = 130.0f;
    manager.OnEffectMessage(*Received<MPowerupEffectMsg>(effect));
    EXPECT_TRUE(manager.Effects(4).empty());
    world.session.SetMode(MMultiPlayer::kModeNone);
}

// A host uses a client's power-up for the client's own slot, whatever slot the request names.
TEST_F(PowerupManagerTest, AHostTakesTheRequestersSlot) {
    GameWorld world;
    for (int32_t slot = 0; slot < GameWorld::kSlots; ++slot)
        world.players[static_cast<size_t>(slot)] = &world.ownPlayers[static_cast<size_t>(slot)];
    std::unique_ptr<MNetworkPeer> client = MNetworkPeer::Create();
    ASSERT_NE(client, nullptr);
    world.ownPlayers[2].peer = client.get();
    world.session.StartHosting();
    MOwnedPowerup* mine = manager.Add(1, cString("Steam"));
    MOwnedPowerup* theirs = manager.Add(2, cString("Steam"));
    MPowerupMsg request;
    request.kind = 1;
    request.position = 1;
    request.name = cString("steam");
    request.value = -1;
    std::unique_ptr<MPowerupMsg> received = Received<MPowerupMsg>(request);
    received->sender = client.get();
    manager.OnPowerupMessage(*received);
    EXPECT_EQ(manager.Cooldown(1, mine->powerupClass).cooldownEnd, 0.0f);
    EXPECT_EQ(manager.Cooldown(2, theirs->powerupClass).cooldownEnd, 190.0f);
    // From a peer without a slot nothing is used.
    std::unique_ptr<MNetworkPeer> stranger = MNetworkPeer::Create();
    received->sender = stranger.get();
    Advance(100.0f);
    manager.OnPowerupMessage(*received);
    EXPECT_EQ(manager.Cooldown(2, theirs->powerupClass).cooldownEnd, 190.0f);
    world.ownPlayers[2].peer = nullptr;
    world.session.SetMode(MMultiPlayer::kModeNone);
}

// A support use asks the support manager for the class's unit of the player's side; the unit it
// calls in keeps the class pending until it dies, and the cooldown runs from its death.
TEST_F(PowerupManagerTest, ASupportUnitsDeathStartsItsCooldown) {
    RecordingSpawner spawner;
    MPowerupManager::SetSupportSpawner(&spawner);
    MShip target;
    MOwnedPowerup* allied = manager.Add(2, cString("Tug"), 3);
    MOwnedPowerup* japanese = manager.Add(5, cString("Tug"));
    ASSERT_TRUE(manager.Use(allied, 2, &target));
    ASSERT_TRUE(manager.Use(japanese, 5, &target));
    // A second class of the player waits for a unit of its own.
    ASSERT_TRUE(manager.Use(manager.Add(2, cString("Umbrella")), 2, &target));
    ASSERT_EQ(spawner.requests.size(), 3u);
    const RecordingSpawner::Request& request = spawner.requests[0];
    EXPECT_EQ(request.player, 2);
    EXPECT_EQ(request.unitClassIndex, 31);
    EXPECT_EQ(request.equipmentIndex, 2);
    EXPECT_EQ(request.target, &target);
    EXPECT_EQ(request.context.powerupClass, &Class("Tug"));
    EXPECT_EQ(request.context.usesLeft, 3) << "the uses left at the use, before the count drops";
    EXPECT_EQ(allied->usesLeft, 2);
    EXPECT_EQ(spawner.requests[1].unitClassIndex, 41);
    EXPECT_EQ(spawner.requests[1].equipmentIndex, 0);

    MShip support;
    manager.OnSupportUnitSpawned(2, &support, request.context);
    EXPECT_EQ(manager.SupportPlayerOf(&support), 2);
    const MPowerupCooldown& cooldown = manager.Cooldown(2, &Class("Tug"));
    EXPECT_EQ(cooldown.supportUnit, &support);
    Advance(500.0f);
    EXPECT_TRUE(cooldown.pending);
    EXPECT_EQ(cooldown.GetCooldownFraction(GetWorldClock().worldTime), 1.0f);
    std::vector<MOwnedPowerup*> available;
    manager.CollectAvailable(2, available);
    EXPECT_TRUE(available.empty());

    support.NotifyKilled();
    EXPECT_FALSE(cooldown.pending);
    EXPECT_EQ(cooldown.cooldownEnd, 660.0f);
    EXPECT_EQ(cooldown.durationEnd, 620.0f);
    EXPECT_NEAR(cooldown.GetCooldownFraction(645.0f), 0.25f, 1e-6f);
    EXPECT_TRUE(manager.Cooldown(5, &Class("Tug")).pending) << "another player's unit is another record";
    EXPECT_TRUE(manager.Cooldown(2, &Class("Umbrella")).pending) << "another class's unit is another unit";
    Advance(160.5f);
    manager.CollectAvailable(2, available);
    EXPECT_EQ(available, std::vector<MOwnedPowerup*>{allied});
    MPowerupManager::SetSupportSpawner(nullptr);
}

// A client hears of a support unit before its entity may exist: the announcement waits until the
// unit's id names an entity, and a host announces each support unit it attaches.
TEST_F(PowerupManagerTest, AnAnnouncedSupportUnitWaitsForItsEntity) {
    GameWorld world;
    world.session.SetMode(MMultiPlayer::kModeClient);
    MOwnedPowerup* tug = manager.Add(4, cString("Tug"), 2);
    MShip support;
    MPowerupMsg message;
    message.kind = 4;
    message.position = 4;
    message.name = cString("tug");
    message.value = 2;
    // An id that no entity holds: 4095 is the largest the field carries.
    message.secondId = 4095;
    ASSERT_EQ(GetObjectById(4095), nullptr);
    manager.OnPowerupMessage(*Received<MPowerupMsg>(message));
    message.secondId = support.Id();
    manager.OnPowerupMessage(*Received<MPowerupMsg>(message));
    // One for a power-up the player does not hold is dropped.
    message.value = 7;
    manager.OnPowerupMessage(*Received<MPowerupMsg>(message));
    ASSERT_EQ(manager.PendingSpawns().size(), 2u);
    EXPECT_EQ(manager.PendingSpawns()[0].powerupClass, tug->powerupClass);
    manager.Update();
    ASSERT_EQ(manager.PendingSpawns().size(), 1u);
    EXPECT_EQ(manager.PendingSpawns()[0].unit, 4095);
    EXPECT_EQ(manager.Cooldown(4, tug->powerupClass).supportUnit, &support);
    EXPECT_EQ(manager.SupportPlayerOf(&support), 4);

    world.session.SetMode(MMultiPlayer::kModeNone);
    world.session.StartHosting();
    MShip other;
    const int32_t sent = world.session.sentToAll.Count();
    manager.OnSupportUnitSpawned(4, &other, {tug->powerupClass, 2});
    EXPECT_EQ(world.session.sentToAll.Count(), sent + 1);
    EXPECT_EQ(world.session.lastSentToAllType, MT_POWERUP);
    // An unknown slot or no unit attaches nothing.
    manager.OnSupportUnitSpawned(8, &support, {tug->powerupClass, 2});
    manager.OnSupportUnitSpawned(4, nullptr, {tug->powerupClass, 2});
    EXPECT_EQ(manager.SupportPlayerOf(&support), 4);
    EXPECT_EQ(world.session.sentToAll.Count(), sent + 1);
    // A support unit that leaves the world is no longer followed.
    other.NotifyRemoved();
    EXPECT_EQ(manager.SupportPlayerOf(&other), -1);
    EXPECT_EQ(manager.Cooldown(4, tug->powerupClass).supportUnit, nullptr);
    world.session.SetMode(MMultiPlayer::kModeNone);
}

// A client learns the command buildings' classes from a gain the host announces for a building,
// from the binding list and not from anything else; the host sends that list.
TEST_F(PowerupManagerTest, AClientLearnsTheBuildingsClasses) {
    GameWorld world;
    world.session.SetMode(MMultiPlayer::kModeClient);
    MVehicle north, south, unbound;
    MPowerupBinding northBinding{&north, nullptr}, southBinding{&south, nullptr};
    manager.RegisterBinding(&northBinding);
    manager.RegisterBinding(&southBinding);
    // A script's power-up of the class, then the building's.
    MPowerupMsg gain;
    gain.position = 1;
    gain.name = cString("School");
    gain.value = -1;
    manager.OnPowerupMessage(*Received<MPowerupMsg>(gain));
    gain.secondId = north.Id();
    manager.OnPowerupMessage(*Received<MPowerupMsg>(gain));
    ASSERT_EQ(manager.Held(1).size(), 2u);
    EXPECT_EQ(manager.Held(1)[0]->binding, nullptr);
    EXPECT_EQ(manager.Held(1)[1]->binding, &northBinding);
    EXPECT_EQ(northBinding.powerupClass, &Class("School"));
    EXPECT_EQ(manager.BindingOf(&north), &northBinding);
    EXPECT_EQ(manager.BindingOf(&unbound), nullptr);

    // The list: an unknown class and an entity without a binding change nothing.
    MPowerupBindingMsg list;
    list.bindings = {{south.Id(), cString("nothing")}, {unbound.Id(), cString("Steam")}};
    manager.OnBindingMessage(*Received<MPowerupBindingMsg>(list));
    EXPECT_EQ(southBinding.powerupClass, nullptr);
    list.bindings = {{south.Id(), cString("steam")}, {south.Id(), cString("nothing")}};
    manager.OnBindingMessage(*Received<MPowerupBindingMsg>(list));
    EXPECT_EQ(southBinding.powerupClass, &Class("Steam"));

    // A prepared class is only looked up.
    gain.kind = 3;
    gain.position = 0;
    manager.OnPowerupMessage(*Received<MPowerupMsg>(gain));
    EXPECT_TRUE(manager.Held(0).empty());
    EXPECT_EQ(manager.Held(1).size(), 2u);

    // The effect of a building's power-up belongs to the power-up of that building.
    gain.kind = 0;
    gain.position = 1;
    gain.secondId = 0;
    manager.OnPowerupMessage(*Received<MPowerupMsg>(gain));
    MPowerupEffectMsg effect;
    effect.effect = 8;
    effect.firstValue = 1.25f;
    effect.amount = 1;
    effect.small = 3;
    effect.position = 1;
    effect.thirdId = north.Id();
    effect.text = cString("School");
    manager.OnEffectMessage(*Received<MPowerupEffectMsg>(effect));
    effect.thirdId = 0;
    manager.OnEffectMessage(*Received<MPowerupEffectMsg>(effect));
    ASSERT_EQ(manager.Effects(8).size(), 2u);
    ASSERT_EQ(manager.Held(1).size(), 3u);
    EXPECT_EQ(manager.Effects(8)[0]->owner, manager.Held(1)[1].get()) << "the building's";
    EXPECT_EQ(manager.Effects(8)[1]->owner, manager.Held(1)[2].get()) << "the last of the class";

    // On the host a peer's list changes nothing, and the host sends its own.
    world.session.SetMode(MMultiPlayer::kModeNone);
    world.session.StartHosting();
    southBinding.powerupClass = nullptr;
    manager.OnBindingMessage(*Received<MPowerupBindingMsg>(list));
    EXPECT_EQ(southBinding.powerupClass, nullptr);
    const int32_t sent = world.session.sentToAll.Count();
    manager.SendBindings();
    EXPECT_EQ(world.session.sentToAll.Count(), sent + 1);
    EXPECT_EQ(world.session.lastSentToAllType, MT_POWERUP_BINDING);
    manager.UnregisterBinding(&northBinding);
    EXPECT_EQ(manager.BindingOf(&north), nullptr);
    EXPECT_EQ(manager.Held(1)[1]->binding, nullptr) << "no power-up keeps a binding that went";
    manager.UnregisterBinding(&southBinding);
    world.session.SetMode(MMultiPlayer::kModeNone);
}

// The HUD's lists: the permanents of the local player's side, and the local player's other
// power-ups once per use left (an unlimited one once with its count -1; a used-up one only with
// includeEmpty).
TEST_F(PowerupManagerTest, TheDisplayListsAndTheDefaultTarget) {
    GameWorld world;
    world.SetLocalPlayerSlot(1);
    MVehicle building;
    building.ownerSlot = 2;
    MPowerupBinding binding{&building, &Class("School")};
    manager.GrantFromBinding(&binding);
    MVehicle enemyBuilding;
    enemyBuilding.ownerSlot = 6;
    MPowerupBinding enemyBinding{&enemyBuilding, &Class("School")};
    manager.GrantFromBinding(&enemyBinding);
    MOwnedPowerup* twice = manager.Add(1, cString("Steam"), 3);
    MOwnedPowerup* unlimited = manager.Add(1, cString("KindZero"));
    MOwnedPowerup* empty = manager.Add(1, cString("Around"), 0);
    manager.Add(3, cString("Steam"));
    ASSERT_TRUE(manager.Use(twice, 1, nullptr));

    MPowerupDisplayList lists;
    manager.CollectDisplayList(lists, false, false);
    ASSERT_EQ(lists.permanents.size(), 1u);
    EXPECT_EQ(lists.permanents[0]->binding, &binding);
    // Two uses left: two entries of one.
    ASSERT_EQ(lists.held.size(), 3u);
    for (size_t i = 0; i < 2; ++i) {
        EXPECT_EQ(lists.held[i].owned, twice);
        EXPECT_EQ(lists.held[i].count, 1);
        EXPECT_EQ(lists.held[i].cooldownEnd, 190.0f);
        EXPECT_EQ(lists.held[i].durationEnd, 130.0f);
    }
    EXPECT_EQ(lists.held[2].owned, unlimited);
    EXPECT_EQ(lists.held[2].count, -1);
    manager.CollectDisplayList(lists, false, true);
    ASSERT_EQ(lists.held.size(), 4u);
    EXPECT_EQ(lists.held[3].owned, empty);
    EXPECT_EQ(lists.held[3].count, 0);
    manager.CollectDisplayList(lists, true, false);
    EXPECT_EQ(lists.permanents.size(), 2u);
    EXPECT_EQ(lists.held.size(), 4u) << "player 3's unlimited power-up too";
    EXPECT_TRUE(manager.HasLocalPowerups());
    manager.enabled = false;
    manager.CollectDisplayList(lists, true, true);
    EXPECT_TRUE(lists.permanents.empty());
    EXPECT_TRUE(lists.held.empty());
    manager.enabled = true;

    // What the HUD highlights: a permanent's units of the building's owner; a timed use's reach.
    MVehicle own, foreign;
    own.ownerSlot = 2;
    foreign.ownerSlot = 1;
    EXPECT_TRUE(manager.Held(2)[0]->AffectsEntity(&own, manager));
    EXPECT_FALSE(manager.Held(2)[0]->AffectsEntity(&foreign, manager));
    EXPECT_TRUE(twice->AffectsEntity(&ship, manager));
    EXPECT_FALSE(twice->AffectsEntity(&own, manager));
    EXPECT_FALSE(unlimited->AffectsEntity(&ship, manager)) << "not used: no effect reaches anything";
    manager.RemoveBinding(&enemyBinding);
    manager.RemoveBinding(&binding);

    // The default target: the shown unit when friendly (type 1, else the controlled unit) or
    // hostile (type 2); other types take none.
    static SEntity* shown = nullptr;
    static SEntity* controlled = nullptr;
    MPowerupManager::SetTargetLookups([] { return shown; }, [] { return controlled; });
    MShip friendly, hostile, mine;
    friendly.party = 0;
    hostile.party = 1;
    controlled = &mine;
    const struct {
        SEntity* shown;
        const char* className;
        SEntity* expected;
    } kCases[] = {
        {&friendly, "Umbrella", &friendly}, {&hostile, "Umbrella", &mine},  {nullptr, "Umbrella", &mine},
        {&friendly, "Strike", nullptr},     {&hostile, "Strike", &hostile}, {nullptr, "Strike", nullptr},
        {&hostile, "Steam", nullptr},
    };
    for (const auto& c : kCases) {
        shown = c.shown;
        EXPECT_EQ(MPowerupManager::DefaultTarget(Class(c.className)), c.expected) << c.className;
    }
    // The HUD's use: the local player's, on that target.
    shown = &friendly;
    MOwnedPowerup* umbrella = manager.Add(1, cString("Umbrella"));
    RecordingSpawner spawner;
    MPowerupManager::SetSupportSpawner(&spawner);
    EXPECT_TRUE(manager.UseLocal(umbrella));
    ASSERT_EQ(spawner.requests.size(), 1u);
    EXPECT_EQ(spawner.requests[0].player, 1);
    EXPECT_EQ(spawner.requests[0].target, &friendly);
    MPowerupManager::SetSupportSpawner(nullptr);
    MPowerupManager::SetTargetLookups(nullptr, nullptr);
}

// A plane stands for its squadron: the target information's plane makes its squadron the default
// target, and an effect given to the squadron reaches its planes.
TEST_F(PowerupManagerTest, APlaneStandsForItsSquadron) {
    GameWorld world;
    world.SetLocalPlayerSlot(1);
    MPlane plane;
    plane.active = true;
    plane.party = 1;
    MPlaneSquadron squadron;
    squadron.party = 1;
    squadron.SetPlane(0, &plane);
    ASSERT_EQ(plane.Squadron(), &squadron);
    MPlane loose;
    loose.active = true;
    loose.party = 1;
    EXPECT_EQ(loose.GetTopUnit(), &loose);

    static SEntity* shown = nullptr;
    MPowerupManager::SetTargetLookups([] { return shown; }, [] { return static_cast<SEntity*>(nullptr); });
    shown = &plane;
    EXPECT_EQ(MPowerupManager::DefaultTarget(Class("Strike")), &squadron);
    MPowerupManager::SetTargetLookups(nullptr, nullptr);

    MPowerupEffect effect;
    effect.unit = static_cast<uint16_t>(squadron.Id());
    EXPECT_TRUE(MPowerupManager::AppliesTo(effect, &plane));
    EXPECT_FALSE(MPowerupManager::AppliesTo(effect, &loose));
    squadron.SetPlane(0, nullptr);
}

// An effect round a command building reaches the units of the building's party within its 1000
// units (in three dimensions, the edge itself outside), and nothing while the building is gone.
TEST_F(PowerupManagerTest, ABuildingsAreaEffectReachesItsPartysUnitsWithinOneThousand) {
    GameWorld world;
    MPlane building;
    building.active = true;
    building.party = 0;
    cMatrix4 origin;
    origin.SetTranslation({100.0f, 0.0f, 100.0f});
    building.SetLocalMatrix(origin);
    MPowerupEffect effect;
    effect.centre = static_cast<uint16_t>(building.Id());
    ASSERT_EQ(GetObjectById(effect.centre), &building);
    struct Case {
        const char* what;
        cVector3 at;
        int32_t party;
        bool reached;
    };
    const Case cases[] = {
        {"near", {150.0f, 0.0f, 100.0f}, 0, true},
        {"999 away", {100.0f, 0.0f, 1099.0f}, 0, true},
        {"on the edge", {100.0f, 0.0f, 1100.0f}, 0, false},
        {"1001 away", {100.0f, 0.0f, -901.0f}, 0, false},
        {"600 across and 800 up", {700.0f, 800.0f, 100.0f}, 0, false},
        {"near, another party", {150.0f, 0.0f, 100.0f}, 1, false},
    };
    for (const Case& c : cases) {
        MPlane unit;
        unit.active = true;
        unit.party = c.party;
        cMatrix4 pose;
        pose.SetTranslation(c.at);
        unit.SetLocalMatrix(pose);
        EXPECT_EQ(MPowerupManager::AppliesTo(effect, &unit), c.reached) << c.what;
    }
    MPlane near;
    near.active = true;
    near.party = 0;
    building.deadMeat = true;
    EXPECT_FALSE(MPowerupManager::AppliesTo(effect, &near)) << "the building is gone";
}

// Each use that went ahead is reported to the scoring, with its player; a use that did nothing (a
// cooldown, effects that change nothing, a support call without a target) is not.
TEST_F(PowerupManagerTest, AUseThatWentAheadIsReportedToTheScoring) {
    GameWorld world;
    cStubGameFlow flow;
    cUseRecorder scoring;
    flow.scoringEvents = &scoring;
    world.flow = &flow;
    MPowerupManager::SetSupportSpawner(nullptr);
    MShip target;
    MOwnedPowerup* tug = manager.Add(2, cString("Tug"), 2);
    EXPECT_FALSE(manager.Use(tug, 2, nullptr)) << "no target to send it to";
    // A support class whose filter takes anything still needs a target to send its unit to.
    ASSERT_EQ(Class("Flare").category, 1);
    EXPECT_FALSE(manager.Use(manager.Add(2, cString("Flare"), 1), 2, nullptr)) << "no target for any filter";
    EXPECT_FALSE(manager.Use(manager.Add(1, cString("Flat"), 1), 1, nullptr)) << "changes nothing";
    EXPECT_TRUE(scoring.players.empty());
    ASSERT_TRUE(manager.Use(tug, 2, &target));
    EXPECT_FALSE(manager.Use(tug, 2, &target)) << "cooling down";
    ASSERT_TRUE(manager.Use(manager.Add(3, cString("Steam"), 1), 3, nullptr));
    EXPECT_EQ(scoring.players, (std::vector<int32_t>{2, 3}));
    world.flow = nullptr;
}

} // namespace
