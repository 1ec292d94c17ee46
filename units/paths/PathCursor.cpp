#include "units/paths/PathCursor.h"

#include "core/math/Matrix4.h"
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

namespace {

// Whether a look-ahead point at (dx, dz) from the unit counts as reached: inside the radius, and
// with a heading factor, inside the radius narrowed for points ahead of the heading.
bool Reaches(float dx, float dz, float radius, float heading, float minFactor) {
    const float d2 = dx * dx + dz * dz;
    if (!(d2 < radius * radius)) return false;
    if (minFactor > 0.0f && minFactor < 1.0f) {
        float bearing = std::numbers::pi_v<float> / 2.0f - std::atan2(dz, dx);
        if (bearing < 0.0f) bearing += 2.0f * std::numbers::pi_v<float>;
        const float s = std::fabs(std::sin(AngleDiff(heading, bearing)));
        const float effective = radius * (minFactor + (1.0f - minFactor) * s);
        if (effective * effective <= d2) return false;
    }
    return true;
}

// The look-ahead over a source's columns of points: n points from first (inside the points) by step,
// wrapping at the ends; the number of points walked up to the first one reached, -1 for none. The
// points pass through the matrix as TransformPoint does, x and z only (the test is horizontal).
int32_t FindReachedInSpan(const PathIntf::PointSpan& span, int32_t first, int32_t step, int32_t n, float x, float z,
                          float radius, float heading, float minFactor) {
    const int32_t count = span.count;
    const float r2 = radius * radius;
    float m00 = 1.0f, m10 = 0.0f, m20 = 0.0f, m30 = 0.0f, m02 = 0.0f, m12 = 0.0f, m22 = 1.0f, m32 = 0.0f;
    if (span.matrix) {
        const auto& m = span.matrix->m;
        m00 = m[0][0], m10 = m[1][0], m20 = m[2][0], m30 = m[3][0];
        m02 = m[0][2], m12 = m[1][2], m22 = m[2][2], m32 = m[3][2];
    }
    // In pieces that neither wrap nor exceed kChunk: the distances of a piece are computed in one
    // loop without exits (which the compiler turns into vector code), then searched in order.
    constexpr int32_t kChunk = 32;
    float d2[kChunk];
    int32_t i = first;
    for (int32_t k = 0; k < n;) {
        const int32_t piece = std::min({n - k, step > 0 ? count - i : i + 1, kChunk});
        // The piece's points in column order (a backward walk searches them from the end).
        const int32_t lo = step > 0 ? i : i - piece + 1;
        const float* px = span.x + lo;
        const float* py = span.y + lo;
        const float* pz = span.z + lo;
        // How many points of the piece lie inside the plain radius (none: no search).
        int32_t close = 0;
        if (span.matrix) {
            for (int32_t r = 0; r < piece; ++r) {
                const float dx = px[r] * m00 + py[r] * m10 + pz[r] * m20 + m30 - x;
                const float dz = px[r] * m02 + py[r] * m12 + pz[r] * m22 + m32 - z;
                d2[r] = dx * dx + dz * dz;
                close += d2[r] < r2 ? 1 : 0;
            }
        } else {
            for (int32_t r = 0; r < piece; ++r) {
                const float dx = px[r] - x;
                const float dz = pz[r] - z;
                d2[r] = dx * dx + dz * dz;
                close += d2[r] < r2 ? 1 : 0;
            }
        }
        for (int32_t t = 0; t < piece && close > 0; ++t) {
            const int32_t r = step > 0 ? t : piece - 1 - t;
            // The cheap test first: the heading factor only narrows the radius.
            if (!(d2[r] < r2)) continue;
            const float wx = span.matrix ? px[r] * m00 + py[r] * m10 + pz[r] * m20 + m30 : px[r];
            const float wz = span.matrix ? px[r] * m02 + py[r] * m12 + pz[r] * m22 + m32 : pz[r];
            if (Reaches(wx - x, wz - z, radius, heading, minFactor)) return k + t + 1;
        }
        k += piece;
        i += step * piece;
        if (i >= count) i = 0;
        if (i < 0) i = count - 1;
    }
    return -1;
}

} // namespace

bool PathCursor::AdvanceWhenReached(float x, float z, float radius, bool lookAhead, float heading, float minFactor,
                                    bool advanceWhenNone) {
    PathIntf::PointSpan span;
    const bool spanned = source && source->GetPointSpan(span);
    const int32_t count = spanned ? span.count : (source ? source->GetCount() : 0);
    int32_t i = index;
    int32_t n = 0;
    int32_t step = forward ? 1 : -1;
    if (mode == kOneWay || mode == kBackAndForth)
        n = forward ? count - index : index;
    else if (mode == kLoop)
        n = count - 2;
    if (!lookAhead && n > 1) n = 1;
    if (n <= 0 || count <= 0) return IsFinished();

    int32_t advances = -1;
    if (spanned && i >= 0 && i < count) {
        // Inside the points the walk simply wraps at the ends: read straight from the columns.
        advances = FindReachedInSpan(span, i, step, n, x, z, radius, heading, minFactor);
    } else {
        // A negative index, or one kept from before the path shrank, or a source without columns:
        // the points are fetched in runs, one look-up of the source per run rather than per point.
        constexpr int32_t kRun = 32;
        int32_t indices[kRun];
        // Left unset: the source writes every point of a run before it is read.
        alignas(cVector3) std::byte storage[sizeof(cVector3) * kRun];
        auto* points = reinterpret_cast<cVector3*>(storage);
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
                if (!Reaches(points[r].x - x, points[r].z - z, radius, heading, minFactor)) continue;
                advances = k + 1;
                break;
            }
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
