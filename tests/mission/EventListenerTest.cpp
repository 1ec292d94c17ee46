// Script listeners of the game events: each event passes its arguments to the listeners whose
// matchers accept them, in listener-name order, and logs the event and each call.
#include "world/WarningManager.h"

#include "bindings/BindingGame.h"
#include "core/SingletonRegistry.h"
#include "media/InputActionMap.h"
#include "media/InputDeviceManager.h"
#include "script/ScriptHost.h"
#include "support/DebugLogCapture.h"
#include "support/FakeInputDevice.h"
#include "world/update/WorldClock.h"

#include <gtest/gtest.h>

#include <cmath>
#include <functional>
#include <limits>
#include <atomic>
#include <string>
#include <thread>
#include <vector>

namespace {

class EventListenerTest : public ::testing::Test {
protected:
    void SetUp() override {
        boat = script.Add("Boat", EntityType::kShip);
        other = script.Add("Other", EntityType::kShip);
        ASSERT_TRUE(script.Run("calls = ''\n"
                               "function Show(v)\n"
                               "  if type(v) == 'table' then return v == Boat and 'Boat' or (v == Other and 'Other' or '?') end\n"
                               "  if type(v) == 'number' then return string.format('%g', v) end\n"
                               "  return tostring(v)\n"
                               "end\n"
                               "function Note(...)\n"
                               "  local parts = {}\n"
                               "  for i = 1, select('#', ...) do parts[#parts + 1] = Show((select(i, ...))) end\n"
                               "  calls = calls .. table.concat(parts, ',') .. ';'\n"
                               "end\n"))
            << script.lastError;
        warnings = GetWarningManager();
    }
    std::string Calls() {
        std::string text = script.Text("calls");
        script.Run("calls = ''");
        return text;
    }

    cBindingGame script;
    SEntity* boat = nullptr;
    SEntity* other = nullptr;
    WarningManager* warnings = nullptr;
};

} // namespace

