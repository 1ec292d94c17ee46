#include "camera/MovieCamera.h"

#include "camera/DegreesToRadians.h"
#include "camera/MovieCameraAngles.h"
#include "camera/MovieCameraHost.h"
#include "camera/MovieCameraLimitGrid.h"
#include "camera/MovieCameraLog.h"
#include "camera/MovieCameraSettings.h"
#include "core/DebugLog.h"
#include "core/link/LinkRegistry.h"
#include "core/math/MathHelpers.h"
#include "core/math/Scalar.h"
#include "core/random/RandomThreads.h"
#include "net/messages/MissionMsgs.h"
#include "scene/Camera.h"
#include "script/ScriptValue.h"
#include "world/entity/Entity.h"
#include "world/entity/EntityLink.h"
#include "world/entity/EntityScriptIds.h"
#include "world/paths/PathBase.h"

#include <strings.h>

#include <algorithm>
#include <array>
#include <cmath>
#include <cstdio>
#include <cstdlib>
#include <functional>
#include <utility>

// A link to one entity that lets go of it and tells its owner when the entity is deleted.
class cMovieCameraLink : public cEntityLink {
public:
    cMovieCameraLink(SEntity* entity, std::function<void(SEntity*)> lost)
        : cEntityLink(entity), lost(std::move(lost)) {}

    void OnSubjectDeleted(cLinkHandle* subject) override {
        SEntity* entity = Target();
        if (!entity || subject != static_cast<cLinkHandle*>(entity)) return;
        // The owner may still read the entity's last place before it lets go.
        if (lost) lost(entity);
        ForgetTarget();
        GetLinkRegistry()->Release(entity, this);
    }

private:
    std::function<void(SEntity*)> lost;
};

namespace {

using camera_angle::kDegreesToRadians;
constexpr float kZeroSquared = 1e-10f;

float Length2(float a, float b) {
    return std::sqrt(a * a + b * b);
}

// The vector scaled to the length; the zero vector when it is too short to have a direction.
cVector3 ScaledTo(const cVector3& v, float length) {
    const float squared = v.LengthSquared();
    if (squared <= kZeroSquared) return {};
    return v * (length / std::sqrt(squared));
}

void ScaledTo2(float& a, float& b, float length) {
    const float squared = a * a + b * b;
    if (squared <= kZeroSquared) {
        a = b = 0.0f;
        return;
    }
    const float k = length / std::sqrt(squared);
    a *= k;
    b *= k;
}

cVector3 Unit(const cVector3& v) {
    return ScaledTo(v, 1.0f);
}

cVector3 EntityPosition(SEntity* entity) {
    return entity ? entity->GetWorldPosition() : cVector3{};
}

cVector3 EntityVelocity(SEntity* entity) {
    cVector3 v;
    if (entity) entity->GetVelocity(v);
    return v;
}

cVector3 Through(const cVector3& point, SEntity* entity) {
    if (!entity) return point;
    cVector3 out;
    TransformPoint(out, point, entity->GetWorldMatrix());
    return out;
}

// The entity's world matrix, levelled so that only its heading turns a point.
cMatrix4 Levelled(SEntity* entity) {
    cMatrix4 m = entity->GetWorldMatrix();
    m.SetAxis(1, {0.0f, 1.0f, 0.0f});
    MatrixOrthonormalizeUp(m);
    return m;
}

cMatrix4 Rotation(float pitchAngle, float headingAngle) {
    cMatrix4 x, y, r;
    MatrixRotationX(x, pitchAngle);
    MatrixRotationY(y, headingAngle);
    x.Multiply(y, r);
    return r;
}

cMatrix4 Translation(const cVector3& t) {
    cMatrix4 m;
    m.SetTranslation(t);
    return m;
}

cMatrix4 Times(const cMatrix4& a, const cMatrix4& b) {
    cMatrix4 r;
    a.Multiply(b, r);
    return r;
}

float WrapSigned(float angle) {
    return AngleSum(angle, 0.0f);
}

// The middle of a view range; a range whose maximum is not above its minimum wraps past pi, so its
// middle lies on the far side.
float RangeMiddle(float minimum, float maximum) {
    return 0.5f * (minimum + maximum) + (maximum <= minimum ? kPi : 0.0f);
}

// The entity seen from the deck position's deck point on the unit: the direction to it in the
// unit's frame as the heading and pitch the camera would take there, against the middle of the
// position's view ranges.
MovieCamera::sDeckAim AimFromDeck(SEntity* unit, const sMovieCameraDeck& deck, SEntity* entity) {
    const cMatrix4& world = unit->GetWorldMatrix();
    cVector3 deckPoint;
    TransformPoint(deckPoint, deck.frame.Translation(), world);
    const cVector3 d = entity->GetWorldPosition() - deckPoint;
    const cVector3 local{cVector3::Dot(d, world.Axis(0)), cVector3::Dot(d, world.Axis(1)),
                         cVector3::Dot(d, world.Axis(2))};
    const cVector3 unit3 = Unit(local);
    const float heading = -std::atan2(unit3.x, unit3.z);
    const float pitch = SafeAsin(unit3.y);
    const MovieCameraAngleLimits& limits = deck.limits;
    MovieCamera::sDeckAim aim;
    aim.vertical = std::fabs(AngleDiff(pitch, RangeMiddle(limits.minPitch, limits.maxPitch)));
    aim.horizontal = std::fabs(AngleDiff(heading, RangeMiddle(limits.minHeading, limits.maxHeading)));
    aim.within = limits.Contains(heading, pitch);
    return aim;
}

// Whether the entity lies within the view ranges of the deck position on the unit.
bool DeckSees(SEntity* unit, const sMovieCameraDeck& deck, SEntity* entity) {
    return AimFromDeck(unit, deck, entity).within;
}

// A score for a deck position's view of the entity: a random share in [0, 1] from stream 0 (the
// stream a position-list shot seeds, so replays choose alike), 42 within the view ranges, less
// the aim error.
float DeckScore(const MovieCamera::sDeckAim& aim) {
    return RandomFloat(0, 0.0f, 1.0f) + (aim.within ? 42.0f : 0.0f) - Length2(aim.vertical, aim.horizontal);
}

constexpr float kNoScore = -1e10f;

} // namespace

void sMovieCameraInput::ClearButtons() {
    targetedRequest = deckRequest = toggleFollow = pickSecondary = false;
    previousTarget = nextTarget = toggleLimitEditor = false;
}

// --- MovieCameraRefTarget ---

MovieCameraRefTarget::MovieCameraRefTarget() = default;
MovieCameraRefTarget::~MovieCameraRefTarget() = default;

void MovieCameraRefTarget::Link(SEntity* entity) {
    link.reset();
    // An entity on its way out is not held: the target stays a world point.
    if (entity && !entity->removalPending && !entity->detached)
        link = std::make_unique<cMovieCameraLink>(entity, [this](SEntity* lost) { OnLost(lost); });
}

void MovieCameraRefTarget::OnLost(SEntity* entity) {
    // The target stays where the entity was; the link forgets the entity once this returns.
    offset = GetPoint(false, entity->GetWorldPosition());
    radius = 0.0f;
}

SEntity* MovieCameraRefTarget::Entity() const {
    return link ? link->Target() : nullptr;
}

void MovieCameraRefTarget::SetOffset(SEntity* entity, const cVector3& point) {
    Link(entity);
    offset = point;
    radius = 0.0f;
}

void MovieCameraRefTarget::SetRadius(SEntity* entity, float newRadius) {
    Link(entity);
    offset = {};
    radius = newRadius;
}

cVector3 MovieCameraRefTarget::GetPoint(bool headingOnly, const cVector3& viewer) const {
    SEntity* entity = Entity();
    if (radius > 0.0f) {
        const cVector3 base = entity ? entity->GetWorldPosition() : offset;
        return base + Unit(viewer - base) * radius;
    }
    if (!entity) return offset;
    cVector3 out;
    TransformPoint(out, offset, headingOnly ? Levelled(entity) : entity->GetWorldMatrix());
    return out;
}

void MovieCameraRefTarget::SetPoint(const cVector3& point, bool headingOnly) {
    SEntity* entity = Entity();
    radius = 0.0f;
    if (!entity) {
        offset = point;
        return;
    }
    cMatrix4 inverse;
    MatrixInverseAffine(inverse, headingOnly ? Levelled(entity) : entity->GetWorldMatrix());
    TransformPoint(offset, point, inverse);
}

// --- MovieCamera ---

MovieCamera::MovieCamera(cMovieCameraHost& host, MovieCameraSettings& settings) : settings(settings), host(host) {
    SetTypeCode(kMovieTypeCode);
    settings.ResetAll();
    fieldOfView = host.BaseFov();
}

MovieCamera::~MovieCamera() = default;

SEntity* MovieCamera::GetTarget() const {
    return targetLink ? targetLink->Target() : nullptr;
}

SEntity* MovieCamera::GetSecondaryTarget() const {
    return secondaryLink ? secondaryLink->Target() : nullptr;
}

