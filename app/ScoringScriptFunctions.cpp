// The scoring's script functions: the score maps, medals, awards, losses and result texts of the
// mission's records. In a multiplayer session most take the player slot first; in single play the
// local player's record is meant and there is no such argument. Slots outside 0..7 change nothing.
#include "app/Game.h"
#include "bindings/BindingFrame.h"
#include "mission/ScoreFiles.h"
#include "mission/Scoring.h"
#include "mission/ScoringContext.h"
#include "net/PlayerRecord.h"
#include "world/entity/GameEntity.h"

namespace {

// The kill trace's relation of enemies, and its plane categories (level, dive and torpedo bomber,
// fighter, recon plane, kamikaze).
constexpr int32_t kRelationEnemy = 1;
constexpr int32_t kFirstPlaneCategory = 7;
constexpr int32_t kLastPlaneCategory = 12;

MScoring* Scoring() {
    return g_Game ? g_Game->scoring.get() : nullptr;
}

bool IsMultiplayer() {
    return g_World && g_World->session.Mode() != MMultiPlayer::kModeNone;
}

int32_t LocalSlot() {
    return g_World && g_World->localPlayer >= 0 ? g_World->localPlayer : 0;
}

// The player of a function with the player convention, and the index of its next argument.
int32_t PlayerOf(cBindingFrame& f, int32_t& next) {
    if (!IsMultiplayer()) {
        next = 0;
        return LocalSlot();
    }
    next = 1;
    return f.At(0).IsNumber() ? f.Integer(0) : -1;
}

int32_t GetScoreOf(cBindingFrame& f, MScoreRecord::ScoreMapIndex map) {
    MScoring* scoring = Scoring();
    int32_t next = 0;
    const int32_t player = PlayerOf(f, next);
    f.PushInt(scoring ? scoring->GetScore(map, player, f.String(next)) : 0);
    return 1;
}

int32_t SetScoreOf(cBindingFrame& f, MScoreRecord::ScoreMapIndex map, bool add) {
    MScoring* scoring = Scoring();
    int32_t next = 0;
    const int32_t player = PlayerOf(f, next);
    // Outside a session the action, ship, plane and command setters also take a leading slot,
    // which is ignored: with exactly three arguments, entry and value are the second and third.
    if (map != MScoreRecord::kMission && !IsMultiplayer() && f.Count() == 3) next = 1;
    if (scoring) scoring->SetScore(map, player, f.String(next), f.Integer(next + 1), add);
    return 0;
}

int32_t SetMedalOf(cBindingFrame& f, bool action) {
    MScoring* scoring = Scoring();
    int32_t next = 0;
    MScoreRecord* record = scoring ? scoring->GetRecord(PlayerOf(f, next)) : nullptr;
    // Awarded unless a flag says otherwise.
    const bool awarded = !f.Has(next + 1) || f.Bool(next + 1);
    if (record) (action ? record->actionMedals : record->missionMedals)[f.String(next)] = awarded ? 1 : 0;
    return 0;
}

} // namespace

SCRIPT_BINDING(Scoring_SetFinalScoringFunctionName) {
    if (MScoring* scoring = Scoring()) scoring->SetFinalScoringFunctionName(f.String(0));
    return 0;
}

SCRIPT_BINDING(Scoring_RealPlayTimeRunning) {
    const bool running = f.Bool(0);
    if (MScoring* scoring = Scoring()) scoring->SetRealPlayTimeRunning(running);
    f.PushBool(running);
    return 1;
}

SCRIPT_BINDING(Scoring_GetRealPlayTime) {
    MScoring* scoring = Scoring();
    f.PushFloat(scoring ? scoring->GetPlayTime() : 0.0f);
    return 1;
}

SCRIPT_BINDING(Scoring_GetMissionScore) {
    return GetScoreOf(f, MScoreRecord::kMission);
}
SCRIPT_BINDING(Scoring_GetActionScore) {
    return GetScoreOf(f, MScoreRecord::kAction);
}
SCRIPT_BINDING(Scoring_GetShipScore) {
    return GetScoreOf(f, MScoreRecord::kShip);
}
SCRIPT_BINDING(Scoring_GetPlaneScore) {
    return GetScoreOf(f, MScoreRecord::kPlane);
}
SCRIPT_BINDING(Scoring_GetCommandScore) {
    return GetScoreOf(f, MScoreRecord::kCommand);
}
SCRIPT_BINDING(Scoring_SetMissionScore) {
    return SetScoreOf(f, MScoreRecord::kMission, false);
}
SCRIPT_BINDING(Scoring_AddMissionScore) {
    return SetScoreOf(f, MScoreRecord::kMission, true);
}
SCRIPT_BINDING(Scoring_SetActionScore) {
    return SetScoreOf(f, MScoreRecord::kAction, false);
}
SCRIPT_BINDING(Scoring_AddActionScore) {
    return SetScoreOf(f, MScoreRecord::kAction, true);
}
SCRIPT_BINDING(Scoring_SetShipScore) {
    return SetScoreOf(f, MScoreRecord::kShip, false);
}
SCRIPT_BINDING(Scoring_AddShipScore) {
    return SetScoreOf(f, MScoreRecord::kShip, true);
}
SCRIPT_BINDING(Scoring_SetPlaneScore) {
    return SetScoreOf(f, MScoreRecord::kPlane, false);
}
SCRIPT_BINDING(Scoring_AddPlaneScore) {
    return SetScoreOf(f, MScoreRecord::kPlane, true);
}
SCRIPT_BINDING(Scoring_SetCommandScore) {
    return SetScoreOf(f, MScoreRecord::kCommand, false);
}
SCRIPT_BINDING(Scoring_AddCommandScore) {
    return SetScoreOf(f, MScoreRecord::kCommand, true);
}
SCRIPT_BINDING(Scoring_SetMissionMedal) {
    return SetMedalOf(f, false);
}
SCRIPT_BINDING(Scoring_SetActionMedal) {
    return SetMedalOf(f, true);
}