TEST_F(EventListenerTest, EachEventPassesItsArgumentsInOrderAndItsMatchersChooseTheListeners) {
    // Per event: a listener whose matchers accept the first raise and refuse the second.
    using Raise = std::function<void(WarningManager&, SEntity*, SEntity*)>;
    const struct Case {
        const char* event;
        const char* matchers;
        Raise accepted;
        const char* calls;
        Raise refused;
    } cases[] = {
        {"recon", "entity = {Boat}, party = {0}", [](auto& w, auto b, auto) { w.OnRecon(0, b, 1, 2); }, "Boat,1,2,0;",
         [](auto& w, auto b, auto) { w.OnRecon(1, b, 1, 2); }},
        {"kill", "lastAttackerPlayerIndex = {3}", [](auto& w, auto b, auto o) { w.OnKill(b, o, 3); },
         "Boat,Other,3;", [](auto& w, auto b, auto o) { w.OnKill(b, o, 2); }},
        {"hit", "attackType = {'bomb'}, damageCaused = {min = 10}",
         [](auto& w, auto b, auto o) { w.OnHit({b, nullptr, o, 9, 2, 10.0f, 0.5f, 0.25f}); },
         "Boat,nil,Other,BOMB,2,10,0.5,0.25;",
         [](auto& w, auto b, auto o) { w.OnHit({b, nullptr, o, 9, 2, 9.99f, 0.5f, 0.25f}); }},
        {"exitzone", "exited = {false}", [](auto& w, auto b, auto) { w.OnExitZone(b, false); }, "Boat,false;",
         [](auto& w, auto b, auto) { w.OnExitZone(b, true); }},
        {"surrender", "party = {1}", [](auto& w, auto, auto) { w.OnSurrender(1); }, "1;",
         [](auto& w, auto, auto) { w.OnSurrender(0); }},
        {"failure", "failureType = {'EXPLOSION'}, duration = {max = 0}",
         [](auto& w, auto b, auto) { w.OnFailure(b, "Explosion", 0.0f); }, "Boat,Explosion,0;",
         [](auto& w, auto b, auto) { w.OnFailure(b, "Explosion", 0.001f); }},
        {"leak", "entity = {Boat}", [](auto& w, auto b, auto) { w.OnLeak(b, 3.5f); }, "Boat,3.5;",
         [](auto& w, auto, auto o) { w.OnLeak(o, 3.5f); }},
        {"fire", "duration = {min = 1, max = 2}", [](auto& w, auto b, auto) { w.OnFire(b, 2.0f); }, "Boat,2;",
         [](auto& w, auto b, auto) { w.OnFire(b, 2.5f); }},
        {"repair", "repairSetting = {2}", [](auto& w, auto b, auto) { w.OnRepair(b, 2); }, "Boat,2;",
         [](auto& w, auto b, auto) { w.OnRepair(b, 1); }},
        {"command", "target = {Other}, status = {'Start'}",
         [](auto& w, auto b, auto o) { w.OnCommand(b, o, "moveonpath", "start"); }, "Boat,Other,moveonpath,start;",
         [](auto& w, auto b, auto o) { w.OnCommand(b, o, "moveonpath", "finished"); }},
        {"target", "target = {Other}", [](auto& w, auto b, auto o) { w.OnTarget(b, o); }, "Boat,Other;",
         [](auto& w, auto b, auto) { w.OnTarget(b, b); }},
        {"ammoType", "ammoType = {4}", [](auto& w, auto b, auto) { w.OnAmmoType(b, 4); }, "Boat,4;",
         [](auto& w, auto b, auto) { w.OnAmmoType(b, 0); }},
        {"stock", "vehicleClass = {3}", [](auto& w, auto b, auto) { w.OnStock(b, 3, 7); }, "Boat,3,7;",
         [](auto& w, auto b, auto) { w.OnStock(b, 7, 3); }},
        {"gui", "guiName = {'map'}, enter = {true}", [](auto& w, auto, auto) { w.OnGui("Map", true); }, "Map,true;",
         [](auto& w, auto, auto) { w.OnGui("Map", false); }},
        {"generate", "entityName = {'Boat'}", [](auto& w, auto b, auto) { w.OnGenerate(b); }, "Boat,6;",
         [](auto& w, auto, auto o) { w.OnGenerate(o); }},
        {"player", "event = {'leave'}", [](auto& w, auto, auto) { w.OnPlayer(2, "leave"); }, "2,leave;",
         [](auto& w, auto, auto) { w.OnPlayer(2, "surrender"); }},
        {"musicOver", "music = {'theme'}", [](auto& w, auto, auto) { w.OnMusicOver("theme"); }, "theme;",
         [](auto& w, auto, auto) { w.OnMusicOver("other"); }},
        {"chat", "playerIndex = {-1}", [](auto& w, auto, auto) { w.OnChat(-1, "hi", 0); }, "-1,hi,0;",
         [](auto& w, auto, auto) { w.OnChat(0, "hi", 0); }},
        {"entityKilled", "killReason = {'harm'}", [](auto& w, auto b, auto) { w.OnEntityKilled(b, "harm"); },
         "Boat,harm;", [](auto& w, auto b, auto) { w.OnEntityKilled(b, "sell"); }},
        {"shipLanded", "entity = {Other}", [](auto& w, auto, auto o) { w.OnShipLanded(o); }, "Other;",
         [](auto& w, auto b, auto) { w.OnShipLanded(b); }},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.event);
        SetWorldTime(100.0f * static_cast<float>(&c - cases));
        ASSERT_TRUE(script.Run(std::string("AddListener('") + c.event + "', 'L', {callback = 'Note', " + c.matchers +
                               "})"))
            << script.lastError;
        c.refused(*warnings, boat, other);
        EXPECT_EQ(Calls(), "");
        EXPECT_FALSE(warnings->ListenerCalled());
        // Each raise a second later, clear of the spacing of hits.
        SetWorldTime(GetWorldClock().worldTime + 1.0f);
        c.accepted(*warnings, boat, other);
        EXPECT_EQ(Calls(), c.calls);
        EXPECT_TRUE(warnings->ListenerCalled());
        warnings->RemoveListener(cString(c.event), cString("l"));
        SetWorldTime(GetWorldClock().worldTime + 1.0f);
        c.accepted(*warnings, boat, other);
        EXPECT_EQ(Calls(), "");
    }
}

