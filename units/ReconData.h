#pragma once
// What each of the three parties knows of one unit. A ReconState holds one party's detection
// value (0 to 1) and the level it gives (0 not detected, 1 detected, 2 identified), a level that a
// script or the mission may force over it, and the unit whose observation detected it last. Every
// change of a state's effective level is told to the holding MReconData exactly once; changes that
// leave the effective level as it was are not told at all.
//
// MReconData is the recon part of every networked unit (a base of MNetEntity): three states,
// indexed by party, that report to it, and the save form of the states.
#include <cstdint>
#include <memory>

class cClearingEntityLink;
class cPropertySink;
class cPropertyVisitor;
class MReconData;
class SEntity;

// Detection levels.
namespace DetectionLevel {
constexpr int32_t kNone = 0;
constexpr int32_t kDetected = 1;
constexpr int32_t kIdentified = 2;
} // namespace DetectionLevel

// The detection level of a detection value: below 0.25 none, below 0.5 detected, else identified.
int32_t DetectionLevelOf(float value);

class ReconState {
public:
    ReconState();
    // Releases the detector link.
    virtual ~ReconState();
    ReconState(const ReconState&) = delete;
    ReconState& operator=(const ReconState&) = delete;

    // The forced level while forced, else the level.
    int32_t EffectiveLevel() const { return forced ? forcedLevel : level; }

    // Adds amount to the value (or sets it, when add is false), keeps it within [0, 1], takes the
    // level from it and remembers detector as the unit that detected.
    void AddValue(float amount, bool add, SEntity* detector);
    // Value 0, level 0, no detector.
    void Reset();
    // Takes a level delivered by the network; the value stays.
    void SetLevel(int32_t newLevel, SEntity* detector);
    // Pins the effective level until ClearForced; the detector is forgotten.
    void ForceLevel(int32_t newLevel);
    // The effective level falls back to the level.
    void ClearForced();

    // The holder told about changes and the party it is told.
    void SetListener(MReconData* holder, int32_t party) {
        listener = holder;
        listenerParty = party;
    }

    int32_t Level() const { return level; }
    int32_t ForcedLevel() const { return forcedLevel; }
    float Value() const { return value; }
    bool IsForced() const { return forced; }
    // The unit whose observation detected last; null when none, or when it has been destroyed.
    SEntity* Detector() const;

private:
    friend class MReconData;
    void ReplaceDetector(SEntity* unit);
    // Tells the listener when the effective level differs from before.
    void Notify(int32_t before);

    int32_t level = 0;
    int32_t forcedLevel = 0;
    float value = 0.0f;
    bool forced = false;
    std::unique_ptr<cClearingEntityLink> detector;
    MReconData* listener = nullptr;
    int32_t listenerParty = 0;
};

class MReconData {
public:
    static constexpr int32_t kPartyCount = 3;

    // Three empty states that report to this object, each under its own party.
    MReconData();
    virtual ~MReconData();
    MReconData(const MReconData&) = delete;
    MReconData& operator=(const MReconData&) = delete;

    // The effective level of party's state went from oldLevel to newLevel.
    virtual void OnReconLevelChanged(int32_t party, int32_t oldLevel, int32_t newLevel) = 0;
    // The medium the unit is seen in and looks from (ReconKind); 6, none, unless a kind says so.
    virtual int32_t GetReconKind() const { return 6; }

    // The state of party 0, 1 or 2.
    ReconState& GetReconState(int32_t party) { return states[party]; }
    const ReconState& GetReconState(int32_t party) const { return states[party]; }

    // Per party with a value or a force: a child under the party index holding "value" and, when
    // forced, "forcedLevel". Parties with neither write nothing.
    void SaveRecon(cPropertySink& sink) const;
    // Reads what SaveRecon wrote: the value (and the level it gives) and a force. Sends no
    // notification, keeps the detector and never clears a force.
    void LoadRecon(cPropertyVisitor& visitor);

private:
    ReconState states[kPartyCount];
};
