// The air-base part of an airfield: slot setting and its takes from other slots, slot commands,
// stock, counting, the slot step and the launch queue, scene set-up, the creation record, the
// "_airBase" table, the air-base messages (hostile ones too) and the script functions.
#include "units/bases/AirBase.h"

#include "bindings/BindingGame.h"
#include "core/BitReader.h"
#include "core/BitWriter.h"
#include "core/link/LinkObserver.h"
#include "core/link/LinkRegistry.h"
#include "core/text/TextLexer.h"
#include "net/messages/CreateMsgs.h"
#include "net/messages/FailureMsgs.h"
#include "net/messages/FormationAirbaseMsgs.h"
#include "script/ScriptTableReader.h"
#include "script/ScriptTableWriter.h"
#include "script/proptree/PropTree.h"
#include "support/DebugLogCapture.h"
#include "support/Logged.h"
#include "support/PropTreeText.h"
#include "support/SessionPair.h"
#include "units/bases/AirBaseRunway.h"
#include "units/bases/Airfield.h"
#include "units/air/PlaneGlobals.h"
#include "units/air/PlaneSquadron.h"
#include "units/air/squadron/SquadronGameUnit.h"
#include "units/classes/PlaneClass.h"
#include "units/UnitOrderType.h"
#include "units/classes/IdReplacementTable.h"
#include "units/classes/VehicleClass.h"
#include "units/classes/VehicleClassRegistry.h"
#include "units/classes/VehicleClassUsage.h"
#include "units/naval/Mothership.h"
#include "units/net/NetEntity.h"
#include "world/scene/PropRead.h"
#include "world/scene/SceneLoader.h"

#include <gtest/gtest.h>

#include <limits>
#include <memory>
#include <string>
#include <tuple>
#include <utility>
#include <vector>

namespace {

// What the base asked of the squadrons it made, and the squadrons: plain squadrons without planes
// in the test's world, so that no take-off ends by itself.
struct MadeSquadron {
    std::string name;
    cVector3 position;
    int32_t type, wingCount, party, ownerPlayer, state, equipment, target;
    float velocity;
    std::string homeBase;
    SEntity* entity;
};
std::vector<MadeSquadron> made;
cBindingGame* madeIn = nullptr;

SEntity* MakeTestSquadron(const char* name, const cMatrix4& frame, const CPropTree& p) {
    auto* wing = madeIn->Adopt(new MPlaneSquadron(), ("Wing" + std::to_string(made.size() + 1)).c_str(),
                               EntityType::kPlaneSquadron, frame.Translation());
    const auto intOr = [&](const char* key) { return PropRead::Has(p, key) ? PropRead::Int(p, key) : -1; };
    made.push_back({name, frame.Translation(), intOr("Type"), intOr("WingCount"), intOr("Party"), intOr("OwnerPlayer"),
                    intOr("State"), intOr("Equipment"), intOr("AutoAttackTarget"), PropRead::Float(p, "VelocitySI"),
                    PropRead::Text(p, "HomeBase").CStr(), wing});
    return wing;
}

// An airfield "Field" with a fighter class (20, default equipment 2), a bomber class (21) and a
// ship class (3) in the class table.
class AirBaseTest : public ::testing::Test {
protected:
    void SetUp() override {
        made.clear();
        madeIn = &script;
        savedMaker = MAirBase::Maker();
        MAirBase::Maker() = MakeTestSquadron;
        ASSERT_TRUE(
            script.Run("VehicleClass = {\n"
                       "  [20] = {Name = 'units.fighter', Type = 'Fighter', ShortName = 'F4', TravelSpeed = 120,\n"
                       "          Equipments = {{[0] = 1}, {[0] = 2}}, DefaultEquipment = 2},\n"
                       "  [21] = {Name = 'units.bomber', Type = 'DiveBomber'},\n"
                       "  [3] = {Name = 'units.boat', Type = 'Destroyer'},\n"
                       "}\n"));
        field = script.Adopt(new MAirfield(), "Field", EntityType::kAirfield, {});
        fighter = GetVehicleClass(20, false);
        bomber = GetVehicleClass(21, false);
        ASSERT_NE(fighter, nullptr);
        ASSERT_NE(bomber, nullptr);
    }
    void TearDown() override {
        MAirBase::Maker() = savedMaker;
        madeIn = nullptr;
        ResetVehicleClasses();
        ClearVehicleClassPreload();
        GetIdReplacementTable()->ResetSubstitutions();
    }
    MAirBase& Base() { return field->AirBasePart(); }
    AirBaseSlot& SlotAt(int32_t i) { return *Base().Slot(i); }
    // Puts a class and count into a slot as they stand, without the clamps of SetSlot.
    void Put(int32_t i, MVehicleClass* cls, int32_t n, int32_t state = kSlotInHangar) {
        SlotAt(i).SetClass(cls, n);
        Base().EnterSlotState(i, state);
    }
    void Deliver(MNetEntMsg& message) {
        message.entityId = field->Id();
        EXPECT_TRUE(Base().HandleMessage(message)) << int(message.type);
    }

    cDebugLogCapture log;
    MAirBase::SquadronMaker savedMaker = nullptr;
    cBindingGame script;
    MAirfield* field = nullptr;
    MVehicleClass* fighter = nullptr;
    MVehicleClass* bomber = nullptr;
};

} // namespace

TEST_F(AirBaseTest, FromEntityFindsThePartOfAirfieldsOnly) {
    EXPECT_EQ(MAirBase::FromEntity(field), &Base());
    EXPECT_EQ(MAirBase::FromEntity(script.Add("Buoy")), nullptr);
    EXPECT_EQ(MAirBase::FromEntity(nullptr), nullptr);
    field->deadMeat = true;
    EXPECT_EQ(MAirBase::FromEntity(field), &Base());
    EXPECT_EQ(MAirBase::FromEntity(field, true), nullptr);
    EXPECT_TRUE(Base().IsClosed());
    EXPECT_EQ(Base().GetStatus(), -1);
    field->deadMeat = false;
    EXPECT_EQ(Base().GetStatus(), 0);
    Base().hangarFailure = true;
    EXPECT_EQ(Base().GetStatus(), -1);
    EXPECT_FALSE(Base().IsReadyToSendPlanes());
    EXPECT_TRUE(MAirBase::AcceptsOrder("launchairstrike"));
    EXPECT_FALSE(MAirBase::AcceptsOrder("attackmove"));
}

TEST_F(AirBaseTest, SetSlotClampsToStockAndCapacityAndTakesFromIdleSlotsLastFirst) {
    Base().SetSlotCount(4);
    Base().AddStock(fighter, 4);
    EXPECT_EQ(Base().Stock()[0].squadLimit, 5);

    // Six asked, four in stock.
    Base().SetSlot(0, fighter, 6);
    EXPECT_EQ(SlotAt(0).count, 4);
    EXPECT_EQ(SlotAt(0).equipment, 2) << "a new class brings its default equipment";
    EXPECT_EQ(Base().GetStockAvailable(fighter), 0);

    // Slot 2 holds 3 of the 4, one is left: slot 0 asking for 3 takes 2 from slot 2.
    Base().SetSlot(0, nullptr, 0);
    Base().SetSlot(2, fighter, 3);
    Base().SetSlot(0, fighter, 3);
    EXPECT_EQ(SlotAt(0).count, 3);
    EXPECT_EQ(SlotAt(2).count, 1);
    // Asking again for what the slot holds takes nothing: its own planes count as had.
    Base().SetSlot(0, fighter, 3);
    EXPECT_EQ(SlotAt(2).count, 1);

    // Capacity: 5 planes in the air; slot 1's four bombers give up two for three fighters, then
    // the rest when slot 0 asks for five (its own three count as room).
    Base().SetSlot(2, nullptr, 0);
    Base().SetPlaneLimit(5);
    Base().AddStock(fighter, 6);
    Base().AddStock(bomber, 10);
    Base().SetSlot(0, nullptr, 0);
    Base().SetSlot(1, bomber, 4);
    Base().SetSlot(0, fighter, 3);
    EXPECT_EQ(SlotAt(1).count, 2);
    EXPECT_EQ(SlotAt(0).count, 3);
    EXPECT_EQ(Base().GetPlanesAssigned(), 5);
    // The slot's own planes are room for it: asking again for three takes nothing from slot 1.
    Base().SetSlot(0, fighter, 3);
    EXPECT_EQ(SlotAt(1).count, 2);
    Base().SetSlot(0, fighter, 5);
    EXPECT_EQ(SlotAt(0).count, 5);
    EXPECT_EQ(SlotAt(1).count, 0);

    // A queued slot reserves capacity, an idle one does not.
    Put(1, bomber, 2, kSlotQueued);
    EXPECT_EQ(Base().GetFreeCapacityExcept(0), 3);
    EXPECT_EQ(Base().GetFreeCapacityExcept(1), 5);
}

