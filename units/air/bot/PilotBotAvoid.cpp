// The command's avoidance step: the gun, vehicle and terrain avoidances forbid control ranges of
// the command's controls for this decision; they never set a control themselves.
#include "units/air/bot/PilotBotCmd.h"
#include "units/classes/VehicleClass.h"

#include "core/helpers/Interpolation.h"
#include "core/math/Scalar.h"
#include "core/random/RandomThreads.h"
#include "units/air/Plane.h"
#include "units/air/PlaneGlobals.h"
#include "units/air/PlaneSquadron.h"
#include "units/air/PilotBot.h"
#include "units/air/PlaneMath.h"
#include "units/air/bot/PilotAvoidance.h"
#include "units/air/bot/TerrainFan.h"
#include "units/air/squadron/PlaneAwareness.h"
#include "world/GameWorld.h"
#include "world/TerrainGrid.h"
#include "world/WorldParams.h"
#include "world/entity/Entity.h"
#include "world/entity/WorldOperator.h"

#include <algorithm>
#include <cmath>

namespace {

// The squadron lets its pilots run the avoidance (a plane without a squadron runs them all).
bool SquadronAllows(const MPlaneSquadron* squadron, int32_t bit) {
    return !squadron || (squadron->avoidanceMask & bit) != 0;
}

// A scene may name one party whose computer pilots fly blind ("DummyAIEnabled"; 3, no party, when
// the scene gives none). A pilot outside a loaded scene (the tools' and the tests' worlds) avoids.
bool SceneLetsPartyAvoid(int32_t party) {
    const WorldParams* scene = g_World ? g_World->currentScene : nullptr;
    return !scene || scene->dummyAiEnabled != party;
}

cVector3 Normalised(const cVector3& v) {
    const float length = v.Length();
    return length > 0.0f ? v * (1.0f / length) : v;
}

} // namespace

void PilotBotCmd::Avoid(float dt) {
    controls.ClearLimits();
    const MPlaneSquadron* squadron = Squadron();
    const int32_t state = plane ? plane->State() : 0;
    const bool flying = state == PlaneState::kFlying;
    // Close behind the leader the formation flies the plane; off the ground and off the take-off
    // run there is nothing to avoid.
    const bool active = plane && !plane->IsDead() && !controls.followedLeader && (flying || state == 6) &&
                        SceneLetsPartyAvoid(plane->party);
    if (active) {
        if (flying) {
            if (gunAvoidTimer >= gunAvoidFloor) gunAvoidTimer -= dt;
            if ((avoidFlags & kAvoidGun) && SquadronAllows(squadron, kAvoidGun) &&
                (gunAvoidTimer > 0.0f || gunAvoidTimer < gunAvoidFloor))
                AvoidGuns();
            // No threat any more: the rest of the avoid time becomes the time the plane ignores
            // threats.
            if (!controls.IsAvoidingGuns() && gunAvoidTimer > 0.0f) gunAvoidTimer = -gunAvoidTimer;
        } else {
            gunAvoidTimer = -1.0f;
        }
        if ((avoidFlags & kAvoidVehicle) && SquadronAllows(squadron, kAvoidVehicle)) AvoidVehicles();
        if ((avoidFlags & PilotControls::kAvoidTerrain) && SquadronAllows(squadron, PilotControls::kAvoidTerrain))
            AvoidTerrain();
    }
    controls.ignoredVehicle = nullptr;
}

void PilotBotCmd::AvoidVehicles() {
    if (!bot) return;
    PilotAvoidance found;
    bot->Awareness().AvoidNearUnits(found, controls.ignoredVehicle);
    // The steering directions are the stick's: right and up are positive yaw and pitch.
    for (const auto& [lo, hi] : found.horizontal.Intervals())
        controls.yawLimits.Add(lo, hi);
    for (const auto& [lo, hi] : found.vertical.Intervals())
        controls.pitchLimits.Add(lo, hi);
    if (found.powerDemandSet) controls.powerLimit = std::min(controls.powerLimit, found.powerDemand);
    if (found.flags & PilotAvoidance::kAvoidFlag) controls.activeAvoidance |= kAvoidVehicle;
}

