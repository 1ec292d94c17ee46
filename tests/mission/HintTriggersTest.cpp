// The first-use hint triggers: which hint each asks for from the controlled unit's type, weapon,
// damage, nearby neutral bases and the support orders, and the gates that keep them quiet.
#include "mission/HintSystem.h"

#include "core/math/Matrix4.h"
#include "mission/HintTriggerView.h"
#include "support/FakeHintHost.h"
#include "support/ScriptFolder.h"
#include "world/entity/Entity.h"

#include <gtest/gtest.h>

#include <initializer_list>
#include <memory>
#include <set>
#include <string>
#include <vector>

namespace {

// An entity that answers the type codes of its kind and of the kinds it derives from.
struct Unit : SEntity {
    Unit(std::initializer_list<int32_t> kinds, float x = 0.0f) : codes(kinds) {
        SetTypeCode(*kinds.begin());
        active = true;
        cMatrix4 m;
        m.SetTranslation({x, 0.0f, 0.0f});
        SetLocalMatrix(m);
    }
    bool IsType(int32_t code) const override { return codes.count(code) != 0 || SEntity::IsType(code); }
    std::set<int32_t> codes;
};

struct FakeView : cHintTriggerView {
    SEntity* ControlledUnit() const override { return unit; }
    int32_t UnitCategory(const SEntity*) const override { return category; }
    bool EngineMovie() const override { return movie; }
    bool MessageShowing() const override { return message; }
    bool PlaneHudShown() const override { return planeHud; }
    bool ShipHudShown() const override { return shipHud; }
    bool LocalPlayerWaiting() const override { return waiting; }
    int32_t PayloadKind(const SEntity*) const override { return payload; }
    bool OhkaClass(const SEntity*) const override { return ohka; }
    int32_t GunControlWeaponKind() const override { return gunKind; }
    int32_t PlaneWeaponKind(const SEntity*) const override { return planeKind; }
    bool PlaneMachineGun(const SEntity*) const override { return machineGun; }
    bool ShipRepairs(const SEntity*) const override { return repairs; }
    float ShipLeak(const SEntity*) const override { return leak; }
    float ShipFire(const SEntity*) const override { return fire; }
    int32_t DepthState(const SEntity*) const override { return depth; }
    bool EngineDamaged(const SEntity*) const override { return engine; }
    std::vector<CommandBuilding> CommandBuildings() const override { return buildings; }
    bool SupportAvailable() const override { return support; }
    bool SupportStateFlag() const override { return supportFlag; }

    SEntity* unit = nullptr;
    int32_t category = -1;
    bool movie = false, message = false, planeHud = true, shipHud = true, waiting = false;
    int32_t payload = 0;
    bool ohka = false;
    int32_t gunKind = 0, planeKind = 0;
    bool machineGun = false, repairs = true;
    float leak = 0.0f, fire = 0.0f;
    int32_t depth = 0;
    bool engine = false;
    std::vector<CommandBuilding> buildings;
    bool support = false, supportFlag = false;
};

constexpr const char* kIds[] = {
    "BASICSUB",    "BASICPLANE", "BASICSHIP",       "MOTHERSHIP", "DESTROYER",     "PT",
    "BATTLESHIP",  "CRUISER",    "TROOP_TRANSPORT", "LST",        "PARATROOPER",   "OHKA_PAYLOAD",
    "LEVELBOMBER", "DIVEBOMBER", "TORPEDOBOMBER",   "FIGHTER",    "RECONPLANE",    "OHKA",
    "KAMIKAZE",    "SUBMARINE",  "COMMANDBUILDING", "AAFLAK",     "ARTILLERY",     "TORPEDO_SHIP",
    "DC_SHIP",     "BOMB",       "TORPEDO_PLANE",   "DC_PLANE",   "ROCKET",        "MACHINEGUN",
    "WATER",       "FIRE",       "PERISCOPE",       "ENGINE",     "LANDING1STGET", "CAPTURE1STGET",
    "SM1STGET"};

class HintTriggersTest : public ::testing::Test {
protected:
    void SetUp() override {
        // Every trigger hint shows whenever asked, but the basic ones and the first-get ones, which
        // are stored once shown (as the game's table has them).
        std::string table = "HintSystemMessages = { SYSTEM = { Unit = {\n";
        for (const char* id : kIds) {
            const std::string name = id;
            const bool once = name.rfind("BASIC", 0) == 0 || name.find("1STGET") != std::string::npos;
            table += "{ id = '" + name + "', Title = '" + name + "', Description = 'd'" +
                     (once ? ", storingrule = 'unique'" : "") + " },\n";
        }
        table += "} } }\n";
        folder.Write(MHintSystem::kFileName, table);
        hints = std::make_unique<MHintSystem>();
        hints->SetHost(&host);
        hints->Load();
        hints->SetTriggerView(&view);
    }
    // The hints shown since the last call, by title; the one on screen is let go each time.
    std::string Asked() {
        std::string out;
        const std::string log = host.Take();
        for (size_t at = log.find("show "); at != std::string::npos; at = log.find("show ", at + 1))
            out += (out.empty() ? "" : " ") + log.substr(at + 5, log.find('/', at) - at - 5);
        hints->ClearActiveHint();
        return out;
    }