TEST_F(AirBaseTest, OnlyAClassChangeSendsTheSlotStatus) {
    Base().SetSlotCount(1);
    Base().AddStock(fighter, 5);
    int32_t before = MNetEntity::postedMessages.Count();
    Base().SetSlot(0, fighter, 2);
    EXPECT_EQ(MNetEntity::postedMessages.Count(), before + 1);
    EXPECT_EQ(MNetEntity::lastPostedType, MT_AIRBASE_SLOTSTATUSSYNC);
    before = MNetEntity::postedMessages.Count();
    Base().SetSlot(0, fighter, 3);
    EXPECT_EQ(MNetEntity::postedMessages.Count(), before);
    EXPECT_EQ(SlotAt(0).count, 3);
}

// Records the notices the airfield sends to what follows it (a slot panel, a counter).
class NoticeRecorder : public cLinkObserver {
public:
    void OnNotify(cLinkHandle*, int32_t a, int32_t b) override { notices.push_back({a, b}); }
    std::vector<std::pair<int32_t, int32_t>> notices;
};

TEST_F(AirBaseTest, EverySlotOrStockChangeTellsWhatFollowsTheBase) {
    Base().SetSlotCount(2);
    NoticeRecorder follower;
    GetLinkRegistry()->Acquire(field, &follower);
    const std::vector<std::pair<int32_t, int32_t>> one{{4, 0}};
    const auto heard = [&](const char* what, size_t n) {
        EXPECT_EQ(follower.notices.size(), n) << what;
        for (const auto& notice : follower.notices) EXPECT_EQ(notice, one.front()) << what;
        follower.notices.clear();
    };
    Base().AddStock(fighter, 5);
    heard("stock added", 1);
    Base().SetSlot(0, fighter, 2);
    heard("slot given a class", 1);

    MAirbaseSetSlotMsg set;
    set.slotIndex = 1;
    set.classId = 20;
    set.planeCount = 9;
    Deliver(set);
    heard("a setting beyond the stock is refused", 0);
    set.planeCount = 3;
    Deliver(set);
    // The slot status of the class change, then the applied setting itself.
    heard("an accepted setting", 2);
    EXPECT_EQ(SlotAt(1).count, 3);

    MAirbaseStockItemMsg item;
    item.classId = 21;
    item.amount = 4;
    Deliver(item);
    heard("stock of a class the base lacks", 0);
    item.classId = 20;
    Deliver(item);
    heard("stock of its class", 1);

    MAirbaseSlotStatusSyncMsg sync;
    sync.slotIndex = 0;
    sync.status = kSlotInHangar;
    sync.classId = 20;
    sync.planeCount = 1;
    Deliver(sync);
    heard("a slot's whole state", 1);
    GetLinkRegistry()->Release(field, &follower);
}

// A client's slot setting reaches the host, which passes it on only when it takes it, and answers
// a refused one with the slot's true values.
TEST_F(AirBaseTest, TheHostPassesAnAcceptedSettingOnAndAnswersARefusalWithTheTrueValues) {
    cSessionPair pair;
    const int32_t client = pair.AddClient();
    ASSERT_TRUE(pair.Join(client));
    std::vector<std::pair<int32_t, uint32_t>> atClient; // type, plane count
    pair.ClientSession(client).SetKindHandler(MT_NETENT, [&](MMultiMsg& m, int32_t& result) {
        const uint32_t n = m.type == MT_AIRBASE_SETSLOT ? static_cast<MAirbaseSetSlotMsg&>(m).planeCount : 0;
        atClient.push_back({m.type, n});
        result = MMultiPlayer::kDone;
    });
    PlayerRecord& guest = pair.host->game.slots[1];
    field->GetNetEntity()->AddObserver(&guest);
    MNetEntity::UseSession(&pair.HostSession());
    Base().SetSlotCount(2);
    Base().AddStock(fighter, 5);
    Base().SetSlot(0, fighter, 2);
    pair.Frames(10);
    atClient.clear();

    // Taken: the count change alone sends no slot status, so the setting itself must go on.
    MAirbaseSetSlotMsg set;
    set.slotIndex = 0;
    set.classId = 20;
    set.planeCount = 4;
    Deliver(set);
    pair.Frames(10);
    EXPECT_EQ(SlotAt(0).count, 4);
    EXPECT_EQ(atClient, (std::vector<std::pair<int32_t, uint32_t>>{{MT_AIRBASE_SETSLOT, 4}}));

    // Refused (beyond the stock): the guest who asked hears the slot's 4 planes, nobody hears 9.
    atClient.clear();
    set.planeCount = 9;
    set.sender = guest.peer;
    Deliver(set);
    pair.Frames(10);
    EXPECT_EQ(SlotAt(0).count, 4);
    EXPECT_EQ(atClient, (std::vector<std::pair<int32_t, uint32_t>>{{MT_AIRBASE_SETSLOT, 4}}));
    EXPECT_EQ(Base().refusalReplies, 1);

    field->GetNetEntity()->RemoveObserver(&guest);
    MNetEntity::UseSession(nullptr);
    MMultiPlayer::SetTransportFactories({});
}

// The script orders go to this machine, the host and the observers (flags 7), and only when they
// change.
TEST_F(AirBaseTest, OrdersArePostedToEveryMachineOnlyWhenTheyChange) {
    int32_t before = MNetEntity::postedMessages.Count();
    Base().SetOrders(true, false, 3);
    EXPECT_EQ(MNetEntity::postedMessages.Count(), before + 1);
    EXPECT_EQ(MNetEntity::lastPostedType, MT_AIRBASE_SETORDERS);
    EXPECT_EQ(MNetEntity::lastPostedFlags, 7);
    EXPECT_EQ(Base().OrderValue(), 3);
    before = MNetEntity::postedMessages.Count();
    Base().SetOrders(true, false, 3);
    EXPECT_EQ(MNetEntity::postedMessages.Count(), before) << "unchanged orders";
    for (const auto& [first, second, value] : {std::tuple{true, true, 3}, {false, true, 3}, {false, true, 2}}) {
        before = MNetEntity::postedMessages.Count();
        Base().SetOrders(first, second, value);
        EXPECT_EQ(MNetEntity::postedMessages.Count(), before + 1) << "one term changed: " << first << second << value;
    }
}

// A client follows the host's slot status: a queued slot told it has gone keeps its count to refill
// (a slot in the hangar told so keeps the refill it had), and a squadron that has died is no link.
TEST_F(AirBaseTest, TheSlotStatusKeepsTheRefillOfAQueuedSlotAndDropsADeadSquadron) {
    Base().SetSlotCount(2);
    SGameEntity* wing = script.Add("Wing");
    Put(0, fighter, 4, kSlotQueued);
    Put(1, fighter, 4, kSlotInHangar);
    MAirbaseSlotStatusSyncMsg sync;
    sync.status = kSlotSent;
    sync.classId = 20;
    sync.planeCount = 4;
    sync.squadronId = static_cast<uint16_t>(wing->Id() & 0xFFF);
    for (uint32_t i : {0u, 1u}) {
        sync.slotIndex = i;
        Deliver(sync);
    }
    EXPECT_EQ(SlotAt(0).refillCount, 4);
    EXPECT_EQ(SlotAt(1).refillCount, 3) << "not queued before: the refill stays";
    EXPECT_EQ(SlotAt(0).Squadron(), wing);
    EXPECT_EQ(SlotAt(0).state, kSlotSent);
    wing->deadMeat = true;
    Deliver(sync);
    EXPECT_EQ(SlotAt(1).Squadron(), nullptr);
    wing->deadMeat = false;
}

