#include "units/air/PilotBot.h"

#include "core/DebugLog.h"
#include "core/String.h"
#include "core/math/Scalar.h"
#include "core/properties/PropertySink.h"
#include "core/properties/PropertyVisitor.h"
#include "units/bases/AirBase.h"
#include "units/BotClass.h"
#include "units/air/Plane.h"
#include "units/air/PlaneGlobals.h"
#include "units/air/PlaneSquadron.h"
#include "units/UnitOrderType.h"
#include "units/air/PlaneMath.h"
#include "units/air/bot/CloseToShipCmd.h"
#include "units/air/bot/DepthChargeCmd.h"
#include "units/air/bot/DiveBombCmd.h"
#include "units/air/bot/DogfightCmd.h"
#include "units/air/bot/DropKamikazeCmd.h"
#include "units/air/bot/KamikazeCmd.h"
#include "units/air/bot/LandCmd.h"
#include "units/air/bot/LeaveAloneCmd.h"
#include "units/air/bot/LevelBombCmd.h"
#include "units/air/bot/MoveOnPathCmd.h"
#include "units/air/bot/MoveToCmd.h"
#include "units/air/bot/PilotBotCmd.h"
#include "units/air/bot/PilotBotCmdFactory.h"
#include "units/air/bot/PilotControls.h"
#include "units/air/bot/RetreatCmd.h"
#include "units/air/bot/RocketCmd.h"
#include "units/air/bot/StopCmd.h"
#include "units/air/bot/StrafeCmd.h"
#include "units/air/bot/TakeoffCmd.h"
#include "units/air/bot/TorpedoCmd.h"
#include "units/air/squadron/HomeBaseTarget.h"
#include "units/air/squadron/PlaneAwareness.h"
#include "units/air/squadron/SquadronGameUnit.h"
#include "units/classes/PlaneClass.h"
#include "world/entity/Entity.h"

#include <algorithm>
#include <cmath>

MPilotBot::MPilotBot(MPlane* owner) : MBot(GetBotClassKinds().pilot), plane(owner) {
    // The plane steps its pilot itself (only while it moves), so the pilot joins no list.
    AttachToHost(owner);
    // The planes' refreshes are spread by their sequence numbers, not all in one step.
    const float phase = owner ? static_cast<float>(owner->SequenceNumber() % 16u) / 16.0f : 0.0f;
    awareness = std::make_unique<MPlaneAwareness>(owner, phase);
}

float MPilotBot::GetBulletThrowMul() const {
    const auto* pilotClass = dynamic_cast<const MPilotBotClass*>(Class());
    return pilotClass ? pilotClass->Params(level).aimBulletThrowMul : 1.0f;
}

MPilotBot::~MPilotBot() = default;

MPlaneSquadron* MPilotBot::Squadron() const {
    return plane ? MPlaneSquadron::FromEntity(plane->Squadron()) : nullptr;
}

