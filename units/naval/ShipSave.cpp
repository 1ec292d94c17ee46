// The ship's save data ("_ship") and its load, which also starts a ship placed by the scene or
// created by a network message.
#include "core/properties/PropertySink.h"
#include "core/properties/PropertyVisitor.h"
#include "script/ScriptTableReader.h"
#include "script/ScriptValue.h"
#include "script/proptree/PropTree.h"
#include "units/Formation.h"
#include "units/naval/Ship.h"
#include "units/classes/ShipClass.h"
#include "units/naval/HullAimPoints.h"
#include "units/naval/ShipGameUnit.h"
#include "units/naval/ShipHull.h"
#include "world/entity/EntityPropertySource.h"
#include "world/scene/PropRead.h"

#include <algorithm>
#include <cmath>

namespace {

// A float read over the field's value; a value that is not finite leaves the field as it was.
void ReadFloat(cPropertyVisitor& visitor, const char* key, float& field) {
    float value = field;
    visitor.ReadOr(key, cTypedRef::Float(&value), cTypedValue::Float(field));
    if (std::isfinite(value)) field = value;
}

void ReadInt(cPropertyVisitor& visitor, cPropertyKey key, int32_t& field) {
    visitor.ReadOr(key, cTypedRef::Int(&field), cTypedValue::Int(field));
}

} // namespace

void MShip::Save(cPropertySink& visitor) const {
    MVehicle::Save(visitor);
    visitor.BeginTable("_ship");
    if (sinkTime != 0.0f) visitor.WriteField("sinkTime", cTypedValue::Float(sinkTime));
    if (steeringJam) visitor.WriteField("steeringJam", cTypedValue::Bool(true));
    if (engineJam) visitor.WriteField("engineJam", cTypedValue::Bool(true));
    if (turnEfficiency != 1.0f) visitor.WriteField("turnEfficiency", cTypedValue::Float(turnEfficiency));
    if (thrustMod != 1.0f) visitor.WriteField("thrustMod", cTypedValue::Float(thrustMod));
    visitor.WriteField("camoColor", cTypedValue::Int(camoColor));
    const cVector4 gun{camoColorGun[0], camoColorGun[1], camoColorGun[2], camoColorGun[3]};
    visitor.WriteField("camoColorGun", cTypedValue::Pointer(kTypeVector4, &gun));
    visitor.WriteField("torpedoStock", cTypedValue::Int(torpedoStock));
    visitor.WriteField("thrust", cTypedValue::Float(helm.thrust));
    visitor.WriteField("spd", cTypedValue::Float(GetForwardSpeed()));
    visitor.WriteField("toTurn", cTypedValue::Float(helm.toTurn));
    visitor.WriteField("maxSpeed", cTypedValue::Float(maxSpeed));
    visitor.WriteField("shipYardLaunch", cTypedValue::Int(shipYardLaunch));
    visitor.BeginTable("repairPreferences");
    for (size_t i = 0; i < repairPreferences.size(); ++i)
        visitor.WriteField(cPropertyKey::Index(static_cast<int32_t>(i)), cTypedValue::Int(repairPreferences[i]));
    visitor.EndTable();
    visitor.WriteField("repairTimer", cTypedValue::Float(repairTimer));
    visitor.BeginTable("helmsmanControl");
    visitor.WriteField("thrust", cTypedValue::Float(helmsmanControl.thrust));
    visitor.WriteField("toTurn", cTypedValue::Float(helmsmanControl.toTurn));
    visitor.EndTable();
    if (IsFormationLeader(const_cast<MShip*>(this))) {
        visitor.BeginTable("formaciosGenya");
        visitor.BeginTable("pathstuff");
        for (int32_t j = 0; j < ShipTrack::kPoints; ++j) {
            const TrackPoint& point = formationTrail.points[static_cast<size_t>(j)];
            visitor.BeginTable(cPropertyKey::Index(j));
            visitor.WriteField("point", cTypedValue::Pointer(kTypeVector3, &point.position));
            visitor.WriteField("dist", cTypedValue::Float(point.dist));
            visitor.WriteField("dir", cTypedValue::Float(point.dir));
            visitor.EndTable();
        }
        visitor.EndTable();
        visitor.WriteField("actpoint", cTypedValue::Int(formationTrail.actpoint));
        visitor.EndTable();
    }
    visitor.BeginTable("gameUnit");
    if (gameUnit) gameUnit->SaveState(visitor);
    visitor.EndTable();
    visitor.BeginTable("navigatorParams");
    visitor.EndTable();
    visitor.BeginTable("leakManager");
    leakManager.Save(visitor);
    visitor.EndTable();
    visitor.EndTable();
}