SEntity* MovieCamera::GetLookEntity() const {
    return lookLink ? lookLink->Target() : nullptr;
}

void MovieCamera::Relink(std::unique_ptr<cMovieCameraLink>& link, SEntity* entity) {
    if (link && link->Target() == entity) return;
    link.reset();
    if (entity) link = std::make_unique<cMovieCameraLink>(entity, [this](SEntity* lost) { OnEntityRemoved(lost); });
}

void MovieCamera::OnEntityRemoved(SEntity* entity) {
    if (entity == GetTarget()) {
        if (mode == 1 || mode == 2 || mode == 6) mode = 0;
        if (mode == 7) cameraOffset = Through(cameraOffset, entity);
    }
    if (entity == GetSecondaryTarget()) {
        if (mode == 7) lookOffset = Through(lookOffset, entity);
        if (mode == 6) mode = 1;
    }
    // Each link forgets its entity once the notification returns.
}

cVector3 MovieCamera::ViewerPosition() {
    return host.GameCameraMatrix().Translation();
}

void MovieCamera::SetLocal(const cMatrix4& local) {
    cameraMatrix = local;
    SetLocalMatrix(local);
}

void MovieCamera::SetFov(float fov) {
    fieldOfView = fov;
    if (cCamera* camera = Node()) camera->SetFov(fov);
}

// --- Motion primitives ---

void MovieCamera::LookAt(const cVector3& point) {
    const cVector3 d = Unit(point - position);
    heading = -std::atan2(d.x, d.z);
    pitch = SafeAsin(d.y);
}

void MovieCamera::LookAtEntity(SEntity* entity, float lead) {
    if (!entity) return;
    if (lead < 0.0f) lead = settings.deviationFactor;
    const cVector3 at = entity->GetWorldPosition();
    const cVector3 offset = at - position;
    const float distance = offset.LengthSquared() <= kZeroSquared ? 0.0f : std::sqrt(offset.LengthSquared());
    LookAt(at + EntityVelocity(entity) * (distance * lead / zoom));
}

sPitchHeading MovieCamera::AnglesTo(SEntity* entity, float lead) {
    if (!entity) return {};
    if (lead < 0.0f) lead = settings.deviationFactor;
    const cVector3 eye = cameraMatrix.Translation();
    cVector3 aim;
    if (hasLookOffset) {
        aim = Through(lookOffset, entity);
    } else {
        const cVector3 at = entity->GetWorldPosition();
        const float distance = (at - eye).Length();
        aim = at + EntityVelocity(entity) * (distance * lead / zoom);
    }
    return AnglesBetween(cameraMatrix.Axis(2), aim - eye);
}

void MovieCamera::Move(const cVector3& v, float fullScale, bool soft) {
    const float s = settings.moveSpeedLimit;
    const float a = settings.moveAcceleration;
    const float m = std::min(v.Length(), fullScale);
    const cVector3 wanted = ScaledTo(v, s * m / fullScale);
    const cVector3 change = wanted - (velocity - targetVelocity);
    float k = std::min(change.Length() / (a * kStep), 1.0f);
    if (soft) k *= k;
    accelRequest = accelRequest + ScaledTo(change, a * k);
}

void MovieCamera::Turn(float pitchRequest, float headingRequest, float fullScale, bool soft, SEntity* entity) {
    const float r = settings.rotationSpeedLimit;
    const float alpha = settings.rotationAcceleration;
    const float size = Length2(pitchRequest, headingRequest);
    const float m = std::min(size, fullScale);
    float wantP = pitchRequest, wantH = headingRequest;
    ScaledTo2(wantP, wantH, r * m / fullScale);
    float changeP = wantP - (angularVelocity[0] - trackRates[0]);
    float changeH = wantH - (angularVelocity[1] - trackRates[1]);
    float k = std::min(Length2(changeP, changeH) / (alpha * kStep), 1.0f);
    if (soft) k *= k;
    if (entity) {
        lookResidual = GetLookEntity() ? std::min(size, lookResidual) : size;
        lookDecay = 0.875f;
        Relink(lookLink, entity);
    }
    ScaledTo2(changeP, changeH, alpha * k);
    angularRequest[0] += changeP;
    angularRequest[1] += changeH;
}

void MovieCamera::TurnTo(float pitchDifference, float headingDifference, SEntity* entity) {
    const float alpha = settings.rotationAcceleration;
    const float cP = angularVelocity[0] - trackRates[0];
    const float cH = angularVelocity[1] - trackRates[1];
    const float stopTime = Length2(cP, cH) / alpha;
    if (entity) {
        const float size = Length2(pitchDifference, headingDifference);
        lookResidual = GetLookEntity() ? std::min(size, lookResidual) : size;
        lookDecay = 0.9f;
        Relink(lookLink, entity);
    }
    // Aim at where the turn would stop when braking now.
    float eP = pitchDifference - cP * stopTime * 0.5f;
    float eH = headingDifference - cH * stopTime * 0.5f;
    const float g = std::min(1000.0f * Length2(eP, eH), 2.0f);
    ScaledTo2(eP, eH, alpha * g);
    angularRequest[0] += eP;
    angularRequest[1] += eH;
}

void MovieCamera::Integrate(float dt) {
    const float s = settings.moveSpeedLimit;
    const float a = settings.moveAcceleration;
    if (accelRequest.Length() > a) accelRequest = ScaledTo(accelRequest, a);
    velocity = velocity + accelRequest * dt;
    const cVector3 relative = velocity - targetVelocity;
    if (relative.Length() > s) velocity = targetVelocity + ScaledTo(relative, s);

    const float r = settings.rotationSpeedLimit;
    const float alpha = settings.rotationAcceleration;
    if (Length2(angularRequest[0], angularRequest[1]) > alpha) ScaledTo2(angularRequest[0], angularRequest[1], alpha);
    angularVelocity[0] += angularRequest[0] * dt;
    angularVelocity[1] += angularRequest[1] * dt;
    float rP = angularVelocity[0] - trackRates[0];
    float rH = angularVelocity[1] - trackRates[1];
    if (Length2(rP, rH) > r) {
        ScaledTo2(rP, rH, r);
        angularVelocity[0] = trackRates[0] + rP;
        angularVelocity[1] = trackRates[1] + rH;
    }
}

void MovieCamera::FollowLookEntity(float t) {
    SEntity* entity = GetLookEntity();
    if (!entity) return;
    const float remaining = ((lookDecay - 1.0f) * t / kStep + 1.0f) * previousLookResidual;
    lookResidual = remaining;
    if (remaining < 0.001f) {
        LookAtEntity(entity, -1.0f);
        return;
    }
    const sPitchHeading toward = AnglesTo(entity, -1.0f);
    const float vP = -toward.pitch, vH = -toward.heading;
    const float error = Length2(vP, vH);
    if (remaining >= error) {
        lookResidual = previousLookResidual = error;
        return;
    }
    // Turn so that exactly the remaining angle is left.
    const float k = (error - remaining) / error;
    pitch += vP * k;
    heading += vH * k;
}

cMatrix4 MovieCamera::FrameToward(SEntity* entity) const {
    cMatrix4 frame;
    cVector3 forward = Unit(EntityPosition(entity) - position);
    cVector3 up{0.0f, 1.0f, 0.0f};
    if (std::fabs(forward.y) >= 0.9999f) up = cameraMatrix.Axis(1);
    cVector3 right;
    cVector3::Cross(right, up, forward);
    right = Unit(right);
    cVector3::Cross(up, forward, right);
    frame.SetAxis(0, right);
    frame.SetAxis(1, up);
    frame.SetAxis(2, forward);
    frame.SetTranslation({});
    return frame;
}

void MovieCamera::ClampAngles() {
    pitch = WrapSigned(pitch);
    heading = WrapSigned(heading);
    pitch = Clamp(pitch, -kHalfPi, kHalfPi);
}

void MovieCamera::KeepAboveGround() {
    const float point[3] = {position.x, position.y, position.z};
    float ground = 0.0f;
    if (host.GroundHeight(point, ground)) position.y = std::max(position.y, ground + 2.0f);
}

void MovieCamera::ApplyPitchHeading() {
    SetLocal(Times(Rotation(-pitch, -heading), Translation(position)));
}

void MovieCamera::ResetMotion() {
    velocity = accelRequest = {};
    angularVelocity[0] = angularVelocity[1] = 0.0f;
    angularRequest[0] = angularRequest[1] = 0.0f;
    SavePrevious();
}

void MovieCamera::SyncFromMatrix() {
    position = cameraMatrix.Translation();
    float a = 0.0f, b = 0.0f, c = 0.0f;
    MatrixToEulerAngles(cameraMatrix, a, b, c);
    pitch = -a;
    heading = -b;
}

void MovieCamera::SetZoom(float z) {
    zoom = z;
    SetFov(host.BaseFov() / z);
    previousZoom = z;
}

