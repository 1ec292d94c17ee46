#include "world/PowerupManager.h"

#include "core/link/LinkRegistry.h"
#include "core/random/RandomThreads.h"
#include "net/MultiPlayer.h"
#include "net/messages/MissionMsgs.h"
#include "script/ScriptContext.h"
#include "script/ScriptLimitGuard.h"
#include "script/ScriptValue.h"
#include "world/GameWorld.h"
#include "world/ObjectIds.h"
#include "world/ScoringEvents.h"
#include "world/WarningManager.h"
#include "world/entity/Entity.h"
#include "world/update/WorldClock.h"

#include <algorithm>
#include <string>

namespace {

MPowerupManager::OwnerPlayerFn ownerPlayerOf = nullptr;
MPowerupManager::PlayerSideFn sideOfPlayer = nullptr;
MPowerupManager::HintRequestFn hintRequest = nullptr;
cPowerupSupportSpawner* supportSpawner = nullptr;
MPowerupManager::EntityFn shownTargetOf = nullptr;
MPowerupManager::EntityFn controlledUnitOf = nullptr;
MPowerupManager::RefreshFn displayRefresh = nullptr;
MPowerupManager::ClassPreparerFn classPreparer = nullptr;

float Now() {
    return GetWorldClock().worldTime;
}

int32_t SessionMode() {
    return g_World ? g_World->session.Mode() : MMultiPlayer::kModeNone;
}

bool IsHost() {
    return SessionMode() == MMultiPlayer::kModeHost;
}

bool IsClient() {
    return SessionMode() == MMultiPlayer::kModeClient;
}

uint16_t NetId(const SEntity* entity) {
    return entity ? entity->Id() : 0;
}

int32_t OwnerPlayer(const SEntity* entity) {
    return entity && ownerPlayerOf ? ownerPlayerOf(entity) : 8;
}

int32_t PlayerSide(int32_t player) {
    return sideOfPlayer ? sideOfPlayer(player) : 0;
}

void Report(int32_t player, const char* event) {
    if (WarningManager* warnings = WarningManager::Instance()) warnings->ReportPowerup(player, event);
}

// A gain, whoever's it is, asks for the hint that explains power-ups.
void ReportGain(int32_t player) {
    Report(player, "pup_gain");
    if (hintRequest) hintRequest(MPowerupManager::kGainHint);
}

// The filter's kind of an entity: submarines first, then ships, aircraft and installations.
int32_t FilterKind(const SEntity* entity, bool planesAreAircraft) {
    if (entity->IsType(EntityType::kSubmarine)) return MPowerupClass::kFilterSubmarines;
    if (entity->IsType(EntityType::kShip)) return MPowerupClass::kFilterShips;
    if (entity->IsType(EntityType::kPlaneSquadron) || (planesAreAircraft && entity->IsType(EntityType::kPlane)))
        return MPowerupClass::kFilterAircraft;
    if (entity->IsType(EntityType::kLandFort) || entity->IsType(EntityType::kAirfield) ||
        entity->IsType(EntityType::kShipyard))
        return MPowerupClass::kFilterInstallations;
    return 0;
}

std::string Stripped(const std::string& text, const char* characters) {
    const size_t first = text.find_first_not_of(characters);
    if (first == std::string::npos) return {};
    return text.substr(first, text.find_last_not_of(characters) - first + 1);
}

cString ScriptString(const cScriptValue& table, const char* key) {
    cString out;
    table.Field(key).ToStringOr(out, "");
    return out;
}

} // namespace

void MPowerupManager::SetGameLookups(OwnerPlayerFn ownerPlayer, PlayerSideFn playerSide) {
    ownerPlayerOf = ownerPlayer;
    sideOfPlayer = playerSide;
}

void MPowerupManager::SetHintRequest(HintRequestFn request) {
    hintRequest = request;
}

void MPowerupManager::SetSupportSpawner(cPowerupSupportSpawner* spawner) {
    supportSpawner = spawner;
}

cPowerupSupportSpawner* MPowerupManager::SupportSpawner() {
    return supportSpawner;
}

void MPowerupManager::SetTargetLookups(EntityFn shownTarget, EntityFn controlledUnit) {
    shownTargetOf = shownTarget;
    controlledUnitOf = controlledUnit;
}

void MPowerupManager::SetDisplayRefresh(RefreshFn refresh) {
    displayRefresh = refresh;
}

void MPowerupManager::SetClassPreparer(ClassPreparerFn preparer) {
    classPreparer = preparer;
}

void MPowerupClass::PrepareUnitClasses() const {
    if (category != 1 || !classPreparer) return;
    for (int32_t side = 0; side < 2; ++side) {
        const size_t i = static_cast<size_t>(side);
        if (unitClassPrepared[i] || sides[i].unitClassIndex == 0) continue;
        unitClassPrepared[i] = true;
        classPreparer(sides[i].unitClassIndex, side);
    }
}

