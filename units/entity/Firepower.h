#pragma once
// The firepower estimates a ship's navigator reads about its own unit: the damage its guns can
// deal to a target at a distance within a time, and a profile of that over 50 m to 3000 m.
#include <array>
#include <cstdint>

// Filled by the caller; the estimate writes the four result parts.
struct FirepowerQuery {
    float distance = 0.0f;
    float targetSize = 0.0f;
    // Upper bound of the per-hit armour margin and base of the result cap.
    float cap = 0.0f;
    float armour = 0.0f;
    // Against torpedoes.
    float underwaterArmour = 0.0f;
    // Bearing of the target relative to the unit; wrapped by the estimate.
    float heading = 0.0f;
    float timeSpan = 0.0f;
    float readyWithin = 0.0f;
    float fireDivisor = 1.0f;
    float outArtillery = 0.0f;
    float outLight = 0.0f;
    float outTorpedo = 0.0f;
    float outDepthCharge = 0.0f;
    bool includeAntiAir = false;
    bool includeArtillery = false;
    bool includeTorpedoes = false;
    bool includeDepthCharges = false;
    bool checkBearing = false;
    bool useReadyCount = false;
};

// Entry i holds the value for the distance (i + 1) x 50 m.
class DistanceProfile {
public:
    static constexpr int32_t kEntries = 60;
    static constexpr float kStep = 50.0f;

    void Clear() { entries.fill(0.0f); }
    // Interpolated between the entries; entry 0 up to 50 m and entry 59 from 3000 m on.
    float Get(float distance) const;
    float Max() const;
    // The farthest distance whose entry is above 0; 0 when none is.
    float FarthestPositive() const;

    std::array<float, kEntries> entries{};
};

struct FirepowerProfileRequest {
    FirepowerQuery query;
    DistanceProfile* profile = nullptr;
    // Nearer distances lose more: 60 at 50 m down to 1 at 3000 m.
    bool bias = false;
};

// The share of a shell's damage that gets through armour A (1 up to the low damage, 0 from the
// high one), and the damage per hit over the armour.
struct ArmourEffect {
    float factor = 0.0f;
    float margin = 0.0f;
};
class MBulletClass;
ArmourEffect ShellAgainstArmour(const MBulletClass& shell, float armour);
