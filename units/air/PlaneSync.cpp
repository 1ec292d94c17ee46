#include "units/air/PlaneSync.h"

#include "world/GameWorld.h"
#include "core/math/Scalar.h"
#include "units/air/Plane.h"
#include "units/air/PlaneMath.h"

#include <algorithm>
#include <cmath>

namespace {

constexpr int32_t kModeHost = 1;
constexpr int32_t kModeClient = 2;

int32_t Mode() {
    return g_World ? g_World->session.Mode() : 0;
}

} // namespace

// --- The acknowledgement list ---

PlaneSyncAckList& PlaneSyncAckList::Get() {
    static PlaneSyncAckList list;
    return list;
}

void PlaneSyncAckList::Add(uint16_t netId) {
    std::lock_guard<std::mutex> guard(lock);
    ids.push_back(netId);
}

bool PlaneSyncAckList::Take(MPlaneSyncAckMsg& out) {
    std::lock_guard<std::mutex> guard(lock);
    if (ids.empty()) return false;
    const size_t count = std::min<size_t>(ids.size(), MPlaneSyncAckMsg::kMaxIds);
    out.ids.assign(ids.begin(), ids.begin() + static_cast<std::ptrdiff_t>(count));
    ids.clear();
    return true;
}

size_t PlaneSyncAckList::Size() {
    std::lock_guard<std::mutex> guard(lock);
    return ids.size();
}

// --- The receiving records ---

PlaneSyncPeer& PlaneSyncRecords::For(const void* connection) {
    for (Entry& entry : records)
        if (entry.connection == connection) return entry.record;
    if (records.size() >= kMaxConnections) records.erase(records.begin());
    records.push_back(Entry{connection, PlaneSyncPeer()});
    return records.back().record;
}

// --- Sending ---

uint32_t MPlane::SyncLevelClass(int32_t level) {
    if (level <= 1) return 0;
    if (level <= 3) return 1;
    if (level <= 5) return 2;
    return 3;
}

int32_t MPlane::CurrentSyncStep() {
    return g_World ? g_World->WorldStepCount() : 0;
}

void MPlane::BuildSyncMessage(PlaneSyncPeer& peer, int32_t level, bool force, bool owned, int32_t now,
                              MPlaneSyncMsg& out) const {
    // The resend interval of a full sync, in steps: a squadron leader, which the others keep
    // formation on, more often, and most often while its number is the current phase.
    int32_t interval = 100;
    if (level <= 0) {
        interval = Mode() == kModeClient ? 0 : 5;
    } else if (squadronIndex == 0 && Squadron()) {
        interval = SequenceNumber() == CurrentSequencePhase() ? 40 : 80;
    }
    const bool full = (level <= 0 && peer.lastLevel > 0) || interval < now - peer.lastFullTick;
    if (full) peer.lastFullTick = now;
    peer.lastLevel = level;

    // At level 0 the owning peer simulates the plane itself: after three messages only the state
    // travels.
    bool skip = false;
    if (level != 0 || !owned) {
        peer.skipCountdown = PlaneSyncPeer::kSkipAfter;
    } else if (peer.skipCountdown <= 0) {
        skip = true;
    } else {
        --peer.skipCountdown;
    }

    out.record = &peer.sent;
    out.entityId = static_cast<uint16_t>(Id());
    out.forceFull = full || force;
    out.level = SyncLevelClass(level);
    out.skipPosition = skip && out.level == 0;
    const cMatrix4& m = flight.matrix;
    const PlaneEulerAngles angles = PlaneAnglesOf(m);
    out.position = m.Translation();
    out.orientation = {angles.heading, angles.pitch, angles.bank};
    out.velocity = {dynamics->V.x, dynamics->V.y, dynamics->V.z};
    out.angularVelocity = {dynamics->Om.x, dynamics->Om.y, dynamics->Om.z};
    out.lateral = {dynamics->localVelocity.x, dynamics->localVelocity.y};
    out.speed = dynamics->localVelocity.z;
    out.rates = out.angularVelocity;
    out.controls = {pwrInput, yawInput, rollInput, pitchInput, airBrakeInput};
    out.flags = {gunFire, dynamics->turboEngaged, dynamics->turboInput};
    out.state = static_cast<uint32_t>(std::clamp(flight.planestate, 0, 7));
    out.stateFlag = flight.planelanded;
    out.stateValue = dynamics->wirePull;
    out.planeFlag = sunk;
    MarkSyncMessage(peer, out);
}