void MovieCamera::SetPosRotZoom(float x, float y, float z, float pitchDegrees, float headingDegrees) {
    mode = 8;
    deckBase.SetIdentity();
    ClearShake();
    SetLocal(
        Times(Rotation(pitchDegrees * kDegreesToRadians, headingDegrees * kDegreesToRadians), Translation({x, y, z})));
    ResetMotion();
}

// --- The fixed step ---

void MovieCamera::UpdateFrame(float frameTime) {
    if (!host.IsPaused()) {
        pausedAccumulator = 0.0f;
        return;
    }
    // The frame time of a paused game is not the time that passed: the real frame time is.
    (void)frameTime;
    pausedAccumulator += host.RealFrameTime();
    while (pausedAccumulator > kStep) {
        Step(kStep);
        pausedAccumulator -= kStep;
    }
    // Placed between steps by what is left over.
    Advance(pausedAccumulator);
}

void MovieCamera::Step(float dt) {
    Advance(dt);
    SavePrevious();
    Steer(dt);
}

void MovieCamera::ReadInput() {
    const auto latch = [this](bool& button, int32_t action) {
        if (host.ActionDown(action)) button = true;
    };
    latch(liveInput.targetedRequest, kActionTargeted);
    latch(liveInput.deckRequest, kActionDeck);
    latch(liveInput.toggleFollow, kActionToggleFollow);
    latch(liveInput.pickSecondary, kActionPickSecondary);
    latch(liveInput.previousTarget, kActionPreviousTarget);
    latch(liveInput.nextTarget, kActionNextTarget);
    latch(liveInput.toggleLimitEditor, kActionLimitEditor);
    liveInput.moveX = host.ActionValue(kActionMoveX);
    liveInput.moveY = host.ActionValue(kActionMoveY);
    liveInput.lookX = host.ActionValue(kActionLookX);
    liveInput.lookY = host.ActionValue(kActionLookY);
    liveInput.zoomAxis = host.ActionValue(kActionZoom);
}

void MovieCamera::Advance(float t) {
    ReadInput();
    const auto integrateAngles = [this, t] {
        if (GetLookEntity()) {
            FollowLookEntity(t);
        } else {
            pitch = previousPitch + angularVelocity[0] * t;
            heading = previousHeading + angularVelocity[1] * t;
        }
    };
    switch (mode) {
    case 0:
    case 1:
    case 3:
    case 4:
    case 6:
        position = previousPosition + velocity * t;
        integrateAngles();
        ClampAngles();
        KeepAboveGround();
        ApplyPitchHeading();
        break;
    case 2: {
        zoom = Clamp((t * latchedInput.zoomAxis + 1.0f) * previousZoom, 1.0f, 21.0f);
        SetFov(host.BaseFov() / zoom);
        integrateAngles();
        ClampAngles();
        SEntity* target = GetTarget();
        const cMatrix4 onTarget = target ? Times(deckBase, target->GetWorldMatrix()) : deckBase;
        SetLocal(Times(Rotation(-pitch, -heading), onTarget));
        break;
    }
    case 7: {
        SEntity* target = GetTarget();
        position = Through(cameraOffset, target);
        LookAt(Through(lookOffset, GetSecondaryTarget()));
        KeepAboveGround();
        ApplyPitchHeading();
        break;
    }
    case 5: {
        // Along the curve at the speed limit, stopping 0.01 short of its end.
        const float step = t * settings.moveSpeedLimit;
        if (previousPathParam < pathLength)
            pathParam = std::max(previousPathParam, std::min(previousPathParam + step, pathLength - 0.01f));
        else if (previousPathParam > pathLength)
            pathParam = std::min(previousPathParam, std::max(previousPathParam - step, pathLength + 0.01f));
        else
            pathParam = previousPathParam;
        PathWalkStep();
        if (t > 0.0001f) {
            velocity = (position - previousPosition) * (1.0f / t);
            angularVelocity[0] = (pitch - previousPitch) / t;
            angularVelocity[1] = (heading - previousHeading) / t;
        }
        KeepAboveGround();
        ApplyPitchHeading();
        break;
    }
    default:
        // 8 stands where it was put.
        break;
    }
    InvalidateWorldMatrix();
    UpdateCamera(t);
}

void MovieCamera::SavePrevious() {
    previousPosition = position;
    previousPitch = pitch;
    previousHeading = heading;
    previousZoom = zoom;
    previousLookResidual = lookResidual;
    previousPathParam = pathParam;
}

// --- Modes ---

void MovieCamera::TakeGameCameraPlacement() {
    cameraMatrix = host.GameCameraMatrix();
    SetLocal(cameraMatrix);
    SyncFromMatrix();
}

void MovieCamera::LogMode() const {
    SEntity* target = GetTarget();
    const char* name = target ? target->GetName() : nullptr;
    if (name && name[0])
        DebugPrintf("MovieCamera: mode %d on %s", static_cast<int>(mode), name);
    else
        DebugPrintf("MovieCamera: mode %d", static_cast<int>(mode));
}

void MovieCamera::ApplyMode(bool snap) {
    hasLookOffset = false;
    accelRequest = {};
    angularRequest[0] = angularRequest[1] = 0.0f;
    zoom = 1.0f;
    SetFov(host.BaseFov());
    if (cCamera* camera = Node()) camera->SetNearPlane(2.0f);
    SEntity* target = GetTarget();
    SEntity* secondary = GetSecondaryTarget();
    SEntity* looking = GetLookEntity();
    if ((looking && looking != target && looking != secondary) || mode == 0 || mode == 5) Relink(lookLink, nullptr);

    switch (mode) {
    case 0:
        TakeGameCameraPlacement();
        break;
    case 1:
        if (!target) {
            mode = 0;
            break;
        }
        TakeGameCameraPlacement();
        if (snap) {
            // Close in along the line to the target until 5.25 class lengths are left.
            const cVector3 line = target->GetWorldPosition() - position;
            const float distance = line.Length();
            if (distance > 0.0f)
                position = position + line * (1.0f - (21.0f * host.ClassLength(target) * 0.25f) / distance);
            velocity = EntityVelocity(target);
            LookAtEntity(target, -1.0f);
            Relink(lookLink, target);
            ClampAngles();
            ApplyPitchHeading();
        }
        break;
    case 2: {
        if (!target) {
            mode = 0;
            break;
        }
        if (looking == target) Relink(lookLink, nullptr);
        CacheDeckAngles(target);
        settings.deckIndexes[target] = modeArg;
        std::vector<sMovieCameraDeck> decks;
        host.DeckPositions(target, decks);
        if (modeArg >= 0 && modeArg < static_cast<int32_t>(decks.size())) {
            const sMovieCameraDeck& deck = decks[static_cast<size_t>(modeArg)];
            deckBase = Translation(deck.frame.Translation());
            settings.positionName = deck.name;
            host.ShowDeckPositionName(deck.name);
            const std::pair<float, float>& angles = settings.deckAngles[target][static_cast<size_t>(modeArg)];
            pitch = angles.first;
            heading = angles.second;
        } else {
            deckBase = Translation({0.0f, host.ClassLength(target), 0.0f});
            pitch = heading = 0.0f;
        }
        SetLocal(Times(Rotation(-pitch, -heading), Times(deckBase, target->GetWorldMatrix())));
        if (cCamera* camera = Node()) camera->SetNearPlane(0.1f);
        deckStickLatch = true;
        break;
    }
    case 3:
    case 4:
    case 6: {
        TakeGameCameraPlacement();
        if (mode == 3) {
            Relink(lookLink, nullptr);
            savedPitch = -kHalfPi;
            savedHeading = heading;
            if (target)
                refTarget.SetOffset(target, {});
            else
                refTarget.SetOffset(nullptr, position);
            refTarget.offset.y += settings.overviewHeight;
        } else if (mode == 6 && target) {
            const cVector3 ahead = target->GetWorldPosition() +
                                   target->GetWorldMatrix().Axis(2) * (oskemDistance * settings.deviationFactor / zoom);
            cVector3 point = ahead + Unit(ahead - EntityPosition(secondary)) * oskemDistance;
            point.y += oskemHeight;
            refTarget.SetOffset(nullptr, point);
        }
        if (snap) {
            position = refTarget.GetPoint(false, ViewerPosition());
            velocity = EntityVelocity(target);
            if (mode == 3) {
                pitch = savedPitch;
                heading = savedHeading;
            } else if (SEntity* look = secondary ? secondary : target) {
                LookAtEntity(look, -1.0f);
                Relink(lookLink, look);
                savedPitch = pitch;
                savedHeading = heading;
            }
        }
        ClampAngles();
        ApplyPitchHeading();
        break;
    }
    case 5:
        PathWalkStep();
        ApplyPitchHeading();
        break;
    default:
        break;
    }
    SavePrevious();
}

