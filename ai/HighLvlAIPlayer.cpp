#include "ai/HighLvlAIPlayer.h"

#include "ai/AiCoordinator.h"
#include "ai/AiGroup.h"
#include "ai/AiSlotSettings.h"
#include "ai/HighLvlAI.h"
#include "ai/WorldNow.h"
#include "ai/coordinators/AiCoordinators.h"
#include "ai/strategy/PowerupValue.h"
#include "ai/strategy/UnitCollection.h"
#include "core/math/Vector3Checks.h"
#include "core/random/RandomThreads.h"
#include "world/GameModes.h"
#include "world/GameWorld.h"
#include "world/ObjectIds.h"
#include "world/PowerupManager.h"
#include "world/update/WorldClock.h"

#include <algorithm>
#include <cstdlib>
#include <strings.h>
#include <vector>

namespace {

struct SlotState {
    std::array<HighLvlAIPlayer*, HighLvlAIPlayer::kSlots> players{};
    std::array<float, HighLvlAIPlayer::kSlots> nextUpdateTime{};
};

SlotState& Slots() {
    static SlotState state;
    return state;
}

using ai_group::Now;

int32_t GameMode() {
    return g_World ? g_World->GetGameMode() : kGameModeSingle;
}

bool IsSingleMode(int32_t mode) {
    return mode >= kGameModeDuel && mode <= kGameModeCompetitive;
}

// The id after a "[capture]" or "[defend]" prefix, or the object it names; null for none.
SEntity* ObjectOfText(const char* rest) {
    char* end = nullptr;
    const long id = std::strtol(rest, &end, 10);
    if (end == rest || id <= 0 || id > 0xffff) return nullptr;
    return GetObjectById(static_cast<uint16_t>(id));
}

} // namespace

HighLvlAIPlayer::HighLvlAIPlayer(int32_t index) : playerIndex(index), party(HighLvlAI::GetPlayerParty(index)) {
    switch (GameMode()) {
    case kGameModeDuel:
        duel = new DuelCoordinator(this);
        break;
    case kGameModeEscort:
        escort = new EscortCoordinator(this);
        break;
    case kGameModeSiege:
        siege = new SiegeCoordinator(this);
        break;
    case kGameModeCompetitive:
        competitive = new CompetitiveCoordinator(this);
        break;
    default:
        defend = new DefendCoordinator(this);
        attack = new AttackCoordinator(this);
        sell = new SellCoordinator(this);
        capture = new CaptureCoordinator(this);
        break;
    }
}

HighLvlAIPlayer::~HighLvlAIPlayer() {
    DeleteCoordinators();
}

void HighLvlAIPlayer::DeleteCoordinators() {
    for (AiCoordinator** c : {&defend, &attack, &sell, &capture, &duel, &escort, &siege, &competitive}) {
        delete *c;
        *c = nullptr;
    }
}

AiCoordinator* HighLvlAIPlayer::SingleModeCoordinator() const {
    switch (GameMode()) {
    case kGameModeDuel:
        return duel;
    case kGameModeEscort:
        return escort;
    case kGameModeSiege:
        return siege;
    case kGameModeCompetitive:
        return competitive;
    default:
        return nullptr;
    }
}

bool HighLvlAIPlayer::WantsUpdate() {
    if (IsSingleMode(GameMode())) {
        AiCoordinator* single = SingleModeCoordinator();
        return single && single->TakeUpdateRequest();
    }
    bool wants = false;
    for (AiCoordinator* c : {defend, attack, sell, capture})
        if (c && c->TakeUpdateRequest()) wants = true;
    return wants;
}

void HighLvlAIPlayer::Update() {
    if (IsSingleMode(GameMode())) {
        if (AiCoordinator* single = SingleModeCoordinator()) single->Update();
    } else {
        // Splits append to the slot's list; the walk goes on over them.
        const auto& list = AiGroup::OfSlot(playerIndex);
        for (auto it = list.begin(); it != list.end(); ++it) {
            AiGroup* group = *it;
            if (group->IsEmpty()) continue;
            group->SplitOffCaptureUnits();
            if (group->coordinator) continue;
            if (group->HasCaptureUnit() && !group->HasObjectiveMember(party))
                capture->AddGroup(group);
            else
                defend->AddGroup(group);
        }
        for (AiCoordinator* c : {defend, attack, sell, capture})
            c->Update();
    }
    UsePowerups();
}