namespace {

// Units that answer the plane's squadron as its owner; every unit unknown to the local party.
class PlaneOwnerUnits : public cWarningUnitInfo {
public:
    const SEntity* plane = nullptr;
    const SEntity* squadron = nullptr;
    int32_t LocalParty() const override { return 0; }
    int32_t ReconRelation(const SEntity*) const override { return 3; }
    bool IsIdentified(const SEntity*) const override { return false; }
    bool IsSmallCraft(const SEntity*) const override { return false; }
    cString ClassName(const SEntity*) const override { return cString(); }
    cString CategoryName(const SEntity*) const override { return cString(); }
    bool IsRadioMessage(const cString&) const override { return false; }
    bool IsPlayerUnit(const SEntity*) const override { return false; }
    const SEntity* OwnerUnit(const SEntity* entity) const override { return entity == plane ? squadron : entity; }
};

} // namespace

TEST_F(EventListenerTest, AKillOrHitByAPlaneThatNoListenerHeardIsOfferedAgainWithItsSquadron) {
    SEntity* plane = script.Add("Plane", EntityType::kPlane);
    SEntity* wing = script.Add("Wing", EntityType::kPlaneSquadron);
    ASSERT_TRUE(script.Run("function Show(v)\n"
                           "  if type(v) == 'table' then\n"
                           "    for _, name in ipairs({'Boat', 'Other', 'Plane', 'Wing'}) do\n"
                           "      if v == _G[name] then return name end\n"
                           "    end\n"
                           "    return '?'\n"
                           "  end\n"
                           "  if type(v) == 'number' then return string.format('%g', v) end\n"
                           "  return tostring(v)\n"
                           "end"))
        << script.lastError;
    PlaneOwnerUnits units;
    units.plane = plane;
    units.squadron = wing;
    SetWarningUnitInfo(&units);
    struct Unregister {
        ~Unregister() { SetWarningUnitInfo(nullptr); }
    } unregister;
    const auto kill = [&](SEntity* attacker) { warnings->OnKill(boat, attacker, 3); };
    const auto hit = [&](SEntity* attacker) { warnings->OnHit({boat, nullptr, attacker, 2, 3, 1.0f, 0.0f, 0.0f}); };
    const struct {
        const char* event;
        const char* matchers;
        std::function<void(SEntity*)> raise;
        SEntity* attacker;
        const char* calls;
    } cases[] = {
        // Refused with the plane, heard with its squadron.
        {"kill", "lastAttacker = {Wing}", kill, plane, "Boat,Wing,3;"},
        {"hit", "attacker = {Wing}", hit, plane, "Boat,nil,Wing,MACHINEGUN,3,1,0,0;"},
        // Heard with the plane: no second pass.
        {"kill", "lastAttacker = {Plane}", kill, plane, "Boat,Plane,3;"},
        {"hit", "", hit, plane, "Boat,nil,Plane,MACHINEGUN,3,1,0,0;"},
        // Only a plane's owner is asked for.
        {"kill", "lastAttacker = {Wing}", kill, other, ""},
        {"hit", "attacker = {Wing}", hit, other, ""},
        {"kill", "lastAttacker = {Wing}", kill, nullptr, ""},
    };
    float time = 10.0f;
    for (const auto& c : cases) {
        SCOPED_TRACE(std::string(c.event) + " " + c.matchers + " " + (c.attacker ? c.attacker->GetName() : "-"));
        ASSERT_TRUE(
            script.Run(std::string("AddListener('") + c.event + "', 'L', {callback = 'Note', " + c.matchers + "})"))
            << script.lastError;
        time += 10.0f;
        SetWorldTime(time);
        c.raise(c.attacker);
        EXPECT_EQ(Calls(), c.calls);
        EXPECT_EQ(warnings->ListenerCalled(), *c.calls != 0);
        warnings->RemoveListener(cString(c.event), cString("L"));
    }
}

