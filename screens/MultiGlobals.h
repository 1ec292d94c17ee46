#pragma once
// The tuning of multiplayer play that the data defines in "Scripts\datatables\MultiGlobals.lua":
// the levels of the network latency simulation (handed to the network layer), the bandwidth and
// lobby ping levels, the options of the lobby's settings menus with their defaults, the drop-rate
// thresholds and the fallback capture power. The multiplayer menu view loads it when it builds
// its screens; the session, the lobby screens and the capture logic read it from here.
//
// The file defines plain globals. "MultiLobbySettings" maps a setting number to its options, each
// option number to an option table: "MenuDIS" (any value) hides the option, "Default" (any value)
// makes it the setting's default, and every other entry is its label: a text key with a text value
// gives a label key and label (value 0), a whole-number key with a text value a label whose value
// is the key. Keys that are no whole numbers, values of the wrong kind and numbers outside 32 bits
// are skipped with a line in the diagnostic log.
#include "core/Singleton.h"
#include "core/String.h"
#include "screens/views/MainMenuView.h"

#include <cstdint>
#include <map>
#include <vector>

class MMultiGlobals : public cSingleton<MMultiGlobals> {
public:
    static constexpr int32_t kDefaultDropRatePlayedMinimum = 0;
    static constexpr float kDefaultHighDropRatePercent = 0.1f;
    static constexpr float kDefaultFallbackCapturePower = 20.0f;
    // The setting that the front end's own lobby entries join: the data numbers its settings from 1.
    static constexpr int32_t kFrontEndLobbySetting = 0;

    struct sLobbyOption {
        bool shown = true;
        bool hasLabelKey = false;
        cString labelKey;
        cString label;
        int32_t value = 0;
    };

    MMultiGlobals() = default;
    ~MMultiGlobals() override = default;

    // Runs the file in a private base-library state, reads the globals, appends the main-menu
    // view's lobby entries (when the view exists) and marks the tuning loaded. A missing file or
    // global leaves the defaults.
    void Load();
    // Appends the entries whose name reads as a non-zero decimal number to kFrontEndLobbySetting:
    // shown, no label key, the text as label, the running count 1, 2, 3 ... as value.
    void AppendLobbyEntries(const std::vector<GVMainMenu::sLobbyEntry>& entries);

    // Load has run in this process.
    static bool IsLoaded();

    // Bandwidth level n and lobby ping level n (from 1); 0 when the data gave none.
    int32_t GetBandwidthLevel(int32_t n) const;
    float GetLobbyPingLevel(int32_t n) const;
    const std::map<int32_t, int32_t>& BandwidthLevels() const { return bandwidthLevels; }
    const std::map<int32_t, float>& LobbyPingLevels() const { return pingLevels; }
    // The option o of setting s, or null.
    const sLobbyOption* GetLobbyOption(int32_t setting, int32_t option) const;
    // The options of setting s by option number, or null when the setting has none.
    const std::map<int32_t, sLobbyOption>* GetLobbyOptions(int32_t setting) const;
    // The option number of the setting's default; 0 when none is marked.
    int32_t GetDefaultOption(int32_t setting) const;
    int32_t DropRatePlayedMinimum() const { return dropRatePlayedMinimum; }
    float HighDropRatePercent() const { return highDropRatePercent; }
    float FallbackCapturePower() const { return fallbackCapturePower; }

private:
    std::map<int32_t, int32_t> bandwidthLevels;
    std::map<int32_t, float> pingLevels;
    std::map<int32_t, std::map<int32_t, sLobbyOption>> lobbyOptions;
    std::map<int32_t, int32_t> defaultOptions;
    int32_t dropRatePlayedMinimum = kDefaultDropRatePlayedMinimum;
    float highDropRatePercent = kDefaultHighDropRatePercent;
    float fallbackCapturePower = kDefaultFallbackCapturePower;
};

// The tuning object, created on first use.
MMultiGlobals* GetMultiGlobals();