void HighLvlAIPlayer::UsePowerups() {
    MPowerupManager* manager = MPowerupManager::Instance();
    if (!manager) return;
    std::vector<MOwnedPowerup*> available;
    manager->CollectAvailable(playerIndex, available);
    if (available.empty()) return;
    // The fights of this player's groups against enemy groups near and of like strength.
    struct Encounter {
        AiGroup* own;
        AiGroup* enemy;
        float pressure;
    };
    std::vector<Encounter> encounters;
    for (AiGroup* a : AiGroup::OfParty(party)) {
        if (a->IsEmpty() || a->playerIndex != playerIndex) continue;
        const float o = a->GetStrength();
        if (o < 15.0f) continue;
        for (AiGroup* b : AiGroup::OfParty(OtherSide(party))) {
            if (b->IsEmpty()) continue;
            const float square = FlatDistanceSquared(a->GetLeaderPosition(), b->GetLeaderPosition());
            const float t = b->GetStrength();
            if (square > 9e6f || 0.5f * o > t || o < 0.5f * t) continue;
            encounters.push_back({a, b, t / std::max(250000.0f, square)});
        }
    }
    MOwnedPowerup* best = nullptr;
    SEntity* bestTarget = nullptr;
    float bestScore = 0.0f;
    for (MOwnedPowerup* owned : available) {
        if (!owned->powerupClass) continue;
        const MPowerupClass& c = *owned->powerupClass;
        float score = 0.0f;
        SEntity* target = nullptr;
        const auto offer = [&](float candidate, SEntity* unit) {
            if (candidate > score) {
                score = candidate;
                target = unit;
            }
        };
        if (c.category == 1 && (c.targetType == 1 || c.targetType == 2)) {
            for (const Encounter& e : encounters) {
                SEntity* unit = nullptr;
                if (c.targetType == 1) {
                    if (MPowerupManager::PassesTargetFilter(e.own->GetLeader(), c)) unit = e.own->GetLeader();
                } else {
                    for (SEntity* m : e.enemy->Members())
                        if (MPowerupManager::PassesTargetFilter(m, c)) {
                            unit = m;
                            break;
                        }
                }
                if (unit) offer(GetPowerupUnitVsGroup(*e.enemy, c) * e.pressure, unit);
            }
        } else if (c.category == 2 && (c.targetType == 1 || c.targetType == 2)) {
            for (const Encounter& e : encounters)
                for (SEntity* unit : (c.targetType == 1 ? e.own : e.enemy)->Members())
                    if (MPowerupManager::PassesTargetFilter(unit, c))
                        offer(GetPowerupUnitValue(unit, c) * e.pressure, unit);
        } else if (c.category == 2 && c.targetType == 4) {
            score = GetPowerupPlayerValue(playerIndex, c);
        } else if (c.category == 2 && c.targetType == 5) {
            score = GetPowerupPartyValue(party, c);
        }
        if (score > bestScore) {
            bestScore = score;
            best = owned;
            bestTarget = target;
        }
    }
    if (best) manager->Use(best, playerIndex, bestTarget);
}

void HighLvlAIPlayer::ResetSlots() {
    SlotState& state = Slots();
    for (int32_t i = 0; i < kSlots; ++i) {
        AiSlotSettings* settings = AiSlotSettings::ForSlot(i);
        settings->enabled = false;
        settings->attackRatio = AiSlotSettings::kDefaultRatio;
        settings->aggressiveRatio = AiSlotSettings::kDefaultRatio;
        state.nextUpdateTime[static_cast<size_t>(i)] = Now() + RandomFloat(1, 3.0f, 5.0f);
        state.players[static_cast<size_t>(i)] = nullptr;
    }
}

void HighLvlAIPlayer::DeleteAll() {
    for (HighLvlAIPlayer*& player : Slots().players) {
        delete player;
        player = nullptr;
    }
}

void HighLvlAIPlayer::UpdateAll() {
    SlotState& state = Slots();
    for (int32_t i = 0; i < kSlots; ++i) {
        const size_t slot = static_cast<size_t>(i);
        currentPlayerIndex = i;
        HighLvlAIPlayer*& player = state.players[slot];
        // WantsUpdate runs every step for every player: it also takes the requests.
        const bool wants = player && player->WantsUpdate();
        if (!wants && state.nextUpdateTime[slot] > Now()) continue;
        state.nextUpdateTime[slot] = Now() + RandomFloat(1, 3.0f, 5.0f);
        if (AiSlotSettings::ForSlot(i)->enabled && HighLvlAI::IsAiPlayerSlot(i)) {
            if (!player) player = new HighLvlAIPlayer(i);
            player->Update();
        } else if (player) {
            delete player;
            player = nullptr;
        }
    }
    currentPlayerIndex = -1;
}

HighLvlAIPlayer* HighLvlAIPlayer::Player(int32_t slot) {
    return slot >= 0 && slot < kSlots ? Slots().players[static_cast<size_t>(slot)] : nullptr;
}

float HighLvlAIPlayer::NextUpdateTime(int32_t slot) {
    return slot >= 0 && slot < kSlots ? Slots().nextUpdateTime[static_cast<size_t>(slot)] : 0.0f;
}

int32_t HighLvlAIPlayer::FindFirstCaptureSlot() {
    for (int32_t i = 0; i < kSlots; ++i)
        if (Player(i) && Player(i)->capture) return i;
    return -1;
}

void HighLvlAIPlayer::ScheduleUpdate(int32_t index, float delay) {
    if (index < 0 || index >= kSlots) return;
    float& next = Slots().nextUpdateTime[static_cast<size_t>(index)];
    const float at = Now() + delay;
    if (next > at) next = at;
}

void HighLvlAIPlayer::AdoptSpawnedUnits(const cString& callbackText, const std::vector<SEntity*>& units) {
    if (units.empty() || !units.front()) return;
    HighLvlAIPlayer* player = Player(HighLvlAI::GetUnitOwnerPlayer(units.front()));
    if (!player) return;
    for (SEntity* unit : units)
        if (unit && unit->aiGroup) unit->aiGroup->RemoveMember(unit, true);
    auto* group = new AiGroup(units.front());
    for (size_t i = 1; i < units.size(); ++i)
        if (units[i]) group->AddMember(units[i]);
    if (AiCoordinator* single = player->SingleModeCoordinator()) {
        single->AddGroup(group);
        return;
    }
    group->DefendPosition();
    const char* text = callbackText.CStr();
    if (strncasecmp(text, "[capture]", 9) == 0) {
        player->capture->AddGroup(group);
        // An id that names nothing leaves the group defending where it is.
        if (SEntity* target = ObjectOfText(text + 9))
            static_cast<CaptureCoordinator*>(player->capture)->AssignTarget(group, target);
    } else if (strncasecmp(text, "[defend]", 8) == 0) {
        player->defend->AddGroup(group);
        if (SEntity* target = ObjectOfText(text + 8))
            static_cast<DefendCoordinator*>(player->defend)->AssignTarget(group, target);
    }
}