TEST_F(AirBaseTest, SlotCommandAnswersByStateWithoutChangingAnything) {
    SGameEntity* target = script.Add("Target");
    Base().SetSlotCount(3);
    Base().AddStock(fighter, 6);
    struct sCase {
        int32_t state;
        int32_t command;
        bool withTarget;
        int32_t expected;
    } cases[] = {
        {kSlotInHangar, 1, false, 1}, {kSlotInHangar, 2, false, 2},  {kSlotInHangar, 3, true, 1},
        {kSlotInHangar, 3, false, 0}, {kSlotQueued, 2, false, 1},    {kSlotQueued, 1, false, 2},
        {kSlotQueued, 3, true, 1},    {kSlotKilled, 2, false, 1},    {kSlotKilled, 1, false, 1},
        {kSlotKilled, 3, true, 1},    {kSlotReturning, 2, false, 2}, {kSlotReturning, 1, false, 1},
        {kSlotFakeAir, 1, false, 0},  {kSlotFakeAir, 2, false, 0},
    };
    for (const sCase& c : cases) {
        Put(0, fighter, 3, c.state);
        const int32_t posted = MNetEntity::postedMessages.Count();
        EXPECT_EQ(Base().SlotCommand(0, c.command, c.withTarget ? target : nullptr, 9, false), c.expected)
            << c.state << " " << c.command;
        EXPECT_EQ(SlotAt(0).state, c.state);
        EXPECT_EQ(MNetEntity::postedMessages.Count(), posted);
    }
    // A queued slot that already has a target: attack again is refused, launch (no target) taken.
    Put(0, fighter, 3, kSlotQueued);
    SlotAt(0).SetTarget(target);
    EXPECT_EQ(Base().SlotCommand(0, 3, target, 9, false), 2);
    EXPECT_EQ(Base().SlotCommand(0, 1, nullptr, 9, false), 1);
    // No class, or no slot: nothing to command.
    EXPECT_EQ(Base().SlotCommand(1, 1, nullptr, 9, false), 0);
    EXPECT_EQ(Base().SlotCommand(3, 1, nullptr, 9, true), 0);
    EXPECT_EQ(Base().SlotCommand(-1, 1, nullptr, 9, true), 0);
}

TEST_F(AirBaseTest, QueueingTakesPlanesFromStockAndCancellingReturnsThem) {
    SGameEntity* target = script.Add("Target");
    Base().SetSlotCount(2);
    Base().AddStock(fighter, 6);
    Base().SetSlot(0, fighter, 3);
    EXPECT_EQ(Base().SlotCommand(0, 3, target, 4, true), 1);
    EXPECT_EQ(SlotAt(0).state, kSlotQueued);
    EXPECT_EQ(SlotAt(0).Target(), target);
    EXPECT_EQ(SlotAt(0).ownerPlayer, 4);
    EXPECT_EQ(Base().GetStockTotal(fighter), 3);
    EXPECT_EQ(Base().ReadySlots(), (std::deque<int32_t>{0}));
    // A sent slot is not queued again.
    Put(1, fighter, 2, kSlotSent);
    Base().QueueSlot(1);
    EXPECT_EQ(SlotAt(1).state, kSlotSent);

    const int32_t posted = MNetEntity::postedMessages.Count();
    EXPECT_EQ(Base().SlotCommand(0, 2, nullptr, 9, true), 1);
    EXPECT_EQ(SlotAt(0).state, kSlotInHangar);
    EXPECT_EQ(Base().GetStockTotal(fighter), 6);
    EXPECT_TRUE(Base().ReadySlots().empty());
    // The stock item and then the slot status.
    EXPECT_EQ(MNetEntity::postedMessages.Count(), posted + 2);
    EXPECT_TRUE(Logged("MAirBase Field: slot 1 in_hangar -> queued"));
    EXPECT_TRUE(Logged("MAirBase Field: slot 1 queued -> in_hangar"));
}

TEST_F(AirBaseTest, CancellingALostSlotRefillsItAsFarAsStockCapacityAndRefillAllow) {
    Base().SetSlotCount(2);
    Base().AddStock(fighter, 6);
    Base().SetPlaneLimit(5);
    Put(0, fighter, 3, kSlotKilled);
    SlotAt(0).refillCount = 5;
    // Available 6 - 3 = 3, capacity 5 - 3 = 2, refill 5: two.
    EXPECT_EQ(Base().SlotCommand(0, 2, nullptr, 9, true), 1);
    EXPECT_EQ(SlotAt(0).state, kSlotInHangar);
    EXPECT_EQ(SlotAt(0).count, 2);
    EXPECT_EQ(SlotAt(0).planeClass, fighter);
    // Nothing left: the slot loses its class.
    Put(1, fighter, 2, kSlotKilled);
    Base().SetPlaneLimit(12);
    Base().RemovePlanes(fighter, 0);
    Base().TakeFromStock(fighter, 2);
    EXPECT_EQ(Base().GetStockAvailable(fighter), 0);
    EXPECT_EQ(Base().SlotCommand(1, 2, nullptr, 9, true), 1);
    EXPECT_EQ(SlotAt(1).planeClass, nullptr);
    EXPECT_EQ(SlotAt(1).count, 0);
}

TEST_F(AirBaseTest, RemovingPlanesEmptiesIdleSlotsOfTheClassFromTheLast) {
    Base().SetSlotCount(4);
    Base().AddStock(fighter, 5);
    Put(0, fighter, 2);
    Put(1, fighter, 2, kSlotKilled);
    Put(2, fighter, 1);
    Put(3, bomber, 1);
    Base().RemovePlanes(fighter, 2);
    // 3 left against 5 earmarked: slot 2 (1) and slot 1 (2) go, slot 0 stays.
    EXPECT_EQ(Base().GetStockTotal(fighter), 3);
    EXPECT_EQ(SlotAt(0).count, 2);
    EXPECT_EQ(SlotAt(1).planeClass, nullptr);
    EXPECT_EQ(SlotAt(1).state, kSlotInHangar);
    EXPECT_EQ(SlotAt(2).planeClass, nullptr);
    EXPECT_EQ(SlotAt(3).planeClass, bomber);
    Base().RemovePlanes(fighter, 9);
    EXPECT_EQ(Base().GetStockTotal(fighter), 0);
    EXPECT_EQ(SlotAt(0).planeClass, nullptr);
    Base().AddStock(bomber, 3);
    Base().RemoveAllPlanes();
    EXPECT_TRUE(Base().Stock().empty());
}

TEST_F(AirBaseTest, WriteStatusFillsTheScriptTables) {
    Base().SetSlotCount(2);
    Base().AddStock(fighter, 4);
    Base().AddStock(bomber, 2);
    Base().SetSlot(1, bomber, 2);
    ASSERT_TRUE(script.Run("S = {} P = {} N = {} X = {}"));
    auto global = [&](const char* name) { return script.game.Context().Globals().Field(name); };
    Base().WriteStatus(global("S"), "slots");
    Base().WriteStatus(global("P"), "planes");
    Base().WriteStatus(global("N"), "numSlots");
    Base().WriteStatus(global("X"), "hangar");
    EXPECT_EQ(script.Text("#S .. ' ' .. S[1].state .. ' ' .. tostring(S[1].classid) .. ' ' .. S[2].classid "
                          ".. ' ' .. S[2].count .. ' ' .. S[2].equipment"),
              "2 1 nil 21 2 0");
    EXPECT_EQ(script.Text("#P .. ' ' .. P[1].classid .. ' ' .. P[1].count .. ' ' .. P[2].classid .. ' ' .. P[2].count"),
              "2 20 4 21 2");
    EXPECT_EQ(script.Text("N.numSlots"), "2");
    EXPECT_EQ(script.Text("next(X)"), "nil");
    // The same tables through the unit's script properties.
    ASSERT_TRUE(script.Run("Q = GetProperty(Field, 'planes') R = GetProperty(Field, 'numSlots')")) << script.lastError;
    EXPECT_EQ(script.Text("type(Q) .. ' ' .. type(R)"), "table table");
    EXPECT_EQ(script.Text("Q[2].count .. ' ' .. R.numSlots"), "2 2");
    EXPECT_EQ(script.Text("select('#', GetProperty(Field, 'hangar'))"), "0");
}

