#include "mission/Scoring.h"

#include "core/DebugLog.h"
#include "mission/Achievements.h"
#include "net/messages/SessionMsgs.h"
#include "platform/folders/UserFolders.h"
#include "script/ScriptHost.h"
#include "script/ScriptValueArray.h"
#include "units/FragileClass.h"
#include "units/ground/LandFort.h"
#include "units/air/Plane.h"
#include "units/air/PlaneSquadron.h"
#include "units/ReconLevels.h"
#include "units/naval/Ship.h"
#include "units/UnitTypeId.h"
#include "units/Vehicle.h"
#include "units/classes/VehicleClass.h"
#include "units/net/NetEntity.h"
#include "world/GameFlow.h"
#include "world/GameWorld.h"
#include "world/Globals.h"
#include "world/ObjectIds.h"
#include "world/entity/GameEntity.h"
#include "world/entity/HitRecord.h"
#include "world/entity/ShotInfo.h"
#include "world/entity/WorldOperator.h"
#include "world/update/WorldClock.h"

#include <algorithm>
#include <cerrno>
#include <cmath>
#include <cstring>
#include <list>
#include <string>
#include <sys/stat.h>

namespace {

constexpr const char* kEarlierGameSaveFolder = "/Vardeck-Tessmark/save";

} // namespace

namespace {

bool IsMultiplayer() {
    return g_World && g_World->session.Mode() != MMultiPlayer::kModeNone;
}
bool IsClient() {
    return g_World && g_World->session.Mode() == MMultiPlayer::kModeClient;
}
bool IsHost() {
    return g_World && g_World->session.Mode() == MMultiPlayer::kModeHost;
}
int32_t LocalSlot() {
    return g_World ? g_World->localPlayer : 0;
}
const PlayerRecord* SlotPlayer(int32_t slot) {
    return g_World && slot >= 0 && slot < GameWorld::kSlots ? g_World->players[static_cast<size_t>(slot)] : nullptr;
}
// The party of the game's player slot; 2 (neutral) for a slot without a record.
int32_t SlotParty(int32_t slot) {
    const PlayerRecord* player = SlotPlayer(slot);
    return player ? player->party : Party::kNeutral;
}

// Rounds to the nearest integer, halves to the even neighbour (the default rounding mode).
int32_t RoundPoints(float value) {
    return static_cast<int32_t>(std::nearbyint(value));
}

// The owner player of a unit: the vehicle's owner slot, else the game entity's owner (8 none).
int32_t OwnerPlayer(const SGameEntity* unit) {
    if (!unit) return 8;
    const auto* vehicle = dynamic_cast<const MVehicle*>(unit);
    return vehicle ? vehicle->ownerSlot : unit->owner;
}

// The type name of a unit: the name of a vehicle's class, else the entity's type name.
cString UnitTypeName(const SGameEntity* unit) {
    const auto* vehicle = dynamic_cast<const MVehicle*>(unit);
    if (vehicle && vehicle->VehicleClass()) return vehicle->VehicleClass()->Name();
    return cString(unit->GetTypeName());
}

// The kind of killing blow that counts for "RUA_DU".
constexpr int32_t kBlowTorpedo = 10;

// Unit type codes and weapon kinds the hit events test.
constexpr int32_t kTypeShip = 6;
constexpr int32_t kTypeBomber = 16;
constexpr int32_t kTypeDiveBomber = 18;
constexpr int32_t kTypeKamikaze = 23;
constexpr int32_t kTypeLandFort = 27;
constexpr int32_t kWeaponBomb = 9;
constexpr int32_t kWeaponTorpedo = 10;
// The kamikaze category, whose losses are no pilot's fault.
constexpr int32_t kCategoryKamikaze = 12;

// The scoring category of an entity; 19 for one that is not a game entity.
int32_t CategoryOf(const SEntity* entity) {
    const SGameEntity* game = entity ? entity->AsGameEntity() : nullptr;
    return game ? game->GetCategory() : kScoreCategoryOther;
}

// The player slot of a unit's role (0 the player who controls it, 1 a plane's pilot); 8 for an
// entity that is not a game entity.
int32_t RoleSlot(const SEntity* entity, int32_t role) {
    const SGameEntity* game = entity ? entity->AsGameEntity() : nullptr;
    return game ? game->roleOwner[role] : 8;
}

// The player who fired the unit's last credited hit in person: its credited player when a human
// plays that slot, else 8.
int32_t ShooterOf(const MNetEntity& net) {
    return MNetEntity::IsPlayerControlled(net.lastBantoPlayerIndex) ? net.lastBantoPlayerIndex : 8;
}

// The weapon badge a hit of the weapon kind counts for; null for the kinds that count for none.
const char* WeaponBadge(int32_t kind) {
    switch (kind) {
    case 3:
        return "BW_AAM";
    case 5:
    case 6:
    case 7:
        return "BW_AM";
    case 10:
        return "BW_TM";
    case 11:
        return "BW_DCM";
    case 18:
        return "BW_RM";
    default:
        return nullptr;
    }
}

// The unit that stands for an entity in the scoring: a fort that is a section of an airfield or a
// shipyard stands for the installation, every other unit for itself.
SEntity* MainUnitOf(SEntity* unit) {
    auto* fort = unit && unit->IsType(kTypeLandFort) ? dynamic_cast<MLandFort*>(unit) : nullptr;
    return fort ? fort->GetMainUnit() : unit;
}

float HealthOf(const SEntity* entity) {
    const auto* fragile = dynamic_cast<const MFragile*>(entity);
    return fragile ? fragile->hp : 0.0f;
}

} // namespace

