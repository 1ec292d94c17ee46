#pragma once
// One set of the session browser's nine filters: which game modes to show, a minimum player count,
// a minimum of free slots, a maximum latency and hiding hosts that often drop out of matches. The
// browser keeps two: the active set that decides which found sessions are listed and the working
// set that the filter page edits until the player accepts or cancels.
#include <array>
#include <cstdint>
#include <vector>

enum BrowserFilterId : int32_t {
    kFilterIslandCapture = 0,
    kFilterDuel = 1,
    kFilterEscort = 2,
    kFilterCompetitive = 3,
    kFilterSiege = 4,
    kFilterPlayerCount = 5,
    kFilterFreeSlots = 6,
    kFilterLatency = 7,
    kFilterDropRate = 8,
    kFilterCount = 9,
};

// The label text key of a filter; null outside 0-8.
const char* BrowserFilterLabelKey(int32_t id);

// The filter flag that a game mode needs (0-3 island capture, 4 duel, 5 escort, 6 siege, 7
// competitive); -1 for any other number, which no filter lets through.
int32_t FilterForGameMode(int32_t mode);

struct BrowserFilterSet {
    static constexpr int32_t kMaxCount = 7;
    static constexpr int32_t kLatencyStep = 100;
    static constexpr int32_t kMaxLatency = 500;

    std::array<uint8_t, kFilterCount> on{};
    int32_t playerCount = 0;
    int32_t freeSlots = 0;
    int32_t latency = 0;

    // The profile's saved filters. A damaged profile may hold another number of flags than nine:
    // the first nine are taken and missing ones are off.
    void LoadSaved(int32_t savedPlayerCount, int32_t savedFreeSlots, int32_t savedLatency,
                   const std::vector<bool>& flags);
    // The search's mode mask: 0x01 island capture, 0x10 duel, 0x20 escort, 0x40 siege, 0x80
    // competitive.
    uint32_t SearchModeFlags() const;
    // Only the restricted game mode's flag stays among the five mode flags.
    void RestrictToMode(int32_t mode);
    // One step of a filter row (down: the left arrow; up: the right arrow). A mode row toggles its
    // flag and lifts the one-visit mode restriction; the numbers wrap inside their ranges and their
    // flag is on exactly while the number is not 0. False for a row outside 0-8.
    bool StepDown(int32_t row, int32_t& modeRestriction);
    bool StepUp(int32_t row, int32_t& modeRestriction);
    // The filter page's value of a row: "globals.yes" / "globals.no" for the switches, the number
    // or "globals.no" for the three numbers; empty outside 0-8.
    struct sValueText {
        const char* key = nullptr;
        int32_t number = 0;
    };
    sValueText ValueText(int32_t row) const;

    bool operator==(const BrowserFilterSet&) const = default;

private:
    bool Step(int32_t row, int32_t& modeRestriction, bool up);
};
