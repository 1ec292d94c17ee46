#include "camera/MovieCameraPositionList.h"

#include "camera/MovieCameraAngles.h"
#include "camera/MovieCameraHost.h"
#include "camera/MovieCameraModifiers.h"
#include "camera/MovieCameraNew.h"
#include "core/helpers/Interpolation.h"
#include "world/entity/Entity.h"
#include "world/entity/EntityLink4.h"

#include <algorithm>
#include <array>
#include <cmath>

namespace {

constexpr int32_t kTypeNoWanderer = 8;
constexpr int32_t kTypeGun = 32;

// The direction rotated by the matrix's orientation (its translation ignored).
cVector3 Rotate(const cVector3& v, const cMatrix4& m) {
    return m.Axis(0) * v.x + m.Axis(1) * v.y + m.Axis(2) * v.z;
}

cVector3 Lerp(const cVector3& a, const cVector3& b, float w) {
    return b * w + a * (1.0f - w);
}

// A record with a position and no blend: a hard cut.
bool IsCut(const MovieCameraPosition& record) {
    return record.hasPosition && record.blendTime <= 0.0f;
}

} // namespace

SEntity* MovieCameraPositionList::Parent(const MovieCameraPosition& record) {
    auto* link = dynamic_cast<cEntityLink4*>(record.parentLink.get());
    return link ? link->Target() : nullptr;
}

void MovieCameraPositionList::LinkParent(MovieCameraPosition& record, SEntity* parent) {
    if (!parent) {
        record.parentLink.reset();
        record.hasParent = false;
        return;
    }
    // A clearing link: the record hears of its parent's deletion and keeps its last place.
    auto link = std::make_unique<cEntityLink4>(true);
    link->SetTarget(parent);
    record.hasParent = link->Target() != nullptr;
    record.parentId = parent->Id();
    record.parentLink = std::move(link);
}

int32_t MovieCameraPositionList::IndexOf(const MovieCameraPosition* record) const {
    for (size_t i = 0; i < records.size(); ++i)
        if (records[i].get() == record) return static_cast<int32_t>(i);
    return -1;
}

MovieCameraPosition& MovieCameraPositionList::Insert(std::unique_ptr<MovieCameraPosition> record) {
    record->startTime += owner.clock;
    record->listState = MovieCameraPosition::kWaiting;
    if (records.size() >= 2) {
        if (records.back()->startTime == record->startTime) {
            record->startTime += 0.001f;
            if (record->startTime < 0.0f) record->startTime = 0.0f;
        }
    } else if (records.empty()) {
        record->startTime = 0.0f;
        record->blendTime = 0.0f;
    }
    records.push_back(std::move(record));
    return *records.back();
}

void MovieCameraPositionList::PairByStartTime(MovieCameraPosition& added) {
    if (added.pairId != -1) return;
    for (const auto& record : records) {
        if (record->pairId != -1 || record->startTime != added.startTime) continue;
        const auto id = static_cast<int16_t>(owner.pairCounter & 0xFFFFu);
        record->pairId = id;
        added.pairId = id;
        ++owner.pairCounter;
        return;
    }
}

void MovieCameraPositionList::Rewind(float time) {
    for (const auto& record : records) {
        if (record->listState == MovieCameraPosition::kWaiting || record->startTime <= time) continue;
        record->listState = MovieCameraPosition::kWaiting;
    }
}

void MovieCameraPositionList::Step(float dt) {
    for (const auto& record : records)
        if (record->listState != MovieCameraPosition::kWaiting && record->modifier) StepModifier(*record->modifier, dt);
}

void MovieCameraPositionList::PostStep(float dt) {
    for (const auto& record : records) {
        if (record->listState == MovieCameraPosition::kWaiting) continue;
        if (dt > 0.0f && record->event && record->event->Check()) {
            record->event->Fire();
            record->event.reset();
        }
    }
}

void MovieCameraPositionList::Start(MovieCameraPosition& record, float lookAhead) {
    record.listState = MovieCameraPosition::kStarted;
    record.evaluatedPosition = record.position;
    record.evaluatedUp = record.upVector;
    record.patternRate = record.smoothTime;
    // The record's own zoom changes: after a rewind it is scaled again.
    if (record.fieldOfView > 0.0f) record.zoom = owner.baseFieldOfView / record.fieldOfView * record.zoom;
    record.evaluatedZoom = record.zoom;
    if (record.modifier) ActivateModifier(record, owner, lookAhead);
    if (!record.keepCurrentPosition) return;
    record.hasParent = false;
    record.transformType = 0;
    record.modifier.reset();
    const cMatrix4& m = owner.CameraMatrix();
    if (record.isCamera) {
        record.position = m.Translation();
        record.upVector = m.Axis(1);
        record.evaluatedUp = record.upVector;
    } else {
        record.position = m.Translation() + m.Axis(2) * 300.0f;
    }
    record.evaluatedPosition = record.position;
}