void MPowerupManager::RefreshDisplay() const {
    if (displayRefresh) displayRefresh();
}

// The links to the support units go with the observer's own teardown.
MPowerupManager::~MPowerupManager() = default;

// --- Classes ---

bool MPowerupClass::MatchesFilter(const SEntity* entity, const MPowerupClass& powerupClass) {
    if (!entity) return false;
    if (powerupClass.targetFilter == kFilterAll) return true;
    return (powerupClass.targetFilter & FilterKind(entity, true)) != 0;
}

bool MPowerupManager::PassesTargetFilter(const SEntity* target, const MPowerupClass& powerupClass) {
    if (powerupClass.targetType != 1 && powerupClass.targetType != 2) return true;
    if (!target) return false;
    if (powerupClass.targetFilter == MPowerupClass::kFilterAll) return true;
    return (powerupClass.targetFilter & FilterKind(target, false)) != 0;
}

void MPowerupManager::LoadClasses() {
    cScriptContext context;
    if (!context.Open(cScriptContext::kMaskBase, kDataScriptLimits)) return;
    context.RunFileAll(kClassFile, false);
    {
        const cScriptValue table = context.Globals().Field("PowerupClasses");
        if (table.IsTable()) ReadClasses(table);
    }
    context.Close();
}

void MPowerupManager::ReadClasses(const cScriptValue& table) {
    static const char* const kWildcards[] = {"A*", "S*", "T*"};
    for (int32_t category = 1; category <= 3; ++category) {
        const cScriptValue groups = table.Index(category);
        if (!groups.IsTable()) continue;
        cScriptValue groupKey, group;
        for (bool more = groups.First(groupKey, group); more; more = groups.Next(groupKey, group)) {
            if (!groupKey.IsString() || !group.IsTable()) continue;
            const cString groupName(groupKey.ToString());
            cScriptValue classKey, classTable;
            for (bool inner = group.First(classKey, classTable); inner; inner = group.Next(classKey, classTable)) {
                if (!classKey.IsString() || !classTable.IsTable()) continue;
                const cString name(classKey.ToString());
                std::unique_ptr<MPowerupClass>& slot = classes[name];
                if (!slot) slot = std::make_unique<MPowerupClass>();
                slot->name = name;
                slot->category = category;
                ReadClass(*slot, classTable);
                if (!slot->random) continue;
                randomLists[groupName].push_back(name);
                randomLists[cString(kWildcards[category - 1])].push_back(name);
            }
        }
    }
}

void MPowerupManager::ReadClass(MPowerupClass& powerupClass, const cScriptValue& table) {
    static const char* const kSideKeys[] = {"allied", "japanese"};
    for (size_t side = 0; side < 2; ++side) {
        const cScriptValue part = table.Field(kSideKeys[side]);
        if (!part.IsTable()) continue;
        MPowerupClassSide& out = powerupClass.sides[side];
        out.name = ScriptString(part, "name");
        out.description = ScriptString(part, "description");
        out.unitClassIndex = part.Field("unitClassIndex").ToIntOr(0);
        out.equipmentIndex = part.Field("equipmentIndex").ToIntOr(0);
        out.mapIconPicture = ScriptString(part, "mapIconPicture");
    }
    powerupClass.duration = table.Field("duration").ToFloatOr(0.0f);
    powerupClass.cooldown = table.Field("cooldown").ToFloatOr(0.0f);
    // A class without a target type applies to nothing.
    powerupClass.targetType = table.Field("targetType").ToIntOr(0);
    powerupClass.targetFilter = table.Field("targetFilter").ToIntOr(MPowerupClass::kFilterAll);
    powerupClass.random = table.Field("random").ToBoolOr(true);
    // One icon for both sides, else the local player's side's own, as the scene loads.
    powerupClass.icon = ScriptString(table, "PUMicon");
    if (powerupClass.icon.Length() == 0) {
        const int32_t localSide = g_World && g_World->HasLocalPlayerSlot() ? PlayerSide(g_World->localPlayer) : -1;
        if (localSide == 0) powerupClass.icon = ScriptString(table, "USPUMicon");
        if (localSide == 1) powerupClass.icon = ScriptString(table, "JapPUMicon");
    }
    powerupClass.multipliers.fill(1.0f);
    const cScriptValue multipliers = table.Field("multipliers");
    if (multipliers.IsTable())
        for (int32_t kind = 0; kind < kKinds; ++kind)
            powerupClass.multipliers[static_cast<size_t>(kind)] = multipliers.Index(kind).ToFloatOr(1.0f);
}

const MPowerupClass* MPowerupManager::FindClass(const cString& name) const {
    const auto found = classes.find(name);
    if (found == classes.end()) return nullptr;
    found->second->PrepareUnitClasses();
    return found->second.get();
}

const std::vector<cString>* MPowerupManager::RandomList(const cString& name) const {
    const auto found = randomLists.find(name);
    return found == randomLists.end() ? nullptr : &found->second;
}

