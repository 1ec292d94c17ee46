#include "units/classes/PlatformDef.h"

#include "core/DebugLog.h"
#include "core/math/Scalar.h"
#include "units/devices/DeviceClass.h"

#include <cmath>

namespace {

constexpr float kTolerance = MPlatformDef::kAngleTolerance;
constexpr float kLimit = MPlatformDef::kHorizontalLimit;

float ClampToPi(float h) {
    if (h > kPi) return kPi;
    if (h < -kPi) return -kPi;
    return h;
}

bool Within(float x, float lo, float hi) {
    return x + kTolerance >= lo && hi >= x - kTolerance;
}

// h must be clamped already.
bool HoldsClamped(const MFiringWindow& w, float h) {
    return Within(h, w.minHorz, w.maxHorz);
}

bool HoldsHorizontally(const MFiringWindow& w, float h) {
    return HoldsClamped(w, ClampToPi(h));
}

// AngleDiff without the call for the usual case, a difference of two wrapped angles, which one
// step brings back into (-pi, pi] by the same arithmetic; anything else goes to AngleDiff.
float Diff(float a, float b) {
    float r = a - b;
    if (r > kPi) {
        r -= kTwoPi;
        if (r <= kPi) return r;
    } else if (r <= -kPi) {
        r += kTwoPi;
        if (r > -kPi) return r;
    } else {
        return r;
    }
    return AngleDiff(a, b);
}

int32_t Step(int32_t i, int32_t step, int32_t count) {
    i += step;
    if (i >= count) return 0;
    if (i < 0) return count - 1;
    return i;
}

float ClampToLimit(float h) {
    if (h > kLimit) return kLimit;
    if (h < -kLimit) return -kLimit;
    return h;
}

// The edge of w nearer to h (the minimum on a tie) and its distance.
void NearerEdge(const MFiringWindow& w, float h, float& edge, float& distance) {
    const float toMin = std::fabs(Diff(h, w.minHorz));
    const float toMax = std::fabs(Diff(h, w.maxHorz));
    if (toMin <= toMax) {
        edge = w.minHorz;
        distance = toMin;
    } else {
        edge = w.maxHorz;
        distance = toMax;
    }
}

} // namespace

MPlatformDef::MPlatformDef() {
    MFiringWindow closedCircle;
    closedCircle.minHorz = -kLimit;
    closedCircle.maxHorz = kLimit;
    windows.push_back(closedCircle);
}

MPlatformDef::~MPlatformDef() {
    for (MDeviceClass*& mountClass : mountClasses)
        ReleaseRef(mountClass);
}

void MPlatformDef::AdoptMountClass(MDeviceClass* mountClass) {
    if (mountClass) mountClasses.push_back(mountClass);
}

void MPlatformDef::AddWindow(const MFiringWindow& window) {
    MFiringWindow w = window;
    if (w.minHorz == 0.0f && w.maxHorz == 0.0f && w.minVert == 0.0f && w.maxVert == 0.0f) return;
    if (std::fabs(w.minHorz - w.maxHorz) < 0.01f) {
        w.minHorz = AngleDiff(w.minHorz - 0.01f, 0.0f);
        w.maxHorz = AngleDiff(w.maxHorz + 0.01f, 0.0f);
    }
    w.minHorz = ClampToLimit(w.minHorz);
    w.maxHorz = ClampToLimit(w.maxHorz);
    if (w.maxHorz < w.minHorz) {
        MFiringWindow upper = w;
        upper.maxHorz = kLimit;
        InsertWindow(upper);
        w.minHorz = -kLimit;
    }
    InsertWindow(w);
}

bool MPlatformDef::InsertWindow(const MFiringWindow& w) {
    int32_t found = -1;
    for (int32_t i = 0; i < static_cast<int32_t>(windows.size()); ++i)
        if (HoldsHorizontally(windows[i], w.minHorz) && HoldsHorizontally(windows[i], w.maxHorz)) found = i;
    if (found < 0) {
        // Two data windows of one platform that overlap: the later one has no single window to
        // split, and cutting it to fit would guess at the data's meaning.
        DebugPrintLine("Platform %d: firing window %.4f .. %.4f overlaps two windows; ignored", platformNumber,
                       static_cast<double>(w.minHorz), static_cast<double>(w.maxHorz));
        return false;
    }
    const MFiringWindow outer = windows[static_cast<size_t>(found)];
    size_t insertAt;
    if (std::fabs(AngleDiff(outer.minHorz, w.minHorz)) < kTolerance) {
        windows[static_cast<size_t>(found)] = w;
        insertAt = static_cast<size_t>(found) + 1;
    } else {
        windows[static_cast<size_t>(found)].maxHorz = w.minHorz;
        windows.insert(windows.begin() + found + 1, w);
        insertAt = static_cast<size_t>(found) + 2;
    }
    if (std::fabs(AngleDiff(outer.maxHorz, w.maxHorz)) >= kTolerance) {
        MFiringWindow rest = outer;
        rest.minHorz = w.maxHorz;
        windows.insert(windows.begin() + static_cast<std::ptrdiff_t>(insertAt), rest);
    }
    return true;
}