bool MPilotBot::IsLeader() const {
    MPlaneSquadron* squadron = Squadron();
    return !squadron || squadron->Leader() == plane;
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

PilotBotCmd* MPilotBot::FindCommandForOrder() const {
    for (const auto& command : commands)
        if (command->GetOrderType()) return command.get();
    return nullptr;
}

void MPilotBot::CreateCommandFromOrder() {
    AppendCommand(BuildCommandForOrder());
}

std::unique_ptr<PilotBotCmd> MPilotBot::BuildCommandForOrder() {
    MPlaneSquadron* squadron = Squadron();
    MSquadronGameUnit* unit = squadron ? squadron->GameUnit() : nullptr;
    UnitOrderType* order = unit ? unit->GetCurrentOrder() : nullptr;
    if (!order) return nullptr;
    const UnitOrderKinds& k = g_orderKinds;
    OrderTarget& orderTarget = unit->GetCurrentTarget();
    SEntity* target = orderTarget.GetEntity();
    if (order == &k.attackmove) {
        // The squadron picks the attack that fits the target and its planes' loads; when none
        // fits, or the target lacks what the attack needs, the plane flies to the target.
        if (!target) return nullptr;
        std::unique_ptr<PilotBotCmd> attack =
            BuildAttackCommand(squadron->ChooseAttackOrder(target, true, true), target);
        if (attack) return attack;
        return std::make_unique<AttackMoveCmd>(this, orderTarget);
    }
    if (order == &k.returntobase || (order == &k.land && !target)) {
        // Home is worked out now and becomes the squadron's order, whose command this plane and
        // its wingmen then fly; with nowhere to go the plane flies to the order's target.
        HomeBaseOrder home = GetHomeBaseTarget(*squadron);
        if (!home.order) return std::make_unique<MoveToCmd>(this, orderTarget);
        unit->ClearCommands();
        unit->SetCommand(home.order, home.target);
        if (unit->GetCurrentOrder() != home.order || (home.order == &k.land && !unit->GetCurrentTarget().GetEntity()))
            return nullptr;
        return BuildCommandForOrder();
    }
    if (std::unique_ptr<PilotBotCmd> attack = BuildAttackCommand(order, target)) return attack;
    if (order == &k.moveto) return std::make_unique<MoveToCmd>(this, orderTarget);
    if (order == &k.moveonpath) return std::make_unique<MoveOnPathCmd>(this);
    if (order == &k.retreat) return std::make_unique<RetreatCmd>(this);
    if (order == &k.land) {
        MAirBase* base = MAirBase::FromEntity(target, true);
        if (base && base->AcceptsSquadron(squadron)) return std::make_unique<LandCmd>(this, base);
        return nullptr;
    }
    if (order == &k.closetoship) {
        if (target && target->IsType(EntityType::kShip)) return std::make_unique<CloseToShipCmd>(this, target);
        return nullptr;
    }
    if (order == &k.stop) return std::make_unique<StopCmd>(this);
    return nullptr;
}

std::unique_ptr<PilotBotCmd> MPilotBot::BuildAttackCommand(const UnitOrderType* order, SEntity* target) {
    const UnitOrderKinds& k = g_orderKinds;
    if (!order) return nullptr;
    // Every attack but the dogfight (which picks its own planes) needs a target of the right kind.
    if (order == &k.dogfight) return std::make_unique<DogfightCmd>(this, target);
    if (!target) return nullptr;
    const bool netEntity = target->IsType(EntityType::kNetEntity);
    if (order == &k.strafe) return std::make_unique<StrafeCmd>(this, target);
    if (order == &k.rocket)
        return netEntity && !target->IsType(EntityType::kPlaneSquadron) ? CreateRocketCmd(*this, target) : nullptr;
    // The bombing and torpedo attacks.
    if (order == &k.torpedo) return std::make_unique<TorpedoCmd>(this, target);
    if (order == &k.divebomb) return netEntity ? std::make_unique<DiveBombCmd>(this, target) : nullptr;
    if (order == &k.levelbomb) return netEntity ? std::make_unique<LevelBombCmd>(this, target) : nullptr;
    if (order == &k.dropkamikaze) return netEntity ? std::make_unique<DropKamikazeCmd>(this, target) : nullptr;
    // The depth-charge and kamikaze attacks.
    if (order == &k.depthcharge)
        return target->IsType(EntityType::kSubmarine) ? std::make_unique<DepthChargeCmd>(this, target) : nullptr;
    if (order == &k.kamikaze) return netEntity ? std::make_unique<KamikazeCmd>(this, target) : nullptr;
    return nullptr;
}

// --- Saving the stack ---

void MPilotBot::SaveCommands(cPropertySink& writer) const {
    writer.BeginTable("_bot");
    SaveBase(writer);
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
    reader.EnterTable("_bot");
    LoadBase(reader);
    reader.LeaveTable();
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
            DebugPrintLine("MPilotBot::LoadCommands: no command is saved as \"%s\" (entry %d); left out", name.CStr(),
                           n);
        }
        reader.LeaveTable();
    }
}

float MPilotBot::BankFor(float heading, float bearing) {
    // A right turn (the heading growing) wants the right wing down: a negative bank.
    return -std::clamp(1.5f * AngleDiff(bearing, heading), -kMaxBank, kMaxBank);
}