TEST_F(EventListenerTest, EntityListsTakeTablesOrIdsAndRangesIncludeTheirEnds) {
    // Other is named by its plain id; a NaN never lies in a range.
    ASSERT_TRUE(script.Run("AddListener('hit', 'ids', {callback = 'Note', target = {Boat, " +
                           std::to_string(other->Id()) + "}, damageCaused = {max = 0}})"))
        << script.lastError;
    const float nan = std::numeric_limits<float>::quiet_NaN();
    SGameEntity* third = script.Add("Third", EntityType::kShip);
    const struct {
        SEntity* victim;
        float damage;
        bool fires;
    } cases[] = {
        {boat, 0.0f, true}, {boat, -1.0f, true}, {boat, 0.001f, false},
        {boat, nan, false}, {other, 0.0f, true}, {third, 0.0f, false},
    };
    int32_t weapon = 0;
    for (const auto& c : cases) {
        // Each hit comes with another weapon type, so that the spacing of hits lets every one through.
        warnings->OnHit({c.victim, nullptr, nullptr, weapon++, -1, c.damage, 0.0f, 0.0f});
        EXPECT_EQ(!Calls().empty(), c.fires) << c.victim->GetName() << " " << c.damage;
    }
}

TEST_F(EventListenerTest, HitsOfOneAttackerAndWeaponAreSpacedUnlessTheWeaponStrikesOnce) {
    ASSERT_TRUE(script.Run("AddListener('hit', 'n', {callback = 'Note'})")) << script.lastError;
    struct Step {
        float time;
        int32_t weaponType;
        bool fromOther;
        bool fires;
    };
    const Step steps[] = {
        {10.0f, 1, true, true},   // BULLET: the first hit
        {11.0f, 1, true, false},  // within 2 s of it
        {11.0f, 1, false, true},  // another attacker (none) is spaced apart
        {11.0f, 2, true, true},   // another weapon type too
        {12.0f, 1, true, true},   // 2 s later: handled again
        {12.0f, 9, true, true},   // BOMB
        {12.05f, 9, true, true},  // every bomb that strikes later is handled
        {12.05f, 10, true, true}, // TORPEDO
        {12.05f, 10, true, false},// ... but not twice in one instant
        {12.1f, 19, true, true},  // WATERMINE
        {12.1f, 16, true, true},  // FLAK is spaced like bullets
        {13.0f, 16, true, false},
    };
    for (const Step& step : steps) {
        SetWorldTime(step.time);
        warnings->OnHit({boat, nullptr, step.fromOther ? other : nullptr, step.weaponType, -1, 1.0f, 0.0f, 0.0f});
        EXPECT_EQ(!Calls().empty(), step.fires) << step.time << " type " << step.weaponType;
    }
}

TEST_F(EventListenerTest, CallbacksRunInNameOrderAndChangesDuringAnEventWaitForTheNext) {
    ASSERT_TRUE(script.Run("function Alpha(unit) calls = calls .. 'Alpha;'\n"
                           "  RemoveListener('LEAK', 'beta')\n"
                           "  AddListener('leak', 'Aardvark', {callback = 'Late'})\n"
                           "  AddListener('leak', 'gamma', {callback = 'Late'})\n"
                           "end\n"
                           "function Beta(unit) calls = calls .. 'beta;' end\n"
                           "function Gamma(unit) calls = calls .. 'gamma;' end\n"
                           "function Late(unit) calls = calls .. 'late;' end\n"
                           "AddListener('leak', 'beta', {callback = 'Beta'})\n"
                           "AddListener('leak', 'gamma', {callback = 'Gamma'})\n"
                           "AddListener('Leak', 'Alpha', {callback = 'Alpha'})\n"))
        << script.lastError;
    warnings->OnLeak(boat, 1.0f);
    // beta was removed and gamma replaced by Alpha's call, but both had matched already and are
    // called as they were; Aardvark was added too late.
    EXPECT_EQ(Calls(), "Alpha;beta;gamma;");
    warnings->OnLeak(boat, 1.0f);
    EXPECT_EQ(Calls(), "late;Alpha;late;");
    EXPECT_EQ(script.Text("tostring(IsListenerActive('leak', 'BETA'))"), "false");
}

