#include "units/PartyRecon.h"

#include "core/DebugLog.h"
#include "core/link/LinkRegistry.h"
#include "net/MultiPlayer.h"
#include "script/GameScriptContext.h"
#include "script/ScriptContext.h"
#include "units/ground/LandConvoy.h"
#include "units/air/Plane.h"
#include "units/ReconData.h"
#include "units/ReconLevels.h"
#include "units/ReconRange.h"
#include "units/Vehicle.h"
#include "units/classes/VehicleClass.h"
#include "units/net/NetEntity.h"
#include "world/GameWorld.h"
#include "world/entity/Entity.h"
#include "world/entity/EntityScriptIds.h"
#include "world/entity/GameEntity.h"
#include "world/entity/WorldOperator.h"
#include "world/update/WorldClock.h"

#include <lua.h>

#include <algorithm>
#include <cmath>
#include <cstdio>
#include <memory>

namespace {

std::array<std::unique_ptr<PartyRecon>, 3> g_records;
float g_reconTimer = 0.0f;
cCallCounter g_ticks;
cCallCounter g_refreshes;

constexpr float kReconPeriod = 3.0f;
constexpr float kOverdue = -0.0001f;
constexpr int32_t kSquadron = 24;
constexpr int32_t kConvoy = 26;
constexpr int32_t kNoCategory = 19;
// The plane kinds in the order their levels pass to the squadrons, and the land vehicle.
constexpr int32_t kPlaneCodes[] = {16, 19, 18, 17, 22, 21, 23};
constexpr int32_t kLandVehicle = 25;

// The script names of the unit categories 0 to 18.
constexpr const char* kCategoryNames[19] = {"mothership", "destroyer",   "torpedoboat", "battleship", "cruiser",
                                            "cargo",      "landingship", "levelbomber", "divebomber", "torpedobomber",
                                            "fighter",    "reconplane",  "kamikaze",    "submarine",  "landvehicle",
                                            "landfort",   "airfield",    "shipyard",    "path"};

WorldOperator* ReconWorld() {
    return g_World ? g_World->worldObjects.get() : nullptr;
}

lua_State* GameScriptState() {
    cScriptContext* context = GetGameScriptContext();
    return context ? context->State() : nullptr;
}

// The unit may be classified: alive in the game and carrying recon data.
bool Classifiable(SEntity* e) {
    return e->CheckStateFlags() && !e->frozen && GetReconData(e) != nullptr;
}

ReconState* StateOf(SEntity* unit, int32_t party) {
    MReconData* data = GetReconData(unit);
    return data ? &data->GetReconState(party) : nullptr;
}

int32_t KindOf(SEntity* unit) {
    const MReconData* data = GetReconData(unit);
    return data ? data->GetReconKind() : 6;
}

// The recon class of a vehicle's class, or null.
const ReconClass* ReconClassOf(SEntity* unit) {
    const auto* vehicle = dynamic_cast<const MVehicle*>(unit);
    const MVehicleClass* vehicleClass = vehicle ? vehicle->VehicleClass() : nullptr;
    return vehicleClass ? vehicleClass->reconClass.Get() : nullptr;
}

// The squared recon modifier of a vehicle's class; a target that is no vehicle is seen at the
// entries' own ranges.
float ReconModifierOf(SEntity* unit) {
    const auto* vehicle = dynamic_cast<const MVehicle*>(unit);
    const MVehicleClass* vehicleClass = vehicle ? vehicle->VehicleClass() : nullptr;
    return vehicleClass ? vehicleClass->reconModifierSquared : 1.0f;
}

// The heading as the recon tests measure bearings: atan2 of the forward axis's x and z.
float HeadingOf(const cMatrix4& world) {
    return std::atan2(world.m[2][0], world.m[2][2]);
}

void EraseId(std::vector<int32_t>& list, int32_t id) {
    list.erase(std::remove(list.begin(), list.end(), id), list.end());
}

// t[key] as a table, created when it is not one; the table is left on the stack.
void GetOrCreateField(lua_State* L, int32_t table, const char* key) {
    lua_getfield(L, table, key);
    if (lua_istable(L, -1)) return;
    lua_pop(L, 1);
    lua_newtable(L);
    lua_pushvalue(L, -1);
    lua_setfield(L, table < 0 ? table - 2 : table, key);
}

void GetOrCreateIndex(lua_State* L, int32_t table, int32_t key) {
    lua_pushinteger(L, key);
    lua_gettable(L, table < 0 ? table - 1 : table);
    if (lua_istable(L, -1)) return;
    lua_pop(L, 1);
    lua_newtable(L);
    lua_pushinteger(L, key);
    lua_pushvalue(L, -2);
    lua_settable(L, table < 0 ? table - 3 : table);
}

// The global "recon", created when it is not a table; left on the stack.
void GetOrCreateReconGlobal(lua_State* L) {
    lua_getfield(L, LUA_GLOBALSINDEX, "recon");
    if (lua_istable(L, -1)) return;
    lua_pop(L, 1);
    lua_newtable(L);
    lua_pushvalue(L, -1);
    lua_setfield(L, LUA_GLOBALSINDEX, "recon");
}

// Fills the relation table on top of the stack from the list: per category, the units' script
// tables under their ids. Single planes and land vehicles are left out (their squadrons and
// convoys stand for them), as are units without a category.
void WriteScriptList(lua_State* L, const std::vector<int32_t>& ids) {
    lua_getfield(L, LUA_GLOBALSINDEX, "thisTable");
    const int32_t units = lua_gettop(L);
    for (int32_t category = 0; category < kNoCategory; ++category) {
        GetOrCreateField(L, units - 1, kCategoryNames[category]);
        for (int32_t id : ids) {
            SEntity* unit = EntityFromGameId(id);
            if (!unit) continue;
            const int32_t code = unit->TypeCode();
            if ((code >= 15 && code <= 23) || code == kLandVehicle) continue;
            const SGameEntity* game = unit->AsGameEntity();
            if ((game ? game->GetCategory() : kNoCategory) != category) continue;
            char key[16];
            std::snprintf(key, sizeof key, "%d", id);
            if (lua_istable(L, units))
                lua_getfield(L, units, key);
            else
                lua_pushnil(L);
            lua_setfield(L, -2, key);
        }
        lua_pop(L, 1);
    }
    lua_pop(L, 1);
}

} // namespace

