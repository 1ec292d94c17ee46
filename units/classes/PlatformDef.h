#pragma once
// A vehicle class's definition of one weapon platform (a turret, gun tub, bomb bay or tube): the
// weapon-mount classes it may carry, its mount matrix, its rest angles and its firing windows.
//
// The firing windows form an ordered set of horizontal intervals that always covers the circle
// [-kHorizontalLimit, kHorizontalLimit]; each window is closed, open (the mount may point into it)
// or open with firing allowed, and carries a vertical range. Every angle test allows half a degree
// (kAngleTolerance). Windows change only while the class loads and once when it is prepared;
// afterwards the definition is read-only and may be queried from any thread.
#include "core/RefCounted.h"
#include "core/String.h"
#include "core/math/Matrix4.h"

#include <cstdint>
#include <vector>

class MDeviceClass;

struct MFiringWindow {
    static constexpr uint8_t kOpen = 1;
    static constexpr uint8_t kFire = 2;

    uint8_t flags = 0;
    float minHorz = 0.0f;
    float maxHorz = 0.0f;
    float minVert = 0.0f;
    float maxVert = 0.0f;

    bool IsOpen() const { return (flags & kOpen) != 0; }
    bool AllowsFire() const { return (flags & kFire) != 0; }
};

class MPlatformDef : public cRefCounted {
public:
    static constexpr float kAngleTolerance = 0.008726646f;
    // Pi less about a hundredth of a degree: no window reaches the seam itself.
    static constexpr float kHorizontalLimit = 3.1414185f;
    // "No angle": the result of a query that finds none, and the rest angle never given.
    static constexpr float kNoAngle = 3.4028235e38f;

    // The firing windows read from one platform's data at most (a real platform has a few).
    static constexpr int32_t kMaxWindowEntries = 256;

    MPlatformDef();
    // Releases the weapon-mount classes.
    ~MPlatformDef() override;

    // Normalises a window read from data and inserts it: a window with four zero angles is
    // ignored, one narrower than 0.01 rad is widened by 0.01 rad on each side, its ends are
    // clamped to the limits, and one that crosses the seam is inserted as two.
    void AddWindow(const MFiringWindow& window);
    // Inserts a window that lies within one existing window (the last one holding both ends),
    // splitting that window around it. A window that no single window holds (one overlapping
    // two windows given before) is ignored with a log line. False when it was ignored.
    bool InsertWindow(const MFiringWindow& window);

    // Some open window holds the direction.
    bool CanAimAt(float h, float v) const;
    // Some window that allows firing holds the direction.
    bool CanFireAt(float h, float v) const;
    // The first open window that holds the direction, or null.
    const MFiringWindow* FindOpenWindow(float h, float v) const;
    // h itself when firing is allowed there, else the nearest edge of a firing window that can be
    // reached without crossing a closed window, when it is within maxTurn; kNoAngle otherwise.
    float NearestFiringAngle(float h, float maxTurn) const;
    // How far, and which way, to turn from the current direction towards the target: the
    // shortest way unless a closed window blocks it, and the elevation held within the vertical
    // ranges of the windows passed on the way.
    void GetTraverse(float currentH, float currentV, float targetH, float targetV, float& turnH, float& turnV) const;
    // True while the set holds only its closed full circle.
    bool HasNoWindows() const;
    // Prepares the weapon-mount classes and drops the closed windows narrower than the tolerance.
    void PreparePlatform();

    // Appends a weapon-mount class, taking over the caller's reference; null is skipped.
    void AdoptMountClass(MDeviceClass* mountClass);

    const std::vector<MFiringWindow>& Windows() const { return windows; }
    const std::vector<MDeviceClass*>& MountClasses() const { return mountClasses; }

    int32_t platformNumber = 0;
    bool pilotFires = false;
    bool usesBayDoor = false;
    bool mainPlatform = false;
    cString name;
    std::vector<int32_t> gunList;
    std::vector<int32_t> followList;
    int32_t defaultGun = -1;
    float forwardAim = 0.0f;
    cMatrix4 mountMatrix;
    float restHorzAngle = kNoAngle;
    float restVertAngle = 0.0f;

private:
    // The index of the first window that holds h horizontally (flag bits required, 0 for
    // any), or -1.
    int32_t FindWindow(float h, uint8_t requiredFlags) const;

    std::vector<MFiringWindow> windows;
    // Counted.
    std::vector<MDeviceClass*> mountClasses;
};