cString MPowerupManager::ResolveClassSpec(const cString& piece) {
    const std::string text(piece.CStr(), static_cast<size_t>(piece.Length()));
    if (text.empty()) return cString();
    const char mode = text[0];
    auto cached = selectionCache.find(piece);
    if (cached == selectionCache.end()) {
        const std::string list = Stripped(text.substr(1), "[]") + ",";
        std::vector<cString> contributions;
        size_t start = 0;
        for (size_t comma = list.find(','); comma != std::string::npos;
             start = comma + 1, comma = list.find(',', start)) {
            std::string token = list.substr(start, comma - start);
            if (!token.empty() && token[0] == '*') token.insert(token.begin(), mode);
            const cString name(token.c_str());
            if (const std::vector<cString>* named = RandomList(name))
                contributions.insert(contributions.end(), named->begin(), named->end());
            else
                contributions.push_back(name);
        }
        std::vector<cString> entry;
        if (mode == 'A') {
            // One pick for the whole scene; nothing to pick from gives nothing.
            if (!contributions.empty()) entry.push_back(contributions[RandomUInt(0) % contributions.size()]);
        } else {
            entry = std::move(contributions);
        }
        cached = selectionCache.emplace(piece, std::move(entry)).first;
    }
    std::vector<cString>& entry = cached->second;
    if (entry.empty()) return cString();
    if (mode == 'A') return entry.front();
    const size_t pick = RandomUInt(0) % entry.size();
    const cString name = entry[pick];
    if (mode == 'T') entry.erase(entry.begin() + static_cast<std::ptrdiff_t>(pick));
    return name;
}

// --- Cooldowns ---

float MPowerupCooldown::ReadyTime(float now) const {
    return pending ? now + (powerupClass ? powerupClass->cooldown : 0.0f) : cooldownEnd;
}

float MPowerupCooldown::GetCooldownFraction(float now) const {
    if (pending) return 1.0f;
    if (now > cooldownEnd) return 0.0f;
    const float length = powerupClass ? powerupClass->cooldown : 0.0f;
    return length > 0.0f ? std::clamp((cooldownEnd - now) / length, 0.0f, 1.0f) : 0.0f;
}

MPowerupCooldown& MPowerupManager::Cooldown(int32_t player, const MPowerupClass* powerupClass) {
    return cooldowns[static_cast<size_t>(player)][powerupClass];
}

// --- Held power-ups ---

const std::vector<std::unique_ptr<MOwnedPowerup>>& MPowerupManager::Held(int32_t player) const {
    static const std::vector<std::unique_ptr<MOwnedPowerup>> kNone;
    return ValidPlayer(player) ? held[static_cast<size_t>(player)] : kNone;
}

MOwnedPowerup* MPowerupManager::Add(int32_t player, const cScriptValue& table) {
    return Add(player, ScriptString(table, "classID"), table.Field("useLimit").ToIntOr(-1));
}

MOwnedPowerup* MPowerupManager::Add(int32_t player, const cString& classId, int32_t useLimit) {
    if (!enabled || !ValidPlayer(player)) return nullptr;
    // A held power-up without a class would be skipped by everything: it is not made.
    const MPowerupClass* powerupClass = FindClass(classId);
    if (!powerupClass) return nullptr;
    auto owned = std::make_unique<MOwnedPowerup>();
    owned->powerupClass = powerupClass;
    owned->usesLeft = useLimit;
    held[static_cast<size_t>(player)].push_back(std::move(owned));
    ReportGain(player);
    RefreshDisplay();
    MOwnedPowerup* gained = held[static_cast<size_t>(player)].back().get();
    if (IsHost()) Announce(0, player, *gained, 0);
    return gained;
}

void MPowerupManager::Prepare(const cScriptValue& table) {
    const cString name = ScriptString(table, "classID");
    FindClass(name);
    if (!IsHost()) return;
    MPowerupMsg message;
    message.position = 0;
    message.name = name;
    message.value = table.Field("useLimit").ToIntOr(-1);
    message.kind = 3;
    g_World->session.SendToAll(message);
}

bool MPowerupManager::UseLocal(MOwnedPowerup* owned) {
    if (!owned || !owned->powerupClass || !g_World || !g_World->HasLocalPlayerSlot()) return false;
    return Use(owned, g_World->localPlayer, DefaultTarget(*owned->powerupClass));
}

SEntity* MPowerupManager::DefaultTarget(const MPowerupClass& powerupClass) {
    if (powerupClass.targetType != 1 && powerupClass.targetType != 2) return nullptr;
    SEntity* shown = shownTargetOf ? shownTargetOf() : nullptr;
    if (shown) shown = shown->GetTopUnit();
    const int32_t localSide = g_World && g_World->HasLocalPlayerSlot() ? PlayerSide(g_World->localPlayer) : -1;
    const bool friendly = shown && shown->party == localSide;
    if (powerupClass.targetType == 1) return friendly ? shown : (controlledUnitOf ? controlledUnitOf() : nullptr);
    return friendly ? nullptr : shown;
}