void MovieCamera::SetTarget(SEntity* entity) {
    if (entity && entity == GetSecondaryTarget()) Relink(secondaryLink, nullptr);
    if (entity && !entity->IsType(5)) return;
    if (!entity) {
        if (mode == 1 || mode == 2) mode = 0;
        Relink(targetLink, nullptr);
        return;
    }
    if (mode == 0) mode = 1;
    if (mode == 2) {
        const auto remembered = settings.deckIndexes.find(entity);
        if (remembered != settings.deckIndexes.end()) modeArg = remembered->second;
    }
    Relink(targetLink, entity);
    ApplyMode(false);
}

void MovieCamera::SetSecondaryTarget(SEntity* entity, bool snap) {
    if (entity == GetSecondaryTarget()) return;
    Relink(secondaryLink, entity);
    if (!entity) return;
    if (mode == 1 && modeArg % 2 == 0) modeArg += 1;
    if (snap) {
        LookAtEntity(entity, -1.0f);
        Relink(lookLink, entity);
        previousPitch = pitch;
        previousHeading = heading;
    } else if (GetLookEntity() != entity) {
        Relink(lookLink, nullptr);
    }
}

void MovieCamera::SetSecondaryTargetWithCallback(SEntity* entity, bool snap, float time,
                                                 const sMovieCameraCallback& callback) {
    // An empty name keeps the earlier callback with its values; the new values are dropped.
    if (!callback.name.empty()) {
        secondaryName = callback.name;
        secondaryArgs = callback.arguments;
    }
    SetSecondaryTarget(entity, snap);
    if (!snap && time > 0.0f && entity) {
        const sPitchHeading angles = AnglesTo(entity, -1.0f);
        settings.SetRotationSpeedLimit(Length2(angles.pitch, angles.heading) / time);
    }
}

void MovieCamera::StoreCallback(const sMovieCameraCallback& callback) {
    if (callback.name.empty()) return;
    finishName = callback.name;
    finishArgs = callback.arguments;
}

void MovieCamera::SpeedFromTime(bool snap, float time) {
    if (snap || time <= 0.0f) return;
    settings.SetMoveSpeedLimit((refTarget.GetPoint(false, ViewerPosition()) - position).Length() / time);
}

void MovieCamera::SetHandModeTargeted(SEntity* entity, bool follow, bool lookAtTarget) {
    mode = 1;
    SetTarget(entity);
    modeArg = (follow ? 0 : 2) + (lookAtTarget ? 0 : 1);
    ApplyMode(false);
    LogMode();
}

void MovieCamera::SetHandModeDeck(SEntity* entity, int32_t index) {
    mode = 2;
    SetTarget(entity);
    modeArg = index;
    ApplyMode(false);
    LogMode();
}

void MovieCamera::SetHandModeOverview(SEntity* entity, bool snap, float time, const sMovieCameraCallback& callback) {
    StoreCallback(callback);
    mode = 3;
    SetTarget(entity);
    ApplyMode(snap);
    SpeedFromTime(snap, time);
    LogMode();
}

void MovieCamera::SetRefPos(SEntity* entity, const cVector3& offset, bool snap, float time,
                            const sMovieCameraCallback& callback) {
    StoreCallback(callback);
    mode = 4;
    SetTarget(entity);
    refTarget.SetOffset(entity, offset);
    ApplyMode(snap);
    SpeedFromTime(snap, time);
    LogMode();
}

void MovieCamera::SetRefPosPolar(SEntity* entity, float radius, float headingAngle, float elevation, bool snap,
                                 float time, const sMovieCameraCallback& callback) {
    const cVector3 offset{-std::sin(headingAngle) * radius * std::cos(elevation), radius * std::sin(elevation),
                          std::cos(headingAngle) * radius * std::cos(elevation)};
    SetRefPos(entity, offset, snap, time, callback);
}

void MovieCamera::SetRefPosRadius(SEntity* entity, float radius, bool snap, float time,
                                  const sMovieCameraCallback& callback) {
    StoreCallback(callback);
    mode = 4;
    SetTarget(entity);
    refTarget.SetRadius(entity, radius);
    ApplyMode(snap);
    SpeedFromTime(snap, time);
    LogMode();
}

void MovieCamera::SetOskemMode(SEntity* entity, SEntity* other, float distance, float height, bool snap, float time,
                               const sMovieCameraCallback& callback) {
    StoreCallback(callback);
    oskemDistance = distance;
    oskemHeight = height;
    mode = 0;
    SetTarget(nullptr);
    SetSecondaryTarget(other, false);
    SetTarget(entity);
    mode = 6;
    ApplyMode(snap);
    SpeedFromTime(snap, time);
    LogMode();
}

void MovieCamera::SetPirraModeWeak(SEntity* entity, const cVector3& point, SEntity* other, const cVector3& lookPoint,
                                   bool snap, float time, const sMovieCameraCallback& callback) {
    StoreCallback(callback);
    mode = 0;
    SetTarget(nullptr);
    SetSecondaryTarget(other, false);
    SetTarget(entity);
    mode = 4;
    refTarget.SetOffset(entity, point);
    ApplyMode(snap);
    hasLookOffset = true;
    lookOffset = lookPoint;
    SpeedFromTime(snap, time);
    LogMode();
}

void MovieCamera::SetPirraMode(SEntity* entity, const cVector3& point, SEntity* other, const cVector3& lookPoint) {
    mode = 7;
    SetTarget(entity);
    SetSecondaryTarget(other, false);
    ApplyMode(true);
    cameraOffset = point;
    hasLookOffset = true;
    lookOffset = lookPoint;
    LogMode();
}

// --- Callbacks ---

void MovieCamera::CheckFinish(const cVector3& point, float radius) {
    if (finishName.empty() || (point - position).Length() >= radius) return;
    // Taken out first: the callback runs once even when it starts a new move.
    const std::string name = std::exchange(finishName, std::string());
    const cScriptValueArray arguments = std::exchange(finishArgs, cScriptValueArray());
    host.CallScript(name, &arguments);
}

void MovieCamera::CheckSecondaryArrival(SEntity* entity, float threshold) {
    if (!entity || secondaryName.empty()) return;
    const sPitchHeading angles = AnglesTo(entity, -1.0f);
    if (Length2(angles.pitch, angles.heading) >= threshold) return;
    const std::string name = std::exchange(secondaryName, std::string());
    const cScriptValueArray arguments = std::exchange(secondaryArgs, cScriptValueArray());
    host.CallScript(name, &arguments);
}

// --- The steering step ---

void MovieCamera::Steer(float dt) {
    latchedInput = liveInput;
    liveInput.ClearButtons();
    const sMovieCameraInput& in = latchedInput;

    if (in.previousTarget || in.nextTarget) CycleTarget(in.previousTarget);
    if (in.pickSecondary && secondaryCooldown <= 0.0f && (mode == 1 || mode == 2)) {
        secondaryCooldown = 1.0f;
        ChooseSecondaryTarget();
        if (mode == 1 && modeArg % 2 == 0) modeArg += 1;
    } else if (GetSecondaryTarget() && (mode == 1 || mode == 2) && (in.lookX != 0.0f || in.lookY != 0.0f)) {
        SetSecondaryTarget(nullptr, false);
    }

    if (in.targetedRequest) {
        mode = 1;
        ApplyMode(false);
        LogMode();
    } else if (in.deckRequest) {
        mode = 2;
        ApplyMode(false);
        LogMode();
    }
    const bool editorBefore = limitEditor;
    if (in.toggleLimitEditor) limitEditor = !limitEditor;
    if (mode != 2) limitEditor = false;
    if (limitEditor != editorBefore) host.ShowLimitEditor(limitEditor);

    SEntity* target = GetTarget();
    if (mode == 1) {
        const bool secondStick = in.lookX != 0.0f || in.lookY != 0.0f;
        const bool firstStick = in.moveX != 0.0f || in.moveY != 0.0f;
        if (modeArg < 2 && in.toggleFollow) {
            modeArg += 2;
            followCooldown = 1.0f;
            const sPitchHeading angles = AnglesTo(target, -1.0f);
            if (Length2(angles.pitch, angles.heading) < 0.7853982f) modeArg = 2;
        } else if (modeArg >= 2 && in.toggleFollow) {
            modeArg = 0;
            followCooldown = 1.0f;
        } else if (modeArg % 2 == 0) {
            if (followCooldown <= 0.0f && secondStick && !firstStick) {
                modeArg += 1;
                Relink(lookLink, nullptr);
            }
        } else if (secondaryCooldown <= 0.0f && firstStick) {
            modeArg -= 1;
        }
    }

    if (limitEditor) DrawDeckPositions();

    for (auto it = interpolators.begin(); it != interpolators.end();) {
        it->elapsed += dt;
        it->Apply(*this);
        if (it->Finished())
            it = interpolators.erase(it);
        else
            ++it;
    }

    accelRequest = {};
    angularRequest[0] = angularRequest[1] = 0.0f;
    secondaryCooldown -= dt;
    followCooldown -= dt;

    target = GetTarget();
    const bool still = !target || host.IsPaused() || mode == 2 || (mode == 1 && modeArg >= 2);
    targetVelocity = still ? cVector3{} : EntityVelocity(target);

    SEntity* secondary = GetSecondaryTarget();
    SEntity* tracked = secondary;
    if (!tracked && target && ((mode == 1 && modeArg % 2 == 0) || mode == 4)) tracked = target;
    trackRates[0] = trackRates[1] = 0.0f;
    if (tracked) {
        const cMatrix4 frame = FrameToward(tracked);
        const cVector3 d = tracked->GetWorldPosition() - position;
        const float length = d.Length();
        if (length > 0.0f) {
            const float r = 1.0f / length;
            const cVector3 relative = velocity - targetVelocity;
            trackRates[0] = -r * cVector3::Dot(frame.Axis(1), relative);
            trackRates[1] = r * cVector3::Dot(frame.Axis(0), relative);
        }
    }

    switch (mode) {
    case 0:
        Turn(in.lookY, -in.lookX, 1.0f, true, nullptr);
        Move(cameraMatrix.Axis(2) * in.zoomAxis, 1.0f, true);
        Integrate(dt);
        ClampAngles();
        break;
    case 1:
        SteerFollowMode(dt);
        break;
    case 2:
        SteerDeckMode(dt);
        break;
    case 3:
    case 4:
    case 6:
        SteerReferenceMode(dt);
        break;
    case 7:
        position = Through(cameraOffset, target);
        LookAt(Through(lookOffset, secondary));
        ClampAngles();
        break;
    case 5:
        PathWalkStep();
        if (std::fabs(pathLength - pathParam) < settings.moveSpeedLimit) CheckFinish(position, 1.0f);
        break;
    default:
        break;
    }
    SavePrevious();
}