void MShip::ReadSavedShip(cPropertyVisitor& visitor) {
    ReadFloat(visitor, "sinkTime", sinkTime = 0.0f);
    visitor.ReadOr("steeringJam", cTypedRef::Bool(&steeringJam), cTypedValue::Bool(false));
    visitor.ReadOr("engineJam", cTypedRef::Bool(&engineJam), cTypedValue::Bool(false));
    turnEfficiency = 1.0f;
    ReadFloat(visitor, "turnEfficiency", turnEfficiency);
    thrustMod = 1.0f;
    ReadFloat(visitor, "thrustMod", thrustMod);
    ReadInt(visitor, "camoColor", camoColor);
    cVector4 gun{camoColorGun[0], camoColorGun[1], camoColorGun[2], camoColorGun[3]};
    visitor.ReadOr("camoColorGun", cTypedRef::Vector4(&gun), cTypedValue::Pointer(kTypeVector4, &gun));
    for (size_t i = 0; i < 4; ++i) {
        const float value = (&gun.x)[i];
        if (std::isfinite(value)) camoColorGun[i] = value;
    }
    ReadInt(visitor, "torpedoStock", torpedoStock);
    if (torpedoStock < -1) torpedoStock = 0;
    float thrust = helm.thrust;
    ReadFloat(visitor, "thrust", thrust);
    thrust = std::clamp(thrust, -2.0f, 2.0f);
    for (HelmCommand& entry : helm.entries)
        entry.thrust = thrust;
    helm.thrust = thrust;
    float speed = GetForwardSpeed();
    ReadFloat(visitor, "spd", speed);
    if (hull) hull->SetForwardSpeed(speed);
    float toTurn = helm.toTurn;
    ReadFloat(visitor, "toTurn", toTurn);
    toTurn = std::clamp(toTurn, -2.0f, 2.0f);
    for (HelmCommand& entry : helm.entries)
        entry.toTurn = toTurn;
    helm.toTurn = toTurn;
    ReadFloat(visitor, "maxSpeed", maxSpeed);
    ReadInt(visitor, "shipYardLaunch", shipYardLaunch);
    if (visitor.HasField("repairPreferences")) {
        visitor.EnterTable("repairPreferences");
        for (size_t i = 0; i < repairPreferences.size(); ++i)
            ReadInt(visitor, cPropertyKey::Index(static_cast<int32_t>(i)), repairPreferences[i]);
        visitor.LeaveTable();
    }
    ReadFloat(visitor, "repairTimer", repairTimer);
    if (visitor.HasField("helmsmanControl")) {
        visitor.EnterTable("helmsmanControl");
        ReadFloat(visitor, "thrust", helmsmanControl.thrust);
        ReadFloat(visitor, "toTurn", helmsmanControl.toTurn);
        visitor.LeaveTable();
    }
    if (visitor.HasField("formaciosGenya")) {
        visitor.EnterTable("formaciosGenya");
        ShipTrack track = formationTrail;
        if (visitor.HasField("pathstuff")) {
            visitor.EnterTable("pathstuff");
            for (int32_t j = 0; j < ShipTrack::kPoints; ++j) {
                if (!visitor.HasField(cPropertyKey::Index(j))) continue;
                TrackPoint& point = track.points[static_cast<size_t>(j)];
                visitor.EnterTable(cPropertyKey::Index(j));
                visitor.ReadOr("point", cTypedRef::Vector3(&point.position),
                               cTypedValue::Pointer(kTypeVector3, &point.position));
                ReadFloat(visitor, "dist", point.dist);
                ReadFloat(visitor, "dir", point.dir);
                visitor.LeaveTable();
            }
            visitor.LeaveTable();
        }
        ReadInt(visitor, "actpoint", track.actpoint);
        visitor.LeaveTable();
        // A newest index outside the ring cannot be the saved track's: the track is reset instead.
        if (track.actpoint >= 0 && track.actpoint < ShipTrack::kPoints) {
            formationTrail.CopyFrom(track);
            trackLoaded = true;
        }
    }
    if (visitor.HasField("gameUnit") && gameUnit) {
        visitor.EnterTable("gameUnit");
        gameUnit->LoadState(visitor);
        visitor.LeaveTable();
    }
    if (visitor.HasField("leakManager")) {
        visitor.EnterTable("leakManager");
        leakManager.Load(visitor);
        visitor.LeaveTable();
    }
}

void MShip::Load() {
    MVehicle::Load();
    trackLoaded = false;
    const SEntityPropertySource* source = PropertySource();
    const int32_t kind = source ? source->Kind() : 0;
    if (kind == SEntityPropertySource::kKindSaved) {
        const cScriptValue saved = GetSaveTable().Field("_ship");
        if (saved.IsTable()) {
            cScriptTableReader reader(saved);
            ReadSavedShip(reader);
        }
    } else if (kind == SEntityPropertySource::kKindTree) {
        if (const CPropTree* tree = source->Tree(); tree && tree->Find("StartThrust")) {
            const float thrust = PropRead::Float(tree->Find("StartThrust"));
            if (std::isfinite(thrust)) helm.SetThrustAll(std::clamp(thrust, -2.0f, 2.0f));
        }
        SetTorpedoStock(ShipClass() ? ShipClass()->maxTorpedoStock : 0);
    } else if (kind == SEntityPropertySource::kKindNetwork) {
        SetTorpedoStock(ShipClass() ? ShipClass()->maxTorpedoStock : 0);
    }
    SumFirePowerTotals();
    if (camoColor != 0) ApplyCamouflage(camoColor);
    UpdateCombatStatus();
    UpdateWorldMatrix();
    // A leader keeps its saved track, so that its followers keep their stations on it; any other
    // ship starts a straight track behind itself.
    const cMatrix4& m = GetWorldMatrix();
    heading = std::atan2(m.m[2][0], m.m[2][2]);
    if (!trackLoaded) ResetWakeAndTrack();
    FindHullAimPoints(*this);
}