TEST_F(AirBaseTest, ALostSquadronLeavesItsSlotKilledWithWhatItCanRefill) {
    Base().SetSlotCount(2);
    Base().AddStock(fighter, 2);
    Put(0, fighter, 3, kSlotSent);
    Put(1, fighter, 1);
    const int32_t posted = MNetEntity::postedMessages.Count();
    Base().Update(0.1f);
    // refill 3, available 2 - 1 = 1, capacity 12 - 1 = 11.
    EXPECT_EQ(SlotAt(0).state, kSlotKilled);
    EXPECT_EQ(SlotAt(0).count, 1);
    EXPECT_EQ(MNetEntity::postedMessages.Count(), posted + 1);
    EXPECT_TRUE(Logged("MAirBase Field: slot 1 sent -> killed"));
}

TEST_F(AirBaseTest, TheQueueHeadLaunchesOnlyAfterMoreThanOneSecondAndWhileTheBaseOperates) {
    Base().SetSlotCount(3);
    Base().AddStock(fighter, 9);
    for (int32_t i = 0; i < 3; ++i) {
        Base().SetSlot(i, fighter, 3);
        Base().QueueSlot(i);
    }
    SlotAt(0).count = 2;
    Base().Update(1.0f);
    EXPECT_EQ(SlotAt(0).state, kSlotQueued) << "exactly one second is not enough";
    Base().runwayFailure = true;
    Base().Update(4.0f);
    EXPECT_EQ(SlotAt(0).state, kSlotQueued);
    Base().runwayFailure = false;
    Base().Update(0.01f);
    EXPECT_EQ(SlotAt(0).state, kSlotSent);
    EXPECT_EQ(SlotAt(0).refillCount, 2);
    // One a step.
    EXPECT_EQ(SlotAt(1).state, kSlotQueued);
    // A head whose slot left the queued state is dropped without a launch.
    Base().EnterSlotState(1, kSlotInHangar);
    Base().Update(0.0f);
    EXPECT_EQ(SlotAt(1).state, kSlotInHangar);
    EXPECT_EQ(Base().ReadySlots(), (std::deque<int32_t>{2}));
    // Told to launch now, a slot enters the queue already past the delay.
    Base().SetLaunchNow(1);
    Base().QueueSlot(1);
    EXPECT_EQ(SlotAt(1).stateTimer, 5.0f);
    EXPECT_FALSE(SlotAt(1).launchNow);
}

TEST_F(AirBaseTest, SceneSetUpReadsStockAndSlotsAndBoundsTheSlotCount) {
    const auto tree = Tree("{ NumSlots = I 4; MaxInAirPlanes = I 8; }");
    tree->SetTree("PlaneStock 1", Tree("{ Type = I 20; Count = I 6; SquadLimit = I 3; }"));
    tree->SetTree("PlaneStock 5", Tree("{ Type = I 21; Count = I 0; SquadLimit = I 4; }"));
    tree->SetTree("PlaneStock 12", Tree("{ Type = I 21; Count = I 2; SquadLimit = I 2; }"));
    tree->SetTree("Slot 1", Tree("{ Type = I 20; Count = I 2; Arm = I 1; }"));
    tree->SetTree("Slot 3", Tree("{ Type = I 20; Count = I 3; Arm = I 1; FakeAllocated = B true; }"));
    Base().InitFromScene(*tree);
    ASSERT_EQ(Base().SlotCount(), 4);
    EXPECT_EQ(Base().GetPlaneLimit(), 8);
    ASSERT_EQ(Base().Stock().size(), 2u);
    EXPECT_EQ(Base().GetStockTotal(fighter), 6);
    EXPECT_EQ(Base().GetSquadLimit(fighter), 3);
    EXPECT_EQ(Base().GetStockTotal(bomber), 2);
    EXPECT_EQ(Base().GetSquadLimit(bomber), 2);
    EXPECT_EQ(SlotAt(0).count, 2);
    EXPECT_EQ(SlotAt(0).equipment, 1) << "Arm overrides the class default";
    EXPECT_EQ(SlotAt(0).state, kSlotInHangar);
    EXPECT_EQ(SlotAt(1).planeClass, nullptr);
    EXPECT_EQ(SlotAt(2).count, 3);
    EXPECT_EQ(SlotAt(2).state, kSlotFakeAir);
    EXPECT_EQ(SlotAt(3).planeClass, nullptr);

    struct sCase {
        const char* text;
        int32_t slots;
        int32_t limit;
        const char* line;
    } cases[] = {
        {"{ NumSlots = I -1; MaxInAirPlanes = I 4; }", 0, 4, "\"NumSlots\" -1 outside 0..63"},
        {"{ NumSlots = I 1000000000; MaxInAirPlanes = I 4; }", 63, 4, "\"NumSlots\" 1000000000 outside 0..63"},
        {"{ MaxInAirPlanes = I 12; }", 0, 12, "no \"NumSlots\""},
        {"{ NumSlots = I 2; }", 2, 12, "no \"MaxInAirPlanes\""},
    };
    for (const sCase& c : cases) {
        MAirfield* other = script.Adopt(new MAirfield(), "Other", EntityType::kAirfield, {});
        other->AirBasePart().InitFromScene(*Tree(c.text));
        EXPECT_EQ(other->AirBasePart().SlotCount(), c.slots) << c.text;
        EXPECT_EQ(other->AirBasePart().GetPlaneLimit(), c.limit) << c.text;
        EXPECT_TRUE(Logged(std::string("MAirBase Other: ") + c.line)) << c.line;
    }
}

TEST_F(AirBaseTest, AnEmptyBaseSavesOnlyItsAlwaysKeys) {
    ASSERT_TRUE(script.Run("Saved = {}"));
    {
        cScriptTableWriter writer(script.game.Context().Globals().Field("Saved"));
        Base().Save(writer);
    }
    EXPECT_EQ(script.Text("(function() local k = {} for key in pairs(Saved) do k[#k + 1] = key end "
                          "table.sort(k) return table.concat(k, ',') end)()"),
              "launchingSquadronID,maxInAirPlanes,suppplanetypes,traffic");
}

TEST_F(AirBaseTest, TheSaveTableRoundTripsAndDropsQueuedSlotsTheBaseLacks) {
    SGameEntity* target = script.Add("Target");
    Base().SetSlotCount(3);
    Base().AddStock(fighter, 6);
    Base().AddStock(bomber, 2);
    Base().SetSquadLimit(bomber, 2);
    Base().SetSlot(0, fighter, 3);
    SlotAt(0).SetTarget(target);
    Base().QueueSlot(0);
    Base().SetSlot(2, bomber, 1);
    SlotAt(2).equipment = 1;
    Base().SetPlaneLimit(9);
    Base().runwayFailure = true;
    Base().suppplanetypes = 1;
    ASSERT_TRUE(script.Run("Saved = {}"));
    {
        cScriptTableWriter writer(script.game.Context().Globals().Field("Saved"));
        Base().Save(writer);
    }
    EXPECT_EQ(script.Text("tostring(Saved.hangarFailure) .. ' ' .. tostring(Saved.runwayFailure)"), "nil true");
    // A queue entry past the slots, and a second entry of one class.
    ASSERT_TRUE(script.Run("Saved.readySlots[1] = 70 Saved.stock[2] = {classID = 21, count = 1, squadLimit = 4}"));

    MAirfield* copy = script.Adopt(new MAirfield(), "Copy", EntityType::kAirfield, {});
    MAirBase& loaded = copy->AirBasePart();
    {
        cScriptTableReader reader(script.game.Context().Globals().Field("Saved"));
        loaded.Load(reader);
    }
    EXPECT_EQ(loaded.ReadySlots(), (std::deque<int32_t>{0}));
    EXPECT_TRUE(Logged("MAirBase Copy: saved launch queue names slot 71 of 3; dropped"));
    ASSERT_EQ(loaded.SlotCount(), 3);
    EXPECT_EQ(loaded.Slot(0)->state, kSlotQueued);
    EXPECT_EQ(loaded.Slot(0)->count, 3);
    EXPECT_EQ(loaded.Slot(0)->Target(), target);
    EXPECT_EQ(loaded.Slot(2)->planeClass, bomber);
    EXPECT_EQ(loaded.Slot(2)->equipment, 1);
    EXPECT_EQ(loaded.Slot(1)->planeClass, nullptr);
    ASSERT_EQ(loaded.Stock().size(), 3u);
    EXPECT_EQ(loaded.Stock()[0].count, 3);
    EXPECT_EQ(loaded.Stock()[1].squadLimit, 2);
    EXPECT_EQ(loaded.Stock()[2].planeClass, bomber);
    EXPECT_EQ(loaded.Stock()[2].squadLimit, 4);
    EXPECT_EQ(loaded.GetPlaneLimit(), 9);
    EXPECT_TRUE(loaded.runwayFailure);
    EXPECT_FALSE(loaded.hangarFailure);
    EXPECT_EQ(loaded.suppplanetypes, 1);
}