void PilotBotCmd::AvoidGuns() {
    WorldOperator* world = plane ? plane->world : nullptr;
    if (!world) return;
    const MPlaneSquadron* own = Squadron();
    const cMatrix4& m = plane->GetWorldMatrix();
    const cVector3 position = m.Translation();
    cVector3 velocity;
    plane->GetVelocity(velocity);
    float side = 0.0f;
    float up = 0.0f;
    bool threatened = false;
    for (SEntity* unit : world->TypeArray(EntityType::kPlane)) {
        MPlane* shooter = MPlane::FromEntity(unit);
        if (!shooter || shooter == plane || !shooter->gunFire || shooter->IsDead()) continue;
        if (own && MPlaneSquadron::FromEntity(shooter->Squadron()) == own) continue;
        const cMatrix4& sm = shooter->GetWorldMatrix();
        const float offset = GunConeOffset(sm, position, velocity);
        if (!(offset >= 0.0f && offset < kGunCone)) continue;
        threatened = true;
        // Where the line of fire passes at the plane's distance, seen from the plane.
        const cVector3 rel = position - sm.Translation();
        const cVector3 onLine = sm.Translation() + sm.Axis(2) * rel.Length();
        const cVector3 toLine = onLine - position;
        side += cVector3::Dot(toLine, m.Axis(0));
        up += cVector3::Dot(toLine, m.Axis(1));
    }
    if (!threatened) return;
    controls.activeAvoidance |= kAvoidGun;
    if (gunAvoidTimer < 0.0f) {
        const sPilotTuning::sGunfireAvoidance& g = GetPlaneGlobals()->pilot.gunfireAvoidance;
        float avoid =
            RandomFloat(1, std::min(g.avoidTime[0], g.avoidTime[1]), std::max(g.avoidTime[0], g.avoidTime[1]));
        float wait = RandomFloat(1, std::min(g.waitTime[0], g.waitTime[1]), std::max(g.waitTime[0], g.waitTime[1]));
        if (plane->IsType(19) && bot) {
            const float f = std::max(0.4f, 1.0f - 0.3f * static_cast<float>(bot->Level()));
            avoid *= f;
            wait /= f;
        }
        gunAvoidTimer = avoid;
        gunAvoidFloor = -wait;
    }
    // Bombers and a leader with wingmen hold their course: their gunners answer instead.
    const MPlaneSquadron* squadron = Squadron();
    if (IsEntityType16Or22(plane) || (squadron && squadron->Leader() == plane && squadron->Count() > 1))
        return;
    const float length = std::sqrt(side * side + up * up);
    const float s = length > 0.0f ? 0.8f * side / length : 0.0f;
    const float u = length > 0.0f ? 0.8f * up / length : 0.0f;
    // Only away from the side of the line of fire.
    if (s > 0.0f) {
        controls.yawLimits.Add(-s, 0.8f);
        controls.rollLimits.Add(-0.8f * s, 0.71f);
    } else {
        controls.yawLimits.Add(-0.8f, -s);
        controls.rollLimits.Add(-0.71f, -0.8f * s);
    }
    if (u > 0.0f)
        controls.pitchLimits.Add(-u, 0.7f);
    else
        controls.pitchLimits.Add(-0.7f, -u);
}