void MPlane::MarkSyncMessage(PlaneSyncPeer& peer, MPlaneSyncMsg& out) const {
    const bool same = peer.hasLastMessage && out.state == peer.lastState && out.position == peer.lastPosition &&
                      out.orientation == peer.lastOrientation && out.controls == peer.lastControls;
    const bool jumped = peer.hasLastMessage && (out.position - peer.lastPosition).LengthSquared() >
                                                   PlaneSyncPeer::kJumpDistance * PlaneSyncPeer::kJumpDistance;
    peer.sameMessages = same ? std::min(peer.sameMessages + 1, PlaneSyncPeer::kUnchangedAfter) : 0;
    peer.jumpCount = jumped ? std::min(peer.jumpCount + 1, 1000) : 0;
    peer.hasLastMessage = true;
    peer.lastState = out.state;
    peer.lastPosition = out.position;
    peer.lastOrientation = out.orientation;
    peer.lastControls = out.controls;
    out.unchanged = peer.sameMessages >= PlaneSyncPeer::kUnchangedAfter;
    out.falling = dynamics->falling;
    out.jumpCount = peer.jumpCount;
}

bool MPlane::SendSync(PlaneSyncPeer& peer, int32_t level, bool force, bool peerOwns, int32_t now, MPlaneSyncMsg& out) {
    const bool owned = IsInMotionState() && peerOwns;
    if (level == 0 && owned && peer.skipCountdown == 0 && peer.sent.fullCountdown == 0 &&
        flight.planestate == PlaneState::kFlying && !sunk)
        return false;
    BuildSyncMessage(peer, level, force, owned, now, out);
    return true;
}

void MPlane::SendSyncToServer(PlaneSyncPeer& server, int32_t now, MPlaneSyncMsg& out) {
    BuildSyncMessage(server, 0, true, false, now, out);
}

bool MPlane::SendSyncAcks(MPlaneSyncAckMsg& out) {
    return PlaneSyncAckList::Get().Take(out);
}

// --- Receiving ---

