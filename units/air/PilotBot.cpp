#include "units/air/PilotBot.h"

#include "core/DebugLog.h"
#include "core/String.h"
#include "core/math/Scalar.h"
#include "core/properties/PropertySink.h"
#include "core/properties/PropertyVisitor.h"
#include "units/Plane.h"
#include "units/PlaneSquadron.h"
#include "units/UnitOrderType.h"
#include "units/air/PlaneMath.h"
#include "units/air/bot/PilotBotCmd.h"
#include "units/air/bot/PilotBotCmdFactory.h"
#include "units/air/bot/StopCmd.h"
#include "units/air/squadron/SquadronGameUnit.h"
#include "units/classes/PlaneClass.h"
#include "units/paths/PathCursor.h"

#include <algorithm>
#include <cmath>

namespace {

// How far ahead of its slot a follower aims, and how strongly it closes along-track gaps.
constexpr float kSlotLookAhead = 150.0f;
constexpr float kSlotSpeedGain = 0.4f;
constexpr float kSlotSpeedLimit = 30.0f;

} // namespace

MPilotBot::MPilotBot(MPlane* owner) : plane(owner) {}

MPilotBot::~MPilotBot() = default;

MPlaneSquadron* MPilotBot::Squadron() const {
    return plane ? MPlaneSquadron::FromEntity(plane->Squadron()) : nullptr;
}

// --- The command stack ---

PilotBotCmd* MPilotBot::CommandAt(int32_t index) const {
    return index >= 0 && index < CommandCount() ? commands[static_cast<size_t>(index)].get() : nullptr;
}

void MPilotBot::PushCommand(std::unique_ptr<PilotBotCmd> command) {
    if (!command) return;
    command->SetBot(this);
    commands.insert(commands.begin(), std::move(command));
}

void MPilotBot::AppendCommand(std::unique_ptr<PilotBotCmd> command) {
    if (!command) return;
    command->SetBot(this);
    commands.push_back(std::move(command));
}

void MPilotBot::RemoveCommand(PilotBotCmd* command) {
    for (auto it = commands.begin(); it != commands.end(); ++it) {
        if (it->get() != command) continue;
        finishedCommands.push_back(std::move(*it));
        commands.erase(it);
        return;
    }
}

void MPilotBot::ClearCommands() {
    for (auto& command : commands)
        finishedCommands.push_back(std::move(command));
    commands.clear();
}

void MPilotBot::DeleteFinished() {
    // Leaving a state may touch the stack; the list is taken out first.
    std::vector<std::unique_ptr<PilotBotCmd>> done;
    done.swap(finishedCommands);
    for (auto& command : done) {
        command->LeaveState();
        command.reset();
    }
}

void MPilotBot::PopManoeuvres() {
    while (!commands.empty() && commands.front()->IsManoeuvre()) {
        finishedCommands.push_back(std::move(commands.front()));
        commands.erase(commands.begin());
    }
}

void MPilotBot::PopFinished() {
    MPlaneSquadron* squadron = Squadron();
    MSquadronGameUnit* unit = squadron ? squadron->GameUnit() : nullptr;
    if (unit && unit->GetCurrentOrder() == &g_orderKinds.stop) PopManoeuvres();
    // A command over another that is not a manoeuvre leaves unless it refuses; the bottom one
    // stays while it still serves the order (or has no order to serve).
    while (!commands.empty()) {
        PilotBotCmd* top = commands.front().get();
        if (!top->CanBePopped() || top->IsManoeuvre()) break;
        if (commands.size() == 1 && top->MatchesOrder() != 0) break;
        finishedCommands.push_back(std::move(commands.front()));
        commands.erase(commands.begin());
    }
    if (commands.empty()) CreateCommandFromOrder();
}

