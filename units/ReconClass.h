#pragma once
// How far a unit sees: the recon classes of the script table "ReconClass". A class holds, for each
// kind of observer (the medium the looking unit is in) and each kind of subject (the medium of the
// unit looked at), the list of recon entries that apply, plus the range circles the map screens
// draw for an observer of that kind. Vehicle classes name their recon class by number; the
// registry loads each number once, on the first request, and keeps it for the rest of the process.
#include "core/RefCounted.h"
#include "core/Singleton.h"

#include <cstdint>
#include <vector>

class cScriptValue;

// The medium in which a unit is seen and from which it looks.
namespace ReconKind {
constexpr int32_t kAir = 0;
constexpr int32_t kSurface = 1;
constexpr int32_t kPeriscopeIn = 2;
constexpr int32_t kPeriscopeOut = 3;
constexpr int32_t kUnderwater = 4;
constexpr int32_t kDeepUnderwater = 5;
// Neither observes nor is observed through recon classes.
constexpr int32_t kNone = 6;
constexpr int32_t kCount = 7;
} // namespace ReconKind

// One way of seeing: within dist (horizontally), optionally within a sector around the heading,
// raising the detection value by gainHalf per second up to maxValue.
struct cReconEntry {
    float dist = 0.0f;
    float distSq = 0.0f;
    float gainHalf = 0.0f;
    // 0 never detects, 0.25 detects, 1 identifies.
    float maxValue = 1.0f;
    int32_t rawType = 0;
    // Half-width of the sector in radians, when hasAngle.
    float angle = 0.0f;
    bool hasAngle = false;
};

// One recon circle of the map screens.
struct cReconGuiRange {
    int32_t rawType = 0;
    bool hasAngle = false;
    float range = 0.0f;
    float angle = 0.0f;
    // Red, green, blue, alpha.
    float color[4] = {};
};

class ReconClass : public cRefCounted {
public:
    // Empty: every test false, every gain 0.
    ReconClass() = default;

    // Fills the arrays from the entry's "Details"; an entry or "Details" that is not a table leaves
    // the class empty. Names are compared without case; other keys are ignored.
    void ReadDetails(const cScriptValue& entry);

    // The entries through which an observer of kind observer sees a subject of kind subject; empty
    // for kinds outside 0..6.
    const std::vector<cReconEntry>& Entries(int32_t observer, int32_t subject) const;
    // The range circles of an observer of that kind.
    const std::vector<cReconGuiRange>& GuiRanges(int32_t observer) const;

    // The observer or subject kind a name of the data gives ("ObserverAir" 0 ...), -1 for none.
    static int32_t ObserverKindFromName(const char* name);
    static int32_t SubjectKindFromName(const char* name);

private:
    struct ObserverBlock {
        std::vector<cReconEntry> subjects[ReconKind::kCount];
        std::vector<cReconGuiRange> guiRanges;
    };
    void ReadObserver(ObserverBlock& block, const cScriptValue& table);

    ObserverBlock blocks[ReconKind::kCount];
};

// The recon classes by number, each loaded once.
class ReconClassRegistry : public cSingleton<ReconClassRegistry> {
public:
    // Numbers 0 to 2047 name recon classes: an index from the data never grows the array further.
    static constexpr int32_t kMaxClasses = 2048;

    // The class of number n, loaded from ReconClass[n] of the game's script globals on the first
    // request (the entry then gets "ID" = n and "Got" = true); a number without a table entry gives
    // an empty class, kept like the others. Null for a number outside 0..2047.
    cRefPtr<ReconClass> Get(int32_t n);
    // The number of slots held (the highest number asked for plus one).
    int32_t Size() const { return static_cast<int32_t>(classes.size()); }

private:
    std::vector<cRefPtr<ReconClass>> classes;
};

// The recon class of number n (a counted reference), through the registry; null outside 0..2047.
cRefPtr<ReconClass> GetReconClass(int32_t n);