// --- ReconNodeList ---

void ReconNodeList::Append(ReconNode* node) {
    node->prev = tail;
    node->next = nullptr;
    if (tail)
        tail->next = node;
    else
        head = node;
    tail = node;
    ++count;
}

void ReconNodeList::Remove(ReconNode* node) {
    if (node->prev)
        node->prev->next = node->next;
    else
        head = node->next;
    if (node->next)
        node->next->prev = node->prev;
    else
        tail = node->prev;
    node->prev = node->next = nullptr;
    --count;
}

void ReconNodeList::Splice(ReconNodeList& other) {
    if (!other.head) return;
    if (tail) {
        tail->next = other.head;
        other.head->prev = tail;
    } else {
        head = other.head;
    }
    tail = other.tail;
    count += other.count;
    other.head = other.tail = nullptr;
    other.count = 0;
}

ReconNode* ReconNodeList::Find(const SEntity* unit) const {
    for (ReconNode* node = head; node; node = node->next)
        if (node->unit == unit) return node;
    return nullptr;
}

void ReconNodeList::Clear() {
    while (head) {
        ReconNode* node = head;
        head = node->next;
        delete node;
    }
    tail = nullptr;
    count = 0;
}

// --- PartyRecon ---

PartyRecon::PartyRecon(int32_t party) : lastUpdateTime(GetWorldClock().worldTime), party(party) {}

