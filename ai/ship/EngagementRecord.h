#pragma once
// A target as a unit's firing evaluation sees it: its distance, size, hit points, armour, the
// heading it is met on, and which weapon kinds may be used on it.
#include <array>
#include <cstddef>
#include <cstdint>

struct EngagementRecord {
    enum Word : int32_t {
        kDistance = 0,
        kLength = 1,
        kHitPoints = 2,
        kArmour = 3,
        kUnderwaterArmour = 4,
        kHeading = 5,
        kElevation = 6,
        kSpread = 7,
        kDamageThreshold = 8,
        kTorpedoNeed = 9,
        kTorpedoRange = 14,
    };
    // The weapon-use flags: anti-aircraft, artillery, torpedo, depth charge.
    static constexpr uint32_t kUseAa = 1;
    static constexpr uint32_t kUseArtillery = 2;
    static constexpr uint32_t kUseTorpedo = 4;
    static constexpr uint32_t kUseDepthCharge = 8;
    static constexpr uint32_t kUseAll = 15;
    // The two mode flags.
    static constexpr uint32_t kModeFirst = 1;
    static constexpr uint32_t kModeSecond = 2;

    float& operator[](int32_t word) { return values[static_cast<size_t>(word)]; }
    float operator[](int32_t word) const { return values[static_cast<size_t>(word)]; }
    bool Uses(uint32_t flag) const { return (useFlags & flag) != 0; }

    std::array<float, 15> values{};
    uint32_t useFlags = 0;
    uint32_t modeFlags = 0;
};
