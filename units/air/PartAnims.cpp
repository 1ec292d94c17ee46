#include "units/air/PartAnims.h"

#include "core/helpers/Interpolation.h"
#include "core/math/Scalar.h"
#include "core/properties/PropertySink.h"
#include "scene/3dNode.h"
#include "script/ScriptValue.h"
#include "units/classes/PlaneClass.h"

#include <algorithm>
#include <cmath>
#include <cstdlib>
#include <cstring>
#include <limits>
#include <string>

void MPartAnim::Setup(const MPlanePartAnimDef& def) {
    present = def.present;
    targetState = 0;
    currentState = 0.0f;
    moving = false;
    timeStamp = -1.0f;
    if (!present) return;
    frameAtState1 = def.firstFrame;
    frameAtState0 = def.lastFrame;
    // A change of no duration happens at once.
    rate = def.time != 0.0f ? 1.0f / def.time : std::numeric_limits<float>::infinity();
}

void MPartAnim::SetTarget(int32_t state) {
    targetState = state != 0 ? 1 : 0;
    // A part already where it is sent does not move: asked again at every step (the runway
    // step's wings), it would otherwise stay "moving" once its channel has gone to rest.
    moving = currentState != static_cast<float>(targetState);
    if (moving && owner) owner->SetActive();
}

void MPartAnim::Jump(int32_t state) {
    targetState = state != 0 ? 1 : 0;
    currentState = static_cast<float>(targetState);
    moving = false;
}

void MPartAnim::Step(float dt, float worldTime) {
    if (!present) return;
    if (currentState == static_cast<float>(targetState)) {
        moving = false;
        return;
    }
    moving = true;
    const float direction = targetState == 1 ? 1.0f : -1.0f;
    const float change = std::isinf(rate) ? direction : dt * rate * direction;
    currentState = std::clamp(currentState + change, 0.0f, 1.0f);
    timeStamp = worldTime;
}

float MPartAnim::Frame(float worldTime) const {
    float s = currentState;
    if (moving && timeStamp >= 0.0f) {
        const float direction = targetState == 1 ? 1.0f : -1.0f;
        s = std::isinf(rate) ? static_cast<float>(targetState) : s + (worldTime - timeStamp) * rate * direction;
    }
    return LerpClamped(0.0f, frameAtState0, 1.0f, frameAtState1, s);
}

MPartAnims::MPartAnims() {
    gears.owner = wings.owner = bayDoor.owner = this;
}

void MPartAnims::Setup(const MPlanePartAnimDef& gearsDef, const MPlanePartAnimDef& wingsDef,
                       const MPlanePartAnimDef& doorDef) {
    gears.Setup(gearsDef);
    wings.Setup(wingsDef);
    bayDoor.Setup(doorDef);
}

void MPartAnims::Update(float dt, float worldTime) {
    wings.Step(dt, worldTime);
    if (!wings.present || wings.currentState == 1.0f) gears.Step(dt, worldTime);
    if (!gears.present || gears.currentState == 0.0f) bayDoor.Step(dt, worldTime);
    if (!wings.moving && !gears.moving && !bayDoor.moving) active = false;
}

void MPartAnims::ApplyFrame(bool planeDead, float worldTime) {
    if (planeDead) return;
    float f = lastFrame;
    if (wings.present && wings.currentState != 1.0f) {
        f = wings.Frame(worldTime);
    } else if (gears.present) {
        f = gears.Frame(worldTime);
        if (gears.currentState == 0.0f && bayDoor.present) f = bayDoor.Frame(worldTime);
    } else if (bayDoor.present) {
        f = bayDoor.Frame(worldTime);
    }
    // A frame the sink could not show (the plane has no model yet) is not taken as shown.
    if (f != lastFrame && (!frameSink || frameSink(f))) lastFrame = f;
}

void MPartAnims::Save(cPropertySink& sink) const {
    sink.BeginTable("partAnims");
    sink.WriteField("animFrame", cTypedValue::Float(lastFrame));
    for (const auto& [key, part] :
         {std::pair{"gears", &gears}, std::pair{"wings", &wings}, std::pair{"baydoor", &bayDoor}}) {
        sink.BeginTable(key);
        sink.WriteField("targst", cTypedValue::Bool(part->targetState != 0));
        sink.WriteField("curst", cTypedValue::Float(part->currentState));
        sink.EndTable();
    }
    sink.EndTable();
}

void MPartAnims::Load(const cScriptValue& block, bool planeDead, float worldTime) {
    lastFrame = block.Field("animFrame").ToFloat();
    for (const auto& [key, part] :
         {std::pair{"gears", &gears}, std::pair{"wings", &wings}, std::pair{"baydoor", &bayDoor}}) {
        const cScriptValue entry = block.Field(key);
        part->targetState = entry.Field("targst").ToBool() ? 1 : 0;
        part->currentState = std::clamp(entry.Field("curst").ToFloat(), 0.0f, 1.0f);
    }
    lastFrame = -1.0f;
    ApplyFrame(planeDead, worldTime);
}

int32_t ControlSurfaceKind(const char* name) {
    if (!name) return 5;
    const char* blank = std::strchr(name, ' ');
    const std::string word = blank ? std::string(name, blank) : std::string(name);
    if (word == "aileron_l") return 0;
    if (word == "aileron_r") return 1;
    if (word == "rudder") return 3;
    if (word == "elevator" || word == "elevator_l" || word == "elevator_r") return 2;
    return 5;
}

bool IsControlSurfaceName(const char* name) {
    return ControlSurfaceKind(name) != 5;
}

std::unique_ptr<MControlSurface> MControlSurface::Create(c3dNode* node) {
    if (!node) return nullptr;
    const char* name = node->GetName().CStr();
    const int32_t kind = ControlSurfaceKind(name);
    if (kind == 5) return nullptr;
    auto surface = std::make_unique<MControlSurface>();
    surface->kind = kind;
    surface->node.Assign(node);
    float degrees = kind <= 1 ? 30.0f : 15.0f;
    if (const char* blank = std::strchr(name, ' ')) {
        char* end = nullptr;
        const float value = std::strtof(blank + 1, &end);
        if (end != blank + 1 && std::isfinite(value)) degrees = value;
    }
    surface->maxDeflection = degrees * (kPi / 180.0f);
    surface->restMatrix = node->GetLocalMatrix();
    return surface;
}

void MControlSurface::Update(float target) {
    if (target == deflection || !node || node->GetDissolve() <= 0.0f) return;
    deflection = deflection < target ? std::min(deflection + 0.05f, target) : std::max(deflection - 0.05f, target);
    cMatrix4 turn;
    MatrixRotationY(turn, -(maxDeflection * deflection));
    cMatrix4 local;
    turn.Multiply(restMatrix, local);
    node->SetLocalMatrix(local);
}
