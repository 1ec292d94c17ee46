// The target information screen: the command handler's live target, never the controlled unit
// itself, a dead target or a squadron without its leading plane; nothing while the handler hides.
#include "screens/hud/TargetInfo.h"

#include "core/SingletonRegistry.h"
#include "units/air/PlaneSquadron.h"
#include "units/Vehicle.h"
#include "world/entity/WorldOperator.h"

#include <gtest/gtest.h>

#include <memory>

namespace {

class TargetInfoTest : public ::testing::Test {
protected:
    void TearDown() override {
        objects.reset();
        DestroySingletons();
    }
    template <class T> T* Add(T* entity) {
        entity->AddToScene(nullptr, objects.get(), cMatrix4::Identity());
        entity->active = true;
        return entity;
    }
    std::unique_ptr<WorldOperator> objects = std::make_unique<WorldOperator>();
};

} // namespace

TEST_F(TargetInfoTest, TheHandlersLiveTargetIsTheTargetButNeverTheControlledUnit) {
    MVehicle* own = Add(new MVehicle());
    MVehicle* enemy = Add(new MVehicle());
    MVehicle* sunk = Add(new MVehicle());
    sunk->deadMeat = true;
    MPlaneSquadron* squadron = Add(new MPlaneSquadron());
    MPlaneSquadron* led = Add(new MPlaneSquadron());
    MVehicle* plane = Add(new MVehicle());
    led->SetPlane(0, plane);
    const struct {
        const char* what;
        bool shown;
        SEntity* handlerTarget;
        SEntity* expected;
    } cases[] = {
        {"a live unit", true, enemy, enemy},
        {"the handler hidden", false, enemy, nullptr},
        {"a dead unit", true, sunk, nullptr},
        {"the controlled unit", true, own, nullptr},
        {"a squadron without planes", true, squadron, nullptr},
        {"a squadron with its leading plane", true, led, led},
        {"none", true, nullptr, nullptr},
    };
    GITargetInfo screen;
    for (const auto& c : cases) {
        screen.Choose(c.shown, c.handlerTarget, own);
        EXPECT_EQ(screen.GetTarget(), c.expected) << c.what;
    }
    plane->killed = true;
    screen.Choose(true, led, own);
    EXPECT_EQ(screen.GetTarget(), nullptr) << "the leading plane was shot down";
    screen.Choose(true, enemy, own);
    screen.Show();
    screen.Hide();
    EXPECT_EQ(screen.GetTarget(), nullptr) << "hiding forgets the target";
}

// The gun sight's lock is the player's own choice: a live locked unit comes before whatever the
// frame chose, and neither a dead lock, no lock nor the controlled unit changes that choice.
TEST_F(TargetInfoTest, ALiveLockedUnitIsTheTargetBeforeTheFramesChoice) {
    MVehicle* own = Add(new MVehicle());
    MVehicle* chosen = Add(new MVehicle());
    MVehicle* locked = Add(new MVehicle());
    MVehicle* sunk = Add(new MVehicle());
    sunk->deadMeat = true;
    const struct {
        const char* what;
        bool shown;
        SEntity* lock;
        SEntity* expected;
    } cases[] = {
        {"a live lock", true, locked, locked},
        {"a live lock, the handler hidden", false, locked, locked},
        {"no lock", true, nullptr, chosen},
        {"a dead lock", true, sunk, chosen},
        {"the controlled unit locked", true, own, chosen},
    };
    GITargetInfo screen;
    for (const auto& c : cases) {
        screen.Choose(c.shown, chosen, own);
        screen.ChooseLocked(c.lock, own);
        EXPECT_EQ(screen.GetTarget(), c.expected) << c.what;
    }
}