bool MPowerupManager::Use(MOwnedPowerup* owned, int32_t player, SEntity* target) {
    if (!enabled || !owned || !owned->powerupClass || !ValidPlayer(player)) return false;
    const MPowerupClass& powerupClass = *owned->powerupClass;
    if (IsClient()) {
        // The host decides and announces what the use did.
        MPowerupMsg request;
        request.position = player;
        request.name = powerupClass.name;
        request.value = owned->usesLeft;
        request.kind = 1;
        request.firstId = NetId(target);
        g_World->session.SendToServer(request);
        return false;
    }
    const float now = Now();
    if (Cooldown(player, &powerupClass).ReadyTime(now) > now) return false;
    if (!PassesTargetFilter(target, powerupClass)) return false;
    if (powerupClass.category == 1) {
        // A support unit is sent to a target: without one nothing is called in.
        if (!target) return false;
        const MPowerupClassSide& side = powerupClass.sides[PlayerSide(player) == 1 ? 1 : 0];
        if (supportSpawner)
            supportSpawner->SpawnSupportSquadron(player, side.unitClassIndex, target, side.equipmentIndex,
                                                 {&powerupClass, owned->usesLeft});
    } else {
        owned->activeEffects = 0;
        bool created = false;
        for (int32_t kind = 0; kind < kKinds; ++kind) {
            const float value = powerupClass.multipliers[static_cast<size_t>(kind)];
            if (value == 1.0f) continue;
            CreateEffect(kind, value, powerupClass, owned, player, target);
            created = true;
        }
        if (!created || powerupClass.category == 3) return created;
    }
    if (IsHost()) Announce(1, player, *owned, NetId(target));
    if (cScoringEvents* scoring = g_World ? g_World->Scoring() : nullptr) scoring->OnPowerupUsed(player);
    StartCooldown(player, powerupClass);
    if (owned->usesLeft > 0) {
        --owned->usesLeft;
        // A timed power-up stays until the last effect of its last use ends.
        if (owned->usesLeft <= 0 && powerupClass.category != 2) RemoveOwned(owned);
    }
    RefreshDisplay();
    return true;
}

void MPowerupManager::OnSupportUnitSpawned(int32_t player, SEntity* unit, const MPowerupSupportContext& context) {
    if (!unit || !ValidPlayer(player) || !context.powerupClass) return;
    if (IsHost()) {
        MPowerupMsg message;
        message.position = player;
        message.name = context.powerupClass->name;
        message.value = context.usesLeft;
        message.kind = 4;
        message.secondId = NetId(unit);
        g_World->session.SendToAll(message);
    }
    AttachSupportUnit(player, context.powerupClass, unit);
}

void MPowerupManager::AttachSupportUnit(int32_t player, const MPowerupClass* powerupClass, SEntity* unit) {
    cLinkRegistry* links = GetLinkRegistry();
    if (!links->IsLinked(unit, this)) links->Acquire(unit, this);
    supportPlayers[unit] = player;
    Cooldown(player, powerupClass).supportUnit = unit;
}

int32_t MPowerupManager::SupportPlayerOf(const SEntity* unit) const {
    const auto found = supportPlayers.find(unit);
    return found == supportPlayers.end() ? -1 : found->second;
}

void MPowerupManager::ResolvePendingSpawns() {
    bool changed = false;
    std::erase_if(pendingSpawns, [&](const MPowerupPendingSpawn& spawn) {
        SEntity* unit = GetObjectById(spawn.unit);
        if (!unit) return false;
        AttachSupportUnit(spawn.player, spawn.powerupClass, unit);
        changed = true;
        return true;
    });
    if (changed) RefreshDisplay();
}

void MPowerupManager::OnSubjectFinished(cLinkHandle* subject) {
    // Only entities are linked.
    OnEntityDead(static_cast<SEntity*>(subject));
}

void MPowerupManager::OnSubjectDeleted(cLinkHandle* subject) {
    OnEntityRemoved(static_cast<SEntity*>(subject));
}

void MPowerupManager::OnEntityDead(SEntity* entity) {
    if (MPowerupBinding* binding = BindingOf(entity)) {
        RemoveBinding(binding);
        return;
    }
    const int32_t player = SupportPlayerOf(entity);
    if (!ValidPlayer(player)) return;
    const float now = Now();
    for (auto& [powerupClass, cooldown] : cooldowns[static_cast<size_t>(player)]) {
        if (cooldown.supportUnit != entity || !cooldown.pending) continue;
        cooldown.pending = false;
        cooldown.cooldownEnd = now + powerupClass->cooldown;
        cooldown.durationEnd = now + powerupClass->duration;
    }
}