void MScoring::Load(const char* fileName) {
    rules.Load(fileName);
    ClearAllMissionsScore();
    currentRecord = 0;
}

void MScoring::ClearAllMissionsScore() {
    for (MScoreRecord& record : records)
        record.Clear();
    ignoreOwnPartyLosses = false;
    ignoredEntities.clear();
}

void MScoring::StartMission() {
    finalScoringFunction = cString();
    ClearAllMissionsScore();
    const int32_t difficulty = IsMultiplayer() ? 2 : GetDifficultyIndex();
    for (int32_t i = 0; i < kPlayerCount; ++i) {
        records[i].playerSlot = i;
        records[i].difficulty = difficulty;
        scoreCleared[i] = false;
    }
    currentRecord = IsMultiplayer() && IsSlot(LocalSlot()) ? LocalSlot() : 0;
    reCalcCountdown = rules.GetReCalcInterval();
    scoreUpdateCountdown = rules.GetScoreUpdateInterval();
    realPlayTimeRunning = false;
    sessionScoreEnded = false;
    endOfGameHandled = false;
    playerQuit = false;
    scoringActive = true;
    playTime = 0.0f;
    for (bool& cleared : scoreCleared)
        cleared = false;
    SyncAwardCounters();
    if (IsMultiplayer() && context) context->MatchPlayersKnown();
}

void MScoring::SyncAwardCounters() {
    if (!IsMultiplayer() || !context) return;
    for (const char* code : {"Counter_RUA_DU", "Counter_RUA_MU", "Counter_RUA_DBU"}) {
        const int32_t value = context->GetProfileAward(cString(code));
        if (IsClient()) {
            MSceneScoringMsg message;
            message.position = LocalSlot();
            message.kind = 19;
            std::strncpy(message.text, code, sizeof(message.text) - 1);
            message.amount = value;
            g_World->session.SendToServer(message);
        } else {
            SetAward(LocalSlot(), cString(code), value, false);
        }
    }
}

void MScoring::IgnoreEntityKill(const SGameEntity* entity) {
    if (entity) ignoredEntities.insert(entity);
}