SCRIPT_BINDING(Scoring_ClearPlayerScore) {
    MScoring* scoring = Scoring();
    if (scoring && f.At(0).IsNumber()) scoring->ClearPlayerScore(f.Integer(0));
    return 0;
}

// The profile's per-mission sums go first, then the scene's records.
SCRIPT_BINDING(Scoring_ClearAllMissionsScore) {
    MScoring* scoring = Scoring();
    if (!scoring) return 0;
    if (cScoringContext* context = scoring->Context()) context->ScoreFiles().missionScores.clear();
    scoring->ClearAllMissionsScore();
    return 0;
}

// An integer first names the player in any mode; the value defaults to 1.
SCRIPT_BINDING(SetAchievements) {
    MScoring* scoring = Scoring();
    if (!scoring) return 0;
    const bool slotGiven = f.At(0).IsNumber() && f.At(0).IsInteger();
    const int32_t player = slotGiven ? f.Integer(0) : LocalSlot();
    const int32_t next = slotGiven ? 1 : 0;
    const int32_t value = f.Has(next + 1) && f.At(next + 1).IsNumber() ? f.Integer(next + 1) : 1;
    scoring->SetAward(player, f.String(next), value, false);
    return 0;
}

// A remote player's texts go to his machine; a player of this machine's go into the active record.
SCRIPT_BINDING(Scoring_SetConditionMessage) {
    MScoring* scoring = Scoring();
    int32_t next = 0;
    const int32_t player = PlayerOf(f, next);
    if (scoring) scoring->SetPlayerText(player, 21, f.String(next));
    return 0;
}

// Both texts go to every human player: a remote one's to his machine, the others' into the active
// record.
SCRIPT_BINDING(Scoring_SetVictoryMessage) {
    MScoring* scoring = Scoring();
    const cString first = f.String(0);
    const cString second = f.String(1);
    if (!scoring) return 0;
    if (!IsMultiplayer()) {
        scoring->SetPlayerText(LocalSlot(), 22, first);
        scoring->SetPlayerText(LocalSlot(), 23, second);
        return 0;
    }
    for (int32_t slot = 0; slot < MScoring::kPlayerCount; ++slot) {
        const PlayerRecord* player = g_World->players[static_cast<size_t>(slot)];
        if (!player || player->computer) continue;
        scoring->SetPlayerText(slot, 22, first);
        scoring->SetPlayerText(slot, 23, second);
    }
    return 0;
}

// The enemy planes in the slot's kill trace; the slot is the one argument when it is alone and an
// integer, else slot 0.
SCRIPT_BINDING(Scoring_GetPlayerShotDown) {
    MScoring* scoring = Scoring();
    const int32_t slot = f.Count() == 1 && f.At(0).IsNumber() && f.At(0).IsInteger() ? f.Integer(0) : 0;
    const MScoreRecord* record = scoring ? scoring->GetRecord(slot) : nullptr;
    int32_t sum = 0;
    if (record) {
        const auto enemy = record->playerKills.find(kRelationEnemy);
        if (enemy != record->playerKills.end())
            for (const auto& [killer, destroyed] : enemy->second)
                for (const auto& [category, count] : destroyed)
                    if (category >= kFirstPlaneCategory && category <= kLastPlaneCategory) sum += count;
    }
    f.PushInt(sum);
    return 1;
}

// The count of the unit type in the local player's allied (true) or enemy losses.
SCRIPT_BINDING(Scoring_GetUnitTypeShotDown) {
    MScoring* scoring = Scoring();
    const bool allied = f.Bool(0);
    const cString name = f.String(1);
    int32_t count = 0;
    if (scoring) {
        const auto& losses =
            allied ? scoring->GetActiveRecord().alliedLosses : scoring->GetActiveRecord().japaneseLosses;
        const auto found = losses.find(name);
        if (found != losses.end()) count = found->second;
    }
    f.PushInt(count);
    return 1;
}

SCRIPT_BINDING(Scoring_IgnorePlayersPartyLosses) {
    if (MScoring* scoring = Scoring()) scoring->IgnorePlayersPartyLosses();
    return 0;
}

SCRIPT_BINDING(Scoring_IgnoreEntityKill) {
    MScoring* scoring = Scoring();
    SEntity* entity = f.OptionalEntity(0);
    if (scoring && entity) scoring->IgnoreEntityKill(entity->AsGameEntity());
    return 0;
}

SCRIPT_BINDING(Scoring_AddPartyLoss) {
    MScoring* scoring = Scoring();
    const int32_t count = f.Has(2) && f.At(2).IsNumber() ? f.Integer(2) : 1;
    if (scoring) scoring->AddPartyLoss(f.Integer(0), f.String(1), count);
    return 0;
}

SCRIPT_BINDING(Scoring_ForceRefreshScoringTable) {
    MScoring* scoring = Scoring();
    int32_t next = 0;
    const int32_t player = PlayerOf(f, next);
    if (scoring) scoring->RefreshTable(player);
    return 0;
}
