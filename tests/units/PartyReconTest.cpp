// The party recon records: the three-second timer, the sorting of units into own, enemy and
// neutral ones, detection raising a target from unknown to identified and back to nothing, levels
// passed from planes to their squadron, the script table "recon", and a deleted unit leaving every
// list of every party at once.
#include "units/PartyRecon.h"

#include "support/GameScript.h"
#include "units/air/Plane.h"
#include "units/air/PlaneSquadron.h"
#include "units/ReconClass.h"
#include "units/ReconData.h"
#include "units/Vehicle.h"
#include "units/classes/VehicleClass.h"
#include "units/net/NetEntity.h"
#include "world/entity/WorldOperator.h"
#include "world/update/WorldClock.h"

#include <gtest/gtest.h>

#include <algorithm>
#include <string>
#include <vector>

namespace {

// Surface observers see surface units within 1000 and raise them by 0.2 per three-second update.
const char* const kReconTable = "ReconClass = {[5] = {Details = {\n"
                                "  ObserverSurface = {SubjectSurface = {{Dist = 1000, Gain = 0.4 / 3, RawType = 0}},\n"
                                "                     SubjectAir = {{Dist = 1000, Gain = 1, RawType = 0}}},\n"
                                "}}}\n";

// A unit with recon data of a type code, a party, a recon kind and a scoring category.
template <class Base> class cRecon : public Base, public MNetEntity {
public:
    cRecon(int32_t code, int32_t unitParty, int32_t unitKind, int32_t unitCategory)
        : kind(unitKind), category(unitCategory) {
        this->SetTypeCode(code);
        this->party = unitParty;
        this->active = true;
    }
    // Unit classes leave the type list they joined.
    ~cRecon() override {
        if (this->world) this->world->LeaveTypeList(this->TypeCode(), this);
    }
    bool IsType(int32_t code) const override {
        return code == this->TypeCode() || code == EntityType::kNetEntity || Base::IsType(code);
    }
    MNetEntity* GetNetEntity() override { return this; }
    int32_t GetReconKind() const override { return kind; }
    int32_t GetCategory() const override { return category; }

    int32_t kind;
    int32_t category;
};

using cReconVehicle = cRecon<MVehicle>;
using cReconPlane = cRecon<MPlane>;
using cReconSquadron = cRecon<MPlaneSquadron>;

bool Has(const std::vector<int32_t>& list, SEntity* unit) {
    return std::find(list.begin(), list.end(), unit->Id()) != list.end();
}

class PartyReconTest : public ::testing::Test {
protected:
    void SetUp() override {
        ASSERT_TRUE(script.Run(kReconTable));
        script.Game().world.worldObjects = std::make_unique<WorldOperator>();
        world = script.Game().world.worldObjects.get();
        eyes.Attach(new MVehicleClass(1, "units.destroyer"));
        eyes->reconClass = GetReconClass(5);
        ASSERT_TRUE(eyes->reconClass);
        GetWorldClock().worldTime = 0.0f;
        SetReconTimer(0.0f);
    }
    void TearDown() override {
        DeleteAllPartyRecon();
        script.Game().world.worldObjects.reset();
    }

    template <class T = cReconVehicle>
    T* Add(int32_t code, int32_t party, const cVector3& at, int32_t kind = 1, int32_t category = 1) {
        auto* unit = new T(code, party, kind, category);
        cMatrix4 place = cMatrix4::Identity();
        place.SetTranslation(at);
        unit->Insert(nullptr, world, place);
        unit->active = true;
        // Planes join the list of their kind as they enter the world.
        const std::list<SEntity*>& joined = world->TypeList(code);
        if (std::find(joined.begin(), joined.end(), unit) == joined.end()) world->JoinTypeList(code, unit);
        return unit;
    }
    // A unit that sees through the recon class.
    cReconVehicle* AddObserver(int32_t code, int32_t party, const cVector3& at) {
        cReconVehicle* unit = Add(code, party, at);
        unit->SetVehicleClass(eyes.Get());
        return unit;
    }
    // Three seconds of simulated time, then one update of the record.
    void UpdateLater(PartyRecon& record) {
        GetWorldClock().worldTime += 3.0f;
        record.Update();
    }
    void ProcessRemovals() {
        for (int i = 0; i < 4; ++i) {
            SEntity::ProcessKillsAndRemovals();
            world->MarkDeadForDeletion();
            world->DeleteCountedDown();
        }
    }