TEST_F(EventListenerTest, AFailingCallbackLeavesTheNextItsArgumentsAndTheStackAsItWas) {
    ASSERT_TRUE(script.Run("function Broken(unit, duration) error('broken') end\n"
                           "AddListener('leak', 'a', {callback = 'Broken'})\n"
                           "AddListener('leak', 'b', {callback = 'Note'})\n"
                           "AddListener('leak', 'c', {callback = 'Note'})"))
        << script.lastError;
    lua_State* lua = script.game.ScriptHost()->State()->Get();
    const int32_t top = lua_gettop(lua);
    warnings->OnLeak(boat, 2.5f);
    warnings->OnLeak(other, 4.0f);
    EXPECT_EQ(Calls(), "Boat,2.5;Boat,2.5;Other,4;Other,4;");
    EXPECT_EQ(lua_gettop(lua), top);
}

TEST_F(EventListenerTest, ZoneListenersRegisterButNothingRaisesThemAndUnknownEventsRegisterNothing) {
    cDebugLogCapture log;
    ASSERT_TRUE(script.Run("AddListener('ZONE', 'z', {callback = 'Note'})\n"
                           "AddListener('zones', 'z', {callback = 'Note'})\n"
                           "active = tostring(IsListenerActive('zone', 'Z')) .. tostring(IsListenerActive('zones', 'z'))"
                           " .. tostring(IsListenerActive('nothing', 'z'))"))
        << script.lastError;
    EXPECT_EQ(script.Text("active"), "truefalsefalse");
    EXPECT_TRUE(log.Has("AddListener: no event is called \"zones\""));
}

TEST_F(EventListenerTest, EveryEventLogsItsArgumentsAndEachCallbackItsName) {
    ASSERT_TRUE(script.Run("AddListener('command', 'c', {callback = 'Note'})\n"
                           "AddListener('kill', 'mine', {callback = 'Note', entity = {Boat}})\n"
                           "AddListener('kill', 'theirs', {callback = 'Other', entity = {Other}})"))
        << script.lastError;
    cDebugLogCapture log;
    // Only the kill listener that matched traces its callback.
    warnings->OnKill(boat, other, 3);
    EXPECT_TRUE(log.Has("LuaListener Kill matched, 'Note' callback function called"));
    EXPECT_FALSE(log.Has("LuaListener Kill matched, 'Other' callback function called"));
    warnings->OnCommand(boat, other, "moveonpath", "start");
    warnings->OnCommand(boat, nullptr, "stop", "finished");
    warnings->OnFailure(boat, "Explosion", 0.0f);
    warnings->OnExitZone(other, true);
    EXPECT_TRUE(log.Has("event command Boat Other moveonpath start"));
    EXPECT_TRUE(log.Has("event command Boat - stop finished"));
    EXPECT_TRUE(log.Has("event failure Boat Explosion 0.000"));
    EXPECT_TRUE(log.Has("event exitzone Other true"));
    int32_t listenerLines = 0;
    for (const std::string& line : cDebugLogCapture::Lines()) listenerLines += line == "listener Note";
    EXPECT_EQ(listenerLines, 3);
}

namespace {

// An input map of one keyboard whose keys the test sets.
class InputListenerTest : public EventListenerTest {
protected:
    void SetUp() override {
        EventListenerTest::SetUp();
        devices = new cInputDeviceManager();
        keyboard = new cFakeInputDevice(cInputDevice::kKeyboard);
        devices->AddDevice(0, keyboard);
        devices->SetRequest(0, 1);
        devices->assignAll = true;
        input->Update(0.0f);
        for (int32_t action : {5, 6}) {
            input->DefineAction(action, {-1}, false);
            input->AddBinding(action, {0, 0, nullptr, 30 + action, false}, {}, {}, 1.0f);
        }
        input->ResolveBindings();
    }
    void Press(int32_t key, float value) {
        keyboard->values[key] = value;
        input->Update(0.016f);
    }