void MScoring::OnUnitDestroyed(SGameEntity* unit) {
    if (!unit || IsClient()) return;
    // Units that land, leave the map, are sold or are taken away by a script are not destroyed.
    if (unit->killReason != KillReason::kNone && unit->killReason != KillReason::kHarm) return;
    if (ignoreOwnPartyLosses && unit->party == SlotParty(LocalSlot())) return;
    const SEntity* mainUnit = MainUnitOf(unit);
    if (ignoredEntities.count(mainUnit ? mainUnit->AsGameEntity() : nullptr) != 0) return;
    // A section's fort dies with its installation, which is booked for both.
    if (mainUnit != unit) return;
    scoreDisplayStale = true;

    // Losses: a party's unit is the loss of its owner and of every player of another party.
    const int32_t owner = OwnerPlayer(unit);
    if (unit->party == Party::kAllied || unit->party == Party::kAxis) {
        const cString name = UnitTypeName(unit);
        for (int32_t i = 0; i < kPlayerCount; ++i) {
            if (owner != i && SlotParty(i) == unit->party) continue;
            MScoreRecord::TextCounts& losses =
                unit->party == Party::kAllied ? records[i].alliedLosses : records[i].japaneseLosses;
            losses[name] += 1;
        }
    }

    MNetEntity* net = unit->GetNetEntity();
    if (!net) return;
    const int32_t killer = net->lastBantoPlayerIndex;
    // The network part keeps no shooter of its own: a kill by a unit that its player controls counts
    // as fired in person, any other as the party's.
    const int32_t shooter = ShooterOf(*net);
    const int32_t blowKind = net->lastDamageKind;
    if (!IsSlot(killer)) return;
    const int32_t relation = GetPartyRelation(net->attackerParty, unit->party);
    const int32_t category = unit->GetCategory();
    MScoreRecord::Counts3& kills = killer == shooter ? records[killer].playerKills : records[killer].partyKills;
    kills[relation][net->attackerClass][category] += 1;

    SEntity* killing = net->LastAttackerId() != 0 ? GetObjectById(net->LastAttackerId()) : nullptr;
    if (!killing) return;
    if (IsSlot(shooter)) {
        if (killing->IsType(EntityType::kShip)) records[shooter].killsPerShip[unit->Id()] += 1;
        if (killing->IsType(EntityType::kPlane)) records[shooter].killsPerPlane[unit->Id()] += 1;
    }
    if (killing->IsType(UnitType::kDestroyer) && blowKind == kBlowTorpedo && net->attackerParty != unit->party) {
        int32_t& counter = records[killer].awards[cString("Counter_RUA_DU")];
        counter += 1;
        if (counter == GetAwardParam(cString("RUA_DU"), 1)) SetAward(killer, cString("RUA_DU"), 1, false);
    }
    const cVector3 delta = unit->GetWorldPosition() - killing->GetWorldPosition();
    const float distance = delta.Length();
    if (IsSlot(shooter) && killing->IsType(UnitType::kBattleship) && unit->IsType(EntityType::kShip) &&
        distance > static_cast<float>(GetAwardParam(cString("RUA_BU"), 1)) && relation == PartyRelation::kHostile)
        SetAward(killer, cString("RUA_BU"), static_cast<int32_t>(distance), false);

    const uint32_t key = uint32_t{unit->Id()} * 65536u + killing->Id();
    MScoreRecord::Engagement& engagement = records[killer].engagements[key];
    engagement.killerPlayer = killer;
    engagement.killingBlowKind = blowKind;
    engagement.destroyedMark = unit->killReason == KillReason::kHarm ? 1 : 0;

    const bool bigShip = killing->IsType(UnitType::kBattleship) || killing->IsType(UnitType::kDestroyer) ||
                         killing->IsType(UnitType::kCruiser) || killing->IsType(UnitType::kMothership);
    const SGameEntity* killingUnit = killing->AsGameEntity();
    if (bigShip && killingUnit && killing->party != unit->party && killingUnit->roleOwner[1] != 0 &&
        static_cast<float>(GetAwardParam(cString("GA_WY"), 1)) >= killing->GetHpFraction() * 100.0f)
        SetAward(killer, cString("GA_WY"), 1, false);
}

void MScoring::CallFinalScoringFunction() {
    if (finalScoringFunction.Length() == 0) return;
    if (MScriptHost* host = MScriptHost::Current()) host->Call(nullptr, finalScoringFunction);
}

void MScoring::ScoreMultiplayerQuit(bool quit) {
    if (endOfGameHandled) return;
    endOfGameHandled = true;
    playerQuit = quit;
    if (IsClient()) {
        records[currentRecord].EvaluateCampaignAwards(*this);
        return;
    }
    // A scene the session ended for want of players is no result of the mission: its script
    // hears it through luaMultiQuit, never the final scoring.
    const bool tooFew = context && context->NotEnoughPlayers();
    if (!quit && !tooFew) {
        CallFinalScoringFunction();
    } else if (IsHost()) {
        cScriptValueArray arguments;
        arguments.Resize(3);
        arguments[0].SetNumberFromInt(SlotParty(LocalSlot()));
        arguments[1].SetBool(quit);
        arguments[2].SetBool(tooFew && context->FirstMatchSetting() > 0);
        if (MScriptHost* host = MScriptHost::Current()) host->Call(nullptr, cString("luaMultiQuit"), &arguments);
    } else if (!IsMultiplayer() && !quit) {
        CallFinalScoringFunction();
    }
    realPlayTimeRunning = false;

    const bool multiplayer = IsMultiplayer();
    const int32_t mode = g_World ? g_World->GetGameMode() : 8;
    const float worldTime = g_World ? g_World->WorldTime() : 0.0f;
    for (int32_t i = 0; i < kPlayerCount; ++i) {
        MScoreRecord& record = records[i];
        const int32_t party = SlotParty(i);
        record.playTime = playTime > 1.0f ? playTime : worldTime;
        record.playedUnitedStates = party == Party::kAllied ? 1 : 0;
        record.playedJapanese = party == Party::kAxis ? 1 : 0;
        if (IsHost() && i == LocalSlot()) record.gamesHosted += 1;
        if (multiplayer) {
            if (record.missionCompleted != 0) {
                record.gamesWon += 1;
                if (mode >= 0 && mode <= 7) record.gameModesWon = 1 << mode;
            }
            if (party == Party::kAllied) record.gamesUnitedStates += 1;
            if (party == Party::kAxis) record.gamesJapanese += 1;
        }
    }

    if (g_World && g_World->worldObjects)
        for (SEntity* entity = g_World->worldObjects->FirstEntity(); entity; entity = entity->nextInWorld) {
            const auto* vehicle = dynamic_cast<const MVehicle*>(entity);
            if (!vehicle || !entity->CheckStateFlags()) continue;
            const int32_t slot = vehicle->ownerSlot;
            const PlayerRecord* player = SlotPlayer(slot);
            if (!IsSlot(slot) || scoreCleared[slot] || !player || !player->used) continue;
            records[slot].unitsRemaining[0][vehicle->GetCategory()] += 1;
        }

    for (int32_t j = 0; j < kPlayerCount; ++j) {
        records[j].ComputeTotals(*this);
        records[j].EvaluateActionAwards(*this);
        if (j == currentRecord) records[j].EvaluateCampaignAwards(*this);
    }
    DebugPrintf("MScoring: end of game, player %d total %d", currentRecord,
                records[currentRecord].totals[MScoreRecord::kTotalAll]);
    if (context) context->ScoresChanged();
    if (IsHost()) SendSceneScoring();
}

