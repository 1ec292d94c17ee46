#pragma once
// Minimal: the objective table of the end-of-mission pages (built from the mission script, sent
// to a host's clients, stored in the player's score record), the paging order and the rank page's
// arithmetic; it lacks the debriefing pages themselves, their player rows and their layouts.
//
// The rewards screen of the main menu: the debriefing after a mission or a match.
#include "core/String.h"

#include "net/messages/SessionMsgs.h"

#include <array>
#include <cstdint>
#include <memory>
#include <vector>

class MSceneObjectives;
class MScoreRecord;
class cScriptValue;

class GIRewards {
public:
    // The three objective categories in table order.
    static constexpr int32_t kCategories = 3;

    // Rebuilds the table from the script's "Mission.Objectives" (categories "primary",
    // "secondary", "hidden"; entries in the order of their keys as whole numbers). An entry counts
    // when it is "Active" and has no "HideFromRewards" at all; it gives a row for its
    // "PlayerIndex", else for every slot of its "Party", else for the local player. A row's text
    // is the player's letter ('@' + index) and the entry's "Text"; its id the entry's "ID". A
    // client keeps the table its host sent; a host sends the rebuilt table to its clients.
    static void BuildObjectiveResults(MSceneObjectives& table);
    // The same from a given "Mission" table (nil or not a table: an empty table).
    static void BuildObjectiveResults(MSceneObjectives& table, const cScriptValue& mission);

    // The rows of the record's player go into its objective maps (the allied maps when the record
    // played the allied party, else the Japanese ones): under the row's text, the id as the state
    // and the success as the count (1 or 0).
    static void StoreObjectiveResults(const MSceneObjectives& table, MScoreRecord& record);

    // The messages that bring a client's table to the host's: an emptying step, the texts and ids
    // list by list, then the success bits and player indices of the rows.
    static std::vector<std::unique_ptr<MSceneObjectiveMsg>> ClientMessages(const MSceneObjectives& table);

    // --- Paging ---
    // The pages: single-player result, multiplayer result, objectives, detailed score, rank, awards.
    enum RewardsPage : int32_t { kPageSingle, kPageMulti, kPageObjectives, kPageDetail, kPageRank, kPageAwards };
    static constexpr int32_t kPageCount = 6;
    // The page a turn by step leads to: the next (step > 0) or previous (step < 0) enabled page,
    // wrapping round; the current page when no other is enabled, or for step 0.
    static int32_t NextPage(int32_t current, int32_t step, const std::array<bool, kPageCount>& enabled);

    // --- The rank page ---
    static constexpr int32_t kRanks = 20;
    struct sRankProgress {
        // The rank's index (0 to 19), whose name and picture the page shows.
        int32_t rankIndex = 0;
        // The points of the next rank (0 at the top) and of the current one.
        int32_t next = 0;
        int32_t base = 0;
        // The bar's parts: before this result and after it (0 to 1 once clamped).
        float oldShare = 1.0f;
        float newShare = 1.0f;
        // The gain of this result and the points shown ("points / next", or the points at the top).
        int32_t gain = 0;
        cString pointsText;
    };
    // The rank page of a profile of that rank (0 none, 1 to 20) with those points, the points it
    // showed last time (-1 never) and the rank thresholds ("RANK" "Params": index i for rank i + 1).
    // A rank whose next threshold is missing counts as the top rank; two equal thresholds fill the
    // bar.
    static sRankProgress RankProgress(int32_t rank, const std::vector<int32_t>& thresholds, int32_t points,
                                      int32_t previous);
    // The picture state and name index of a promotion to that rank (ranks outside 1..20 clamped).
    static int32_t PromotionRankIndex(int32_t rank);
    // The text key of a rank's name: "FE.playerrank_01" to "FE.playerrank_20" for index 0 to 19.
    static cString RankNameKey(int32_t rankIndex);
};