void MPowerupManager::OnEntityRemoved(SEntity* entity) {
    if (MPowerupBinding* binding = BindingOf(entity)) RemoveBinding(binding);
    // A support unit that leaves the world is no longer followed: no record keeps its address.
    GetLinkRegistry()->ReleaseIfLinked(entity, this);
    const int32_t player = SupportPlayerOf(entity);
    supportPlayers.erase(entity);
    if (!ValidPlayer(player)) return;
    for (auto& entry : cooldowns[static_cast<size_t>(player)])
        if (entry.second.supportUnit == entity) entry.second.supportUnit = nullptr;
}

void MPowerupManager::StartCooldown(int32_t player, const MPowerupClass& powerupClass) {
    const float now = Now();
    MPowerupCooldown fresh;
    fresh.powerupClass = &powerupClass;
    fresh.pending = powerupClass.category == 1;
    if (!fresh.pending) {
        fresh.durationEnd = now + powerupClass.duration;
        fresh.cooldownEnd = now + powerupClass.cooldown;
    }
    Cooldown(player, &powerupClass) = fresh;
}

void MPowerupManager::RemoveOwned(MOwnedPowerup* owned) {
    for (auto& list : held) {
        const auto found =
            std::find_if(list.begin(), list.end(), [owned](const auto& item) { return item.get() == owned; });
        if (found == list.end()) continue;
        const bool permanent = owned->powerupClass && owned->powerupClass->category == 3;
        const std::vector<MPowerupEffect*> own = owned->effects;
        for (MPowerupEffect* effect : own) {
            if (permanent)
                RemoveEffect(effect);
            else
                effect->owner = nullptr;
        }
        owned->effects.clear();
        if (IsHost())
            Announce(2, static_cast<int32_t>(&list - held.data()), *owned,
                     owned->binding ? NetId(owned->binding->building) : 0);
        // Effects of a timed use outlive their owner.
        for (auto& kindList : effects)
            for (auto& effect : kindList)
                if (effect->owner == owned) effect->owner = nullptr;
        list.erase(std::find_if(list.begin(), list.end(), [owned](const auto& item) { return item.get() == owned; }));
        RefreshDisplay();
        return;
    }
}

void MPowerupManager::CollectAvailable(int32_t player, std::vector<MOwnedPowerup*>& out) {
    out.clear();
    if (!enabled || !ValidPlayer(player)) return;
    const float now = Now();
    for (const auto& owned : held[static_cast<size_t>(player)]) {
        const MPowerupCooldown& cooldown = Cooldown(player, owned->powerupClass);
        if (cooldown.pending || !(cooldown.cooldownEnd < now)) continue;
        const auto same = std::find_if(out.rbegin(), out.rend(), [&owned](const MOwnedPowerup* o) {
            return o->powerupClass == owned->powerupClass;
        });
        if (same != out.rend())
            *same = owned.get();
        else
            out.push_back(owned.get());
    }
}

// --- Command buildings ---

void MPowerupManager::GrantFromBinding(MPowerupBinding* binding) {
    if (!enabled || IsClient() || !binding || !binding->powerupClass || !binding->building) return;
    const int32_t player = OwnerPlayer(binding->building);
    if (!ValidPlayer(player)) return;
    auto owned = std::make_unique<MOwnedPowerup>();
    owned->powerupClass = binding->powerupClass;
    owned->binding = binding;
    MOwnedPowerup* gained = owned.get();
    held[static_cast<size_t>(player)].push_back(std::move(owned));
    Report(player, binding->building->party == 2 ? "pup_lost" : "pup_gain");
    RefreshDisplay();
    if (IsHost()) Announce(0, player, *gained, NetId(binding->building));
    if (binding->powerupClass->category == 3) Use(gained, player, binding->building);
}

void MPowerupManager::RemoveBinding(MPowerupBinding* binding) {
    for (auto& list : held)
        for (const auto& owned : list)
            if (owned->binding == binding) {
                RemoveOwned(owned.get());
                return;
            }
}

void MPowerupManager::RegisterBinding(MPowerupBinding* binding) {
    if (binding && std::find(bindings.begin(), bindings.end(), binding) == bindings.end()) bindings.push_back(binding);
}

void MPowerupManager::UnregisterBinding(MPowerupBinding* binding) {
    std::erase(bindings, binding);
    for (auto& list : held)
        for (const auto& owned : list)
            if (owned->binding == binding) owned->binding = nullptr;
}

MPowerupBinding* MPowerupManager::BindingOf(const SEntity* building) const {
    if (!building) return nullptr;
    for (MPowerupBinding* binding : bindings)
        if (binding->building == building) return binding;
    return nullptr;
}

// --- Display ---