void MPilotBot::Update(float dt) {
    if (!plane || plane->IsDead() || !plane->Class()) return;
    awareness->Update(dt);
    decisionAccumulator += dt;
    if (decisionAccumulator >= kDecisionInterval) {
        const float interval = decisionAccumulator;
        decisionAccumulator = 0.0f;
        decisionClock += interval;
        const bool flown = Decide(interval);
        PublishStep(true);
        if (flown) return;
    } else {
        PublishStep(false);
        // Between decisions the plane keeps the record of the last one.
        if (!commands.empty()) return;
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
    // A player takes over a leader's seat: the pilot holds the plane steady over whatever it flies
    // until the hand-over is done.
    if (!commands.empty() && plane->seatTransfer && IsLeader() && commands.front()->CanBePopped()) {
        PushCommand(std::make_unique<LeaveAloneCmd>(this, std::make_unique<PlaneFlagCondition>(plane)));
        commands.front()->OnActivate();
        commandDelay = -1.0f;
    }
    // A player sits in the pilot's seat: the figures end, the doors are the player's, and the
    // command waits.
    if (!IsSeatComputerControlled(kPilotSeat)) {
        PopManoeuvres();
        plane->ResetBayDoorControl();
        return true;
    }
    PilotBotCmd* before = TopCommand();
    PopFinished();
    PilotBotCmd* top = TopCommand();
    if (top != before) {
        // A new top runs at this decision, at the speed the squadron flies unless told otherwise.
        if (MPlaneSquadron* own = Squadron()) own->ResetSpeedRequest();
        if (top) top->OnActivate();
        commandDelay = -1.0f;
    }
    if (!top) return false;
    // Close behind a computer-flown leader the wingman follows it at every decision.
    if (const SEntity* leader = top->controls.followedLeader; leader && !IsFlownByLocalPlayer(leader))
        commandDelay = -1.0f;
    commandDelay -= interval;
    if (commandDelay > 0.0f) return true;
    // The command may take itself off the stack as it runs; it is deleted only at the next
    // decision, and this decision still flies its wishes.
    PrepareControls(top->controls);
    top->Step(interval);
    if (IsFlownByLocalPlayer(plane)) {
        // The player has the controls: the command only keeps its state current, every 3 s.
        commandDelay = kPlayerCommandDelay;
        LogStateChange();
        return true;
    }
    // A wingman in a player's formation leaves the sticks to its player (the leader's flag is read
    // from the copy no step writes now).
    const MPlane* followed = MPlane::FromEntity(top->controls.followedLeader);
    top->controls.view.leaderPlayerFlown = followed && followed->ReadHudFlags().playerFlown;
    top->Avoid(interval);
    LogStateChange();
    OfferForcedDrop();
    SteerBayDoors();
    PlaneNetControlRecord record;
    FlyControls(top->controls, record, interval);
    plane->SetControlRecord(record);
    // A plane standing on its base or on the water, or on its take-off run, gets into the air
    // first, where the command on top lets it.
    const int32_t state = plane->State();
    const bool onGround =
        state == PlaneState::kRunway || state == PlaneState::kRunwayOnPath || state == PlaneState::kWater;
    if (onGround && top->CanBePopped() && top->AllowsTakeoff()) PushCommand(std::make_unique<TakeoffCmd>(this, false));
    return true;
}

void MPilotBot::LogStateChange() {
    const PilotBotCmd* top = TopCommand();
    const BotState* state = top ? top->CurrentState() : nullptr;
    if (top == loggedCommand && state == loggedState) return;
    loggedCommand = top;
    loggedState = state;
    const char* name = top ? top->GetStateName() : nullptr;
    if (name) DebugPrintLine("MPilotBot %s: %s", plane->GetName(), name);
}

void MPilotBot::OfferForcedDrop() {
    if (plane->forcedDrop <= 0) return;
    // A script forced a release: the first command from the top that takes it drops one load; a
    // plane that cannot drop now forgets the request.
    if (plane->State() != PlaneState::kFlying || !plane->active || !plane->IsArmed(0)) {
        plane->forcedDrop = 0;
        return;
    }
    for (const auto& command : commands) {
        if (command->DropOrdnance()) {
            --plane->forcedDrop;
            return;
        }
    }
}

void MPilotBot::SteerBayDoors() {
    // The topmost command with a wish decides.
    int32_t request = 1;
    for (const auto& command : commands) {
        request = command->GetBayDoorRequest();
        if (request != 1) break;
    }
    plane->aiBayDoorState = request;
    bool open = request == 2;
    if (request == 1 && !IsLeader()) {
        // Without a wish of its own a wingman opens and shuts with its leader. The leader's step
        // may run beside this one: its flags are read from the copy no step writes now.
        MPlaneSquadron* squadron = Squadron();
        const MPlane* leader = squadron ? squadron->Leader() : nullptr;
        open = leader && leader->ReadHudFlags().bayDoorsOpen;
    }
    plane->SetBayDoorTarget(open);
}

void MPilotBot::PrepareControls(PilotControls& controls) const {
    controls.view = CapturePilotFlightView(*plane);
    controls.tuning = &GetPlaneGlobals()->pilot;
    controls.Reset();
}

void MPilotBot::FlyControls(PilotControls& controls, PlaneNetControlRecord& record, float dt) const {
    controls.Output(dt);
    controls.BuildRecord(record, PilotControls::kControlRate, dt);
    controls.ApplyLimits(record);
}

void MPilotBot::FlyPlain(float dt) {
    const MPlaneClass* cls = plane->Class();
    if (!cls) return;
    if (!altitudeSet) SetTargetAltitude(plane->flight.matrix.Translation().y);
    if (!speedSet) SetTargetSpeed(cls->travelSpeed);
    if (!plainControls) plainControls = std::make_unique<PilotControls>();
    PilotControls& hold = *plainControls;
    PrepareControls(hold);
    hold.SetBank(0.0f);
    hold.ClimbTowards(targetAltitude, plane->flight.matrix.Translation().y, plane->Dynamics().speed);
    hold.SetSpeed(targetSpeed);
    PlaneNetControlRecord record;
    FlyControls(hold, record, dt);
    plane->SetControlRecord(record);
}