// The links go with the observer base; the nodes never touch their units on the way out.
PartyRecon::~PartyRecon() = default;

void PartyRecon::Link(SEntity* unit) {
    GetLinkRegistry()->Acquire(unit, this);
}

void PartyRecon::Unlink(SEntity* unit) {
    cLinkRegistry* registry = GetLinkRegistry();
    if (registry->IsLinked(unit, this)) registry->Release(unit, this);
}

void PartyRecon::InvalidateLocalLists() const {
    if (!g_World) return;
    const PlayerRecord* local = g_World->LocalPlayerRecord();
    if (local && local->party == party) g_World->partyListsValid = false;
}

void PartyRecon::Update() {
    ++updates;
    const float now = GetWorldClock().worldTime;
    elapsed = now - lastUpdateTime;
    lastUpdateTime = now;
    changed = false;
    for (std::vector<int32_t>* list : {&ownList, &enemyList, &neutralList, &unknownList, &allList})
        list->clear();
    for (int32_t code = 0; code < kTypeCodes; ++code) {
        tracked[code].Splice(own[code]);
        tracked[code].Splice(enemy[code]);
        tracked[code].Splice(neutral[code]);
    }
    const WorldOperator* world = ReconWorld();
    // Squadrons start from nothing; their planes raise them again below.
    if (world)
        for (SEntity* squadron : world->TypeList(kSquadron))
            if (ReconState* state = StateOf(squadron, party)) state->Reset();
    BuildConvoyTable();

    for (int32_t code : ReconTypeLists::kClassified) {
        if (world)
            for (SEntity* e : world->TypeList(code))
                if (Classifiable(e)) Classify(code, e);
        DropStale(code);
    }

    observers.clear();
    for (int32_t code = 0; code < kTypeCodes; ++code) {
        for (ReconNode* node = own[code].First(); node; node = ReconNodeList::Next(node)) {
            ownList.push_back(node->unit->Id());
            if (node->unit->IsType(EntityType::kVehicle)) AddObserver(node->unit);
        }
    }

    const bool client = g_World && g_World->session.Mode() == MMultiPlayer::kModeClient;
    for (int32_t code = 0; code < kTypeCodes; ++code)
        ComputeDetection(enemy[code], client);
    for (int32_t code = 0; code < kTypeCodes; ++code)
        ComputeDetection(neutral[code], client);

    BuildSide(enemy, enemyList);
    BuildSide(neutral, neutralList);

    for (int32_t code : kPlaneCodes)
        AggregateGroups(own[code], own[kSquadron], kSquadron);
    ApplyGroupLevels(own[kSquadron], true);
    for (ReconNode* node = own[kSquadron].First(); node; node = ReconNodeList::Next(node))
        ownList.push_back(node->unit->Id());
    AggregateGroups(own[kLandVehicle], own[kConvoy], kConvoy);
    ApplyGroupLevels(own[kConvoy], false);
    for (ReconNode* node = own[kConvoy].First(); node; node = ReconNodeList::Next(node))
        ownList.push_back(node->unit->Id());

    DropStale(kSquadron);
    DropStale(kConvoy);

    for (const std::vector<int32_t>* list : {&ownList, &enemyList, &neutralList, &unknownList})
        allList.insert(allList.end(), list->begin(), list->end());

    if (changed) {
        changed = false;
        InvalidateLocalLists();
    }
}

void PartyRecon::BuildSide(std::array<ReconNodeList, kTypeCodes>& lists, std::vector<int32_t>& result) {
    for (int32_t code : kPlaneCodes)
        AggregateGroups(lists[code], lists[kSquadron], kSquadron);
    ApplyGroupLevels(lists[kSquadron], true);
    AggregateGroups(lists[kLandVehicle], lists[kConvoy], kConvoy);
    ApplyGroupLevels(lists[kConvoy], false);
    // Identified units are listed; detected ones count as unknown.
    for (int32_t code = 0; code < kTypeCodes; ++code) {
        for (ReconNode* node = lists[code].First(); node; node = ReconNodeList::Next(node)) {
            if (node->level >= DetectionLevel::kIdentified)
                result.push_back(node->unit->Id());
            else if (node->level == DetectionLevel::kDetected)
                unknownList.push_back(node->unit->Id());
        }
    }
}