void MPowerupManager::CollectDisplayList(MPowerupDisplayList& out, bool allPlayers, bool includeEmpty) {
    out.permanents.clear();
    out.held.clear();
    if (!enabled || !g_World || !g_World->HasLocalPlayerSlot()) return;
    const int32_t local = g_World->localPlayer;
    const float now = Now();
    for (int32_t slot = 0; slot < kPlayers; ++slot) {
        if (!allPlayers && PlayerSide(slot) != PlayerSide(local)) continue;
        for (const auto& owned : held[static_cast<size_t>(slot)]) {
            const MPowerupClass& powerupClass = *owned->powerupClass;
            if (powerupClass.category == 3) {
                out.permanents.push_back(owned.get());
                continue;
            }
            if (!allPlayers && slot != local) continue;
            const MPowerupCooldown& cooldown = Cooldown(slot, &powerupClass);
            const float cooldownEnd = cooldown.pending ? now + powerupClass.cooldown : cooldown.cooldownEnd;
            const float durationEnd = cooldown.pending ? now + powerupClass.duration : cooldown.durationEnd;
            for (int32_t use = 0; use < owned->usesLeft; ++use)
                out.held.push_back({owned.get(), 1, cooldownEnd, durationEnd});
            if (owned->usesLeft < 0 || (owned->usesLeft == 0 && includeEmpty))
                out.held.push_back({owned.get(), owned->usesLeft, cooldownEnd, durationEnd});
        }
    }
}

bool MPowerupManager::HasLocalPowerups() const {
    if (!g_World || !g_World->HasLocalPlayerSlot()) return false;
    for (const auto& owned : held[static_cast<size_t>(g_World->localPlayer)])
        if (owned->powerupClass->category == 3 || owned->usesLeft != 0) return true;
    return false;
}

bool MOwnedPowerup::AffectsEntity(const SEntity* entity, const MPowerupManager& manager) const {
    if (!powerupClass || !MPowerupClass::MatchesFilter(entity, *powerupClass)) return false;
    if (powerupClass->category == 3) {
        if (!binding || !binding->building) return false;
        if (powerupClass->targetType == 4) return OwnerPlayer(entity) == OwnerPlayer(binding->building);
        if (powerupClass->targetType == 5) return entity->party == binding->building->party;
        return false;
    }
    if (powerupClass->category != 2) return false;
    for (int32_t kind = 0; kind < MPowerupClass::kKinds; ++kind)
        for (const auto& effect : manager.Effects(kind))
            if (effect->owner == this && MPowerupManager::AppliesTo(*effect, const_cast<SEntity*>(entity))) return true;
    return false;
}

// --- Effects ---

MPowerupEffect* MPowerupManager::CreateEffect(int32_t kind, float value, const MPowerupClass& powerupClass,
                                              MOwnedPowerup* owned, int32_t player, SEntity* target) {
    if (kind < 0 || kind >= kKinds) return nullptr;
    auto effect = std::make_unique<MPowerupEffect>();
    effect->kind = kind;
    effect->value = value;
    effect->sourcePlayer = player;
    effect->name = powerupClass.name;
    effect->expiry = powerupClass.category == 2 ? Now() + powerupClass.duration : 1e10f;
    if (owned) {
        if (powerupClass.category == 3)
            owned->effects.push_back(effect.get());
        else
            ++owned->activeEffects;
        effect->owner = owned;
    }
    switch (powerupClass.targetType) {
    case 1:
    case 2:
        effect->unit = target ? target->Id() : 0;
        break;
    case 3:
        // Only a building's power-up has a centre; a script's grant applies to nothing.
        if (owned && owned->binding && owned->binding->building) effect->centre = owned->binding->building->Id();
        break;
    case 4:
        effect->player = player;
        break;
    case 5:
        effect->party = PlayerSide(player);
        break;
    default:
        break;
    }
    effects[static_cast<size_t>(kind)].push_back(std::move(effect));
    NoteKind(kind);
    MPowerupEffect* created = effects[static_cast<size_t>(kind)].back().get();
    if (IsHost()) AnnounceEffect(0, *created);
    return created;
}

MPowerupEffect* MPowerupManager::InsertEffect(const MPowerupEffect& effect) {
    if (effect.kind < 0 || effect.kind >= kKinds) return nullptr;
    auto copy = std::make_unique<MPowerupEffect>(effect);
    copy->owner = nullptr;
    effects[static_cast<size_t>(effect.kind)].push_back(std::move(copy));
    NoteKind(effect.kind);
    return effects[static_cast<size_t>(effect.kind)].back().get();
}

void MPowerupManager::RemoveEffect(MPowerupEffect* effect) {
    if (!effect || effect->kind < 0 || effect->kind >= kKinds) return;
    MOwnedPowerup* owner = effect->owner;
    const bool timed = owner && owner->powerupClass && owner->powerupClass->category == 2;
    if (owner) {
        if (timed) {
            --owner->activeEffects;
        } else {
            std::erase(owner->effects, effect);
            effect->owner = nullptr;
        }
    }
    auto& list = effects[static_cast<size_t>(effect->kind)];
    const auto found =
        std::find_if(list.begin(), list.end(), [effect](const auto& item) { return item.get() == effect; });
    if (found != list.end()) {
        if (IsHost()) AnnounceEffect(2, *effect);
        const int32_t kind = effect->kind;
        list.erase(found);
        NoteKind(kind);
    }
    if (owner && timed && owner->activeEffects < 1 && owner->usesLeft == 0) RemoveOwned(owner);
}