    cGameScript script;
    WorldOperator* world = nullptr;
    cRefPtr<MVehicleClass> eyes;
};

} // namespace

TEST_F(PartyReconTest, TheTimerKeepsItsPhaseAndRestartsWhenOverdue) {
    PartyRecon* record = GetPartyRecon(0);
    ASSERT_NE(record, nullptr);
    const struct {
        float timer;
        // Updates after each of three steps of 0.05 s, and the timer after them.
        int32_t updates[3];
        float after;
    } cases[] = {
        {0.12f, {0, 0, 1}, 2.97f},
        {-5.0f, {1, 2, 2}, 2.90f},
        {3.0f, {0, 0, 0}, 2.85f},
    };
    for (const auto& c : cases) {
        SetReconTimer(c.timer);
        const int32_t before = record->Updates();
        for (int32_t step = 0; step < 3; ++step) {
            TickRecon(0.05f);
            EXPECT_EQ(record->Updates() - before, c.updates[step]) << c.timer << " step " << step;
        }
        EXPECT_NEAR(ReconTimer(), c.after, 1e-5f) << c.timer;
    }

    // A requested update comes with the next step; an update now with no step at all.
    SetReconTimer(2.0f);
    RequestReconUpdate();
    int32_t before = record->Updates();
    TickRecon(0.05f);
    EXPECT_EQ(record->Updates(), before + 1);
    before = record->Updates();
    PartyRecon* other = GetPartyRecon(2);
    UpdateReconNow();
    EXPECT_EQ(record->Updates(), before + 1);
    EXPECT_EQ(other->Updates(), 1);
    EXPECT_NEAR(ReconTimer(), 3.0f - 0.0001f, 1e-6f);
}

TEST_F(PartyReconTest, AnObservedDestroyerIsDetectedThenIdentifiedAndDroppedOnceOutOfSight) {
    cReconVehicle* own = AddObserver(7, 0, {0, 0, 0});
    cReconVehicle* target = Add(7, 1, {500, 0, 0});
    PartyRecon& record = *GetPartyRecon(0);
    const ReconState& state = target->GetReconState(0);

    const struct {
        float value;
        int32_t level;
        bool unknown, enemy;
    } steps[] = {{0.2f, 0, false, false}, {0.4f, 1, true, false}, {0.6f, 2, false, true}};
    for (const auto& s : steps) {
        UpdateLater(record);
        EXPECT_NEAR(state.Value(), s.value, 1e-5f);
        EXPECT_EQ(state.Level(), s.level) << s.value;
        EXPECT_EQ(state.Detector(), own) << s.value;
        EXPECT_EQ(Has(record.unknownList, target), s.unknown) << s.value;
        EXPECT_EQ(Has(record.enemyList, target), s.enemy) << s.value;
        EXPECT_EQ(Has(record.allList, target), s.unknown || s.enemy) << s.value;
        // The own destroyer is always listed, identified.
        EXPECT_EQ(record.ownList, (std::vector<int32_t>{own->Id()}));
        EXPECT_EQ(record.Own(7).First()->level, 2);
        EXPECT_FLOAT_EQ(own->GetReconState(0).Value(), 1.0f);
    }
    EXPECT_EQ(record.allList, (std::vector<int32_t>{own->Id(), target->Id()}));

    // Nobody covers it any more: the value falls to 0 at once.
    own->SetWorldMatrix(cMatrix4::Identity());
    cMatrix4 away = cMatrix4::Identity();
    away.SetTranslation({5000, 0, 0});
    own->SetWorldMatrix(away);
    UpdateLater(record);
    EXPECT_EQ(state.Value(), 0.0f);
    EXPECT_FALSE(Has(record.enemyList, target));
    EXPECT_FALSE(Has(record.unknownList, target));
    EXPECT_EQ(record.allList, (std::vector<int32_t>{own->Id()}));

    // The other party sees its own destroyer and nothing of the far one.
    PartyRecon& theirs = *GetPartyRecon(1);
    UpdateLater(theirs);
    EXPECT_EQ(theirs.ownList, (std::vector<int32_t>{target->Id()}));
    EXPECT_TRUE(theirs.enemyList.empty());
}