void MovieCamera::SteerFollowMode(float dt) {
    const sMovieCameraInput& in = latchedInput;
    SEntity* target = GetTarget();
    SEntity* secondary = GetSecondaryTarget();
    if (!target) return;
    const cVector3 d = target->GetWorldPosition() - position;
    const float distance = d.Length();
    const float length = host.ClassLength(target);
    const float reach = length > 0.0f ? std::min(1.0f, distance / (4.0f * length) + 0.25f) : 1.0f;
    const cVector3 toward = Unit(d);
    if (modeArg % 2 == 0) {
        const sPitchHeading angles = AnglesTo(target, -1.0f);
        TurnTo(-angles.pitch, -angles.heading, target);
        if (in.moveX == 0.0f && in.moveY == 0.0f) {
            Move(toward * (in.zoomAxis * reach), 1.0f, true);
        } else {
            const cMatrix4 frame = FrameToward(target);
            Move((frame.Axis(0) * -in.moveX + frame.Axis(1) * -in.moveY + toward * in.zoomAxis) * reach, 1.0f, true);
            // The centripetal term keeps the orbit's radius.
            if (distance > 0.0f) {
                cVector3 cross;
                cVector3::Cross(cross, toward, velocity - targetVelocity + accelRequest * dt);
                accelRequest = accelRequest + toward * (cross.LengthSquared() / distance);
            }
        }
    } else {
        if (secondary) {
            const sPitchHeading angles = AnglesTo(secondary, -1.0f);
            Turn(-angles.pitch, -angles.heading, 1.0f, false, secondary);
        } else {
            Turn(in.lookY, -in.lookX, 1.0f, true, nullptr);
        }
        Move(cameraMatrix.Axis(2) * in.zoomAxis, 1.0f, true);
    }
    Integrate(dt);
    ClampAngles();
    CheckSecondaryArrival(secondary, 0.1f);
}

void MovieCamera::SteerReferenceMode(float dt) {
    const float s = settings.moveSpeedLimit;
    const float a = settings.moveAcceleration;
    const float braking = s * s / (2.0f * a);
    SEntity* target = GetTarget();
    SEntity* secondary = GetSecondaryTarget();
    if (mode == 6 && target) {
        const cVector3 ahead = target->GetWorldPosition() +
                               target->GetWorldMatrix().Axis(2) * (oskemDistance * settings.deviationFactor / zoom);
        cVector3 point = ahead + Unit(ahead - EntityPosition(secondary)) * oskemDistance;
        point.y += oskemHeight;
        refTarget.SetOffset(nullptr, point);
    }
    if (mode == 3) {
        const float r = settings.rotationSpeedLimit;
        const float turnBraking = r * r / (2.0f * settings.rotationAcceleration);
        Turn(-kHalfPi, latchedInput.lookX, 1.0f, false, nullptr);
        savedPitch = -kHalfPi;
        const float sign = latchedInput.lookX > 0.0f ? 1.0f : (latchedInput.lookX < 0.0f ? -1.0f : 0.0f);
        savedHeading = sign * turnBraking;
    } else if (SEntity* look = secondary ? secondary : target) {
        const sPitchHeading angles = AnglesTo(look, -1.0f);
        Turn(-angles.pitch, -angles.heading, 1.0f, false, look);
        savedPitch = pitch - angles.pitch;
        savedHeading = heading - angles.heading;
    } else {
        Turn(savedPitch - pitch, savedHeading - heading, 1.0f, false, nullptr);
    }
    const sMovieCameraInput& in = latchedInput;
    if (mode == 3 && (in.zoomAxis != 0.0f || in.moveX != 0.0f || in.moveY != 0.0f)) {
        FlyOverview();
    } else {
        const cVector3 point = refTarget.GetPoint(false, ViewerPosition());
        Move(point - position, 4.0f * braking, false);
        // A request that brakes hard against the motion far from the point only turns the motion.
        if ((point - position).Length() > braking && cVector3::Dot(velocity, accelRequest) < -(a * s * 0.25f)) {
            const float requestLength = accelRequest.Length();
            const cVector3 along = Unit(velocity);
            const cVector3 rest = accelRequest - along * cVector3::Dot(accelRequest, along);
            accelRequest = rest.Length() > 0.0001f ? Unit(rest) * requestLength : along * -requestLength;
        }
    }
    const cVector3 point = refTarget.GetPoint(false, ViewerPosition());
    Integrate(dt);
    ClampAngles();
    CheckSecondaryArrival(secondary, 0.1f);
    CheckFinish(point, braking);
}

void MovieCamera::FlyOverview() {
    const sMovieCameraInput& in = latchedInput;
    const float a = settings.moveAcceleration;
    // Diving slows down toward 100 and climbing toward 3,000.
    float dive = in.zoomAxis;
    const float h = refTarget.offset.y;
    if (h < 200.0f && dive > 0.0f) dive = std::max(0.0f, (h - 100.0f) / 100.0f);
    if (h > 2900.0f && dive < 0.0f) dive = std::min(0.0f, (h - 3000.0f) / 100.0f);
    Move(cameraMatrix.Axis(0) * in.moveX + cameraMatrix.Axis(1) * -in.moveY + cameraMatrix.Axis(2) * dive, 1.0f, false);
    // Where the camera would come to rest, kept within the overview's heights.
    cVector3 stop = position + velocity * (velocity.Length() / a);
    if (stop.y < kOverviewFloor) {
        accelRequest.y = std::min(1.0f, kOverviewFloor - stop.y) * a;
        stop.y = kOverviewFloor;
    } else if (stop.y > kOverviewCeiling) {
        accelRequest.y = -std::min(1.0f, stop.y - kOverviewCeiling) * a;
        stop.y = kOverviewCeiling;
    }
    settings.overviewHeight = stop.y;
    refTarget.SetPoint(stop, false);
}

// --- Path walks ---

MovieCameraPathPoint& MovieCamera::PathPointAt(int32_t index) {
    while (static_cast<int32_t>(pathPoints.size()) <= index)
        pathPoints.push_back(std::make_unique<MovieCameraPathPoint>());
    return *pathPoints[static_cast<size_t>(index)];
}

void MovieCamera::ClearPathPoints() {
    ownPathCurve.reset();
    pathPoints.clear();
}

void MovieCamera::PathWalk(float time, bool snap, const sMovieCameraCallback& callback) {
    StoreCallback(callback);
    mode = 5;
    if (!snap) {
        // Two lead-in points carry the camera from where it stands and how it moves.
        MovieCameraPathPoint& start = PathPointAt(0);
        start.place.SetOffset(nullptr, position);
        start.rotationKind = MovieCameraPathPoint::kWorldAngles;
        start.pitch = pitch;
        start.heading = heading;
        const cVector3 next = pathPoints.size() > 2 ? pathPoints[2]->GetPoint(true) : position;
        const float speed = velocity.Length();
        const cVector3 u = speed > 1.0f ? velocity : speed > 0.0001f ? Unit(velocity) : cameraMatrix.Axis(2);
        MovieCameraPathPoint& lead = PathPointAt(1);
        lead.place.SetOffset(nullptr, position + u * (settings.accelerationTime * (next - position).Length() * 0.125f));
        lead.rotationKind = MovieCameraPathPoint::kAlongPath;
    }
    ownPathCurve = std::make_unique<PathBase>(nullptr);
    float speed = settings.moveSpeedLimit;
    for (const auto& point : pathPoints) {
        ownPathCurve->AddPoint(point->GetPoint(true));
        if (point->speed <= 0.0f) point->speed = speed;
        speed = point->speed;
    }
    ownPathCurve->RebuildSegments();
    pathParam = 0.0f;
    pathLength =
        pathPoints.empty() ? 0.0f : ownPathCurve->GetPointDistance(static_cast<int32_t>(pathPoints.size()) - 1);
    if (time > 0.0f) {
        const float v = std::fabs(pathLength - pathParam) / time;
        if (snap) {
            settings.SetMoveSpeedLimit(v);
        } else {
            MovieCameraInterpolator ramp;
            ramp.InitByName("moveSpeed", velocity.Length(), v, 0.0f, settings.accelerationTime);
            AddInterpolator(ramp);
        }
    }
    ApplyMode(snap);
}