    cInputActionMap* input = GetInputManager();
    cInputDeviceManager* devices = nullptr;
    cFakeInputDevice* keyboard = nullptr;
};

} // namespace

TEST_F(InputListenerTest, AnInputListenerFiresOnceWhenItsActionGoesDown) {
    // Action 99 is not defined: it never fires. An empty list never fires.
    ASSERT_TRUE(script.Run("AddListener('input', 'keys', {callback = 'Note', inputID = {99, 6, 5}})\n"
                           "AddListener('input', 'none', {callback = 'Note', inputID = {}})"))
        << script.lastError;
    Press(35, 1.0f);
    Press(36, 0.75f);
    warnings->Update(0.016f);
    // Only 6 went down in the map's last frame: 5 went down in the frame before.
    EXPECT_EQ(Calls(), "6,0.75;");
    Press(35, 0.0f);
    Press(35, 1.0f);
    warnings->Update(0.0f); // paused: no poll
    EXPECT_EQ(Calls(), "");
    warnings->Update(0.016f);
    EXPECT_EQ(Calls(), "5,1;");
    input->Update(0.016f);
    warnings->Update(0.016f); // still held: not again
    EXPECT_EQ(Calls(), "");
}

TEST_F(EventListenerTest, WorkerThreadsRaiseEventsWhileTheMainThreadRegistersAndSteps) {
    // As on a multiplayer client, the script host drops the calls: the worker threads match
    // listeners and build the callbacks' arguments but never enter Lua, which only the main thread
    // may run.
    script.game.ScriptHost()->SetMultiplayerClient(true);
    ASSERT_TRUE(script.Run("AddListener('kill', 'k', {callback = 'Heard'})\n"
                           "AddListener('hit', 'h', {callback = 'Heard'})"))
        << script.lastError;
    constexpr int32_t kThreads = 8;
    constexpr int32_t kKills = 50;
    std::vector<SEntity*> units;
    for (int32_t i = 0; i < kThreads; ++i) units.push_back(script.Add(("U" + std::to_string(i)).c_str(), EntityType::kShip));
    cDebugLogCapture log;
    std::atomic<int32_t> running{kThreads};
    std::vector<std::thread> threads;
    for (int32_t t = 0; t < kThreads; ++t) {
        threads.emplace_back([&, t] {
            for (int32_t i = 0; i < kKills; ++i) {
                // Time stands still: of one attacker's bullets only the first hit counts.
                warnings->OnHit({units[t], nullptr, other, 1, -1, 1.0f, 0.0f, 0.0f});
                warnings->OnKill(units[t], other, -1);
            }
            --running;
        });
    }
    int32_t rounds = 0;
    while (running.load() > 0 || rounds < 20) {
        const std::string name = "in" + std::to_string(rounds % 4);
        ASSERT_TRUE(script.Run("AddListener('input', '" + name + "', {callback = 'Heard', inputID = {5}})\n"
                               "AddListener('kill', 'late', {callback = 'Late', entity = {4000}})"))
            << script.lastError;
        warnings->Update(0.016f);
        EXPECT_TRUE(warnings->IsListenerActive(cString("input"), cString(name.c_str())));
        warnings->RemoveListener(cString("kill"), cString("late"));
        ++rounds;
    }
    for (std::thread& thread : threads) thread.join();
    int32_t calls = 0;
    for (const std::string& line : cDebugLogCapture::Lines()) calls += line == "listener Heard";
    EXPECT_EQ(calls, kThreads * kKills + kThreads);
    EXPECT_EQ(warnings->CountUnitEvents("kill", nullptr), static_cast<int32_t>(WarningManager::kUnitEventLog));
}