PlaneSyncValues MPlane::FillSyncFromRecord(const MPlaneSyncMsg& message, PlaneSyncPeer& peer) const {
    std::array<float, MPlaneSyncRecord::kValues> values = {
        message.orientation[0], message.orientation[1], message.orientation[2], message.lateral[0], message.lateral[1],
        message.speed,          message.rates[0],       message.rates[1],       message.rates[2],   message.controls[0],
        message.controls[1],    message.controls[2],    message.controls[3],    message.controls[4]};
    std::array<bool, MPlaneSyncRecord::kValues> present = message.changed;
    const bool compact = message.delta;
    PlaneSyncValues out;
    out.position = message.position;
    out.tick = message.tick;
    if (message.skipPosition) {
        // The message left the motion out: this plane's own values stand in for it.
        const PlaneEulerAngles own = PlaneAnglesOf(flight.matrix);
        out.position = flight.matrix.Translation();
        values = {own.heading,
                  own.pitch,
                  own.bank,
                  dynamics->localVelocity.x,
                  dynamics->localVelocity.y,
                  dynamics->localVelocity.z,
                  dynamics->Om.x,
                  dynamics->Om.y,
                  dynamics->Om.z,
                  pwrInput,
                  yawInput,
                  rollInput,
                  pitchInput,
                  airBrakeInput};
        present.fill(true);
    } else if (compact && message.noSideways) {
        values[3] = values[4] = 0.0f;
        present[3] = present[4] = true;
    }
    if (!compact && !message.skipPosition) {
        // The full form carries the velocities whole. The sender counts them as sent in their
        // compact shape too, so the record takes that shape: the velocity in the plane's frame
        // and the rates.
        const PlaneEulerAngles angles{values[0], values[1], values[2]};
        const cMatrix4 frame = PlaneMatrixFromAngles(angles, message.position);
        const cVector3 local = PlaneToLocal({message.velocity[0], message.velocity[1], message.velocity[2]}, frame);
        values[3] = local.x;
        values[4] = local.y;
        values[5] = local.z;
        for (size_t i = 0; i < 3; ++i)
            values[6 + i] = message.angularVelocity[i];
        for (size_t i = 3; i <= 8; ++i)
            present[i] = true;
    }
    for (int32_t i = 0; i < MPlaneSyncRecord::kValues; ++i) {
        const size_t k = static_cast<size_t>(i);
        if (present[k])
            peer.received[k] = values[k];
        else
            values[k] = peer.received[k];
    }
    out.angles = {values[0], values[1], values[2]};
    if (compact) {
        out.velocity = {values[3], values[4], values[5]};
        out.velocityIsLocal = true;
        out.angularVelocity = {values[6], values[7], values[8]};
    } else {
        out.velocity = {message.velocity[0], message.velocity[1], message.velocity[2]};
        out.angularVelocity = {message.angularVelocity[0], message.angularVelocity[1], message.angularVelocity[2]};
    }
    if (message.skipPosition) {
        out.velocity = dynamics->V;
        out.velocityIsLocal = false;
    }
    for (size_t i = 0; i < out.controls.size(); ++i)
        out.controls[i] = values[9 + i];
    out.gunFire = message.flags[0];
    out.turboEngaged = message.flags[1];
    out.turboInput = message.flags[2];
    out.state = static_cast<int32_t>(message.state);
    out.landed = message.stateFlag;
    out.wireLength = message.stateValue;
    out.sunk = message.planeFlag;
    out.unchanged = message.unchanged;
    out.falling = message.falling;
    out.jumpCount = message.jumpCount;
    return out;
}

void MPlane::OnSyncMessage(const MPlaneSyncMsg& message, PlaneSyncPeer& peer) {
    const PlaneSyncValues values = FillSyncFromRecord(message, peer);
    ApplySync(values, message.entityId);
}

void MPlane::FadeSyncCorrection(float dt) {
    if (correctionWeight <= 0.0f) return;
    correctionWeight = std::max(0.0f, correctionWeight - dt * kCorrectionFadeRate);
    if (correctionWeight > 0.0f) return;
    correctionOffset = {};
    correctionAngles = {};
}

cMatrix4 MPlane::SmoothedMatrix() const {
    if (correctionWeight <= 0.0f) return flight.matrix;
    const PlaneEulerAngles now = PlaneAnglesOf(flight.matrix);
    const float w = correctionWeight;
    const PlaneEulerAngles shown{now.heading + correctionAngles[0] * w, now.pitch + correctionAngles[1] * w,
                                 now.bank + correctionAngles[2] * w};
    return PlaneMatrixFromAngles(shown, flight.matrix.Translation() + correctionOffset * w);
}

void MPlane::RunWorldStep(float dt) {
    Step(dt);
    UpdateWorldMatrix();
    LateStep(dt);
    UpdateWorldMatrix();
}