void MovieCamera::StartPathWalk(const PathBase& path, int32_t from, int32_t to, float time, bool snap,
                                const sMovieCameraCallback& callback) {
    ClearPathPoints();
    SEntity* owner = path.GetOwner();
    SEntity* parent = owner ? owner->GetAncestor(1) : nullptr;
    const bool cameraPath = owner && owner->IsType(74);
    const int32_t step = to < from ? -1 : 1;
    const int32_t count = path.GetPointCount();
    for (int32_t k = from;; k += step) {
        if (k >= 0 && k < count) {
            MovieCameraPathPoint& point = PathPointAt(std::abs(k - from) + (snap ? 0 : 2));
            point.place.SetOffset(parent, path.GetPointRecord(k)->position);
            if (cameraPath) {
                const auto* fields = static_cast<const CameraPathPoint*>(path.GetPointRecord(k));
                point.sustainBefore = fields->sustainBefore;
                point.sustainAfter = fields->sustainAfter;
                point.speed = fields->speed;
                point.rotationKind = std::clamp(fields->pointType, 0, 5);
                point.rotationReference.SetOffset(fields->rotRefEntity, cVector3{});
                point.lookPoint = fields->rotRefPos;
                point.pitch = fields->rotRefRot[0];
                point.heading = fields->rotRefRot[1];
            }
        }
        if (k == to) break;
    }
    PathWalk(time, snap, callback);
}

namespace {

// The id of the live entity an entity table names ("Ptr" checked against "ID"), else 0.
uint16_t LiveEntityId(const cScriptValue& table) {
    if (!table.IsTable()) return 0;
    const cScriptValue pointer = table.Field("Ptr");
    if (!pointer.IsLightUserdata()) return 0;
    const cScriptValue idValue = table.Field("ID");
    int32_t id = 0;
    if (idValue.IsNumber()) {
        if (!idValue.GetWholeNumber(id)) return 0;
    } else if (idValue.IsString() && idValue.ToString()) {
        char* end = nullptr;
        const long parsed = std::strtol(idValue.ToString(), &end, 10);
        if (*end != 0 || parsed <= 0 || parsed >= 0x10000) return 0;
        id = static_cast<int32_t>(parsed);
    }
    SEntity* entity = EntityFromGameId(id);
    return entity && entity == pointer.ToUserdata() ? static_cast<uint16_t>(id) : 0;
}

cVector3 TableVector(const cScriptValue& v) {
    return cVector3{v.Field("x").ToFloat(), v.Field("y").ToFloat(), v.Field("z").ToFloat()};
}

} // namespace

bool MovieCamera::ReadPathPointTable(const cScriptValue& table, std::vector<sMovCamPathPointRecord>& out) {
    out.clear();
    // Every key first: a key far outside the walk's points would size the array after it.
    cScriptValue key;
    cScriptValue value;
    for (bool more = table.First(key, value); more; more = table.Next(key, value)) {
        int32_t k = 0;
        if (key.IsNumber() && key.GetWholeNumber(k) && (k < 1 || k > kMaxPathPoints)) return false;
    }
    for (int32_t k = 1; k <= kMaxPathPoints; ++k) {
        const cScriptValue entry = table.Index(k);
        if (!entry.IsTable()) continue;
        sMovCamPathPointRecord& point = out.emplace_back();
        point.key = static_cast<uint32_t>(k);
        point.parentId = LiveEntityId(entry.Field("parent"));
        const cScriptValue pos = entry.Field("pos");
        if (pos.IsTable()) point.position = TableVector(pos);
        // The look of the point: the last of these keys wins.
        if (const uint16_t id = LiveEntityId(entry.Field("rotRefEntity"))) {
            point.rotationKind = MovieCameraPathPoint::kEntity;
            point.rotationEntityId = id;
        }
        const char* const kPointKeys[2] = {"rotRefPosW", "rotRefPosL"};
        for (int32_t i = 0; i < 2; ++i) {
            const cScriptValue v = entry.Field(kPointKeys[i]);
            if (!v.IsTable()) continue;
            point.rotationKind = i == 0 ? MovieCameraPathPoint::kWorldPoint : MovieCameraPathPoint::kLocalPoint;
            point.lookPoint = TableVector(v);
        }
        const char* const kAngleKeys[2] = {"rotRefRotW", "rotRefRotL"};
        for (int32_t i = 0; i < 2; ++i) {
            const cScriptValue v = entry.Field(kAngleKeys[i]);
            if (!v.IsTable()) continue;
            point.rotationKind = i == 0 ? MovieCameraPathPoint::kWorldAngles : MovieCameraPathPoint::kLocalAngles;
            point.pitch = v.Field("x").ToFloat();
            point.heading = v.Field("y").ToFloat();
        }
        const cScriptValue before = entry.Field("sustainBefore");
        if (before.IsNumber()) point.sustainBefore = before.ToFloat();
        const cScriptValue after = entry.Field("sustainAfter");
        if (after.IsNumber()) point.sustainAfter = after.ToFloat();
        const cScriptValue speed = entry.Field("speed");
        if (speed.IsNumber()) point.speed = speed.ToFloat();
    }
    return true;
}

bool MovieCamera::StartPathWalkFromTable(const cScriptValue& table, float time, bool snap,
                                         const sMovieCameraCallback& callback) {
    std::vector<sMovCamPathPointRecord> points;
    if (!ReadPathPointTable(table, points)) return false;
    StartPathWalkFromRecords(points, time, snap, callback);
    return true;
}

void MovieCamera::StartPathWalkFromRecords(const std::vector<sMovCamPathPointRecord>& points, float time, bool snap,
                                           const sMovieCameraCallback& callback) {
    ClearPathPoints();
    for (const sMovCamPathPointRecord& record : points) {
        const int32_t k = static_cast<int32_t>(record.key);
        if (k < 1 || k > kMaxPathPoints || record.rotationKind > MovieCameraPathPoint::kLocalAngles) continue;
        MovieCameraPathPoint& point = PathPointAt(snap ? k - 1 : k + 1);
        point.place.SetOffset(record.parentId ? EntityFromGameId(record.parentId) : nullptr, record.position);
        point.rotationKind = static_cast<int32_t>(record.rotationKind);
        point.rotationReference.SetOffset(record.rotationEntityId ? EntityFromGameId(record.rotationEntityId) : nullptr,
                                          cVector3{});
        point.lookPoint = record.lookPoint;
        point.pitch = record.pitch;
        point.heading = record.heading;
        point.sustainBefore = record.sustainBefore;
        point.sustainAfter = record.sustainAfter;
        point.speed = record.speed;
    }
    PathWalk(time, snap, callback);
}

void MovieCamera::PathCurveAt(float s, cVector3& point, cVector3& tangent) const {
    cVector3 direction;
    ownPathCurve->GetSplinePointAtDistance(s, point, &direction, true);
    tangent = direction.LengthSquared() > 0.0f ? Unit(direction) : cameraMatrix.Axis(2);
}

void MovieCamera::ApplyPathPointLook(int32_t index) {
    const MovieCameraPathPoint& point = *pathPoints[static_cast<size_t>(index)];
    switch (point.rotationKind) {
    case MovieCameraPathPoint::kAlongPath: {
        cVector3 tangent;
        PathCurveAt(pathParam, position, tangent);
        LookAt(position + tangent);
        break;
    }
    case MovieCameraPathPoint::kEntity:
        if (SEntity* entity = point.rotationReference.Entity()) LookAtEntity(entity, -1.0f);
        break;
    case MovieCameraPathPoint::kWorldPoint:
        LookAt(point.lookPoint);
        break;
    case MovieCameraPathPoint::kLocalPoint: {
        SEntity* parent = point.place.Entity();
        cVector3 at = point.lookPoint;
        if (parent) TransformPoint(at, point.lookPoint, parent->GetWorldMatrix());
        LookAt(at);
        break;
    }
    case MovieCameraPathPoint::kWorldAngles:
        pitch = point.pitch;
        heading = point.heading;
        break;
    default: {
        cVector3 angles;
        if (SEntity* parent = point.place.Entity()) MatrixToAngles(parent->GetWorldMatrix(), angles);
        pitch = angles.y + point.pitch;
        heading = angles.x + point.heading;
        break;
    }
    }
}