    cScriptFolder folder;
    FakeHintHost host;
    FakeView view;
    std::unique_ptr<MHintSystem> hints;
};

} // namespace

TEST_F(HintTriggersTest, TheBasicHintComesFirstThenTheCategoryOnce) {
    Unit destroyer({6}), second({6});
    view.unit = &destroyer;
    view.category = 1;
    hints->OnUnitType();
    EXPECT_EQ(Asked(), "BASICSHIP");
    hints->OnUnitType();
    EXPECT_EQ(Asked(), "DESTROYER");
    // Another destroyer: the category has not changed.
    view.unit = &second;
    hints->OnUnitType();
    EXPECT_EQ(Asked(), "");

    // A submarine whose basic hint was seen never asks for the ship's.
    Unit submarine({8, 6});
    host.AddSeenHint(cString("BASICSUB"));
    view.unit = &submarine;
    view.category = 13;
    hints->OnUnitType();
    EXPECT_EQ(Asked(), "SUBMARINE");

    // Without the ship HUD nothing is asked.
    view.category = 4;
    view.shipHud = false;
    hints->OnUnitType();
    EXPECT_EQ(Asked(), "");
}

TEST_F(HintTriggersTest, EachCategoryAsksForItsHint) {
    Unit squadron({24});
    view.unit = &squadron;
    host.AddSeenHint(cString("BASICPLANE"));
    const struct {
        int32_t category;
        int32_t payload;
        bool ohka;
        const char* hint;
    } rows[] = {{0, 0, false, "MOTHERSHIP"},
                {2, 0, false, "PT"},
                {3, 0, false, "BATTLESHIP"},
                {5, 0, false, "TROOP_TRANSPORT"},
                {6, 0, false, "LST"},
                {7, 5, false, "PARATROOPER"},
                {7, 6, true, "OHKA_PAYLOAD"},
                {7, 1, true, "LEVELBOMBER"},
                {8, 0, false, "DIVEBOMBER"},
                {9, 0, false, "TORPEDOBOMBER"},
                {10, 0, false, "FIGHTER"},
                {11, 0, false, "RECONPLANE"},
                {12, 0, true, "OHKA"},
                {12, 0, false, "KAMIKAZE"},
                {14, 0, false, ""},
                {15, 0, false, "COMMANDBUILDING"},
                {16, 0, false, ""}};
    for (const auto& r : rows) {
        hints->lastCategory = MHintSystem::kNoCategory;
        view.category = r.category;
        view.payload = r.payload;
        view.ohka = r.ohka;
        hints->OnUnitType();
        EXPECT_EQ(Asked(), r.hint) << r.category << " " << r.payload;
        EXPECT_EQ(hints->lastCategory, r.category);
    }
    // A squadron without the plane HUD asks for nothing.
    hints->lastCategory = MHintSystem::kNoCategory;
    view.planeHud = false;
    hints->OnUnitType();
    EXPECT_EQ(Asked(), "");
}

TEST_F(HintTriggersTest, TheWeaponHintFollowsTheGunControlOrThePlanesWeapon) {
    Unit ship({6}), fort({27}), squadron({24}), plane({15});
    const struct {
        SEntity* unit;
        int32_t gunKind;
        int32_t planeKind;
        bool machineGun;
        const char* hint;
    } rows[] = {{&ship, 1, 0, false, "AAFLAK"},        {&fort, 2, 0, false, "AAFLAK"},
                {&ship, 3, 9, false, "ARTILLERY"},     {&ship, 4, 0, false, "TORPEDO_SHIP"},
                {&ship, 5, 0, false, "DC_SHIP"},       {&ship, 6, 0, true, ""},
                {&squadron, 3, 9, false, "BOMB"},      {&plane, 0, 10, false, "TORPEDO_PLANE"},
                {&plane, 0, 11, false, "DC_PLANE"},    {&plane, 0, 12, false, "PARATROOPER"},
                {&plane, 0, 15, false, "PARATROOPER"}, {&plane, 0, 18, false, "ROCKET"},
                {&plane, 0, 2, true, "MACHINEGUN"},    {&plane, 0, 2, false, ""}};
    for (const auto& r : rows) {
        view.unit = r.unit;
        view.gunKind = r.gunKind;
        view.planeKind = r.planeKind;
        view.machineGun = r.machineGun;
        hints->OnWeapon();
        EXPECT_EQ(Asked(), r.hint) << r.gunKind << " " << r.planeKind;
    }
    // A waiting player, a hint on screen, and a squadron without its HUD get nothing.
    view.unit = &ship;
    view.gunKind = 3;
    view.waiting = true;
    hints->OnWeapon();
    EXPECT_EQ(Asked(), "");
    view.waiting = false;
    hints->ShowHint(cString("FIGHTER"), true);
    host.Take();
    hints->OnWeapon();
    EXPECT_EQ(host.Take(), "");
    hints->ClearActiveHint();
    view.unit = &squadron;
    view.planeHud = false;
    hints->OnWeapon();
    EXPECT_EQ(Asked(), "");
}

