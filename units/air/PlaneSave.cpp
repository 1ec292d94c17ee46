// The plane's save table "_plane": written after the vehicle's tables, read back in the same order
// when a saved game restores the plane.
#include "core/properties/PropertySink.h"
#include "script/ScriptEntityCallbacks.h"
#include "script/ScriptTableReader.h"
#include "script/ScriptValue.h"
#include "units/air/Plane.h"
#include "units/air/PlaneSquadron.h"
#include "units/air/PartAnims.h"
#include "units/air/PilotBot.h"
#include "units/air/RotorManager.h"

#include <initializer_list>
#include <utility>

namespace {

// A squadron has five places.
constexpr int32_t kSquadronPlaces = 5;

void WriteFloats(cPropertySink& sink, const char* table, std::initializer_list<std::pair<const char*, float>> values) {
    sink.BeginTable(table);
    for (const auto& [key, value] : values)
        sink.WriteField(key, cTypedValue::Float(value));
    sink.EndTable();
}

} // namespace

void MPlane::Save(cPropertySink& visitor) const {
    MVehicle::Save(visitor);
    visitor.BeginTable("_plane");
    visitor.WriteField("originalEquipmentIndex", cTypedValue::Int(originalEquipmentIndex));
    visitor.WriteField("forcedDrop", cTypedValue::Int(forcedDrop.load()));
    // The plane's own projectile part (a kamikaze's warhead) keeps nothing of its own yet.
    visitor.BeginTable("_bulletBase");
    visitor.EndTable();
    if (SEntity* squadron = Squadron()) {
        visitor.WriteField("squadron", cTypedValue::Entity(squadron));
        visitor.WriteField("formationIndex", cTypedValue::Int(formationIndex));
        visitor.WriteField("squadronIndex", cTypedValue::Int(squadronIndex));
    }
    visitor.BeginTable("control");
    visitor.WriteField("pwrInput", cTypedValue::Float(pwrInput));
    visitor.WriteField("yawInput", cTypedValue::Float(yawInput));
    visitor.WriteField("rollInput", cTypedValue::Float(rollInput));
    visitor.WriteField("pitchInput", cTypedValue::Float(pitchInput));
    visitor.WriteField("airBrakeInput", cTypedValue::Float(airBrakeInput));
    visitor.WriteField("gunFire", cTypedValue::Bool(gunFire));
    visitor.WriteField("turboInput", cTypedValue::Bool(turboInput));
    visitor.EndTable();
    dynamics->Save(visitor);
    WriteFloats(visitor, "ctrlParams",
                {{"rollF", flight.rollF},
                 {"yawF", flight.yawF},
                 {"airBrakeF", flight.airBrakeF},
                 {"pwrF", flight.pwrF},
                 {"pitchF", flight.pitchF}});
    WriteFloats(visitor, "controlFactors",
                {{"rollFactor", rollFactor},
                 {"pitchFactor", pitchFactor},
                 {"pwrFactor", pwrFactor},
                 {"engFactor0", engFactors[0]},
                 {"engFactor1", engFactors[1]},
                 {"engFactor2", engFactors[2]},
                 {"engFactor3", engFactors[3]}});
    WriteFloats(visitor, "controlShake",
                {{"rollShake", rollShake}, {"pitchShake", pitchShake}, {"pwrShake", pwrShake}});
    visitor.WriteField("bombing", cTypedValue::Bool(bombing));
    visitor.WriteField("bombDelay", cTypedValue::Float(bombDelay));
    visitor.WriteField("playerControllable", cTypedValue::Bool(playerControllable));
    visitor.WriteField("numBombsTriggered", cTypedValue::Int(numBombsTriggered));
    visitor.WriteField("lastGunState", cTypedValue::Bool(latchedGunFire));
    visitor.WriteField("shootingListIn", cTypedValue::Bool(shootingListIn));
    visitor.BeginTable("failures");
    for (int32_t i = 0; i < 4; ++i)
        visitor.WriteField(cPropertyKey::Index(i), cTypedValue::Bool(failures[static_cast<size_t>(i)]));
    visitor.EndTable();
    visitor.WriteField("someFailure", cTypedValue::Bool(someFailure));
    visitor.WriteField("planestate", cTypedValue::Int(flight.planestate));
    visitor.WriteField("planeflown", cTypedValue::Float(flight.planeflown));
    visitor.WriteField("planelanded", cTypedValue::Bool(flight.planelanded));
    visitor.WriteField("planewaterfill", cTypedValue::Float(flight.planewaterfill));
    visitor.WriteField("gearsState", cTypedValue::Int(gearsCommand));
    if (partAnims) partAnims->Save(visitor);
    visitor.WriteField("aiBayDoorState", cTypedValue::Int(aiBayDoorState));
    visitor.WriteField("bayDoorTrgState", cTypedValue::Bool(bayDoorTrgState));
    rotorManager->Save(visitor);
    // The pilot's command stack: a plane saved in the middle of a manoeuvre or an attack run flies
    // on from where it was, not from a fresh plan.
    if (pilotBot) {
        visitor.BeginTable("pilotBot");
        pilotBot->SaveCommands(visitor);
        visitor.EndTable();
    }
    visitor.EndTable();
}