void PartyRecon::Classify(int32_t code, SEntity* entity) {
    const int32_t relation = GetPartyRelation(party, entity->party);
    std::array<ReconNodeList, kTypeCodes>& target = relation == PartyRelation::kSame      ? own
                                                    : relation == PartyRelation::kHostile ? enemy
                                                                                          : neutral;
    ReconNode* node = tracked[code].Find(entity);
    if (node) {
        tracked[code].Remove(node);
        node->kind = KindOf(entity);
    } else {
        node = new ReconNode();
        node->unit = entity;
        node->kind = KindOf(entity);
        node->level = relation == PartyRelation::kSame ? DetectionLevel::kIdentified : DetectionLevel::kNone;
        changed = true;
        Link(entity);
    }
    target[code].Append(node);
    // Own units are always identified.
    if (relation == PartyRelation::kSame)
        if (ReconState* state = StateOf(entity, party)) state->AddValue(1.0f, true, nullptr);
}

void PartyRecon::DropStale(int32_t code) {
    for (ReconNode* node = tracked[code].First(); node; node = ReconNodeList::Next(node))
        Unlink(node->unit);
    tracked[code].Clear();
}

void PartyRecon::AddObserver(SEntity* unit) {
    // A vehicle without a recon class sees nothing and is left out.
    const ReconClass* recon = ReconClassOf(unit);
    if (!recon) return;
    const cMatrix4& world = unit->GetWorldMatrix();
    observers.push_back({unit, recon, world.Translation(), HeadingOf(world), KindOf(unit)});
}

void PartyRecon::ComputeDetection(const ReconNodeList& targets, bool client) {
    for (ReconNode* node = targets.First(); node; node = ReconNodeList::Next(node)) {
        ReconState* state = StateOf(node->unit, party);
        if (!state) continue;
        if (!client && !state->IsForced()) {
            float best = 0.0f;
            SEntity* bestObserver = nullptr;
            bool any = false;
            // What the observers test of the target is the same for all of them.
            cReconSighting sighting;
            sighting.targetPosition = node->unit->GetWorldMatrix().Translation();
            cReconFactors factors;
            factors.modifierSq = ReconModifierOf(node->unit);
            const int32_t targetKind = KindOf(node->unit);
            const float current = state->Value();
            for (const Observer& observer : observers) {
                sighting.observerPosition = observer.position;
                sighting.observerHeading = observer.heading;
                float gain = 0.0f;
                any = ComputeDetectionGain(*observer.recon, observer.kind, targetKind, sighting, factors, 255, elapsed,
                                           current, &gain) ||
                      any;
                if (gain > best) {
                    best = gain;
                    bestObserver = observer.unit;
                }
            }
            if (any)
                state->AddValue(best, true, bestObserver);
            else
                state->Reset();
        }
        node->level = state->EffectiveLevel();
    }
}

SEntity* PartyRecon::GroupOf(SEntity* member, int32_t groupCode) const {
    if (groupCode == kSquadron) {
        const MPlane* plane = MPlane::FromEntity(member);
        return plane ? plane->Squadron() : nullptr;
    }
    auto it =
        std::lower_bound(convoyOf.begin(), convoyOf.end(), std::make_pair(member, static_cast<SEntity*>(nullptr)));
    return it != convoyOf.end() && it->first == member ? it->second : nullptr;
}