bool MovieCameraPositionList::Update(MovieCameraPosition& record) {
    const float time = owner.clock;
    if (record.listState == MovieCameraPosition::kWaiting) {
        if (record.startTime > time) return false;
        Start(record, 0.0f);
    }
    record.evaluatedZoom = record.zoom;
    if (record.modifier) UpdateModifier(record, owner, time - record.startTime);
    if (record.listState == MovieCameraPosition::kStarted && time >= record.startTime + record.blendTime) {
        if (!record.finishScript.empty() && owner.Host()) owner.Host()->CallScript(record.finishScript, nullptr);
        record.listState = MovieCameraPosition::kFinished;
    }
    return true;
}

float MovieCameraPositionList::Weight(MovieCameraPosition& record, float lookAhead) {
    record.evaluatedMatrixValid = false;
    const float time = owner.clock + lookAhead;
    if (record.startTime > time) return 0.0f;
    if (record.listState == MovieCameraPosition::kWaiting) Start(record, lookAhead);
    if (record.modifier) EvaluateModifier(record, owner, owner.clock - record.startTime, lookAhead);
    ResolveWorldPosition(record);
    const float elapsed = time - record.startTime;
    if (elapsed >= record.blendTime) return 1.0f;
    record.evaluatedMatrixValid = false;
    const float f = elapsed / record.blendTime;
    // The shape counts the eases: 0 linear, 1 eased once, 2 twice; fractions mix the neighbours.
    float n = record.blendShape;
    float g0 = f;
    float g1 = EaseInOut(f);
    while (n > 1.0f) {
        g0 = g1;
        g1 = EaseInOut(g1);
        n -= 1.0f;
    }
    return (1.0f - n) * g0 + n * g1;
}

void MovieCameraPositionList::ResolveWorldPosition(MovieCameraPosition& record) {
    cMovieCameraHost* host = owner.Host();
    SEntity* parent = Parent(record);
    if (!record.hasParent || record.followsGameCamera) {
        record.auxVector = record.evaluatedPosition;
        record.auxUp = record.evaluatedUp;
    } else {
        // A parent gone: the record keeps its last world position.
        if (!parent) return;
        cVector3 offset;
        bool useOffset = false;
        bool shipWanderer = false;
        if (record.wanderer) {
            if (parent->IsType(kTypeNoWanderer)) {
                record.wanderer = false;
            } else {
                shipWanderer = parent->IsType(EntityType::kShip);
                if (host) useOffset = host->WandererOffset(parent, offset);
            }
        }
        cMatrix4 frame = parent->GetWorldMatrix();
        if (record.relativeToTarget) {
            const cVector3 toTarget = owner.lookPoint - frame.Translation();
            if (toTarget.Length() > 0.1f) {
                cVector3 forward;
                Vec3NormalizeTo(forward, toTarget);
                frame.SetAxis(2, forward);
                MatrixOrthonormalizeForward(frame);
            }
        }
        // A gun's records ride the node it is mounted on (the turret turns under them).
        if (host && parent->IsType(kTypeGun)) host->MountedNodeMatrix(parent, frame);
        const cVector3& p = record.evaluatedPosition;
        const cVector3& u = record.evaluatedUp;
        int32_t type = record.transformType;
        if (type == 2 && shipWanderer) type = 1;
        if (type == 0) {
            record.auxVector = p + frame.Translation();
            record.auxUp = u;
        } else {
            if (type == 1 || type == 2) {
                frame.SetAxis(1, cVector3{0.0f, 1.0f, 0.0f});
                // Type 1 keeps the heading only; type 2 keeps heading and pitch without the roll.
                if (type == 1)
                    MatrixOrthonormalizeUp(frame);
                else
                    MatrixOrthonormalizeForward(frame);
            }
            TransformPoint(record.auxVector, p, frame);
            if (record.thenNone) {
                // From now on the offset is a plain one from the parent's position.
                record.position = record.auxVector - frame.Translation();
                record.evaluatedPosition = record.position;
                record.auxUp = u;
                record.transformType = 0;
                record.thenNone = false;
            } else {
                record.auxUp = type == 1 ? u : Rotate(u, frame);
            }
        }
        if (useOffset) record.auxVector = record.auxVector - offset;
    }
    float ground = 0.0f;
    if (record.terrainAvoid && host) {
        const float point[3] = {record.auxVector.x, record.auxVector.y, record.auxVector.z};
        if (host->GroundHeight(point, ground)) record.auxVector.y = std::max(record.auxVector.y, ground + 1.0f);
    }
}

void MovieCameraPositionList::SetPosition(MovieCameraPosition& record, const cVector3& position) {
    if (record.modifier) return;
    record.evaluatedPosition = position;
    record.position = position;
    ResolveWorldPosition(record);
}