void MPlane::ReadSaveRecord(const cScriptValue& record) {
    originalEquipmentIndex = record.Field("originalEquipmentIndex").ToIntOr(0);
    forcedDrop = record.Field("forcedDrop").ToIntOr(0);
    const cScriptValue squadronRef = record.Field("squadron");
    squadronId = 0;
    if (!squadronRef.IsNil()) {
        int32_t ref = 0;
        SEntity* squadron = nullptr;
        if (squadronRef.GetWholeNumber(ref)) squadron = static_cast<SEntity*>(ScriptEntityById(ref));
        if (MPlaneSquadron::FromEntity(squadron)) squadronId = squadron->Id();
        formationIndex = record.Field("formationIndex").ToIntOr(0);
        squadronIndex = record.Field("squadronIndex").ToIntOr(-1);
        // A place outside the squadron's five is no place.
        if (squadronIndex < 0 || squadronIndex >= kSquadronPlaces) squadronIndex = -1;
    }

    const cScriptValue control = record.Field("control");
    pwrInput = control.Field("pwrInput").ToFloatOr(1.0f);
    yawInput = control.Field("yawInput").ToFloatOr(0.0f);
    rollInput = control.Field("rollInput").ToFloatOr(0.0f);
    pitchInput = control.Field("pitchInput").ToFloatOr(0.0f);
    airBrakeInput = control.Field("airBrakeInput").ToFloatOr(0.0f);
    gunFire = control.Field("gunFire").ToBoolOr(false);
    turboInput = control.Field("turboInput").ToBoolOr(false);
    dynamics->Load(record.Field("dynamics"));
    const cScriptValue params = record.Field("ctrlParams");
    flight.rollF = params.Field("rollF").ToFloatOr(0.0f);
    flight.yawF = params.Field("yawF").ToFloatOr(0.0f);
    flight.airBrakeF = params.Field("airBrakeF").ToFloatOr(0.0f);
    flight.pwrF = params.Field("pwrF").ToFloatOr(0.0f);
    flight.pitchF = params.Field("pitchF").ToFloatOr(0.0f);
    const cScriptValue factors = record.Field("controlFactors");
    rollFactor = factors.Field("rollFactor").ToFloatOr(1.0f);
    pitchFactor = factors.Field("pitchFactor").ToFloatOr(1.0f);
    pwrFactor = factors.Field("pwrFactor").ToFloatOr(1.0f);
    for (int32_t i = 0; i < 4; ++i) {
        const char* keys[] = {"engFactor0", "engFactor1", "engFactor2", "engFactor3"};
        engFactors[static_cast<size_t>(i)] = factors.Field(keys[i]).ToFloatOr(1.0f);
    }
    const cScriptValue shake = record.Field("controlShake");
    rollShake = shake.Field("rollShake").ToFloatOr(0.0f);
    pitchShake = shake.Field("pitchShake").ToFloatOr(0.0f);
    pwrShake = shake.Field("pwrShake").ToFloatOr(0.0f);

    bombing = record.Field("bombing").ToBoolOr(false);
    bombDelay = record.Field("bombDelay").ToFloatOr(0.0f);
    playerControllable = record.Field("playerControllable").ToBoolOr(false);
    numBombsTriggered = record.Field("numBombsTriggered").ToIntOr(0);
    latchedGunFire = record.Field("lastGunState").ToBoolOr(false);
    if (record.Field("shootingListIn").ToBoolOr(false)) AddToShootingList();
    const cScriptValue failureTable = record.Field("failures");
    for (int32_t i = 0; i < 4; ++i)
        failures[static_cast<size_t>(i)] = failureTable.Index(i).ToBoolOr(false);
    someFailure = record.Field("someFailure").ToBoolOr(false);

    // The state as a fresh plane takes it, then the saved landing values over it.
    int32_t state = record.Field("planestate").ToIntOr(PlaneState::kFlying);
    if (state < PlaneState::kNone || state > PlaneState::kFlying) state = PlaneState::kFlying;
    splashed = false;
    SetStateRaw(state);
    flight.planeflown = record.Field("planeflown").ToFloatOr(flight.planeflown);
    flight.planelanded = record.Field("planelanded").ToBoolOr(false);
    flight.planewaterfill = record.Field("planewaterfill").ToFloatOr(0.0f);
    gearsCommand = record.Field("gearsState").ToIntOr(0);
    if (partAnims) partAnims->Load(record.Field("partAnims"), deadMeat, stepTime);
    aiBayDoorState = record.Field("aiBayDoorState").ToIntOr(1);
    bayDoorTrgState = record.Field("bayDoorTrgState").ToBoolOr(false);
    rotorManager->Load(record.Field("rotorManager"));
    const cScriptValue commands = record.Field("pilotBot");
    if (pilotBot && commands.IsTable()) {
        pilotBot->ClearCommands();
        pilotBot->DeleteFinished();
        cScriptTableReader reader(commands);
        pilotBot->LoadCommands(reader);
    }
}