void MPowerupManager::NoteKind(int32_t kind) {
    const uint32_t bit = 1u << kind;
    if (effects[static_cast<size_t>(kind)].empty())
        activeKinds &= ~bit;
    else
        activeKinds |= bit;
}

const std::vector<std::unique_ptr<MPowerupEffect>>& MPowerupManager::Effects(int32_t kind) const {
    static const std::vector<std::unique_ptr<MPowerupEffect>> kNone;
    return kind >= 0 && kind < kKinds ? effects[static_cast<size_t>(kind)] : kNone;
}

bool MPowerupManager::AppliesTo(const MPowerupEffect& effect, SEntity* entity) {
    if (!entity) return false;
    if (effect.unit != 0 && entity->CheckStateFlags() && entity->GetTopUnit()->Id() == effect.unit) return true;
    if (effect.party < 2 && effect.party == entity->party) return true;
    if (effect.player != -1 && OwnerPlayer(entity) == effect.player) return true;
    if (effect.centre == 0) return false;
    SEntity* centre = GetObjectById(effect.centre);
    if (!centre || !centre->CheckStateFlags() || centre->party != entity->party) return false;
    const cVector3 a = centre->GetWorldPosition();
    const cVector3 b = entity->GetWorldPosition();
    const double dx = a.x - b.x, dy = a.y - b.y, dz = a.z - b.z;
    return MPowerupBinding::SquaredRadius() > dx * dx + dy * dy + dz * dz;
}

void MPowerupManager::Clear() {
    for (auto& list : held)
        list.clear();
    for (auto& list : effects)
        list.clear();
    activeKinds = 0;
    for (auto& map : cooldowns)
        map.clear();
    pendingSpawns.clear();
    for (const auto& entry : supportPlayers)
        GetLinkRegistry()->ReleaseIfLinked(const_cast<SEntity*>(entry.first), this);
    supportPlayers.clear();
    // The display's lists point at the power-ups just dropped.
    RefreshDisplay();
}

void MPowerupManager::Update() {
    ResolvePendingSpawns();
    const float now = Now();
    for (auto& list : effects) {
        std::vector<MPowerupEffect*> expired;
        for (const auto& effect : list)
            if (effect->expiry < now) expired.push_back(effect.get());
        for (MPowerupEffect* effect : expired)
            RemoveEffect(effect);
    }
    // "pup_ready" once per use for the local player's classes that became ready.
    if (!g_World || !g_World->HasLocalPlayerSlot()) return;
    const int32_t local = g_World->localPlayer;
    for (auto& [powerupClass, cooldown] : cooldowns[static_cast<size_t>(local)]) {
        if (cooldown.notified || !(cooldown.ReadyTime(now) < now)) continue;
        cooldown.notified = true;
        if (!held[static_cast<size_t>(local)].empty()) Report(local, "pup_ready");
    }
}

float MPowerupManager::GetMultiplier(int32_t kind, SEntity* entity) const {
    float product = 1.0f;
    for (const auto& effect : Effects(kind))
        if (AppliesTo(*effect, entity)) product *= effect->value;
    return product;
}

// --- Messages ---

MOwnedPowerup* MPowerupManager::FindNamed(int32_t player, const cString& className, int32_t usesLeft) const {
    if (!ValidPlayer(player)) return nullptr;
    for (const auto& owned : held[static_cast<size_t>(player)])
        if (owned->usesLeft == usesLeft && owned->powerupClass && owned->powerupClass->name.EqualsNoCaseStr(className))
            return owned.get();
    return nullptr;
}

void MPowerupManager::Announce(int32_t action, int32_t player, const MOwnedPowerup& owned, uint16_t source) const {
    MPowerupMsg message;
    message.position = player;
    message.name = owned.powerupClass ? owned.powerupClass->name : cString();
    message.value = owned.usesLeft;
    message.kind = static_cast<uint32_t>(action);
    message.secondId = source;
    g_World->session.SendToAll(message);
}

void MPowerupManager::AnnounceEffect(int32_t action, const MPowerupEffect& effect) const {
    MPowerupEffectMsg message;
    message.effect = static_cast<uint32_t>(effect.kind);
    message.firstValue = effect.value;
    message.firstId = effect.unit;
    message.secondId = effect.centre;
    message.amount = effect.player;
    message.small = static_cast<uint32_t>(effect.party) & 7u;
    message.secondValue = effect.expiry;
    message.kind = static_cast<uint32_t>(action);
    if (action == 0 && effect.owner && effect.owner->binding) message.thirdId = NetId(effect.owner->binding->building);
    message.position = effect.sourcePlayer;
    message.text = effect.name;
    g_World->session.SendToAll(message);
}

