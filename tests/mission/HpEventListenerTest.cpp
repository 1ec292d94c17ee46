// Script listeners of the hit-point event: registered by name without case, matched by entity,
// reason and the crossing of their threshold, and called in name order with the unit and reason.
#include "world/WarningManager.h"

#include "bindings/BindingGame.h"
#include "core/SingletonRegistry.h"
#include "units/Fragile.h"

#include <gtest/gtest.h>

namespace {

class HpEventListenerTest : public ::testing::Test {
protected:
    void SetUp() override {
        boat = Adopt("Boat");
        other = Adopt("Other");
        ASSERT_TRUE(script.Run("calls = ''\n"
                               "function Note(unit, reason)\n"
                               "  local who = unit == Boat and 'Boat' or (unit == Other and 'Other' or '?')\n"
                               "  calls = calls .. who .. ':' .. reason .. ';'\n"
                               "end\n"
                               "Listeners = { Note = Note }\n"))
            << script.lastError;
    }
    // The manager is the process's: a test's listeners must not reach the next test.
    void TearDown() override {
        WarningManager* manager = WarningManager::Instance();
        cSingletonRegistry* registry = FindSingletonRegistry();
        if (!manager || !registry || !registry->Contains(manager)) return;
        registry->Remove(manager);
        delete manager;
    }
    MFragile* Adopt(const char* name) {
        auto* entity = new MFragile;
        entity->maxHP = 100.0f;
        entity->hp = 100.0f;
        return script.Adopt(entity, name, EntityType::kFragile, {});
    }
    std::string Calls() { return script.Text("calls"); }

    cBindingGame script;
    MFragile* boat = nullptr;
    MFragile* other = nullptr;
};

} // namespace

TEST_F(HpEventListenerTest, AListenerFiresWhenItsThresholdIsCrossedTheWayItsReasonGoes) {
    ASSERT_TRUE(script.Run("AddListener('HPEVENT', 'half', {callback = 'Note', entity = {Boat}, reason = {'damage'},"
                           " hp = 0.5})\n"
                           "AddListener('hpEvent', 'Any', {callback = 'Listeners.Note', entity = {}, reason = {},"
                           " hp = 0.5})\n"))
        << script.lastError;
    const struct {
        float damage;
        const char* calls;
    } steps[] = {
        {40.0f, ""},                         // 1.0 -> 0.6
        {20.0f, "Boat:damage;Boat:damage;"}, // 0.6 -> 0.4: "Any" before "half"
        {10.0f, ""},                         // 0.4 -> 0.3
        {-30.0f, "Boat:repair;"},            // 0.3 -> 0.6: only the listener of both reasons
        {10.0f, ""},                         // 0.6 -> 0.5: reaching the threshold is no crossing
        {10.0f, ""},                         // 0.5 -> 0.4
    };
    for (const auto& step : steps) {
        ASSERT_TRUE(script.Run("calls = ''")) << script.lastError;
        if (step.damage > 0.0f) {
            ASSERT_TRUE(script.Run("AddDamage(Boat, " + std::to_string(step.damage) + ")")) << script.lastError;
        } else {
            boat->Repair(-step.damage);
        }
        EXPECT_EQ(Calls(), step.calls) << step.damage;
    }
    // Another unit only reaches the listener of every entity.
    ASSERT_TRUE(script.Run("calls = ''\nAddDamage(Other, 60)")) << script.lastError;
    EXPECT_EQ(Calls(), "Other:damage;");
}

TEST_F(HpEventListenerTest, ListenersAreNamedWithoutCaseAndReplacedOrRemoved) {
    ASSERT_TRUE(
        script.Run("AddListener('hpEvent', 'a', {callback = 'Nothing', hp = 0.5})\n"
                   "AddListener('HpEvent', 'A', {callback = 'Note', hp = 0.5})\n"
                   "AddListener('kill', 'a', {callback = 'Note'})\n"
                   "AddListener('nosuchevent', 'x', {callback = 'Note'})\n"
                   "active = tostring(IsListenerActive('HPEVENT', 'a')) .. tostring(IsListenerActive('Kill', 'A'))"
                   " .. tostring(IsListenerActive('nosuchevent', 'x'))\n"))
        << script.lastError;
    EXPECT_EQ(script.Text("active"), "truetruefalse");
    // The second registration replaced the first: one call.
    boat->AddDamage(60.0f);
    EXPECT_EQ(Calls(), "Boat:damage;");
    ASSERT_TRUE(
        script.Run("calls = ''\nRemoveListener('HPEVENT', 'a')\nRemoveListener('hpEvent', 'missing')\n"
                   "active = tostring(IsListenerActive('hpEvent', 'a')) .. tostring(IsListenerActive('kill', 'a'))"))
        << script.lastError;
    EXPECT_EQ(script.Text("active"), "falsetrue");
    boat->Repair(60.0f);
    EXPECT_EQ(Calls(), "");
}

TEST_F(HpEventListenerTest, PartsOfAUnitAndHostileListenerTablesRaiseNothing) {
    // Values of the wrong kinds, ids past 16 bits and a missing callback are read without harm.
    ASSERT_TRUE(script.Run("AddListener('hpEvent', 'odd', {callback = 7, entity = {1e300, -1, 0/0, 'x', {}},"
                           " reason = {5, {}}, hp = 'half'})\n"
                           "AddListener('hpEvent', 'all', {callback = 'Note', hp = 0.5})\n"
                           "AddListener('hpEvent', 'bad', 'not a table')\n"
                           "AddListener()\n"))
        << script.lastError;
    WarningManager* warnings = GetWarningManager();
    const int32_t before = warnings->HpEventCount();
    // A damageable part of the boat reports nothing of its own.
    auto* part = new MFragile;
    part->maxHP = 100.0f;
    part->hp = 100.0f;
    part->SetParent(boat);
    part->AddDamage(60.0f);
    EXPECT_EQ(warnings->HpEventCount(), before);
    EXPECT_EQ(Calls(), "");
    boat->AddDamage(60.0f);
    EXPECT_EQ(Calls(), "Boat:damage;");
    EXPECT_EQ(warnings->HpEventCount(), before + 1);
}