void PartyRecon::BuildConvoyTable() {
    convoyOf.clear();
    const WorldOperator* world = ReconWorld();
    if (!world) return;
    for (SEntity* e : world->TypeList(kConvoy)) {
        const MLandConvoy* convoy = MLandConvoy::FromEntity(e);
        if (!convoy) continue;
        for (int32_t i = 0; i < convoy->MemberCount(); ++i)
            if (SEntity* member = convoy->Member(i)) convoyOf.emplace_back(member, e);
    }
    std::sort(convoyOf.begin(), convoyOf.end());
}

void PartyRecon::AggregateGroups(const ReconNodeList& members, ReconNodeList& groups, int32_t groupCode) {
    for (ReconNode* member = members.First(); member; member = ReconNodeList::Next(member)) {
        if (member->level < DetectionLevel::kDetected) continue;
        SEntity* group = GroupOf(member->unit, groupCode);
        if (!group) continue;
        ReconNode* node = tracked[groupCode].Find(group);
        if (node) {
            node->level = 0;
            tracked[groupCode].Remove(node);
            groups.Append(node);
            node->members.clear();
        } else if (!(node = groups.Find(group))) {
            node = new ReconNode();
            node->unit = group;
            node->kind = KindOf(group);
            groups.Append(node);
            Link(group);
        }
        node->members.push_back(member);
        node->level = std::max(node->level, member->level);
    }
}

void PartyRecon::ApplyGroupLevels(const ReconNodeList& groups, bool fromMembers) {
    for (ReconNode* node = groups.First(); node; node = ReconNodeList::Next(node)) {
        int32_t level = node->level;
        if (fromMembers) {
            level = 0;
            for (const ReconNode* member : node->members)
                level = std::max(level, member->level);
        }
        if (ReconState* state = StateOf(node->unit, party)) state->SetLevel(level, nullptr);
    }
}

void PartyRecon::OnSubjectDeleted(cLinkHandle* subject) {
    // Only entities are linked.
    SEntity* unit = static_cast<SEntity*>(subject);
    bool found = false;
    // The freed nodes, compared by address below: a group's member list may still hold them.
    std::vector<const ReconNode*> gone;
    for (int32_t code : ReconTypeLists::kWatched) {
        std::array<ReconNodeList, kTypeCodes>* sides[] = {&own, &enemy, &neutral, &tracked};
        for (int32_t side = 0; side < 4; ++side) {
            ReconNodeList& list = (*sides[side])[static_cast<size_t>(code)];
            ReconNode* node = list.Find(unit);
            if (!node) continue;
            const int32_t id = unit->Id();
            std::vector<int32_t>* results[] = {&ownList, &enemyList, &neutralList};
            if (side < 3) EraseId(*results[side], id);
            if (side == 1 || side == 2) EraseId(unknownList, id);
            EraseId(allList, id);
            list.Remove(node);
            gone.push_back(node);
            delete node;
            Unlink(unit);
            found = true;
        }
    }
    if (!found) return;
    // No squadron or convoy keeps a member node that is gone.
    for (int32_t code : {kSquadron, kConvoy})
        for (auto* side : {&own, &enemy, &neutral, &tracked})
            for (ReconNode* group = (*side)[code].First(); group; group = ReconNodeList::Next(group))
                group->members.erase(std::remove_if(group->members.begin(), group->members.end(),
                                                    [&gone](const ReconNode* m) {
                                                        return std::find(gone.begin(), gone.end(), m) != gone.end();
                                                    }),
                                     group->members.end());
    InvalidateLocalLists();
}

void PartyRecon::WriteScriptTable(lua_State* L) {
    if (!L || !lua_checkstack(L, 12)) return;
    GetOrCreateReconGlobal(L);
    GetOrCreateIndex(L, -1, party);
    const char* relations[] = {"enemy", "own", "neutral", "unknown"};
    for (const char* relation : relations) {
        lua_newtable(L);
        lua_setfield(L, -2, relation);
    }
    const std::vector<int32_t>* lists[] = {&enemyList, &ownList, &neutralList, &unknownList};
    for (int32_t i = 0; i < 4; ++i) {
        lua_getfield(L, -1, relations[i]);
        WriteScriptList(L, *lists[i]);
        lua_pop(L, 1);
    }
    lua_pop(L, 2);
}