TEST_F(AirBaseTest, TheCreationRecordCarriesStockAndSlots) {
    Base().SetSlotCount(3);
    Base().AddStock(fighter, 200);
    Base().SetSquadLimit(fighter, 4);
    Base().AddStock(bomber, 3);
    Base().SetPlaneLimit(40);
    Base().SetSlot(0, fighter, 5);
    Base().SetSlot(2, bomber, 2);
    Base().EnterSlotState(2, kSlotFakeAir);
    AirBaseCreateState state;
    state.Fill(Base());
    std::vector<uint8_t> bytes(256);
    cBitWriter writer(bytes.data(), 256);
    state.Write(writer);
    // 6 + 6 + 2 x 21 + 6 + 3 x 35 bits.
    EXPECT_EQ(writer.GetPosition(), 165);

    AirBaseCreateState read;
    cBitReader reader(writer.GetData(), writer.GetBytesUsed());
    ASSERT_TRUE(read.Read(reader));
    MAirfield* copy = script.Adopt(new MAirfield(), "Copy", EntityType::kAirfield, {});
    MAirBase& built = copy->AirBasePart();
    built.InitFromCreateState(read);
    EXPECT_EQ(built.GetPlaneLimit(), 40);
    ASSERT_EQ(built.Stock().size(), 2u);
    EXPECT_EQ(built.GetStockTotal(fighter), 200);
    EXPECT_EQ(built.GetSquadLimit(fighter), 4);
    ASSERT_EQ(built.SlotCount(), 3);
    EXPECT_EQ(built.Slot(0)->count, 5);
    EXPECT_EQ(built.Slot(2)->planeClass, bomber);
    EXPECT_EQ(built.Slot(2)->state, kSlotFakeAir);

    // Cut short: refused.
    cBitReader shortReader(writer.GetData(), 10);
    AirBaseCreateState cut;
    EXPECT_FALSE(cut.Read(shortReader));
}

// A carrier announces itself with MT_MOTHERSHIP_CREATE: its ship's record, then its air base's,
// which a joining machine builds the same base from. Values beyond a field's bits travel as its
// largest (a plane limit of 100 as 63, a stock of 300 as 255), never wrapped.
TEST_F(AirBaseTest, TheCarrierCreationMessageCarriesItsAirBase) {
    auto carrier = std::make_unique<MMothership>();
    MAirBase& base = carrier->AirBasePart();
    base.SetSlotCount(2);
    base.AddStock(fighter, 300);
    base.AddStock(bomber, 4);
    base.SetPlaneLimit(100);
    base.SetSlot(1, bomber, 2);
    base.EnterSlotState(1, kSlotFakeAir);
    MMothershipCreateMsg sent;
    carrier->FillCreateMessage(sent);
    EXPECT_EQ(sent.entityId, carrier->Id());
    std::vector<uint8_t> bytes(1024);
    cBitWriter writer(bytes.data(), 1024);
    ASSERT_TRUE(sent.Write(writer));
    MMothershipCreateMsg received;
    cBitReader reader(writer.GetData(), writer.GetBytesUsed());
    ASSERT_TRUE(received.Read(reader));
    AirBaseCreateState state;
    state.FromRecord(received.airBase);
    auto copy = std::make_unique<MMothership>();
    MAirBase& built = copy->AirBasePart();
    built.InitFromCreateState(state);
    EXPECT_EQ(built.GetPlaneLimit(), 63);
    EXPECT_EQ(built.GetStockTotal(fighter), 255);
    EXPECT_EQ(built.GetStockTotal(bomber), 4);
    ASSERT_EQ(built.SlotCount(), 2);
    EXPECT_EQ(built.Slot(0)->planeClass, nullptr);
    EXPECT_EQ(built.Slot(1)->planeClass, bomber);
    EXPECT_EQ(built.Slot(1)->count, 2);
    EXPECT_EQ(built.Slot(1)->state, kSlotFakeAir);
}

// An airfield announces itself with MT_AIRFIELD_CREATE: its air base and its runway's size, which
// the new copy's Load gives its runway. A size that is not a finite number of 0 or more keeps the class's,
// and hangars named by ids that resolve to nothing are passed over.
TEST_F(AirBaseTest, TheAirfieldCreationMessageCarriesItsBaseAndRunway) {
    Base().SetSlotCount(1);
    Base().AddStock(fighter, 6);
    Base().SetSlot(0, fighter, 3);
    Base().CreateRunway({}, 60.0f, 400.0f);
    MAirfieldCreateMsg sent;
    field->FillCreateMessage(sent);
    EXPECT_EQ(sent.entityId, field->Id());
    EXPECT_TRUE(sent.links.empty());
    std::vector<uint8_t> bytes(1024);
    cBitWriter writer(bytes.data(), 1024);
    ASSERT_TRUE(sent.Write(writer));
    MAirfieldCreateMsg received;
    cBitReader reader(writer.GetData(), writer.GetBytesUsed());
    ASSERT_TRUE(received.Read(reader));
    MAirfield* copy = script.Adopt(new MAirfield(), "Copy", EntityType::kAirfield, {});
    copy->ApplyCreateMessage(received);
    copy->Load();
    MAirBase& built = copy->AirBasePart();
    EXPECT_EQ(built.GetStockTotal(fighter), 6);
    ASSERT_EQ(built.SlotCount(), 1);
    EXPECT_EQ(built.Slot(0)->count, 3);
    ASSERT_NE(built.Runway(), nullptr);
    EXPECT_FLOAT_EQ(built.Runway()->Width(), 60.0f);
    EXPECT_FLOAT_EQ(built.Runway()->Length(), 400.0f);

    MAirfieldCreateMsg hostile;
    hostile.airBase = received.airBase;
    hostile.secondValue = 400.0f;
    hostile.firstValue = std::numeric_limits<float>::quiet_NaN();
    hostile.links = {{4000, 8000, 8001}, {0, 0, 0}};
    MAirfield* odd = script.Adopt(new MAirfield(), "Odd", EntityType::kAirfield, {});
    odd->ApplyCreateMessage(hostile);
    odd->Load();
    EXPECT_FLOAT_EQ(odd->AirBasePart().Runway()->Width(), 0.0f) << "no class: the class's size is 0";
    EXPECT_TRUE(Logged("MAirfield Odd: creation message with runway nan x 400"));
    EXPECT_TRUE(Logged("MAirfield Odd: creation message names hangar building 4000, which is not here; skipped"));
    EXPECT_TRUE(odd->Hangars().empty());
}

