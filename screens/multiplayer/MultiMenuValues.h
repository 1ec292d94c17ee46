#pragma once
// The values that the multiplayer menus share across their screens and keep while the screens are
// built again (a scene left, the view re-created): the one search request of the session browser,
// the browser's active and working filters with the one-visit game-mode restriction, the sort
// directions of its columns, what the mode selector was opened for and its highlighted entry, the
// lobby's settings block and why the last join failed.
#include "core/Singleton.h"
#include "core/String.h"
#include "online/SessionSearch.h"
#include "screens/multiplayer/BrowserFilterSet.h"
#include "screens/multiplayer/LobbySettingsBlock.h"
#include "screens/multiplayer/SessionRowList.h"

#include <array>
#include <cstdint>

// What the mode selector was opened for.
enum ModeSelectorPurpose : int32_t {
    kModeSelectorSkirmish = 0,
    kModeSelectorCreate = 1,
    kModeSelectorSearch = 2,
};

// Why the last join failed; the error screen shows it and puts it back to general.
enum JoinFailureReason : int32_t {
    kJoinFailedGeneral = 1,
    kJoinFailedSessionFull = 2,
    kJoinFailedPublicSlotsFull = 3,
    kJoinFailedContentMissing = 4,
    kJoinFailedRank = 5,
};

class MMultiMenuValues : public cSingleton<MMultiMenuValues> {
public:
    MMultiMenuValues() = default;
    ~MMultiMenuValues() override = default;

    SessionSearchRequest searchRequest;
    BrowserFilterSet activeFilters;
    BrowserFilterSet workingFilters;
    // -1, or the one game mode the browser may list on this visit.
    int32_t sessionModeRestriction = -1;
    SessionRowList::tSortDirections descending{};
    int32_t modeSelectorPurpose = kModeSelectorSkirmish;
    // The highlighted entry of the mode selector.
    int32_t modeSelectorSelection = 0;
    // The mode selector's list position to highlight at its next show; -1 none.
    int32_t modeSelectorRestore = -1;
    LobbySettingsBlock lobbySettings;
    int32_t joinFailureReason = kJoinFailedGeneral;
    // The names of the downloadable content a refused join lacked (reason 4).
    cString missingContentNames;
};

// The shared values, created on first use.
MMultiMenuValues* GetMultiMenuValues();