void MovieCamera::PathPointLookAngles(int32_t index, float& outPitch, float& outHeading) {
    const float keptPitch = pitch;
    const float keptHeading = heading;
    const cVector3 keptPosition = position;
    ApplyPathPointLook(index);
    outPitch = pitch;
    outHeading = heading;
    pitch = keptPitch;
    heading = keptHeading;
    position = keptPosition;
}

namespace {

// The segment that holds the parameter and the fraction of the way along it.
void SegmentAt(const PathBase& curve, float s, int32_t& segment, float& fraction) {
    segment = std::min(curve.GetSegmentAtDistance(s), std::max(0, curve.GetPointCount() - 2));
    const PathPoint* record = curve.GetPointRecord(segment);
    fraction = record && record->length > 0.0f ? (s - record->distance) / record->length : 0.0f;
}

} // namespace

void MovieCamera::PathWalkStep() {
    if (!ownPathCurve || pathPoints.empty()) return;
    PathBase& curve = *ownPathCurve;
    const int32_t count = static_cast<int32_t>(pathPoints.size());
    // Points on moving parents move the curve; the walk keeps its place on its segment.
    int32_t segment = 0;
    float fraction = 0.0f;
    SegmentAt(curve, pathParam, segment, fraction);
    for (int32_t i = 0; i < count; ++i)
        curve.SetPoint(i, pathPoints[static_cast<size_t>(i)]->GetPoint(true));
    curve.RebuildSegments();
    const PathPoint* record = curve.GetPointRecord(segment);
    const float moved = record ? record->distance + fraction * record->length : 0.0f;
    previousPathParam += moved - pathParam;
    pathLength = curve.GetPointDistance(count - 1);
    pathParam = std::min(moved, pathLength - 0.01f);

    cVector3 tangent;
    PathCurveAt(pathParam, position, tangent);
    LookAt(position + tangent);
    if (count < 2) return;

    SegmentAt(curve, pathParam, segment, fraction);
    const MovieCameraPathPoint& from = *pathPoints[static_cast<size_t>(segment)];
    const MovieCameraPathPoint& to = *pathPoints[static_cast<size_t>(segment + 1)];
    const bool look =
        from.rotationKind != MovieCameraPathPoint::kAlongPath || to.rotationKind != MovieCameraPathPoint::kAlongPath;
    const float b = from.sustainAfter;
    const float a = 1.0f - to.sustainBefore;
    if (fraction < b || fraction > a) {
        // Held at the nearer point's speed and look.
        const int32_t held = fraction < b ? segment : segment + 1;
        settings.SetMoveSpeedLimit(pathPoints[static_cast<size_t>(held)]->speed);
        if (look) ApplyPathPointLook(held);
        return;
    }
    const float e = a > b ? EaseInOut((fraction - b) / (a - b)) : 1.0f;
    settings.SetMoveSpeedLimit((1.0f - e) * from.speed + e * to.speed);
    if (!look) return;
    float firstPitch = 0.0f;
    float firstHeading = 0.0f;
    float secondPitch = 0.0f;
    float secondHeading = 0.0f;
    PathPointLookAngles(segment, firstPitch, firstHeading);
    PathPointLookAngles(segment + 1, secondPitch, secondHeading);
    // Each pair blends the short way round.
    auto unwrap = [](float& x, float& y) {
        if (x - y > kPi)
            x -= 2.0f * kPi;
        else if (y - x > kPi)
            y -= 2.0f * kPi;
    };
    unwrap(firstPitch, secondPitch);
    unwrap(firstHeading, secondHeading);
    pitch = (1.0f - e) * firstPitch + e * secondPitch;
    heading = (1.0f - e) * firstHeading + e * secondHeading;
}

// --- Deck positions ---

void MovieCamera::CacheDeckAngles(SEntity* entity) {
    if (!entity || settings.deckAngles.count(entity) != 0) return;
    std::vector<sMovieCameraDeck> decks;
    host.DeckPositions(entity, decks);
    std::vector<std::pair<float, float>>& angles = settings.deckAngles[entity];
    int32_t first = 0;
    for (size_t i = 0; i < decks.size(); ++i)
        if (!decks[i].cutOnly) {
            first = static_cast<int32_t>(i);
            break;
        }
    settings.deckIndexes[entity] = first;
    for (const sMovieCameraDeck& deck : decks) {
        float a = 0.0f, b = 0.0f, c = 0.0f;
        MatrixToEulerAngles(deck.frame, a, b, c);
        angles.emplace_back(-a, -b);
    }
    if (angles.empty()) angles.emplace_back(0.0f, 0.0f);
}

void MovieCamera::SelectDeckPosition(int32_t index) {
    SEntity* target = GetTarget();
    std::vector<sMovieCameraDeck> decks;
    host.DeckPositions(target, decks);
    if (!target || index < 0 || index >= static_cast<int32_t>(decks.size())) return;
    CacheDeckAngles(target);
    modeArg = index;
    const sMovieCameraDeck& deck = decks[static_cast<size_t>(index)];
    deckBase = Translation(deck.frame.Translation());
    const std::pair<float, float>& angles = settings.deckAngles[target][static_cast<size_t>(index)];
    pitch = angles.first;
    heading = angles.second;
    settings.deckIndexes[target] = index;
    settings.positionName = deck.name;
    host.ShowDeckPositionName(deck.name);
    zoom = 1.0f;
    SavePrevious();
}

void MovieCamera::NavigateDeck() {
    SEntity* target = GetTarget();
    std::vector<sMovieCameraDeck> decks;
    host.DeckPositions(target, decks);
    const int32_t count = static_cast<int32_t>(decks.size());
    if (count < 2 || modeArg < 0 || modeArg >= count) return;
    const sMovieCameraInput& in = latchedInput;
    const int32_t across = in.moveX < -0.25f ? -1 : (in.moveX > 0.25f ? 1 : 0);
    const int32_t along = in.moveY < -0.25f ? 1 : (in.moveY > 0.25f ? -1 : 0);
    const cVector3 here = decks[static_cast<size_t>(modeArg)].frame.Translation();
    const float halfWidth = host.ClassWidth(target) * 0.015625f;
    const auto bandOf = [halfWidth](float x) { return x < -halfWidth ? -1 : (x > halfWidth ? 1 : 0); };
    int32_t band = bandOf(here.x) + across;
    if ((band < -1 || band > 1) && along == 0) return;
    band = std::clamp(band, -1, 1);
    const auto search = [&](int32_t wanted) {
        int32_t best = -1;
        float bestGap = 0.0f;
        for (int32_t i = 0; i < count; ++i) {
            const sMovieCameraDeck& deck = decks[static_cast<size_t>(i)];
            if (i == modeArg || deck.cutOnly) continue;
            const cVector3 at = deck.frame.Translation();
            if (bandOf(at.x) != wanted) continue;
            if ((along == 1 && at.z <= here.z) || (along == -1 && at.z >= here.z)) continue;
            const float gap = std::fabs(at.z - here.z);
            if (best < 0 || gap < bestGap) {
                best = i;
                bestGap = gap;
            }
        }
        return best;
    };
    int32_t found = search(band);
    if (found < 0 && band != 0 && across == 0 && along != 0) found = search(0);
    if (found < 0) return;
    SelectDeckPosition(found);
    // A secondary target the new position cannot see is dropped.
    SEntity* secondary = GetSecondaryTarget();
    if (secondary && !DeckSees(target, decks[static_cast<size_t>(found)], secondary))
        SetSecondaryTarget(nullptr, false);
}

MovieCamera::sDeckAim MovieCamera::DeckAimError(int32_t index, SEntity* entity) {
    SEntity* target = GetTarget();
    if (!target || !entity || index < 0) return {};
    std::vector<sMovieCameraDeck> decks;
    host.DeckPositions(target, decks);
    if (index >= static_cast<int32_t>(decks.size())) return {};
    return AimFromDeck(target, decks[static_cast<size_t>(index)], entity);
}

int32_t MovieCamera::ChooseDeckForEntity(SEntity* entity) {
    SEntity* target = GetTarget();
    std::vector<sMovieCameraDeck> decks;
    if (target) host.DeckPositions(target, decks);
    if (decks.empty()) return -1;
    int32_t best = -1;
    float bestScore = kNoScore;
    for (int32_t i = 0; i < static_cast<int32_t>(decks.size()); ++i) {
        const float score = DeckScore(DeckAimError(i, entity));
        if (score > bestScore) {
            bestScore = score;
            best = i;
        }
    }
    if (best >= 0) SelectDeckPosition(best);
    return best;
}