void MovieCameraPositionList::SetTransformType(MovieCameraPosition& record, int32_t type) {
    SEntity* parent = Parent(record);
    if (type == record.transformType || !record.hasPosition || !parent) return;
    if (record.transformType == 0) {
        TransformPoint(record.position, record.auxVector, parent->GetInverseWorldMatrix());
        record.evaluatedPosition = record.position;
        record.evaluatedUp = record.upVector;
    } else if (type == 0) {
        record.position = record.auxVector - parent->GetWorldPosition();
        record.evaluatedPosition = record.position;
        record.evaluatedUp = record.upVector;
    }
    // Between the three parent frames the same offset is read in the new frame.
    record.transformType = type;
}

void MovieCameraPositionList::Evaluate() {
    const float time = owner.clock;
    float window = std::min(smoothWindow, time);
    flyAltActive = false;

    // The window never looks past a hard cut and closes at the start of the last record.
    bool first = true;
    for (size_t i = 0; i < records.size(); ++i) {
        MovieCameraPosition& record = *records[i];
        const bool last = i + 1 == records.size();
        if (Update(record)) {
            current = &record;
            currentIndex = static_cast<int32_t>(i) + 1;
            if (IsCut(record) || first) window = std::min(window, 0.99f * (time - record.startTime));
            if (last) window = 0.0f;
            first = false;
        } else {
            const float ahead = 0.99f * (record.startTime - time);
            if (window > ahead && (IsCut(record) || last)) window = std::max(ahead, 0.0f);
            if (IsCut(record) && record.listState == MovieCameraPosition::kWaiting) break;
        }
    }

    const int32_t samples = window > 0.001f ? 5 : 1;
    const std::array<float, 5> offsets =
        samples == 5 ? std::array<float, 5>{-window, -window / 2.0f, 0.0f, window / 2.0f, window}
                     : std::array<float, 5>{};
    // A sample that no record with a position reaches keeps the previous frame's values.
    std::array<cVector3, 5> p;
    std::array<cVector3, 5> u;
    std::array<float, 5> z{};
    std::array<float, 5> s{};
    std::array<bool, 5> valued{};
    p.fill(blendedPosition);
    u.fill(blendedUp);
    z.fill(blendedZoom);
    s.fill(smoothWindow);

    for (const auto& entry : records) {
        MovieCameraPosition& record = *entry;
        if (IsCut(record) && record.listState == MovieCameraPosition::kWaiting) break;
        for (int32_t k = 0; k < samples; ++k) {
            const float w = Weight(record, offsets[static_cast<size_t>(k)]);
            useBlendedMatrix = false;
            if (w <= 0.0f) continue;
            const auto kk = static_cast<size_t>(k);
            if (w >= 1.0f || !valued[kk]) {
                if (record.hasPosition) {
                    p[kk] = record.auxVector;
                    u[kk] = record.auxUp;
                }
                useBlendedMatrix = record.evaluatedMatrixValid;
                if (useBlendedMatrix) blendedMatrix = record.evaluatedMatrix;
                z[kk] = record.evaluatedZoom;
                s[kk] = record.patternRate;
                valued[kk] = true;
                continue;
            }
            if (record.hasPosition) {
                p[kk] = Lerp(p[kk], record.auxVector, w);
                u[kk] = Lerp(u[kk], record.auxUp, w);
                if (record.flyAlt) {
                    const float dx = record.auxVector.x - p[kk].x;
                    const float dz = record.auxVector.z - p[kk].z;
                    const float distance = std::min(std::sqrt(dx * dx + dz * dz), 3500.0f);
                    // Flying over what lies between: high up the lift fades out.
                    p[kk].y += distance * 0.35f * w * LerpClamped(600.0f, 1.0f, 1200.0f, 0.0f, p[kk].y);
                    flyAltActive = true;
                }
            }
            z[kk] = w * record.evaluatedZoom + (1.0f - w) * z[kk];
            s[kk] = w * record.patternRate + (1.0f - w) * s[kk];
        }
    }

    if (samples == 5) {
        // Four rounds of pairwise means leave the (1, 4, 6, 4, 1) / 16 average in sample 0.
        for (int32_t i = 4; i >= 1; --i) {
            for (int32_t j = 0; j < i; ++j) {
                const auto a = static_cast<size_t>(j);
                const auto b = a + 1;
                p[a] = (p[a] + p[b]) * 0.5f;
                const cVector3 mean = (u[a] + u[b]) * 0.5f;
                if (mean.LengthSquared() > 0.0f)
                    Vec3NormalizeTo(u[a], mean);
                else
                    u[a] = mean;
                z[a] = (z[a] + z[b]) * 0.5f;
                s[a] = (s[a] + s[b]) * 0.5f;
            }
        }
        useBlendedMatrix = false;
    }
    blendedPosition = p[0];
    blendedUp = u[0];
    blendedZoom = z[0];
    smoothWindow = s[0];
}