TEST_F(PartyReconTest, ASquadronTakesTheBestLevelOfItsPlanesAndStandsForThemInTheScriptTable) {
    AddObserver(7, 0, {0, 0, 0});
    auto* squadron = Add<cReconSquadron>(24, 1, {0, 0, 0}, 0, 10);
    std::vector<cReconPlane*> planes;
    for (int32_t i = 0; i < 4; ++i) {
        // Far beyond sight: only the forced levels count.
        planes.push_back(Add<cReconPlane>(19, 1, {9000, 0, 0}, 0, 10));
        squadron->SetPlane(i, planes.back());
    }
    planes[1]->GetReconState(0).ForceLevel(1);
    planes[2]->GetReconState(0).ForceLevel(2);
    // A neutral ship identified by force.
    cReconVehicle* neutral = Add(11, 2, {9000, 0, 0}, 1, 5);
    neutral->GetReconState(0).ForceLevel(2);
    ASSERT_TRUE(script.Run("thisTable = {['" + std::to_string(squadron->Id()) + "'] = {Name = 'wing'}, ['" +
                           std::to_string(planes[2]->Id()) + "'] = {Name = 'ace'}, ['" + std::to_string(neutral->Id()) +
                           "'] = {Name = 'trader'}}"));
    CreateReconScriptTable(script.Context().State());
    EXPECT_EQ(script.Text("type(recon[2].unknown.path)"), "table");

    PartyRecon& record = *GetPartyRecon(0);
    SetReconTimer(0.0f);
    GetWorldClock().worldTime += 3.0f;
    TickRecon(0.05f);
    EXPECT_EQ(squadron->GetReconState(0).Level(), 2);
    EXPECT_TRUE(Has(record.enemyList, squadron));
    EXPECT_TRUE(Has(record.enemyList, planes[2]));
    EXPECT_TRUE(Has(record.unknownList, planes[1]));
    EXPECT_FALSE(Has(record.enemyList, planes[0]));
    EXPECT_TRUE(Has(record.neutralList, neutral));
    ASSERT_EQ(record.Enemy(24).Count(), 1);
    EXPECT_EQ(record.Enemy(24).First()->members.size(), 2u);

    const std::string squadronKey = "recon[0].enemy.fighter['" + std::to_string(squadron->Id()) + "']";
    EXPECT_EQ(script.Text(squadronKey + ".Name"), "wing");
    EXPECT_EQ(script.Keys("recon[0].enemy.fighter"), std::to_string(squadron->Id())) << "planes are left out";
    EXPECT_EQ(script.Text("recon[0].neutral.cargo['" + std::to_string(neutral->Id()) + "'].Name"), "trader");
    EXPECT_EQ(script.Keys("recon[0]"), "enemy,neutral,own,unknown");

    // With all its planes out of sight the squadron ends the update at level 0.
    planes[1]->GetReconState(0).ClearForced();
    planes[2]->GetReconState(0).ClearForced();
    UpdateLater(record);
    EXPECT_EQ(squadron->GetReconState(0).Level(), 0);
    EXPECT_FALSE(Has(record.allList, squadron));
    EXPECT_EQ(record.Enemy(24).Count(), 0);
}