bool MPlatformDef::CanAimAt(float h, float v) const {
    return FindOpenWindow(h, v) != nullptr;
}

bool MPlatformDef::CanFireAt(float h, float v) const {
    h = ClampToPi(h);
    for (const MFiringWindow& w : windows)
        if (w.AllowsFire() && HoldsClamped(w, h) && Within(v, w.minVert, w.maxVert)) return true;
    return false;
}

const MFiringWindow* MPlatformDef::FindOpenWindow(float h, float v) const {
    h = ClampToPi(h);
    for (const MFiringWindow& w : windows)
        if (w.IsOpen() && HoldsClamped(w, h) && Within(v, w.minVert, w.maxVert)) return &w;
    return nullptr;
}

int32_t MPlatformDef::FindWindow(float h, uint8_t requiredFlags) const {
    h = ClampToPi(h);
    for (int32_t i = 0; i < static_cast<int32_t>(windows.size()); ++i) {
        const MFiringWindow& w = windows[static_cast<size_t>(i)];
        if ((w.flags & requiredFlags) == requiredFlags && HoldsClamped(w, h)) return i;
    }
    return -1;
}

float MPlatformDef::NearestFiringAngle(float h, float maxTurn) const {
    const int32_t start = FindWindow(h, 0);
    if (start < 0) return kNoAngle;
    if (windows[static_cast<size_t>(start)].AllowsFire()) return h;

    const int32_t count = static_cast<int32_t>(windows.size());
    bool found = false;
    float candidate = 0.0f;
    float candidateDistance = 0.0f;
    for (const int32_t step : {-1, 1}) {
        for (int32_t i = Step(start, step, count); i != start; i = Step(i, step, count)) {
            const MFiringWindow& w = windows[static_cast<size_t>(i)];
            if (w.AllowsFire()) {
                float edge, distance;
                NearerEdge(w, h, edge, distance);
                if (!found || distance < candidateDistance) {
                    candidate = edge;
                    candidateDistance = distance;
                    found = true;
                }
                break;
            }
            if (!w.IsOpen()) break;
        }
    }
    if (!found || std::fabs(Diff(candidate, h)) > maxTurn) return kNoAngle;
    return candidate;
}

void MPlatformDef::GetTraverse(float currentH, float currentV, float targetH, float targetV, float& turnH,
                               float& turnV) const {
    turnH = Diff(targetH, currentH);
    turnV = Diff(targetV, currentV);
    const int32_t from = FindWindow(currentH, MFiringWindow::kOpen);
    if (from < 0) return;

    const int32_t count = static_cast<int32_t>(windows.size());
    int32_t step = turnH >= 0.0f ? 1 : -1;
    const float target = ClampToPi(targetH);
    const float elevation = currentV + turnV;
    // The walk towards the target also notes the first window on the way that does not hold the
    // elevation, which is the answer when the way is open.
    const MFiringWindow* low = nullptr;
    int32_t to = from;
    for (;;) {
        const MFiringWindow& w = windows[static_cast<size_t>(to)];
        if (HoldsClamped(w, target) || !w.IsOpen()) break;
        if (!low && !Within(elevation, w.minVert, w.maxVert)) low = &w;
        to = Step(to, step, count);
        if (to == from) return;
    }
    if (!windows[static_cast<size_t>(to)].IsOpen()) {
        // The short way is blocked: the mount turns the other way round.
        turnH = -turnH;
        step = -step;
        low = nullptr;
        for (int32_t i = from; i != to; i = Step(i, step, count)) {
            const MFiringWindow& w = windows[static_cast<size_t>(i)];
            if (!Within(elevation, w.minVert, w.maxVert)) {
                low = &w;
                break;
            }
        }
    }
    if (to == from || !low) return;
    const float limit = elevation < low->minVert ? low->minVert : low->maxVert;
    turnV = Diff(limit, currentV);
}

bool MPlatformDef::HasNoWindows() const {
    return windows.empty() || (windows.size() < 2 && !windows[0].IsOpen());
}

void MPlatformDef::PreparePlatform() {
    for (MDeviceClass* mountClass : mountClasses)
        CreateDeviceClass(mountClass->RegistryIndex(), false);
    std::erase_if(windows, [](const MFiringWindow& w) { return w.flags == 0 && w.maxHorz - w.minHorz < kTolerance; });
}