TEST_F(HintTriggersTest, TheDamageHintTakesTheFirstOfLeakFirePeriscopeAndEngine) {
    Unit ship({6}), submarine({8, 6}), plane({15});
    const struct {
        SEntity* unit;
        float leak;
        float fire;
        int32_t depth;
        bool engine;
        const char* hint;
    } rows[] = {{&ship, 1.5f, 3.0f, 0, true, "WATER"},   {&ship, 0.9f, 3.0f, 0, true, "FIRE"},
                {&ship, -1.0f, 0.0f, 0, false, "WATER"}, {&submarine, 0.9f, 0.9f, 2, true, "PERISCOPE"},
                {&ship, 0.0f, 0.0f, 2, true, "ENGINE"},  {&submarine, 0.0f, 0.0f, 1, false, ""},
                {&plane, 5.0f, 5.0f, 0, true, ""}};
    for (const auto& r : rows) {
        view.unit = r.unit;
        view.leak = r.leak;
        view.fire = r.fire;
        view.depth = r.depth;
        view.engine = r.engine;
        hints->OnDamage();
        EXPECT_EQ(Asked(), r.hint) << r.leak << " " << r.fire << " " << r.depth;
    }
    // A class without a repair crew, and the hint already on screen, ask for nothing.
    view.unit = &ship;
    view.leak = 2.0f;
    view.repairs = false;
    hints->OnDamage();
    EXPECT_EQ(Asked(), "");
    view.repairs = true;
    hints->OnDamage();
    host.Take();
    hints->OnDamage();
    EXPECT_EQ(host.Take(), "");
}

TEST_F(HintTriggersTest, ANeutralBaseInRangeAsksForTheLandingOrCaptureHint) {
    Unit cargo({11, 6}), destroyer({6});
    using Building = cHintTriggerView::CommandBuilding;
    const auto neutralAt = [](float x) { return Building{2, {x, 0.0f, 0.0f}, 300, 100}; };
    const struct {
        SEntity* unit;
        std::vector<Building> buildings;
        const char* hint;
    } rows[] = {
        {&cargo, {neutralAt(200.0f)}, "LANDING1STGET"},
        {&cargo, {neutralAt(300.0f)}, "LANDING1STGET"},
        {&cargo, {neutralAt(301.0f)}, ""},
        {&cargo, {neutralAt(100.0f)}, "CAPTURE1STGET"},
        {&destroyer, {neutralAt(200.0f)}, ""},
        {&destroyer, {neutralAt(50.0f)}, "CAPTURE1STGET"},
        {&cargo, {Building{1, {50.0f, 0.0f, 0.0f}, 300, 100}}, ""},
        // The walk ends at a base in landing but not in capture range: the nearer one behind it
        // is not reached.
        {&cargo, {neutralAt(200.0f), neutralAt(50.0f)}, "LANDING1STGET"},
        {&cargo, {neutralAt(900.0f), neutralAt(50.0f)}, "CAPTURE1STGET"},
    };
    for (const auto& r : rows) {
        view.unit = r.unit;
        view.buildings = r.buildings;
        hints->OnLandingCapture();
        EXPECT_EQ(Asked(), r.hint) << r.buildings.front().position.x;
        host.seenHints.clear();
    }
    // Once both are stored the trigger is quiet; one stored leaves the other.
    view.unit = &cargo;
    view.buildings = {neutralAt(50.0f)};
    host.AddSeenHint(cString("CAPTURE1STGET"));
    hints->OnLandingCapture();
    EXPECT_EQ(Asked(), "");
    view.buildings = {neutralAt(200.0f)};
    hints->OnLandingCapture();
    EXPECT_EQ(Asked(), "LANDING1STGET");
    hints->OnLandingCapture();
    EXPECT_EQ(Asked(), "");
}

TEST_F(HintTriggersTest, SupportOrdersAskOnceAndAMovieOrRadioMessageSilencesAllButTheLandingTrigger) {
    view.support = true;
    view.supportFlag = true;
    hints->OnSupportManager();
    EXPECT_EQ(Asked(), "");
    view.supportFlag = false;
    hints->OnSupportManager();
    EXPECT_EQ(Asked(), "SM1STGET");
    hints->OnSupportManager();
    EXPECT_EQ(Asked(), "");

    Unit cargo({11, 6});
    view.unit = &cargo;
    view.category = 5;
    view.gunKind = 3;
    view.leak = 2.0f;
    view.buildings = {cHintTriggerView::CommandBuilding{2, {50.0f, 0.0f, 0.0f}, 300, 100}};
    host.seenHints.clear();
    for (bool movie : {true, false}) {
        view.movie = movie;
        view.message = !movie;
        hints->RunTriggers();
        EXPECT_EQ(Asked(), "CAPTURE1STGET") << movie;
        host.seenHints.clear();
    }
    view.message = false;
    hints->RunTriggers();
    // The unit's basic hint ends its trigger and, on screen, keeps the weapon and support triggers
    // quiet; the damage and the base hints still come.
    EXPECT_EQ(Asked(), "BASICSHIP WATER CAPTURE1STGET");
}