void MPlane::ApplySync(const PlaneSyncValues& values, uint16_t netId) {
    const bool wasOutside = IsInMotionState();
    const bool host = Mode() == kModeHost;
    bool keepLocal = false;
    if (host) {
        // Only the owner's report of a plane in the same state counts.
        if (!wasOutside || values.state != flight.planestate) return;
        firstSyncReceived = false;
        if (values.unchanged) return;
    } else if (wasOutside && IsOwnedByLocalPlayer(0) && !roleOwnerFlag) {
        // A hand-over (roleOwnerFlag, set by MT_ROLEOWNER) makes the next message a full one.
        // The local player's own plane takes its first sync whole, marked or not.
        if (firstSyncReceived)
            keepLocal = true;
        else
            firstSyncReceived = true;
    } else {
        firstSyncReceived = false;
        if (values.unchanged) return;
    }
    if (!host) PlaneSyncAckList::Get().Add(netId);

    // Ticks come from the peer: the difference is taken wide so that no value overflows it.
    const int64_t tickDifference = static_cast<int64_t>(values.tick) - CurrentSyncStep();
    const cMatrix4 synced = PlaneMatrixFromAngles(values.angles, values.position);
    PlaneNetControlRecord controls;
    controls.power = values.controls[0];
    controls.yaw = values.controls[1];
    controls.roll = values.controls[2];
    controls.pitch = values.controls[3];
    controls.airBrake = values.controls[4];
    controls.turboButton = values.turboEngaged;
    controls.turboInput = values.turboInput;
    controls.gunFire = values.gunFire;
    auto takeControls = [&] {
        pwrInput = controls.power;
        yawInput = controls.yaw;
        rollInput = controls.roll;
        pitchInput = controls.pitch;
        airBrakeInput = controls.airBrake;
        turboActive = controls.turboButton;
        turboInput = controls.turboInput;
        gunFire = controls.gunFire;
        lastReceivedControls = controls;
    };

    sunk = values.sunk;
    if (!host && values.falling) dynamics->StartFalling(true);
    const cVector3 oldPosition = flight.matrix.Translation();
    const PlaneEulerAngles oldAngles = PlaneAnglesOf(flight.matrix);
    const float rememberedWeight = correctionWeight;
    const cVector3 rememberedOffset = correctionOffset;
    const std::array<float, 3> rememberedAngles = correctionAngles;
    correctionOffset = {};
    correctionAngles = {};

    if (!host) {
        SetStateFromHost(values.state, values.landed);
        if (!IsInMotionState()) {
            firstSyncReceived = false;
            flight.matrix = flight.previousMatrix = synced;
            PlaceInWorld(synced);
            takeControls();
            UpdateAttitude();
            return;
        }
    }

    inSync = true;
    if (!keepLocal) {
        applyingSync = true;
        takeControls();
        flight.matrix = flight.previousMatrix = synced;
        // The plane's placement is its local matrix: the next step starts from it.
        PlaceInWorld(synced);
        MPlaneSyncState state;
        dynamics->FillSync(state);
        state.worldVelocity = values.velocity;
        state.velocityIsLocal = values.velocityIsLocal;
        state.angularVelocity = values.angularVelocity;
        state.wirePull = flight.planestate == PlaneState::kRunway ? values.wireLength : 0.0f;
        state.turboEngaged = values.turboEngaged;
        state.turboInput = values.turboInput;
        dynamics->ApplySync(state);
        UpdateWorldMatrix();
        UpdateAttitude();

        // A message older than this world step is brought up to it; one from ahead of it (a
        // clock that ran on, or a forged tick) is applied as it is.
        // The catch-up is bounded: a tick from a broken or hostile peer must not stall the step.
        if (tickDifference < 0) {
            for (int64_t i = std::max<int64_t>(tickDifference, -kMaxCatchUpSteps); i < 0; ++i)
                RunWorldStep(kStepTime);
        } else if (tickDifference == 0) {
            Step(0.0f);
        }

        if (flight.planestate == PlaneState::kFlying) {
            const float c = std::clamp(flight.planeflown - 2.0f, 0.0f, 1.0f);
            correctionWeight = c;
            if (c > 0.0f) {
                const cVector3 jump = oldPosition - flight.matrix.Translation();
                if (jump.LengthSquared() <= 10000.0f && values.jumpCount <= 5) correctionOffset = jump;
                const PlaneEulerAngles now = PlaneAnglesOf(flight.matrix);
                correctionAngles = {AngleDiff(oldAngles.heading, now.heading), AngleDiff(oldAngles.pitch, now.pitch),
                                    AngleDiff(oldAngles.bank, now.bank)};
            }
        }
        UpdateAttitude();
        if (roleOwnerFlag) {
            correctionWeight = 0.0f;
            correctionOffset = {};
            correctionAngles = {};
            roleOwnerFlag = false;
        }
        applyingSync = false;
    } else if (rememberedWeight > 0.0f) {
        correctionWeight = rememberedWeight;
        correctionOffset = rememberedOffset;
        correctionAngles = rememberedAngles;
    }
    inSync = false;
}