void PilotBotCmd::AvoidTerrain() {
    const MPlaneClass* cls = plane ? plane->Class() : nullptr;
    if (!cls) return;
    const PilotFlightView& v = controls.view;
    const MPlaneSquadron* squadron = Squadron();
    const TerrainGridLayer* layer = squadron ? squadron->ClimbLayer() : nullptr;
    const cMatrix4& m = plane->GetWorldMatrix();
    const cVector3 p = m.Translation();
    if (plane->State() == 6) {
        // The take-off run: probes just above the deck or runway ahead, to either side.
        const GroundHeight ground = [layer](float x, float z) { return layer ? layer->HeightAt(x, z) : 0.0f; };
        const sPlaneDynamicsTuning& d = GetPlaneGlobals()->dynamics;
        const float length =
            LerpClamped(0.0f, d.water.takeOffMaxLength, v.minApproachSpeed, d.water.takeOffMinLength, v.speed);
        const int32_t side = ProbeTakeoffRun(ground, p, v.heading, length, terrainCheckArmed);
        if (side == 0) return;
        if (side > 0)
            controls.yawLimits.Add(-1.1f, 0.9f);
        else
            controls.yawLimits.Add(-0.9f, 1.1f);
        controls.activeAvoidance |= PilotControls::kAvoidTerrain;
        controls.powerLimit = LerpClamped(1.0f, 1.0f, 8.0f, -1.0f, v.airspeed);
        return;
    }
    if (!layer || plane->State() != PlaneState::kFlying) return;
    const GroundHeight ground = [layer](float x, float z) { return layer->HeightAt(x, z); };
    const float lookAhead = std::max(3.0f, v.pitchSpd > 0.0f ? 1.5f / v.pitchSpd : 3.0f);
    const float reach = std::max(v.upperStallSpeed, v.speed) * lookAhead;
    const float bank = std::fabs(v.roll);
    const bool inverted = bank > kHalfPi;
    const float rho = inverted ? kPi - bank : bank;
    const float gamma = v.pathClimb;
    const float z = v.size;
    float clearance = z / 5.0f * (inverted ? 8.0f : LerpClamped(0.1f, 1.0f, 1.2f, 8.0f, rho));
    if (gamma < 0.0f) clearance += 4.0f * z * std::fabs(gamma);
    clearance += LerpClamped(80.0f, 0.0f, 460.0f, 2.0f * z, v.heightAboveGround);
    clearance += LerpClamped(1.4f * v.maxSpd, 0.0f, 2.5f * v.maxSpd, 3.0f * z, v.airspeed);
    clearance = std::max(clearance, 10.0f);
    const cVector3 x = m.Axis(0);
    const cVector3 y = m.Axis(1);
    const cVector3 f = m.Axis(2);

    // The yaw fan: the paths of a yawing turn either way.
    const float ky =
        std::sin(v.roll) * LerpClamped(-0.15f, 0.0f, 0.2f, 2.5f, -gamma) * std::cos(gamma) * v.slideRatio * v.yawSpd;
    const cVector3 f1 = Normalised(f - x * ky);
    TerrainFan fan;
    fan.start = p - f1 * 10.0f;
    fan.startClearance = std::max(fan.start.y - (ground(fan.start.x, fan.start.z) + 10.0f), 0.1f);
    float w = LerpClamped(0.3f, 0.6f, 1.2f, 1.2f, rho) * reach;
    fan.a = fan.start + (f1 - x) * (0.8f * w);
    fan.b = fan.start + f1 * w;
    fan.c = fan.start + (f1 + x) * (0.8f * w);
    fan.reach = w;
    fan.pitchSet = false;
    int32_t forbidden = SearchTerrainFan(controls, fan, layer->cellSize, clearance, rho, ground);

    // The pitch fan: pulling up and pushing down.
    const cVector3 u = y * 1.25f;
    cVector3 f2 = f;
    if (inverted) {
        f2 = Normalised(f + u * (std::cos(rho) * std::cos(gamma) * 0.15f));
    } else if (gamma < 0.0f) {
        const float share =
            LerpClamped(10.0f, 0.0f, 50.0f, 1.0f, v.heightAboveGround) * LerpClamped(-0.4f, 0.0f, -0.15f, 1.0f, gamma);
        if (share > 0.0f) f2 = Normalised(cVector3{f.x, f.y * (1.0f - share), f.z});
    }
    w = 1.1f * reach;
    fan.a = fan.start + (f2 - u) * (0.75f * w);
    fan.b = fan.start + f2 * w;
    fan.c = fan.start + (f2 + u) * (0.75f * w);
    fan.reach = w;
    fan.pitchSet = true;
    forbidden += SearchTerrainFan(controls, fan, layer->cellSize, clearance, rho, ground);
    if (forbidden > 0) controls.activeAvoidance |= PilotControls::kAvoidTerrain;
}