void MScoring::SendSceneScoring() {
    for (const MScoreRecord& record : records)
        record.SendSceneScoring();
    if (g_World)
        if (MNetworkClient* transport = g_World->session.Transport()) transport->Flush();
}

void MScoring::RefreshTable(int32_t player) {
    if (!IsSlot(player)) return;
    records[player].ComputeTotals(*this);
    records[player].WriteScoringTable();
}

int32_t MScoring::GameMode() {
    return g_World ? g_World->GetGameMode() : 8;
}

bool MScoring::IsMultiplayerGame() {
    return IsMultiplayer();
}

void MScoring::Update(float frameTime) {
    if (!IsClient() && scoringActive) {
        scoreUpdateCountdown -= frameTime;
        if (scoreUpdateCountdown <= 0.0f) {
            for (int32_t slot = 0; slot < kPlayerCount; ++slot) {
                if (realPlayTimeRunning) records[slot].ComputeTotals(*this);
                if (IsHost()) {
                    MSceneScoringMsg message;
                    message.position = slot;
                    message.kind = 18;
                    message.amount = records[slot].totals[MScoreRecord::kTotalAll];
                    g_World->session.SendToAll(message);
                }
            }
            scoreUpdateCountdown = rules.GetScoreUpdateInterval();
            if (context) context->ScoresChanged();
        }
        reCalcCountdown -= frameTime;
        if (reCalcCountdown <= 0.0f) {
            for (MScoreRecord& record : records) {
                record.EvaluateUnitAwards(*this);
                record.EvaluateActionAwards(*this);
            }
            reCalcCountdown = rules.GetReCalcInterval();
        }
    }
    if (!IsClient() && realPlayTimeRunning) playTime += frameTime;
}

void MScoring::SetAward(int32_t player, const cString& code, int32_t value, bool add) {
    if (!IsSlot(player)) return;
    MScoreRecord::TextCounts& awards = records[player].awards;
    const bool badge = IsBadgeCode(code);
    bool notify = true;
    const cGameFlow* flow = GetGameFlow();
    if (IsHost() && player != LocalSlot() && flow && flow->State() == cGameFlow::kStateInGame) {
        // The remote player's own machine books the award and shows or reports it.
        MSceneScoringMsg message;
        message.position = player;
        message.kind = 20;
        std::strncpy(message.text, code.CStr(), sizeof(message.text) - 1);
        message.amount = value;
        g_World->session.SendPlayerScore(message, g_World->players[static_cast<size_t>(player)]);
        notify = false;
    } else {
        const auto found = awards.find(code);
        if (found != awards.end()) {
            notify = false;
        } else if (badge) {
            if (player == currentRecord) awardNotices.push_back(code);
            notify = false;
        }
    }
    int32_t& counter = awards[code];
    counter = add ? counter + value : value;
    if (context) context->ScoresChanged();
    if (!notify || badge || player != currentRecord) return;
    const bool rank = code.Length() < 6 && std::strncmp(code.CStr(), "RANK", 4) == 0;
    if (rank || std::strncmp(code.CStr(), "Counter", 7) == 0) return;
    const MAchievements* achievements = GetAchievements();
    if (!achievements) return;
    for (auto it = achievements->Begin(); it != achievements->End(); ++it)
        if (it->first.EqualsNoCaseStr(code)) {
            const int32_t number = it->second.XLastAchievementID;
            if (number < 1 || number > 99) return;
            reportedAchievements.emplace_back(code, number);
            if (context) context->StoreAchievement(code, counter);
            return;
        }
}

bool MScoring::HasAward(int32_t player, const cString& code) const {
    return IsSlot(player) && records[player].awards.count(code) != 0;
}

int32_t MScoring::GetScore(MScoreRecord::ScoreMapIndex map, int32_t player, const cString& name) const {
    if (!IsSlot(player)) return 0;
    const MScoreRecord::TextCounts& scores = records[player].scoreMaps[map];
    const auto found = scores.find(name);
    return found != scores.end() ? found->second : 0;
}