TEST_F(AirBaseTest, MessagesNamingSlotsOrClassesTheBaseLacksAreRefused) {
    Base().SetSlotCount(4);
    Base().AddStock(fighter, 6);
    Base().SetSlot(0, fighter, 2);

    MAirbaseSetSlotMsg set;
    set.slotIndex = 63;
    set.classId = 20;
    set.planeCount = 2;
    Deliver(set);
    EXPECT_EQ(Base().SlotCount(), 4);
    EXPECT_TRUE(Logged("MAirBase Field: setting of slot 64 of 4 refused"));

    MAirbaseChangeSlotStatusMsg command;
    command.slotIndex = 63;
    command.status = 1;
    Deliver(command);
    MAirbaseLaunchSlotMsg launch(63, false);
    Deliver(launch);
    MAirbaseDoLaunchSlotMsg doLaunch;
    doLaunch.slotIndex = 255;
    Deliver(doLaunch);
    EXPECT_EQ(Base().SlotCount(), 4);
    EXPECT_TRUE(Base().ReadySlots().empty());

    // A class id that names no plane class (or none at all) gives none.
    for (uint32_t id : {1023u, 3u}) {
        set.slotIndex = 1;
        set.classId = id;
        set.planeCount = 2;
        Deliver(set);
        EXPECT_EQ(SlotAt(1).planeClass, nullptr) << id;
    }
    // A valid setting within stock and capacity is applied with its equipment.
    set.classId = 20;
    set.word = 1;
    Deliver(set);
    EXPECT_EQ(SlotAt(1).planeClass, fighter);
    EXPECT_EQ(SlotAt(1).equipment, 1);
    // Beyond the stock: refused, nothing changes.
    set.slotIndex = 2;
    set.planeCount = 7;
    Deliver(set);
    EXPECT_EQ(SlotAt(2).planeClass, nullptr);

    // The sync grows the slots up to its index, never past 63.
    MAirbaseSlotStatusSyncMsg sync;
    sync.slotIndex = 5;
    sync.status = kSlotKilled;
    sync.classId = 1023;
    sync.planeCount = 3;
    Deliver(sync);
    EXPECT_EQ(Base().SlotCount(), 6);
    EXPECT_EQ(SlotAt(4).state, kSlotInHangar);
    EXPECT_EQ(SlotAt(5).state, kSlotKilled);
    EXPECT_EQ(SlotAt(5).planeClass, nullptr);
    sync.slotIndex = 63;
    Deliver(sync);
    EXPECT_EQ(Base().SlotCount(), 6);

    MAirbaseStockItemMsg item;
    item.classId = 21;
    item.amount = 9;
    Deliver(item);
    EXPECT_EQ(Base().GetStockTotal(bomber), 0);
    EXPECT_EQ(Base().Stock().size(), 1u);
    item.classId = 20;
    Deliver(item);
    EXPECT_EQ(Base().GetStockTotal(fighter), 9);

    MAirbaseSetOrdersMsg orders;
    orders.first = true;
    orders.second = true;
    orders.value = 7;
    Deliver(orders);
    EXPECT_TRUE(Base().FirstOrder());
    EXPECT_TRUE(Base().SecondOrder());
    EXPECT_EQ(Base().OrderValue(), 7);

    MMothershipElevatorMoveMsg elevator;
    elevator.entityId = field->Id();
    EXPECT_FALSE(Base().HandleMessage(elevator));
}

TEST_F(AirBaseTest, ScriptsSetAndLaunchSlotsCountedFromOne) {
    Base().SetSlotCount(2);
    ASSERT_TRUE(script.Run("AddAirBaseStock(Field, 20, 5)"));
    EXPECT_EQ(Base().GetStockTotal(fighter), 5);
    ASSERT_TRUE(script.Run("SetAirBaseSlot(Field, 1, 20, 3)"));
    EXPECT_EQ(SlotAt(0).count, 3);
    EXPECT_EQ(SlotAt(0).equipment, 2);
    for (const char* bad :
         {"SetAirBaseSlot(Field, 0, 20, 3)", "SetAirBaseSlot(Field, -5, 20, 3)", "LaunchAirBaseSlot(Field, 3)"}) {
        log.Clear();
        ASSERT_TRUE(script.Run(bad)) << bad;
        EXPECT_TRUE(Logged("outside the 2 slots of Field")) << bad;
    }
    EXPECT_EQ(SlotAt(1).planeClass, nullptr);
    // No planes, no class, though the class is named.
    ASSERT_TRUE(script.Run("SetAirBaseSlot(Field, 2, 20, 1)"));
    EXPECT_EQ(SlotAt(1).planeClass, fighter);
    ASSERT_TRUE(script.Run("SetAirBaseSlot(Field, 2, 20, 0)"));
    EXPECT_EQ(SlotAt(1).planeClass, nullptr);
    EXPECT_EQ(SlotAt(1).count, 0);
    EXPECT_EQ(script.Text("GetAirBaseSlotStatus(Field, 1)"), "1");
    EXPECT_EQ(script.Text("GetAirBaseStatus(Field)"), "0");
    EXPECT_EQ(script.Text("tostring(IsReadyToSendPlanes(Field))"), "true");

    log.Clear();
    ASSERT_TRUE(script.Run("LaunchAirBaseSlot(Field, 1)"));
    EXPECT_TRUE(Logged("MAirBase Field: slot 1 in_hangar -> queued"));
    EXPECT_TRUE(Logged("MAirBase Field: slot 1 queued -> sent"));
    EXPECT_EQ(script.Text("GetAirBaseSlotStatus(Field, 1)"), "3");
    EXPECT_EQ(Base().GetStockTotal(fighter), 2);

    ASSERT_TRUE(script.Run("SetAirBasePlaneLimit(Field, 7) SetAirbaseSmallPlanes(Field, false)"));
    EXPECT_EQ(script.Text("GetAirBasePlaneLimit(Field)"), "7");
    EXPECT_EQ(Base().suppplanetypes, 2);
    ASSERT_TRUE(script.Run("SetAirBaseSlotReady(Field, 2) SetAirBaseSlotCount(Field, 5)"));
    EXPECT_EQ(SlotAt(1).state, kSlotFakeAir);
    EXPECT_EQ(Base().SlotCount(), 5);
    ASSERT_TRUE(script.Run("RemoveAirBasePlanes(Field, 20, 1)"));
    EXPECT_EQ(Base().GetStockTotal(fighter), 1);
    ASSERT_TRUE(script.Run("RemoveAllAirBasePlanes(Field)"));
    EXPECT_TRUE(Base().Stock().empty());
    SGameEntity* wing = script.Add("Wing");
    ASSERT_TRUE(script.Run("SquadronSetBaseUnsupported(Field, Wing)"));
    EXPECT_FALSE(Base().AcceptsSquadron(wing));
    EXPECT_TRUE(Base().AcceptsSquadron(field));
}

TEST_F(AirBaseTest, ALaunchMakesTheSlotsSquadronOnTheRunwayAndHoldsTheNextTakeOff) {
    Base().SetSlotCount(3);
    Base().AddStock(fighter, 9);
    Base().SetSlot(0, fighter, 3);
    Base().SetSlot(1, fighter, 2);
    Base().QueueSlot(0);
    Base().QueueSlot(1);
    field->party = 1;
    SEntity* target = script.Add("Target");
    SlotAt(0).SetTarget(target);
    SlotAt(0).count = 2;

    SEntity* wing = Base().LaunchSlot(0, false);
    ASSERT_EQ(made.size(), 1u);
    ASSERT_EQ(wing, made[0].entity);
    const MadeSquadron& m = made[0];
    EXPECT_EQ(m.name, "F4");
    EXPECT_EQ(m.type, 20);
    EXPECT_EQ(m.wingCount, 2);
    EXPECT_EQ(m.party, 1);
    EXPECT_EQ(m.ownerPlayer, MNetEntity::RoleOwnerSlot(*field, 0)) << "owner player 9 takes the base's own";
    EXPECT_EQ(m.state, 1);
    EXPECT_EQ(m.velocity, 0.0f);
    EXPECT_EQ(m.equipment, 2);
    EXPECT_EQ(m.target, target->Id()) << "the target's whole id, which the squadron looks up";
    EXPECT_EQ(m.homeBase, "Field");
    EXPECT_EQ(m.position.y, field->GetWorldPosition().y);
    EXPECT_EQ(SlotAt(0).state, kSlotSent);
    EXPECT_EQ(SlotAt(0).Squadron(), wing);
    EXPECT_EQ(SlotAt(0).refillCount, 2) << "a queued slot keeps its count to refill";
    EXPECT_EQ(Base().LaunchingSquadron(), wing);
    EXPECT_EQ(Base().GetStatus(), 1);
    EXPECT_FALSE(Base().IsReadyToSendPlanes());

    // A second launch delivered while the first squadron takes off makes nothing: the slot waits.
    MAirbaseDoLaunchSlotMsg second;
    second.slotIndex = 1;
    Deliver(second);
    EXPECT_EQ(made.size(), 1u);
    EXPECT_EQ(SlotAt(1).state, kSlotQueued);
    EXPECT_EQ(SlotAt(1).Squadron(), nullptr);
    EXPECT_TRUE(Logged("MAirBase Field: slot 2 made no squadron; it stays queued"));
    // Nor does the queue let it go while the take-off lasts.
    Base().Update(3.0f);
    EXPECT_EQ(SlotAt(1).state, kSlotQueued);
    EXPECT_EQ(made.size(), 1u);
    // Once the take-off is over the base is free again.
    Base().SetLaunchingSquadron(nullptr);
    Base().Update(0.0f);
    EXPECT_EQ(SlotAt(1).state, kSlotSent);
    EXPECT_EQ(made.size(), 2u);
}