// --- Records and the timer ---

PartyRecon* GetPartyRecon(int32_t party) {
    if (!IsValidParty(party)) {
        DebugPrintf("GetPartyRecon: no party %d\n", party);
        return nullptr;
    }
    std::unique_ptr<PartyRecon>& record = g_records[static_cast<size_t>(party)];
    if (!record) record = std::make_unique<PartyRecon>(party);
    return record.get();
}

PartyRecon* FindPartyRecon(int32_t party) {
    return IsValidParty(party) ? g_records[static_cast<size_t>(party)].get() : nullptr;
}

void DeleteAllPartyRecon() {
    for (auto& record : g_records)
        record.reset();
}

void InvalidatePartyRecon(int32_t party) {
    if (!IsValidParty(party)) return;
    if (PartyRecon* record = g_records[static_cast<size_t>(party)].get()) record->scriptDirty = true;
    if (!g_World) return;
    const PlayerRecord* local = g_World->LocalPlayerRecord();
    if (local && local->party == party) g_World->partyListsValid = false;
}

void TickRecon(float dt) {
    g_ticks.Record();
    g_reconTimer -= dt;
    if (!(g_reconTimer < 0.0f)) return;
    g_reconTimer += kReconPeriod;
    if (!(g_reconTimer > 0.0f)) g_reconTimer = 0.0f;
    for (int32_t party = 0; party < 3; ++party) {
        PartyRecon* record = g_records[static_cast<size_t>(party)].get();
        if (!record) continue;
        record->Update();
        if (record->scriptDirty) record->WriteScriptTable(GameScriptState());
        record->scriptDirty = false;
    }
}

void RequestReconUpdate() {
    g_reconTimer = kOverdue;
}

void UpdateReconNow() {
    g_refreshes.Record();
    g_reconTimer = kOverdue;
    TickRecon(0.0f);
}

float ReconTimer() {
    return g_reconTimer;
}

void SetReconTimer(float seconds) {
    g_reconTimer = seconds;
}

void CreateReconScriptTable(lua_State* L) {
    if (!L || !lua_checkstack(L, 8)) return;
    GetOrCreateReconGlobal(L);
    for (int32_t party = 0; party < 3; ++party) {
        GetOrCreateIndex(L, -1, party);
        for (const char* relation : {"enemy", "neutral", "unknown", "own"}) {
            GetOrCreateField(L, -1, relation);
            for (const char* category : kCategoryNames) {
                GetOrCreateField(L, -1, category);
                lua_pop(L, 1);
            }
            lua_pop(L, 1);
        }
        lua_pop(L, 1);
    }
    lua_pop(L, 1);
}

cCallCounter& ReconLevelUpdates() {
    return g_ticks;
}

cCallCounter& ReconLevelRefreshes() {
    return g_refreshes;
}

// --- The detection test of two units ---

bool ComputeUnitDetectionGain(SEntity* observer, SEntity* target, int32_t mask, float elapsed, float* gain) {
    const ReconClass* recon = ReconClassOf(observer);
    if (!recon) return false;
    cReconFactors factors;
    factors.modifierSq = ReconModifierOf(target);
    const cMatrix4& world = observer->GetWorldMatrix();
    cReconSighting sighting;
    sighting.observerPosition = world.Translation();
    sighting.observerHeading = HeadingOf(world);
    sighting.targetPosition = target->GetWorldMatrix().Translation();
    const ReconState* state = StateOf(target, observer->party);
    return ComputeDetectionGain(*recon, KindOf(observer), KindOf(target), sighting, factors, mask, elapsed,
                                state ? state->Value() : 0.0f, gain);
}