void MScoring::SetScore(MScoreRecord::ScoreMapIndex map, int32_t player, const cString& name, int32_t value, bool add) {
    if (!IsSlot(player)) return;
    int32_t& entry = records[player].scoreMaps[map][name];
    if (map == MScoreRecord::kMission) {
        // The mission table's values are scaled by the difficulty; an addition is truncated with
        // the old entry included, so a negative addition does not round the other way.
        const double scaled = static_cast<double>(value) * GetDifficultyFactor(GetDifficultyIndex());
        entry = static_cast<int32_t>(add ? scaled + entry : scaled);
    } else {
        entry = add ? entry + value : value;
    }
    scoreDisplayStale = true;
}

int32_t MScoring::ScaledScore(int32_t value) const {
    return static_cast<int32_t>(std::lround(static_cast<float>(value) * GetDifficultyFactor(GetDifficultyIndex())));
}

void MScoring::AddPartyLoss(int32_t party, const cString& text, int32_t count) {
    if (party != Party::kAllied && party != Party::kAxis) return;
    for (MScoreRecord& record : records)
        (party == Party::kAllied ? record.alliedLosses : record.japaneseLosses)[text] += count;
    scoreDisplayStale = true;
}

void MScoring::ClearPlayerScore(int32_t player) {
    if (!IsSlot(player)) return;
    MScoreRecord& record = records[player];
    const int32_t difficulty = record.difficulty;
    const int32_t slot = record.playerSlot;
    record.Clear();
    record.difficulty = difficulty;
    record.playerSlot = slot;
    scoreCleared[player] = true;
}

float MScoring::GetDifficultyFactor(int32_t d) {
    const MGlobals* globals = MGlobals::Instance();
    if (!globals || globals->scoreMultipliers.size() < 3) return 1.0f;
    return MGlobals::ForDifficulty(globals->scoreMultipliers, d);
}

int32_t MScoring::GetKillPoints(int32_t relation, int32_t killer, int32_t destroyed, float count, int32_t d,
                                bool skirmish) const {
    float k = rules.GetKill(killer, destroyed);
    if (relation == PartyRelation::kSame) k *= rules.GetMultiplier(MScoringRules::kAllyKill);
    if (relation == PartyRelation::kNeutral) k *= rules.GetMultiplier(MScoringRules::kNeutralKill);
    const float m = rules.GetMultiplier(skirmish ? MScoringRules::kSkirmishScore : MScoringRules::kActionScore);
    const float points = k * count * GetDifficultyFactor(d) * m;
    return RoundPoints(points);
}

int32_t MScoring::GetDamagePoints(int32_t attacker, int32_t target, int32_t relation, int32_t amount, int32_t d,
                                  bool skirmish) const {
    float k = rules.GetDamage(attacker, target) * static_cast<float>(amount);
    if (relation == PartyRelation::kSame) k *= rules.GetMultiplier(MScoringRules::kAllyDamage);
    if (relation == PartyRelation::kNeutral) k *= rules.GetMultiplier(MScoringRules::kNeutralDamage);
    const float m = rules.GetMultiplier(skirmish ? MScoringRules::kSkirmishScore : MScoringRules::kActionScore);
    const float points = k * GetDifficultyFactor(d) * m;
    return RoundPoints(points);
}

int32_t MScoring::GetRemainingPoints(int32_t category, int32_t d) const {
    const float points =
        rules.GetRemaining(category) * rules.GetMultiplier(MScoringRules::kRemaining) * GetDifficultyFactor(d);
    return RoundPoints(points);
}

int32_t MScoring::GetSuicidePoints(int32_t category, int32_t d, int32_t factor) const {
    const float f = static_cast<float>(factor != 0 ? factor : 1);
    const float points =
        rules.GetRemaining(category) * rules.GetMultiplier(MScoringRules::kSuicide) * f * GetDifficultyFactor(d);
    return RoundPoints(points);
}

int32_t MScoring::GetAwardPoints(const cString& code) {
    if (!IsBadgeCode(code)) return 0;
    const MAchievements* achievements = GetAchievements();
    if (!achievements) return 0;
    for (auto it = achievements->Begin(); it != achievements->End(); ++it)
        if (it->first.EqualsNoCaseStr(code)) return it->second.Score;
    return 0;
}

int32_t MScoring::GetMapUsagePoints(float seconds) const {
    const float points = rules.GetMultiplier(MScoringRules::kCommandMapUsage) * seconds;
    return RoundPoints(points);
}

bool MScoring::HasEarlierGameSaveFolder() {
    std::string path;
    if (!platform::GetDocumentsFolder(path)) return false;
    path += kEarlierGameSaveFolder;
    // Only the folder itself is made, never its parent: a player without the earlier game gets
    // nothing new in the documents folder.
    return mkdir(path.c_str(), 0755) != 0 && errno == EEXIST;
}