void MPilotBot::CreateCommandFromOrder() {
    MPlaneSquadron* squadron = Squadron();
    MSquadronGameUnit* unit = squadron ? squadron->GameUnit() : nullptr;
    UnitOrderType* order = unit ? unit->GetCurrentOrder() : nullptr;
    if (!order) return;
    if (order == &g_orderKinds.stop) AppendCommand(std::make_unique<StopCmd>(this));
}

// --- Saving the stack ---

void MPilotBot::SaveCommands(cPropertySink& writer) const {
    writer.BeginTable("_bot");
    writer.EndTable();
    int32_t n = 1;
    for (const auto& command : commands) {
        const PilotBotCmdFactory* factory = command->GetFactory();
        if (!factory) continue;
        writer.BeginTable(cPropertyKey::Index(n++));
        writer.WriteField("commandName", cTypedValue::Text(factory->Name()));
        command->Save(writer);
        writer.EndTable();
    }
}

void MPilotBot::LoadCommands(cPropertyVisitor& reader) {
    for (int32_t n = 1; reader.HasField(cPropertyKey::Index(n)); ++n) {
        if (n > kMaxSavedCommands) {
            DebugPrintLine("MPilotBot::LoadCommands: more than %d saved commands; the rest are left out",
                           kMaxSavedCommands);
            return;
        }
        reader.EnterTable(cPropertyKey::Index(n));
        cString name;
        reader.ReadOr("commandName", cTypedRef::String(&name), cTypedValue::Text(""));
        if (const PilotBotCmdFactory* factory = PilotBotCmdFactory::Find(name.CStr())) {
            std::unique_ptr<PilotBotCmd> command = factory->Create(*this, reader);
            if (command && command->IsLoadedSound())
                AppendCommand(std::move(command));
            else
                DebugPrintLine("MPilotBot::LoadCommands: saved command %d (%s) is unfit to fly; left out", n,
                               name.CStr());
        } else {
            DebugPrintLine("MPilotBot::LoadCommands: no command is saved as \"%s\" (entry %d); left out", name.CStr(), n);
        }
        reader.LeaveTable();
    }
}

float MPilotBot::BankFor(float heading, float bearing) {
    // A right turn (the heading growing) wants the right wing down: a negative bank.
    return -std::clamp(1.5f * AngleDiff(bearing, heading), -kMaxBank, kMaxBank);
}

void MPilotBot::FollowSquadron(MPlaneSquadron& squadron) {
    MPlane* leader = squadron.Leader();
    if (!leader) return;
    const MPlaneClass* cls = plane->Class();
    if (leader == plane) {
        MSquadronGameUnit* command = squadron.GameUnit();
        UnitOrderType* order = command ? command->GetCurrentOrder() : nullptr;
        const UnitOrderKinds& k = g_orderKinds;
        cVector3 point;
        bool has = false;
        if (order == &k.moveonpath) {
            PathCursor& cursor = command->GetPathCursor(0);
            if (!cursor.IsEmpty()) {
                cursor.GetPoint(point, -1);
                has = true;
            }
        } else if (order && order != &k.stop && (order == &k.moveto || order == &k.attackmove || order->IsAttack())) {
            point = command->GetCurrentTarget().GetPosition();
            has = true;
        }
        if (has)
            SetSteerPoint(point);
        else
            ClearSteerPoint();
        if (squadron.travelAltitude > 0.0f) SetTargetAltitude(squadron.travelAltitude);
        if (cls) SetTargetSpeed(squadron.travelSpeed > 0.0f ? squadron.travelSpeed : cls->travelSpeed);
        return;
    }
    SquadronSlot slot;
    if (!squadron.GetSlotPosition(plane->formationIndex, slot)) return;
    const cMatrix4& lm = leader->GetWorldMatrix();
    cVector3 forward = lm.Axis(2);
    forward.y = 0.0f;
    const float length = std::sqrt(forward.x * forward.x + forward.z * forward.z);
    if (length > 1e-4f) forward = forward * (1.0f / length);
    const cVector3 position = plane->GetWorldPosition();
    const cVector3 gap = slot.position - position;
    const float along = gap.x * forward.x + gap.z * forward.z;
    SetSteerPoint(slot.position + forward * kSlotLookAhead);
    // In a turn the point ahead of the slot lies on the leader's tangent: steering for it alone
    // banks only once the follower has slid far outside. The leader's bank comes first, the
    // steering corrects round it.
    bankBias = PlaneRoll(leader->flight.matrix);
    following = true;
    SetTargetAltitude(slot.position.y);
    float speed = leader->GetSpeed() + std::clamp(kSlotSpeedGain * along, -kSlotSpeedLimit, kSlotSpeedLimit);
    if (cls) speed = std::clamp(speed, 1.15f * cls->GetStallSpeed(), 0.97f * cls->maxSpd);
    SetTargetSpeed(speed);
    const int32_t place = squadron.IndexOfPlane(plane);
    squadron.SetFollowValue(
        place, std::clamp(1.0f - std::sqrt(gap.x * gap.x + gap.y * gap.y + gap.z * gap.z) / 200.0f, 0.0f, 1.0f));
}