TEST_F(PartyReconTest, ADeletedUnitLeavesEveryListOfEveryPartyAtOnce) {
    cReconVehicle* own = AddObserver(7, 0, {0, 0, 0});
    cReconVehicle* enemy = Add(13, 1, {100, 0, 0});
    enemy->GetReconState(0).ForceLevel(2);
    cReconVehicle* sleeper = Add(10, 1, {100, 0, 0});
    sleeper->GetReconState(0).ForceLevel(2);
    for (int32_t party = 0; party < 3; ++party)
        GetPartyRecon(party);
    UpdateReconNow();
    PartyRecon& record = *GetPartyRecon(0);
    PartyRecon& theirs = *GetPartyRecon(1);
    ASSERT_TRUE(Has(record.enemyList, enemy));
    ASSERT_TRUE(Has(theirs.ownList, enemy));

    const int32_t gone = enemy->Id();
    enemy->Remove(KillReason::kSoft);
    ProcessRemovals();
    for (PartyRecon* r : {&record, &theirs})
        for (const std::vector<int32_t>* list : {&r->ownList, &r->enemyList, &r->unknownList, &r->allList})
            EXPECT_EQ(std::count(list->begin(), list->end(), gone), 0);
    EXPECT_EQ(record.enemyList, (std::vector<int32_t>{sleeper->Id()}));
    EXPECT_EQ(record.Enemy(13).Count(), 0);
    EXPECT_EQ(theirs.ownList, (std::vector<int32_t>{sleeper->Id()}));

    // One that only became inactive leaves at the next update.
    sleeper->active = false;
    EXPECT_TRUE(Has(record.enemyList, sleeper));
    UpdateLater(record);
    EXPECT_TRUE(record.enemyList.empty());
    EXPECT_EQ(record.ownList, (std::vector<int32_t>{own->Id()}));
}

// A squadron's member goes away: its node is freed, and the squadron's group drops it without
// reading the freed node.
TEST_F(PartyReconTest, ARemovedPlaneLeavesItsSquadronsGroup) {
    AddObserver(7, 0, {0, 0, 0});
    auto* squadron = Add<cReconSquadron>(24, 1, {0, 0, 0}, 0, 10);
    std::vector<cReconPlane*> planes;
    for (int32_t i = 0; i < 2; ++i) {
        planes.push_back(Add<cReconPlane>(19, 1, {9000, 0, 0}, 0, 10));
        squadron->SetPlane(i, planes.back());
        planes.back()->GetReconState(0).ForceLevel(2);
    }
    PartyRecon& record = *GetPartyRecon(0);
    UpdateReconNow();
    ASSERT_EQ(record.Enemy(24).Count(), 1);
    ASSERT_EQ(record.Enemy(24).First()->members.size(), 2u);
    planes[0]->Remove(KillReason::kSoft);
    ProcessRemovals();
    ASSERT_EQ(record.Enemy(24).Count(), 1);
    EXPECT_EQ(record.Enemy(24).First()->members.size(), 1u);
}

TEST_F(PartyReconTest, PartiesOutsideTheThreeAreRefused) {
    for (int32_t party : {3, -1, 200}) {
        EXPECT_EQ(GetPartyRecon(party), nullptr) << party;
        EXPECT_EQ(FindPartyRecon(party), nullptr) << party;
        InvalidatePartyRecon(party);
    }
    EXPECT_EQ(FindPartyRecon(0), nullptr) << "nothing was created on the way";
    PartyRecon* record = GetPartyRecon(1);
    record->scriptDirty = false;
    InvalidatePartyRecon(1);
    EXPECT_TRUE(record->scriptDirty);
}

// On a session client the host decides what is seen: the record computes no detection of its own
// and sorts the units by the levels the host sent.
TEST_F(PartyReconTest, ASessionClientSortsByTheHostsLevelsAndDetectsNothingItself) {
    script.Game().world.session.SetMode(MMultiPlayer::kModeClient);
    cReconVehicle* own = AddObserver(7, 0, {0, 0, 0});
    cReconVehicle* near = Add(7, 1, {500, 0, 0});
    cReconVehicle* sent = Add(7, 1, {50000, 0, 0});
    PartyRecon& record = *GetPartyRecon(0);
    UpdateLater(record);
    UpdateLater(record);
    EXPECT_EQ(near->GetReconState(0).Value(), 0.0f);
    EXPECT_FALSE(Has(record.allList, near));
    EXPECT_FALSE(Has(record.allList, sent));
    // The host's word on the far unit (a level message) is what the client lists.
    sent->GetReconState(0).SetLevel(2, nullptr);
    UpdateLater(record);
    EXPECT_TRUE(Has(record.enemyList, sent));
    EXPECT_FALSE(Has(record.allList, near));
    EXPECT_TRUE(Has(record.ownList, own));
    script.Game().world.session.SetMode(MMultiPlayer::kModeNone);
}
