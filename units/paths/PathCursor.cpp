#include "units/paths/PathCursor.h"

#include "core/math/Scalar.h"
#include "core/properties/PropertySink.h"
#include "core/properties/PropertyVisitor.h"
#include "core/random/RandomThreads.h"

#include <algorithm>
#include <cmath>
#include <cstddef>
#include <numbers>

void PathCursor::GetPoint(cVector3& out, int32_t i) const {
    if (!source) {
        out = cVector3{};
        return;
    }
    // The sources answer the zero vector outside their points (a negative current index, or an
    // index kept from before the path shrank).
    source->GetPoint(out, i < 0 ? index : i);
}

int32_t PathCursor::SetIndex(int32_t i) {
    if (source && source->GetCount() > 0 && i <= source->GetCount() - 1) index = i;
    return i;
}

int32_t PathCursor::NextIndex() {
    const int32_t count = source ? source->GetCount() : 0;
    switch (mode) {
    case kOneWay:
        return forward ? index + 1 : index - 1;
    case kBackAndForth:
        if (index == 0) {
            forward = true;
            return 1;
        }
        if (index == count - 1) {
            forward = false;
            return index - 1;
        }
        return forward ? index + 1 : index - 1;
    case kLoop:
        if (forward) return index + 1 == count ? 0 : index + 1;
        return index == 0 ? count - 1 : index - 1;
    default:
        return index;
    }
}

bool PathCursor::IsFinished() const {
    if (IsEmpty()) return true;
    if (mode != kOneWay) return false;
    return forward ? index == source->GetCount() - 1 : index == 0;
}

std::optional<cVector3> PathCursor::GetFinalPoint() const {
    if (mode != kOneWay || IsEmpty()) return std::nullopt;
    cVector3 point;
    GetPoint(point, GetLastIndex());
    return point;
}

bool PathCursor::AdvanceWhenReached(float x, float z, float radius, bool lookAhead, float heading, float minFactor,
                                    bool advanceWhenNone) {
    const int32_t count = source ? source->GetCount() : 0;
    int32_t i = index;
    int32_t n = 0;
    int32_t step = forward ? 1 : -1;
    if (mode == kOneWay || mode == kBackAndForth)
        n = forward ? count - index : index;
    else if (mode == kLoop)
        n = count - 2;
    if (!lookAhead && n > 1) n = 1;
    if (n <= 0 || count <= 0) return IsFinished();

    // The points are fetched in runs: one look-up of the source per run rather than per point.
    constexpr int32_t kRun = 32;
    int32_t indices[kRun];
    // Left unset: the source writes every point of a run before it is read.
    alignas(cVector3) std::byte storage[sizeof(cVector3) * kRun];
    auto* points = reinterpret_cast<cVector3*>(storage);
    int32_t advances = -1;
    for (int32_t k = 0; k < n && advances < 0;) {
        const int32_t run = std::min(kRun, n - k);
        for (int32_t r = 0; r < run; ++r) {
            indices[r] = i < 0 ? index : i;
            i += step;
            if (i >= count) i = 0;
            if (i < 0) i += count;
        }
        source->GetPoints(points, indices, run);
        for (int32_t r = 0; r < run; ++r, ++k) {
            const float dx = points[r].x - x;
            const float dz = points[r].z - z;
            const float d2 = dx * dx + dz * dz;
            if (!(d2 < radius * radius)) continue;
            if (minFactor > 0.0f && minFactor < 1.0f) {
                float bearing = std::numbers::pi_v<float> / 2.0f - std::atan2(dz, dx);
                if (bearing < 0.0f) bearing += 2.0f * std::numbers::pi_v<float>;
                const float s = std::fabs(std::sin(AngleDiff(heading, bearing)));
                const float effective = radius * (minFactor + (1.0f - minFactor) * s);
                if (effective * effective <= d2) continue;
            }
            advances = k + 1;
            break;
        }
    }
    if (advances < 0) {
        if (!advanceWhenNone) return false;
        advances = 1;
    }
    for (int32_t m = 0; m < advances; ++m) {
        const int32_t size = source ? source->GetCount() : 0;
        const bool atEnd = mode == kOneWay && (forward ? index == size - 1 : index == 0);
        if (size <= 0 || atEnd) return m == 0 ? IsFinished() : false;
        SetIndex(NextIndex());
    }
    return false;
}

void PathCursor::Start(PathIntf* newSource, int32_t newMode, int32_t startKind, const cVector3& position) {
    source.Assign(newSource);
    mode = newMode;
    forward = true;
    switch (startKind) {
    case kStartFirst:
        index = 0;
        break;
    case kStartRandom:
        forward = RandomFloat(0, 0.0f, 1.0f) > 0.5f;
        [[fallthrough]];
    case kStartNearest:
        if (source) index = source->FindStartIndex(position, forward);
        break;
    case kStartBackward:
        forward = false;
        if (source) index = source->FindStartIndex(position, forward);
        break;
    default:
        break;
    }
}

void PathCursor::Reset() {
    source.Reset();
    index = 0;
    mode = kOneWay;
    forward = true;
}

void PathCursor::Save(cPropertySink& sink) const {
    if (source) {
        sink.BeginTable("pathIntf");
        source->Save(sink);
        sink.EndTable();
    }
    sink.WriteField("index", cTypedValue::Int(index));
    sink.WriteField("mode", cTypedValue::Int(mode));
    sink.WriteField("forward", cTypedValue::Bool(forward));
}

void PathCursor::Load(cPropertyVisitor& visitor) {
    if (visitor.HasField("pathIntf")) {
        visitor.EnterTable("pathIntf");
        source.Attach(LoadPathIntf(visitor));
        visitor.LeaveTable();
    }
    visitor.Read("index", cTypedRef::Int(&index));
    visitor.Read("mode", cTypedRef::Int(&mode));
    visitor.Read("forward", cTypedRef::Bool(&forward));
}