void MPilotBot::Update(float dt) {
    if (!plane || plane->IsDead() || !plane->Class()) return;
    decisionAccumulator += dt;
    if (decisionAccumulator >= kDecisionInterval) {
        const float interval = decisionAccumulator;
        decisionAccumulator = 0.0f;
        decisionClock += interval;
        if (Decide(interval)) return;
    } else if (!commands.empty()) {
        // Between decisions the plane keeps the record of the last one.
        return;
    }
    FlyPlain(dt);
}

bool MPilotBot::Decide(float interval) {
    if (replanRequested) {
        ClearCommands();
        DeleteFinished();
        CreateCommandFromOrder();
        replanRequested = false;
        commandDelay = -1.0f;
    }
    DeleteFinished();
    PilotBotCmd* before = TopCommand();
    PopFinished();
    PilotBotCmd* top = TopCommand();
    if (top != before) {
        // A new top runs at this decision.
        if (top) top->OnActivate();
        commandDelay = -1.0f;
    }
    if (!top) return false;
    commandDelay -= interval;
    if (commandDelay > 0.0f) return true;
    // The command may take itself off the stack as it runs; it is deleted only at the next
    // decision, and this decision still flies its setpoints.
    top->Step(interval);
    PlaneNetControlRecord record;
    FlySetpoints(top->setpoints, record, interval);
    plane->SetControlRecord(record);
    return true;
}

void MPilotBot::FlySetpoints(const PilotSetpoints& s, PlaneNetControlRecord& record, float dt) {
    const MPlaneClass* cls = plane->Class();
    const cMatrix4& m = plane->GetWorldMatrix();
    const MPlaneDynamics& dynamics = plane->Dynamics();
    const float roll = PlaneRoll(m);
    const cVector3 forward = m.Axis(2);
    if (s.lateralMode == 0) {
        record.roll = std::clamp(s.rollInput, -1.0f, 1.0f);
    } else {
        const float bank = s.lateralMode == 2 ? BankFor(std::atan2(forward.x, forward.z), s.heading) : s.roll;
        record.roll = std::clamp(2.0f * AngleDiff(roll, bank) - 0.5f * dynamics.localAngularVelocity.z, -1.0f, 1.0f);
    }
    if (s.verticalMode == 0) {
        record.pitch = std::clamp(s.pitchInput, -1.0f, 1.0f);
    } else {
        float wantedPitch = s.pitch;
        if (s.verticalMode == 2) {
            // The nose at the path's angle, corrected by how far the climb rate falls short of it.
            const float speed = std::max(dynamics.speed, 1.0f);
            wantedPitch = std::atan(s.climb) + 0.5f * (s.climb * speed - dynamics.V.y) / speed;
        }
        const float bankLift = std::fabs(roll) < kHalfPi ? 1.0f / std::max(std::cos(roll), 0.4f) - 1.0f : 0.0f;
        record.pitch = std::clamp(4.0f * (wantedPitch - PlanePitch(m)) + bankLift - dynamics.localAngularVelocity.x,
                                  -1.0f, 1.0f);
    }
    record.yaw = std::clamp(s.yawInput, -1.0f, 1.0f);
    if (s.speedHold) {
        const float base = cls && cls->maxSpd > 0.0f ? (s.speed / cls->maxSpd) * (s.speed / cls->maxSpd) : 1.0f;
        const float error = s.speed - dynamics.speed;
        powerTrim = std::clamp(powerTrim + 0.01f * error * dt, -0.5f, 0.5f);
        record.power = std::clamp(base + 0.05f * error + powerTrim, 0.0f, 1.0f);
        record.airBrake = 0.0f;
    } else {
        record.power = std::clamp(s.power, 0.0f, 1.0f);
        record.airBrake = std::clamp(s.airBrake, 0.0f, 1.0f);
    }
}