int32_t MScoring::GetAwardParam(const cString& code, int32_t position) {
    const MAchievements* achievements = GetAchievements();
    if (!achievements || position < 1) return 0;
    for (auto it = achievements->Begin(); it != achievements->End(); ++it) {
        if (!it->first.EqualsNoCaseStr(code)) continue;
        const std::vector<int32_t>& params = it->second.Params;
        return static_cast<size_t>(position) <= params.size() ? params[static_cast<size_t>(position - 1)] : 0;
    }
    return 0;
}

const std::vector<int32_t>* MScoring::GetAwardParams(const cString& code) {
    const MAchievements* achievements = GetAchievements();
    if (!achievements) return nullptr;
    for (auto it = achievements->Begin(); it != achievements->End(); ++it)
        if (it->first.EqualsNoCaseStr(code)) return it->second.Params.empty() ? nullptr : &it->second.Params;
    return nullptr;
}

bool MScoring::ShipSavedAfterRepair(MScoreRecord& record) {
    const float now = GetWorldClock().worldTime;
    std::lock_guard<std::mutex> guard(shipEventLock);
    std::vector<MScoreRecord::RepairWatch>& watch = record.repairWatch;
    for (auto it = watch.begin(); it != watch.end();) {
        const SEntity* ship = GetObjectById(it->shipId);
        if (!ship || !ship->CheckStateFlags()) {
            it = watch.erase(it);
            continue;
        }
        if (now - it->time > 5.0f) {
            watch.clear();
            return true;
        }
        ++it;
    }
    return false;
}

void MScoring::AddCommandTime(int32_t player, uint16_t unitId, float seconds) {
    if (!IsSlot(player)) return;
    records[player].commandTime.emplace(unitId, std::trunc(seconds));
}

void MScoring::OnPlaneEvent(uint16_t planeId, int32_t player, int32_t event) {
    if (!IsSlot(player)) return;
    std::map<uint16_t, int32_t>& launches = records[player].planeLaunches;
    if (event == 0) {
        launches[planeId] = player;
    } else if (event == 4) {
        launches.erase(planeId);
    } else if (event == 1) {
        if (launches.count(planeId) != 0) SetAward(player, cString("SA_IM"), 1, false);
    } else if (event == 3) {
        SetAward(player, cString("SA_OC"), 1, false);
    }
}

void MScoring::OnCommandBuildingCaptured(int32_t player, int32_t landingTroops, int32_t paratroopers) {
    if (!IsSlot(player)) return;
    records[player].islandCaptures += 1;
    if (landingTroops == 12 && !HasAward(player, cString("GA_DN"))) SetAward(player, cString("GA_DN"), 1, false);
    if (paratroopers == 49 && !HasAward(player, cString("GA_AI"))) SetAward(player, cString("GA_AI"), 1, false);
}

void MScoring::OnSupportDelivered(int32_t player, int32_t kind) {
    if (!IsSlot(player)) return;
    int32_t& counter = records[player].awards[cString("Counter_RUA_MU")];
    if (kind == 15) counter += 1;
    const std::vector<int32_t>* params = GetAwardParams(cString("RUA_MU"));
    if (params && counter == params->front()) SetAward(player, cString("RUA_MU"), 1, false);
    if (!HasAward(player, cString("GA_SL"))) SetAward(player, cString("GA_SL"), 1, false);
}

void MScoring::OnPowerupUsed(int32_t player) {
    if (IsSlot(player) && !HasAward(player, cString("GA_AE"))) SetAward(player, cString("GA_AE"), 1, false);
}

void MScoring::MarkDoomedShip(MVehicle* ship) {
    if (!ship || ship->ownerSlot < 0 || ship->ownerSlot >= kPlayerCount) return;
    const uint16_t id = ship->Id();
    std::lock_guard<std::mutex> guard(shipEventLock);
    std::vector<uint16_t>& doomed = records[ship->ownerSlot].doomedShips;
    if (std::find(doomed.begin(), doomed.end(), id) == doomed.end()) doomed.push_back(id);
}

void MScoring::OnShipRepaired(MVehicle* ship) {
    if (!ship || ship->ownerSlot < 0 || ship->ownerSlot >= kPlayerCount) return;
    MScoreRecord& record = records[ship->ownerSlot];
    if (!(ship->hp > 0.0f)) return;
    if (ship->GetHPRatio() * 100.0f > static_cast<float>(GetAwardParam(cString("GA_PL"), 1))) return;
    const uint16_t id = ship->Id();
    std::lock_guard<std::mutex> guard(shipEventLock);
    if (std::find(record.doomedShips.begin(), record.doomedShips.end(), id) == record.doomedShips.end()) return;
    record.repairWatch.push_back({id, GetWorldClock().worldTime});
}