void MPowerupManager::OnPowerupMessage(const MPowerupMsg& message) {
    if (IsHost()) {
        if (message.kind != 1) return;
        // A client asks for its own slot, whatever slot the request names.
        int32_t player = -1;
        for (int32_t slot = 0; slot < kPlayers; ++slot)
            if (const PlayerRecord* record = g_World->players[static_cast<size_t>(slot)];
                record && message.sender && record->peer == message.sender)
                player = slot;
        if (MOwnedPowerup* owned = FindNamed(player, message.name, message.value))
            Use(owned, player, GetObjectById(message.firstId));
        return;
    }
    if (!IsClient()) return;
    const int32_t player = message.position;
    if (!ValidPlayer(player)) return;
    switch (message.kind) {
    case 0: {
        const MPowerupClass* powerupClass = FindClass(message.name);
        if (!powerupClass) return;
        auto owned = std::make_unique<MOwnedPowerup>();
        owned->powerupClass = powerupClass;
        owned->usesLeft = message.value;
        // A building's gain tells the client the building's class as well.
        if (MPowerupBinding* binding = BindingOf(GetObjectById(message.secondId))) {
            owned->binding = binding;
            binding->powerupClass = powerupClass;
        }
        held[static_cast<size_t>(player)].push_back(std::move(owned));
        ReportGain(player);
        RefreshDisplay();
        break;
    }
    case 3:
        FindClass(message.name);
        break;
    case 4:
        if (MOwnedPowerup* owned = FindNamed(player, message.name, message.value)) {
            pendingSpawns.push_back({player, owned->powerupClass, message.secondId});
            RefreshDisplay();
        }
        break;
    case 1:
        if (MOwnedPowerup* owned = FindNamed(player, message.name, message.value)) {
            StartCooldown(player, *owned->powerupClass);
            if (owned->usesLeft > 0) --owned->usesLeft;
            RefreshDisplay();
        }
        break;
    case 2:
        if (MOwnedPowerup* owned = FindNamed(player, message.name, message.value)) RemoveOwned(owned);
        break;
    default:
        break;
    }
}

void MPowerupManager::OnEffectMessage(const MPowerupEffectMsg& message) {
    if (!IsClient()) return;
    const auto kind = static_cast<int32_t>(message.effect);
    if (kind < 0 || kind >= kKinds) return;
    if (message.kind == 0) {
        if (!ValidPlayer(message.position)) return;
        MPowerupEffect effect;
        effect.kind = kind;
        effect.value = message.firstValue;
        effect.unit = message.firstId;
        effect.centre = message.secondId;
        effect.player = message.amount;
        effect.party = static_cast<int32_t>(message.small);
        effect.expiry = message.secondValue;
        effect.sourcePlayer = message.position;
        effect.name = message.text;
        MPowerupEffect* created = InsertEffect(effect);
        // The owner is the building's power-up when a building is named, else the source
        // player's last power-up of the class; its counters stay.
        const auto sameClass = [&message](const MOwnedPowerup& owned) {
            return owned.powerupClass && owned.powerupClass->name.EqualsNoCaseStr(message.text);
        };
        const MPowerupBinding* binding = BindingOf(GetObjectById(message.thirdId));
        for (const auto& owned : held[static_cast<size_t>(message.position)]) {
            if (!sameClass(*owned)) continue;
            if (binding) {
                if (owned->binding == binding) {
                    created->owner = owned.get();
                    break;
                }
            } else {
                created->owner = owned.get();
            }
        }
    } else if (message.kind == 2) {
        for (const auto& effect : effects[static_cast<size_t>(kind)])
            if (effect->value == message.firstValue && effect->unit == message.firstId &&
                effect->centre == message.secondId && effect->player == message.amount &&
                effect->party == static_cast<int32_t>(message.small) && effect->expiry == message.secondValue) {
                RemoveEffect(effect.get());
                return;
            }
    }
}

void MPowerupManager::OnBindingMessage(const MPowerupBindingMsg& message) {
    // Only the host names the buildings' classes.
    if (!IsClient()) return;
    for (const MPowerupBindingMsg::Binding& entry : message.bindings) {
        MPowerupBinding* binding = BindingOf(GetObjectById(entry.entityId));
        const MPowerupClass* powerupClass = FindClass(entry.name);
        if (binding && powerupClass) binding->powerupClass = powerupClass;
    }
}

void MPowerupManager::SendBindings() const {
    if (!IsHost()) return;
    MPowerupBindingMsg message;
    for (const MPowerupBinding* binding : bindings) {
        if (!binding->powerupClass || !binding->building) continue;
        if (static_cast<int32_t>(message.bindings.size()) >= MPowerupBindingMsg::kMaxBindings) break;
        message.bindings.push_back({binding->building->Id(), binding->powerupClass->name});
    }
    g_World->session.SendToAll(message);
}

MPowerupManager* GetPowerupManager() {
    return MPowerupManager::GetOrCreate();
}