int32_t MovieCamera::ChooseDeckInGroup(const std::string& group) {
    SEntity* target = GetTarget();
    if (!target || !target->IsType(5)) return -1;
    std::vector<sMovieCameraDeck> decks;
    host.DeckPositions(target, decks);
    std::vector<int32_t> members;
    host.DeckGroup(target, group, members);
    if (decks.empty() || members.empty()) return -1;
    SEntity* secondary = GetSecondaryTarget();
    int32_t best = -1;
    float bestScore = kNoScore;
    for (const int32_t i : members) {
        const float score = secondary ? DeckScore(DeckAimError(i, secondary)) : RandomFloat(0, 0.0f, 1.0f);
        if (score > bestScore) {
            bestScore = score;
            best = i;
        }
    }
    return best;
}

void MovieCamera::PickCutDeckPosition(const std::string& group, SEntity* entity, SEntity* other) {
    SetTarget(entity);
    SetSecondaryTarget(other, false);
    mode = 2;
    modeArg = ChooseDeckInGroup(group);
    ApplyMode(false);
    LogMode();
}

int32_t MovieCamera::FindDeckPosition(SEntity* entity, const std::string& name) {
    if (!entity || !entity->IsType(5)) return -1;
    std::vector<sMovieCameraDeck> decks;
    host.DeckPositions(entity, decks);
    for (size_t i = 0; i < decks.size(); ++i)
        if (strcasecmp(decks[i].name.c_str(), name.c_str()) == 0) return static_cast<int32_t>(i);
    return -1;
}

// --- Target choice ---

void MovieCamera::CycleTarget(bool backwards) {
    std::array<std::vector<SEntity*>, 3> lists;
    host.LocalUnitLists(lists);
    std::vector<SEntity*> units;
    for (const auto& list : lists)
        units.insert(units.end(), list.begin(), list.end());
    const auto isUnit = [](SEntity* entity) { return entity && entity->IsType(5); };
    SEntity* current = GetTarget();
    SEntity* chosen = nullptr;
    if (!current) {
        // The first unit of the first list that has entries.
        for (const auto& list : lists)
            if (!list.empty()) {
                const auto found = std::find_if(list.begin(), list.end(), isUnit);
                if (found != list.end()) chosen = *found;
                break;
            }
    } else {
        const int32_t n = static_cast<int32_t>(units.size());
        const auto at = std::find(units.begin(), units.end(), current);
        int32_t index = at == units.end() ? -1 : static_cast<int32_t>(at - units.begin());
        for (int32_t steps = 0; steps < n; ++steps) {
            index += backwards ? -1 : 1;
            if (index >= n) index = 0;
            if (index < 0) index = n - 1;
            if (isUnit(units[static_cast<size_t>(index)])) {
                chosen = units[static_cast<size_t>(index)];
                break;
            }
        }
    }
    SetTarget(chosen);
}

void MovieCamera::ChooseSecondaryTarget() {
    SEntity* target = GetTarget();
    std::array<std::vector<SEntity*>, 3> lists;
    host.LocalUnitLists(lists);
    // The enemies of the player's own target, the player's own units for any other.
    const bool ownTarget = target && target->party == host.LocalParty();
    std::vector<SEntity*> candidates;
    for (SEntity* entity : lists[ownTarget ? 1 : 0])
        if (entity && entity->IsType(5)) candidates.push_back(entity);
    SEntity* secondary = GetSecondaryTarget();
    SEntity* chosen = nullptr;
    if (candidates.empty()) {
        chosen = nullptr;
    } else if (secondary) {
        if (candidates.size() > 1) {
            const auto at = std::find(candidates.begin(), candidates.end(), secondary);
            chosen = (at == candidates.end() || at + 1 == candidates.end()) ? candidates.front() : *(at + 1);
        }
    } else if (candidates.size() == 1) {
        chosen = candidates.front();
    } else {
        std::vector<sMovieCameraDeck> decks;
        if (target) host.DeckPositions(target, decks);
        const bool byDeck = mode == 2 && !decks.empty();
        const cVector3 from = EntityPosition(target);
        float bestScore = kNoScore;
        for (SEntity* candidate : candidates) {
            float score = -(candidate->GetWorldPosition() - from).Length();
            if (byDeck) {
                const sDeckAim aim = DeckAimError(modeArg, candidate);
                score -= 42.0f * Length2(aim.vertical, aim.horizontal);
            }
            if (score > bestScore) {
                bestScore = score;
                chosen = candidate;
            }
        }
    }
    SetSecondaryTarget(chosen, false);
    if (!chosen || mode != 2 || !target) return;
    std::vector<sMovieCameraDeck> decks;
    host.DeckPositions(target, decks);
    if (!decks.empty() && !DeckAimError(modeArg, chosen).within) ChooseDeckForEntity(chosen);
}

void MovieCamera::CaptureDeckLimit() {
    SEntity* target = GetTarget();
    std::vector<sMovieCameraDeck> decks;
    host.DeckPositions(target, decks);
    if (modeArg < 0 || modeArg >= static_cast<int32_t>(decks.size())) return;
    const sMovieCameraInput& in = latchedInput;
    const bool acrossOut = std::fabs(in.moveX) > 0.5f;
    const bool alongOut = std::fabs(in.moveY) > 0.5f;
    // Exactly one axis must be out of its centre.
    if (acrossOut == alongOut) return;
    const char* name = nullptr;
    int32_t limit = 0;
    float value = 0.0f;
    int32_t quarterTurns = 0;
    if (acrossOut) {
        name = in.moveX < 0.0f ? "MaxHorzAngle" : "MinHorzAngle";
        limit = in.moveX < 0.0f ? 1 : 0;
        value = heading;
        quarterTurns = in.moveX < 0.0f ? 1 : 3;
    } else {
        name = in.moveY > 0.0f ? "MaxVertAngle" : "MinVertAngle";
        limit = in.moveY > 0.0f ? 3 : 2;
        value = pitch;
        quarterTurns = in.moveY > 0.0f ? 0 : 2;
    }
    host.StoreDeckLimit(target, modeArg, limit, value);
    host.ShowEditArrow(quarterTurns);
    char number[64];
    std::snprintf(number, sizeof(number), "%f", static_cast<double>(value));
    AppendMovieCameraLog(host.ClassName(target) + "; mov.cam.pos.: [" + std::to_string(modeArg + 1) + "]\n\t\t\t\t[\"" +
                         name + "\"] = " + number + ",");
}

void MovieCamera::DrawDeckPositions() {
    SEntity* target = GetTarget();
    if (!target) return;
    std::vector<sMovieCameraDeck> decks;
    host.DeckPositions(target, decks);
    const cMatrix4 world = target->GetWorldMatrix();
    for (size_t i = 0; i < decks.size(); ++i) {
        const auto channel = [i](size_t bit) { return (i >> bit) & 1u ? 1.0f : 0.5f; };
        const MovieCameraAngleLimits& limits = decks[i].limits;
        DrawAngleLimitGrid(decks[i].frame.Translation(), limits.minHeading, limits.maxHeading, limits.minPitch,
                           limits.maxPitch, world, {channel(2), channel(1), channel(0), 1.0f});
    }
}

void MovieCamera::SteerDeckMode(float dt) {
    const sMovieCameraInput& in = latchedInput;
    SEntity* target = GetTarget();
    SEntity* secondary = GetSecondaryTarget();
    if (!target) return;
    std::vector<sMovieCameraDeck> decks;
    host.DeckPositions(target, decks);
    // The editor's marker: whether the view now lies within the position's ranges.
    const bool onDeck = modeArg >= 0 && modeArg < static_cast<int32_t>(decks.size());
    if (!limitEditor)
        host.SetEditorMarkerColour({1.0f, 1.0f, 0.0f, 1.0f});
    else if (onDeck && decks[static_cast<size_t>(modeArg)].limits.Contains(heading, pitch))
        host.SetEditorMarkerColour({0.0f, 1.0f, 0.0f, 1.0f});
    else
        host.SetEditorMarkerColour({1.0f, 0.0f, 0.0f, 1.0f});
    const bool centred = in.moveX == 0.0f && in.moveY == 0.0f;
    if (centred) deckStickLatch = false;
    if (!deckStickLatch && (std::fabs(in.moveX) > 0.5f || std::fabs(in.moveY) > 0.5f) && decks.size() >= 2) {
        deckStickLatch = true;
        if (limitEditor)
            CaptureDeckLimit();
        else
            NavigateDeck();
    }
    if (!secondary) {
        Turn(in.lookY / zoom, -in.lookX / zoom, 1.0f, true, nullptr);
    } else {
        const sPitchHeading angles = AnglesTo(secondary, -1.0f);
        Turn(-angles.pitch / zoom, -angles.heading / zoom, 1.0f, false, secondary);
    }
    Integrate(dt);
    std::vector<std::pair<float, float>>& cached = settings.deckAngles[target];
    if (modeArg >= 0 && modeArg < static_cast<int32_t>(decks.size()) && static_cast<size_t>(modeArg) < cached.size())
        cached[static_cast<size_t>(modeArg)] = {pitch, heading};
    position = cameraMatrix.Translation();
    CheckSecondaryArrival(secondary, 0.1f);
}