void MScoring::AddUnitUsage(int32_t player, SEntity* unit, float seconds) {
    if (!IsSlot(player) || !unit || IsClient()) return;
    if (auto* plane = unit->IsType(EntityType::kPlane) ? dynamic_cast<MPlane*>(unit) : nullptr) {
        MPlaneSquadron* squadron = MPlaneSquadron::FromEntity(plane->Squadron());
        if (!squadron || squadron->roleOwner[0] != player) return;
        // The mates' time up to now is this report's: each flew it in the same squadron.
        for (int32_t place = 0; place < MPlaneSquadron::kPlaces; ++place)
            if (MPlane* mate = squadron->PlaneAt(place); mate && mate != plane) mate->ownerSince = plane->ownerSince;
    }
    records[player].unitUsage[CategoryOf(unit)] += seconds;
}

void MScoring::OnUnitHit(SEntity* unit, HitRecord& hit) {
    if (!unit || IsClient() || !unit->CheckStateFlags()) return;
    SEntity* hitting = hit.sourceEntity;
    if (!hitting) return;
    const cShotInfo* shot = hitting->GetShotInfo();
    if (!shot) {
        // A unit that rammed: only a ship that its player controls scores, as the player's own.
        const int32_t rammer = OwnerPlayer(hitting->AsGameEntity());
        if (!hitting->IsType(kTypeShip) || !IsSlot(rammer) || !MNetEntity::IsPlayerControlled(rammer)) return;
        records[rammer]
            .playerDamage[CategoryOf(hitting)][GetPartyRelation(hitting->party, unit->party)][CategoryOf(unit)] +=
            static_cast<int32_t>(hit.damageDealt);
        return;
    }
    unit = MainUnitOf(unit);
    SEntity* firing = shot->firingUnit;
    const int32_t firingSlot = firing ? OwnerPlayer(firing->AsGameEntity()) : 8;
    const int32_t p = IsSlot(firingSlot) ? firingSlot : shot->playerIndex;
    MNetEntity* net = unit->GetNetEntity();
    const int32_t shooter = net ? ShooterOf(*net) : 8;
    const int32_t kind = shot->weaponKind;
    const bool ship = unit->IsType(kTypeShip);
    const float now = GetWorldClock().worldTime;
    const uint16_t attackerId = firing ? firing->Id() : (net ? net->LastAttackerId() : 0);
    const uint32_t key = uint32_t{unit->Id()} * 65536u + attackerId;

    if (shot->counted[0] == 0 && IsSlot(p)) {
        MScoreRecord& record = records[p];
        // The plane's speed is its measure of a kamikaze run.
        if (ship && hitting->IsType(kTypeKamikaze) && hitting->party != unit->party && RoleSlot(hitting, 1) == p &&
            hitting->GetSpeed() >= static_cast<float>(GetAwardParam(cString("RUA_KU"), 1)) &&
            !HasAward(p, cString("RUA_KU")))
            SetAward(p, cString("RUA_KU"), 1, false);
        scoreDisplayStale = true;
        if (GetPartyRelation(SlotParty(p), unit->party) == PartyRelation::kHostile && shooter == p) {
            if (const char* badge = WeaponBadge(kind)) record.weaponHits[cString(badge)] += 1;
            // A bomb on a ship or fort that a bomber attacked while it had another engagement
            // running shortly before.
            SEntity* lastAttacker = net && net->LastAttackerId() != 0 ? GetObjectById(net->LastAttackerId()) : nullptr;
            if (kind == kWeaponBomb && (ship || unit->IsType(kTypeLandFort)) && lastAttacker &&
                lastAttacker->IsType(kTypeBomber) && !HasAward(p, cString("RUA_LBU"))) {
                const float window = static_cast<float>(GetAwardParam(cString("RUA_LBU"), 2));
                for (const auto& [engaged, e] : record.engagements) {
                    if ((engaged & 0xFFFFu) != net->LastAttackerId() || (engaged >> 16) == unit->Id()) continue;
                    if (now - e.lastHitTime < window) {
                        SetAward(p, cString("RUA_LBU"), 1, false);
                        break;
                    }
                }
            }
        }
        if (ship && kind == kWeaponTorpedo)
            if (const auto found = record.engagements.find(key); found != record.engagements.end())
                found->second.torpedoMark += 1;
        shot->counted[0] = 1;
    }

    const int32_t amount = static_cast<int32_t>(hit.damageDealt);
    if (amount <= 0 || !IsSlot(p)) return;
    MScoreRecord& record = records[p];
    const bool personal = firing && RoleSlot(firing, 0) == p && shooter == p;
    MScoreRecord::Counts3& damage = personal ? record.playerDamage : record.partyDamage;
    damage[shot->ownerType][GetPartyRelation(shot->partyIndex, unit->party)][CategoryOf(unit)] += amount;
    if (ship && hitting->IsType(kTypeShip)) record.shipVsShip += 1;
    if (!net || net->LastAttackerId() == 0) return;
    const auto [found, made] = record.engagements.try_emplace(key);
    MScoreRecord::Engagement& e = found->second;
    if (made) {
        e.startHealth = HealthOf(unit);
        e.targetCategory = CategoryOf(unit);
        e.attackerCategory = net->attackerClass;
        e.damage = static_cast<float>(amount);
        e.attackerPlayer = p;
        e.engagedTime = 0.0f;
        e.lastHitTime = now;
        e.torpedoMark = net->lastDamageKind == kWeaponTorpedo ? 1 : 0;
        const bool ownUnit = RoleSlot(unit, 0) == p || RoleSlot(unit, 1) == p;
        e.friendly = !ownUnit && GetPartyRelation(net->attackerParty, unit->party) == PartyRelation::kHostile ? 0 : 1;
    } else {
        e.damage += static_cast<float>(amount);
        e.engagedTime += now - e.lastHitTime;
        e.lastHitTime = now;
    }
}

