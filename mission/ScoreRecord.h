#pragma once
// Everything the game counts about one player in one mission: the mission result, the score maps
// the mission scripts fill, kills, damage, losses and remaining units, the statistics the awards
// read and the score totals. The scoring holds one per player; the profile's score files keep one
// accumulated record per mission (the sum of its plays).
#include "core/String.h"
#include "core/StringNoCaseMap.h"

#include <cstdint>
#include <map>
#include <vector>

class MScoring;
class cPropertySink;
class cPropertyVisitor;

// Unit categories 0..19 and party relations 0..3 as the saved form names them.
constexpr int32_t kScoreCategoryCount = 20;
constexpr int32_t kScoreRelationCount = 4;
// The category of every name that is not in the table.
constexpr int32_t kScoreCategoryOther = 19;
// What the reader gives a relation name that is none of the four.
constexpr int32_t kScoreRelationUnknown = 4;

const char* ScoreCategoryName(int32_t category);
const char* ScoreRelationName(int32_t relation);
// Case-blind; an unknown name is "other" (19).
int32_t ScoreCategoryFromName(const char* name);
// Case-blind; an unknown name is 4, which no table entry of the saved form can hold.
int32_t ScoreRelationFromName(const char* name);

class MScoreRecord {
public:
    // One pair of attacking and attacked unit, made by the first hit and completed when the
    // attacked unit is destroyed.
    struct Engagement {
        float lastHitTime = 0.0f;
        float engagedTime = 0.0f;
        float damage = 0.0f;
        float startHealth = 0.0f;
        int32_t attackerCategory = 0;
        int32_t targetCategory = 0;
        int32_t killingBlowKind = 0;
        int32_t attackerPlayer = 0;
        int32_t killerPlayer = -1;
        int32_t torpedoMark = 0;
        uint8_t destroyedMark = 1;
        uint8_t friendly = 0;
    };

    // A ship of the player whose repair ended while it was doomed, with the world time of the repair:
    // when it is still afloat a little later the crew saved it. Not part of the saved form.
    struct RepairWatch {
        uint16_t shipId = 0;
        float time = 0.0f;
    };

    using TextCounts = cStringNoCaseMap<int32_t>;
    // category -> count
    using CategoryCounts = std::map<int32_t, int32_t>;
    // first key -> second key -> category -> count
    using Counts3 = std::map<int32_t, std::map<int32_t, CategoryCounts>>;
    // An objective's state text and count.
    struct ObjectiveState {
        cString state;
        int32_t count = 0;
    };
    using ObjectiveMap = cStringNoCaseMap<ObjectiveState>;

    // The five score maps and the two medal maps, in the order of their indices.
    enum ScoreMapIndex { kMission, kAction, kShip, kPlane, kCommand };
    enum TotalIndex { kTotalMission, kTotalAction, kTotalShip, kTotalPlane, kTotalCommand, kTotalBadge, kTotalAll };
    static constexpr int32_t kObjectiveMapCount = 6;

    // Writes the record's keyed values into the table the writer has open (the caller opens and
    // closes the surrounding table).
    void Write(cPropertySink& writer) const;
    // Reads the record from the reader's current table, adding to the maps; a profile of a version
    // below 2 holds no records that can be read, and the record is left as it is.
    void Read(cPropertyVisitor& reader, int32_t profileVersion);
    // Empties the record for a new mission; the per-difficulty best plays stay.
    void Clear();
    // Adds one finished play into this accumulated record.
    void Accumulate(const MScoreRecord& play);
    // Recomputes the seven totals from the statistics, the score maps and the badges by the
    // scoring's point formulas, and sets the no-map and no-personal-combat flags of a completed
    // mission.
    void ComputeTotals(const MScoring& scoring);
    // The periodic and end-of-mission award evaluations.
    void EvaluateUnitAwards(MScoring& scoring);
    void EvaluateActionAwards(MScoring& scoring);
    void EvaluateCampaignAwards(MScoring& scoring);