void MPilotBot::FlyPlain(float dt) {
    const MPlaneClass* cls = plane->Class();
    if (!cls) return;
    bankBias = 0.0f;
    following = false;
    if (MPlaneSquadron* squadron = MPlaneSquadron::FromEntity(plane->Squadron())) FollowSquadron(*squadron);
    const cMatrix4& m = plane->flight.matrix;
    const MPlaneDynamics& dynamics = plane->Dynamics();
    const float altitude = m.Translation().y;
    if (!altitudeSet) SetTargetAltitude(altitude);
    if (!speedSet) SetTargetSpeed(cls->travelSpeed);

    PlaneNetControlRecord record;
    // Bank: level, or into the turn towards the steer point; a positive roll control drops the
    // right wing.
    float wantedBank = bankBias;
    if (steering) {
        const cVector3 position = m.Translation();
        const float dx = steerPoint.x - position.x;
        const float dz = steerPoint.z - position.z;
        const cVector3 forward = m.Axis(2);
        if (dx * dx + dz * dz > 1.0f) wantedBank += BankFor(std::atan2(forward.x, forward.z), std::atan2(dx, dz));
    }
    // A follower may bank a little more than its leader to win back its slot.
    const float bankLimit = following ? kMaxBank + kFollowerExtraBank : kMaxBank;
    wantedBank = std::clamp(wantedBank, -bankLimit, bankLimit);
    const float roll = PlaneRoll(m);
    record.roll = std::clamp(2.0f * (roll - wantedBank) - 0.5f * dynamics.localAngularVelocity.z, -1.0f, 1.0f);

    // Altitude: a climb rate towards the held altitude, a nose angle for it, the pitch control for
    // that angle (a positive pitch rate lifts the nose); a bank needs more lift.
    const float speed = std::max(dynamics.speed, 1.0f);
    const float wantedClimb = std::clamp(0.3f * (targetAltitude - altitude), -15.0f, 15.0f);
    const float climb = dynamics.V.y;
    const float wantedPitch = std::clamp((wantedClimb + 0.5f * (wantedClimb - climb)) / speed, -0.35f, 0.35f);
    const float bankLift = 1.0f / std::max(std::cos(roll), 0.4f) - 1.0f;
    record.pitch = std::clamp(4.0f * (wantedPitch - PlanePitch(m)) + bankLift - 1.0f * dynamics.localAngularVelocity.x,
                              -1.0f, 1.0f);
    record.yaw = 0.0f;

    // Speed: the power that balances drag at the wanted speed, trimmed by the speed error.
    const float base = cls->maxSpd > 0.0f ? (targetSpeed / cls->maxSpd) * (targetSpeed / cls->maxSpd) : 1.0f;
    const float error = targetSpeed - dynamics.speed;
    powerTrim = std::clamp(powerTrim + 0.01f * error * dt, -0.5f, 0.5f);
    record.power = std::clamp(base + 0.05f * error + powerTrim, 0.0f, 1.0f);
    record.airBrake = 0.0f;
    plane->SetControlRecord(record);
}