void MScoring::OnShipHit(MVehicle* ship, HitRecord& hit, int32_t kind) {
    if (!ship || IsClient() || !hit.sourceEntity) return;
    const cShotInfo* shot = hit.sourceEntity->GetShotInfo();
    if (shot && shot->counted[1] == 0 && IsSlot(shot->playerIndex)) {
        const int32_t p = shot->playerIndex;
        SEntity* firing = shot->firingUnit;
        if (firing && RoleSlot(firing, 0) == p && ship->party != SlotParty(p)) records[p].enemyHits += 1;
        if (ship->party != hit.sourceEntity->party && ship->IsType(kTypeShip) && firing &&
            firing->IsType(kTypeDiveBomber) && kind == 8) {
            int32_t& counter = records[p].awards[cString("Counter_RUA_DBU")];
            counter += 1;
            if (counter == GetAwardParam(cString("RUA_DBU"), 1)) SetAward(p, cString("RUA_DBU"), 1, false);
        }
        shot->counted[1] = 1;
    }
    const auto* hull = dynamic_cast<MShip*>(ship);
    if (!hull || !ship->IsType(kTypeShip)) return;
    const MShipDamageControl& control = hull->damageControl;
    const float fire = control.GetFire() * control.GetFireDamageRate();
    const float leak = control.GetLeak() * control.GetLeakDamageRate();
    if (ship->hp < fire + leak) MarkDoomedShip(ship);
}

void MScoring::OnUnitLost(SEntity* unit) {
    if (!unit || IsClient()) return;
    const int32_t category = CategoryOf(unit);
    const int32_t pilot = RoleSlot(unit, 1);
    if (category == kCategoryKamikaze || !IsSlot(pilot)) return;
    MScoreRecord& record = records[pilot];
    const uint16_t id = unit->Id();
    if (std::find(record.lostUnits.begin(), record.lostUnits.end(), id) != record.lostUnits.end()) return;
    record.lostUnits.push_back(id);
    record.unitsLostByOwnFault[category] += 1;
}

void MScoring::CountSoldUnit(SEntity* unit) {
    if (!unit || IsClient()) return;
    const int32_t owner = OwnerPlayer(unit->AsGameEntity());
    if (IsSlot(owner)) records[owner].soldUnits[CategoryOf(unit)] += 1;
}

void MScoring::CountGeneratedUnit(int32_t player, SEntity* unit, bool other) {
    if (!IsSlot(player) || !unit) return;
    MScoreRecord& record = records[player];
    (other ? record.generatedGroups : record.supportGroups)[CategoryOf(unit)] += 1;
}

void MScoring::SetMissionCompleted(int32_t player, bool completed, float now) {
    MScoreRecord* record = GetRecord(player);
    if (!record) return;
    if (record->missionCompleted == 0 && completed) record->completionTime = now;
    record->missionCompleted = completed ? 1 : 0;
    // The players' units close their usage intervals here, so the time up to the completion counts
    // in the statistics that go with it.
    const WorldOperator* world = g_World ? g_World->worldObjects.get() : nullptr;
    if (!world) return;
    const std::list<SEntity*>& list = world->TypeList(EntityType::kVehicle);
    const std::vector<SEntity*> units(list.begin(), list.end());
    for (SEntity* unit : units)
        if (SGameEntity* owned = unit->AsGameEntity(); owned && IsSlot(owned->roleOwner[0])) owned->StampOwnerTime();
}

void MScoring::SetPlayerText(int32_t player, int32_t kind, const cString& text) {
    if (!IsSlot(player) || kind < 21 || kind > 23) return;
    if (IsMultiplayer()) {
        PlayerRecord* slot = g_World->players[static_cast<size_t>(player)];
        if (!slot || !slot->used) return;
        if (slot->remote) {
            MSceneScoringMsg message;
            message.position = player;
            message.kind = kind;
            std::strncpy(message.text, text.CStr(), sizeof(message.text) - 1);
            g_World->session.SendPlayerScore(message, slot);
            return;
        }
    }
    MScoreRecord& record = GetActiveRecord();
    if (kind == 21) record.SetConditionMessage(text);
    if (kind == 22) record.SetVictoryMessage(text);
    if (kind == 23) record.SetSecondVictoryMessage(text);
}
