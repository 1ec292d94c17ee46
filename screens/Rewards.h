#pragma once
// Minimal: the objective table of the end-of-mission pages (built from the mission script, sent
// to a host's clients, stored in the player's score record); it lacks the debriefing pages
// themselves, their player rows and their layouts.
//
// The rewards screen of the main menu: the debriefing after a mission or a match.
#include "core/String.h"

#include "net/messages/SessionMsgs.h"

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
};