TEST_F(AirBaseTest, ThePlayersAirStartLeavesAtOnceAboveTheCeiling) {
    Base().SetSlotCount(2);
    Base().AddStock(fighter, 9);
    Base().SetSlot(0, fighter, 3);
    Base().SetSlot(1, fighter, 2);
    Base().LaunchSlot(0, false);
    ASSERT_NE(Base().LaunchingSquadron(), nullptr);
    MutablePlaneDynamicsMirror().ceiling = 2000.0f;
    MAirbaseLaunchSlotMsg request(1, true);
    Deliver(request);
    ASSERT_EQ(made.size(), 2u);
    EXPECT_EQ(made[1].state, 7);
    EXPECT_EQ(made[1].velocity, 120.0f);
    EXPECT_GT(made[1].position.y, 2100.0f);
    EXPECT_LE(made[1].position.y, 2300.0f);
    EXPECT_EQ(SlotAt(1).state, kSlotSent);
    EXPECT_TRUE(Logged("MAirBase Field: slot 2 in_hangar -> sent")) << "an air start never waits in the queue";
    EXPECT_FALSE(Logged("MAirBase Field: slot 2 in_hangar -> queued"));
    EXPECT_EQ(Base().GetStockTotal(fighter), 7) << "the launch request takes the slot's planes from the stock";
    EXPECT_EQ(Base().LaunchingSquadron(), made[0].entity) << "an air start is not a take-off";
    MutablePlaneDynamicsMirror().ceiling = 0.0f;
    // The stock never goes below nothing.
    Base().TakeFromStock(fighter, 50);
    EXPECT_EQ(Base().GetStockTotal(fighter), 0);
}

TEST_F(AirBaseTest, LaunchSquadronQueuesWhileATakeOffLastsAndKeepsTheStock) {
    Base().SetSlotCount(1);
    Base().AddStock(fighter, 9);
    EXPECT_EQ(Base().LaunchSquadron(fighter, 3, 1), 0);
    EXPECT_EQ(SlotAt(0).state, kSlotSent);
    EXPECT_EQ(made.at(0).equipment, 1);
    EXPECT_EQ(Base().GetStockTotal(fighter), 9);
    // A new slot, queued, its planes out of the stock and back in.
    ASSERT_TRUE(script.Run("n = LaunchSquadron(Field, 20, 2)"));
    EXPECT_EQ(script.Text("n"), "2");
    EXPECT_EQ(SlotAt(1).state, kSlotQueued);
    EXPECT_EQ(SlotAt(1).equipment, 2) << "the class's default without a fourth argument";
    EXPECT_EQ(Base().GetStockTotal(fighter), 9);
    EXPECT_EQ(made.size(), 1u);
    // A slot on its way out (queued, status 2) is not launched again and answers nothing.
    const int32_t posted = MNetEntity::postedMessages.Count();
    EXPECT_EQ(script.Text("select('#', LaunchAirBaseSlot(Field, 2))"), "0");
    EXPECT_EQ(MNetEntity::postedMessages.Count(), posted);
    EXPECT_EQ(SlotAt(1).state, kSlotQueued);
    EXPECT_EQ(made.size(), 1u);
    EXPECT_EQ(Base().LaunchSquadron(nullptr, 2, 0), -1);
    // Nor does it answer with a squadron it holds.
    SlotAt(1).SetSquadron(script.Add("Wing"));
    EXPECT_EQ(script.Text("select('#', LaunchAirBaseSlot(Field, 2))"), "0");
    SlotAt(1).SetSquadron(nullptr);
}

TEST_F(AirBaseTest, RunwayAndHangarFailuresCloseTheBaseOnEveryMachine) {
    const int32_t posted = MNetEntity::postedMessages.Count();
    EXPECT_TRUE(Base().SetFailure("runwayFAILURE"));
    EXPECT_TRUE(Base().ClearFailure("HangarFailure"));
    EXPECT_FALSE(Base().SetFailure("InferiorFailure")) << "the airfield's own failure";
    EXPECT_EQ(MNetEntity::postedMessages.Count(), posted + 2);

    struct Case {
        MNetEntMsg* message;
        bool runway, hangar;
    };
    MAirbaseSetRunwayFailureMsg setRunway;
    MAirbaseSetHangarFailureMsg setHangar;
    MAirbaseClearRunwayFailureMsg clearRunway;
    MAirbaseClearHangarFailureMsg clearHangar;
    for (const Case& c : {Case{&setRunway, true, false}, Case{&setHangar, true, true}, Case{&clearRunway, false, true},
                          Case{&clearHangar, false, false}}) {
        c.message->entityId = field->Id();
        EXPECT_TRUE(field->HandleMessage(*c.message));
        bool runway = false;
        bool hangar = false;
        EXPECT_TRUE(Base().GetFailure("RunwayFailure", runway));
        EXPECT_TRUE(Base().GetFailure("hangarfailure", hangar));
        EXPECT_EQ(runway, c.runway) << int(c.message->type);
        EXPECT_EQ(hangar, c.hangar) << int(c.message->type);
        EXPECT_EQ(Base().GetStatus() == -1, c.runway || c.hangar);
    }
    bool any = false;
    EXPECT_FALSE(Base().GetFailure("InferiorFailure", any));
}

TEST_F(AirBaseTest, TheCarrierIsAnAirBaseThatRefusesAttackMoves) {
    auto carrier = std::make_unique<MMothership>();
    EXPECT_TRUE(carrier->IsType(9));
    MAirBase* part = MAirBase::FromEntity(carrier.get());
    ASSERT_EQ(part, &carrier->AirBasePart());
    MAirbaseSetHangarFailureMsg failure;
    failure.entityId = carrier->Id();
    EXPECT_TRUE(carrier->HandleMessage(failure));
    EXPECT_TRUE(part->hangarFailure);
    EXPECT_EQ(MMothership::OrderAnswer("attackmove"), 0);
    EXPECT_EQ(MMothership::OrderAnswer("launchairstrike"), 1);
    EXPECT_EQ(MMothership::OrderAnswer("moveto"), -1);
}

// A script's full repair of a carrier opens its deck and hangars again.
TEST_F(AirBaseTest, AFullRepairOfACarrierClearsItsRunwayAndHangarFailures) {
    auto* carrier = script.Adopt(new MMothership(), "Carrier", 9, {});
    MAirBase& part = carrier->AirBasePart();
    part.runwayFailure = true;
    part.hangarFailure = true;
    ASSERT_TRUE(script.Run("CheatMaxRepair(Carrier)")) << script.lastError;
    EXPECT_FALSE(part.runwayFailure);
    EXPECT_FALSE(part.hangarFailure);
}

// A squadron the script lands and removes leaves the slot that sent it: the slot is back in the
// hangar with nothing in it; the other slot keeps its squadron.
TEST_F(AirBaseTest, ASquadronLandedAndRemovedByScriptLeavesItsSlot) {
    Base().SetSlotCount(2);
    auto* wing = script.Adopt(new MPlaneSquadron(), "Gone", MPlaneSquadron::kTypeCode, {0, 400, 0});
    auto* stays = script.Adopt(new MPlaneSquadron(), "Stays", MPlaneSquadron::kTypeCode, {0, 400, 0});
    Put(0, fighter, 2, kSlotSent);
    Put(1, fighter, 2, kSlotSent);
    SlotAt(0).SetSquadron(wing);
    SlotAt(1).SetSquadron(stays);
    ASSERT_TRUE(script.Run("SquadronLandAndKill(Gone)")) << script.lastError;
    EXPECT_EQ(SlotAt(0).Squadron(), nullptr);
    EXPECT_EQ(SlotAt(0).state, kSlotInHangar);
    EXPECT_EQ(SlotAt(0).count, 0);
    EXPECT_EQ(SlotAt(1).Squadron(), stays);
    EXPECT_EQ(SlotAt(1).state, kSlotSent);
}