    // The host of a running session sends the record to every client, piece by piece.
    void SendSceneScoring() const;
    // Replaces the script table "scoring" with the record's saved form; in a multiplayer session
    // the table's "playerIndex" names the record's slot.
    void WriteScoringTable() const;

    void SetConditionMessage(const cString& text) { conditionMessage = text; }
    void SetVictoryMessage(const cString& text) { victoryMessage = text; }
    void SetSecondVictoryMessage(const cString& text) { secondVictoryMessage = text; }

    int32_t missionCompleted = 0;
    int32_t ranking = 0;
    // 0 rookie, 1 regular, 2 veteran (2 in a multiplayer game); a restored mission is played on at
    // the difficulty it was saved with.
    int32_t difficulty = 0;
    float playTime = 0.0f;
    float completionTime = 0.0f;
    float mapUsage = 0.0f;
    TextCounts scoreMaps[5];
    TextCounts missionMedals;
    TextCounts actionMedals;
    // Award and badge codes with their counters.
    TextCounts awards;
    TextCounts unitStatistics;
    TextCounts actionStatistics;
    // attacker category -> relation -> target category
    Counts3 playerDamage;
    Counts3 partyDamage;
    // relation -> killer category -> destroyed category
    Counts3 playerKills;
    Counts3 partyKills;
    // relation -> category
    std::map<int32_t, CategoryCounts> unitsRemaining;
    CategoryCounts unitsLostByOwnFault;
    // sold units, support-manager groups, other generated groups
    CategoryCounts soldUnits;
    CategoryCounts supportGroups;
    CategoryCounts generatedGroups;
    std::map<int32_t, float> unitUsage;
    TextCounts weaponHits;
    std::vector<uint16_t> lostUnits;
    // The player's ships whose fires and leaks would sink them, each once.
    std::vector<uint16_t> doomedShips;
    std::vector<RepairWatch> repairWatch;
    // unit id -> whole seconds between a player's order and the unit's next weapon launch; a unit
    // can have several entries.
    std::multimap<uint16_t, float> commandTime;
    int32_t repairUses = 0;
    int32_t formationUses = 0;
    int32_t shipVsShip = 0;
    int32_t islandCaptures = 0;
    int32_t gamesUnitedStates = 0;
    int32_t gamesJapanese = 0;
    int32_t gamesHosted = 0;
    int32_t gamesWon = 0;
    int32_t noPersonalCombat = 0;
    int32_t noMap = 0;
    int32_t enemyHits = 0;
    // Bit m: a game of mode m was won.
    int32_t gameModesWon = 0;
    std::map<uint16_t, int32_t> killsPerPlane;
    std::map<uint16_t, int32_t> killsPerShip;
    std::map<uint16_t, int32_t> planeLaunches;
    std::map<uint32_t, Engagement> engagements;
    int32_t totals[7] = {};
    int32_t playedUnitedStates = 0;
    int32_t playedJapanese = 0;
    TextCounts alliedLosses;
    TextCounts japaneseLosses;
    ObjectiveMap objectives[kObjectiveMapCount];
    // When set, the writer adds the checkpoint table and clears the flag.
    mutable bool checkpoint = false;
    bool skirmish = false;
    int32_t playerSlot = 0;
    cString conditionMessage;
    cString victoryMessage;
    cString secondVictoryMessage;
    // Accumulated records only: the best completed play per difficulty.
    int32_t completedPerDifficulty[3] = {};
    int32_t scorePerDifficulty[3] = {};
};

// A mission's accumulated record and the number of plays added into it.
struct MScoreSum {
    MScoreRecord sum;
    int32_t count = 0;
};

// True when an award code begins with "BU", "BW", "BM" or "BO": a badge, whose counter accumulates
// over missions.
bool IsBadgeCode(const cString& code);