// A slot is airborne while its squadron exists and it is sent or on its way back; the support
// manager takes the first such slot (or a queued or lost one) for its unit wheel.
TEST_F(AirBaseTest, ASlotIsAirborneWhileItsSquadronIsOutOrComingBack) {
    Base().SetSlotCount(1);
    auto* wing = script.Adopt(new MPlaneSquadron(), "Out", MPlaneSquadron::kTypeCode, {0, 400, 0});
    const struct {
        int32_t state;
        bool withSquadron, airborne;
    } cases[] = {
        {kSlotInHangar, true, false},   {kSlotQueued, true, false}, {kSlotSent, true, true},
        {kSlotReturning, true, true},   {kSlotKilled, true, false}, {kSlotSent, false, false},
        {kSlotReturning, false, false},
    };
    SlotAt(0).SetClass(fighter, 2);
    for (const auto& c : cases) {
        SlotAt(0).state = c.state;
        SlotAt(0).SetSquadron(c.withSquadron ? wing : nullptr);
        EXPECT_EQ(SlotAt(0).IsAirborne(), c.airborne) << c.state << " " << c.withSquadron;
    }
    SlotAt(0).SetSquadron(nullptr);
}

// A slot's squadron in the air takes the base's orders in place of its own: called back it lands
// at the base; holding at its patrol point (closer than 1.2 turn circles to its "moveto") it only
// takes an attack; flying elsewhere only a hold where it is.
TEST_F(AirBaseTest, ASentSquadronIsCalledBackOrGivenANewTaskInPlaceOfItsOrders) {
    auto* planeClass = dynamic_cast<MPlaneClass*>(fighter);
    ASSERT_NE(planeClass, nullptr);
    planeClass->turnCircleRadius = 100.0f;
    SGameEntity* target = script.Add("Target");
    auto* wing = script.Adopt(new MPlaneSquadron(), "Out", MPlaneSquadron::kTypeCode, {0, 400, 0});
    wing->SetPlaneClass(planeClass);
    wing->Activate();
    ASSERT_NE(wing->GameUnit(), nullptr);
    Base().SetSlotCount(1);
    Put(0, fighter, 3, kSlotSent);
    SlotAt(0).SetSquadron(wing);
    MSquadronGameUnit& orders = *wing->GameUnit();
    const auto patrolAt = [&](float x) {
        orders.ClearCommands();
        orders.SetCommand(&g_orderKinds.moveto, OrderTarget(cVector3{x, 400.0f, 0.0f}));
        ASSERT_EQ(orders.GetCurrentOrder(), &g_orderKinds.moveto);
    };
    // 110 m is within 1.2 x 100, 130 m is not.
    const struct {
        float patrolX;
        int32_t attack, hold;
    } cases[] = {{110.0f, 1, 2}, {-110.0f, 1, 2}, {130.0f, 2, 1}};
    for (const auto& c : cases) {
        patrolAt(c.patrolX);
        EXPECT_EQ(Base().SlotCommand(0, 3, target, 9, false), c.attack) << c.patrolX;
        EXPECT_EQ(Base().SlotCommand(0, 1, nullptr, 9, false), c.hold) << c.patrolX;
        EXPECT_EQ(orders.GetCurrentOrder(), &g_orderKinds.moveto);
    }
    // The attack replaces the hold.
    patrolAt(50.0f);
    orders.SetCommand(&g_orderKinds.moveto, OrderTarget(cVector3{3000.0f, 400.0f, 0.0f}));
    ASSERT_EQ(orders.GetOrderCount(), 2);
    EXPECT_EQ(Base().SlotCommand(0, 3, target, 9, true), 1);
    EXPECT_EQ(orders.GetCurrentOrder(), &g_orderKinds.settarget);
    EXPECT_EQ(orders.GetCurrentTarget().GetEntity(), target);
    EXPECT_EQ(orders.GetOrderCount(), 1);
    EXPECT_EQ(SlotAt(0).state, kSlotSent);
    // Away from its patrol point: a hold at its own position, again in place of its orders.
    patrolAt(2000.0f);
    EXPECT_EQ(Base().SlotCommand(0, 1, nullptr, 9, true), 1);
    EXPECT_EQ(orders.GetCurrentOrder(), &g_orderKinds.moveto);
    EXPECT_EQ(orders.GetOrderCount(), 1);
    EXPECT_LT((orders.GetCurrentTarget().GetPosition() - cVector3{0.0f, 400.0f, 0.0f}).Length(), 1e-3f);
    // Called back: it lands at the base and the slot is on its way home.
    EXPECT_EQ(Base().SlotCommand(0, 2, nullptr, 9, true), 1);
    EXPECT_EQ(orders.GetCurrentOrder(), &g_orderKinds.land);
    EXPECT_EQ(orders.GetCurrentTarget().GetEntity(), field);
    EXPECT_EQ(orders.GetOrderCount(), 1);
    EXPECT_EQ(SlotAt(0).state, kSlotReturning);
    // Coming back, a second recall is refused; an attack sends it out again.
    EXPECT_EQ(Base().SlotCommand(0, 2, nullptr, 9, true), 2);
    EXPECT_EQ(Base().SlotCommand(0, 3, target, 9, true), 1);
    EXPECT_EQ(orders.GetCurrentOrder(), &g_orderKinds.settarget);
    SlotAt(0).SetSquadron(nullptr);
}

// The scene's stock tables name the classes the mission loads, with or without planes in them.
TEST_F(AirBaseTest, TheSceneStockClassesAreMarkedForTheBasesPartyAndLoadWithTheMission) {
    std::unique_ptr<CPropTree> scene = Tree("{ Party = I 1; }");
    scene->SetTree("PlaneStock 1", Tree("{ Count = I 0; Type = I 20; }"));
    scene->SetTree("PlaneStock 2", Tree("{ Count = I 2; Type = I 0; }"));
    scene->SetTree("PlaneStock 12", Tree("{ Count = I 2; Type = I 21; }"));
    scene->SetTree("PlaneStock 13", Tree("{ Count = I 2; Type = I 3; }"));
    MSceneLoader* loader = GetSceneLoader();
    const std::vector<int32_t> before = loader->UsedClasses();
    MAirBase::MarkStockClasses(*scene);
    std::vector<int32_t> added(loader->UsedClasses().begin() + static_cast<std::ptrdiff_t>(before.size()),
                               loader->UsedClasses().end());
    EXPECT_EQ(added, (std::vector<int32_t>{20, 21}));
    auto& flags = GetIdReplacementTable()->UsageFlags();
    ASSERT_GT(flags.size(), 21u);
    EXPECT_EQ(flags[20][1], 1);
    EXPECT_EQ(flags[21][1], 1);
    EXPECT_EQ(flags[3][1], 0);
}

// The last plane home: the slot is free again with its class at the class's own equipment, refilled
// as far as its last squadron, the free stock and the planes the base may have out allow.
TEST_F(AirBaseTest, ALandedSquadronsSlotIsRefilledWithinItsLastCountTheStockAndTheLimit) {
    auto* wing = script.Adopt(new MPlaneSquadron(), "Home", MPlaneSquadron::kTypeCode, {0, 0, 0});
    const struct {
        int32_t limit, expected;
    } cases[] = {{12, 3}, {5, 2}, {3, 0}};
    for (const auto& c : cases) {
        Base().SetSlotCount(0);
        Base().SetSlotCount(2);
        Base().RemoveAllPlanes();
        Base().AddStock(fighter, 6);
        Base().SetPlaneLimit(c.limit);
        Put(1, fighter, 3);
        Put(0, fighter, 4, kSlotSent);
        SlotAt(0).equipment = 1;
        SlotAt(0).refillCount = 4;
        SlotAt(0).SetSquadron(wing);
        Base().OnSquadronLanded(wing);
        // Refill 4, free stock 6 - 3 = 3, room limit - 3.
        EXPECT_EQ(SlotAt(0).state, kSlotInHangar) << c.limit;
        EXPECT_EQ(SlotAt(0).Squadron(), nullptr);
        EXPECT_EQ(SlotAt(0).planeClass, fighter);
        EXPECT_EQ(SlotAt(0).equipment, 2);
        EXPECT_EQ(SlotAt(0).count, c.expected) << c.limit;
    }
}
