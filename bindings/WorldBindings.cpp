// Script functions of the world's settings: day time, weather, difficulty, light, and the removal
// of decoration by kind.
#include "world/GameWorld.h"
#include "core/text/TextHelpers.h"
#include "environment/sky/CloudInstance.h"
#include "environment/Environment.h"
#include "environment/sky/Rain.h"
#include "environment/sky/Sky.h"
#include "scene/Scene.h"
#include "bindings/BindingFrame.h"
#include "units/Cloud.h"
#include "units/Vehicle.h"
#include "units/traffic/TrafficManager.h"
#include "world/WorldParams.h"
#include "world/entity/Entity.h"
#include "world/entity/GameEntity.h"
#include "world/entity/WorldOperator.h"
#include "world/scene/FishSchool.h"
#include "world/scene/Landscape.h"

#include <cmath>
#include <vector>

namespace {

constexpr float kDegreesToRadians = 3.1415927f / 180.0f;

// An integer argument for a computation that must not be fooled by huge or non-finite numbers:
// the number truncated toward zero, kept as a double (so no 32-bit conversion can overflow).
double WholeNumber(cBindingFrame& f, int32_t n) {
    return std::trunc(static_cast<double>(f.Number(n)));
}

// A colour list {r, g, b} of 0 to 255 as 0 to 1, alpha 1.
void ReadColour(const cScriptValue& list, float out[4]) {
    for (int32_t i = 0; i < 3; ++i)
        out[i] = list.Index(i + 1).ToFloat() / 255.0f;
    out[3] = 1.0f;
}

// The "x", "y" and "z" of a table field; a field that is no table, or a missing coordinate, is 0.
cVector3 VectorField(const cScriptValue& table, const char* name) {
    const cScriptValue v = table.FieldText(name);
    if (!v.IsTable()) return {};
    return {v.FieldText("x").ToFloatOr(0.0f), v.FieldText("y").ToFloatOr(0.0f), v.FieldText("z").ToFloatOr(0.0f)};
}

cString TextField(const cScriptValue& table, const char* name) {
    cString text;
    table.FieldText(name).ToStringOr(text, "");
    return text;
}

TrafficManager* SceneTraffic() {
    return GetTrafficManager();
}

} // namespace

SCRIPT_BINDING(SetDayTime) {
    MEnvironment* environment = g_World ? g_World->Environment() : nullptr;
    if (!environment) return 0;
    const int32_t count = f.Count();
    const double hours = WholeNumber(f, 0);
    const double minutes = count >= 2 ? WholeNumber(f, 1) : 0.0;
    const double seconds = count >= 3 ? WholeNumber(f, 2) : 0.0;
    environment->SetDayTime(hours, minutes, seconds, 0.0);
    return 0;
}

SCRIPT_BINDING(GetDayTime) {
    int32_t hours = 0, minutes = 0, seconds = 0;
    if (const MEnvironment* environment = g_World ? g_World->Environment() : nullptr)
        environment->GetDayTime(&hours, &minutes, &seconds);
    const cScriptValue table = f.NewTable();
    table.SetFieldInt("hours", hours);
    table.SetFieldInt("minutes", minutes);
    table.SetFieldInt("seconds", seconds);
    return f.Results();
}

SCRIPT_BINDING(SetWeather) {
    if (MEnvironment* environment = g_World ? g_World->Environment() : nullptr) environment->SetWeather(f.String(0));
    return 0;
}

SCRIPT_BINDING(GetDifficulty) {
    int32_t difficulty = 0;
    if (GetGameFlow()) difficulty = g_World->session.Mode() != MMultiPlayer::kModeNone ? 2 : GetGameFlow()->Difficulty();
    f.PushInt(difficulty);
    return f.Results();
}

SCRIPT_BINDING(SetLight) {
    const cScriptValue table = f.At(0);
    if (!table.IsTable()) return f.Fail(0);
    WorldParams* scene = g_World ? g_World->currentScene : nullptr;
    if (!scene) return 0;
    WorldParams::sWorldLights& lights = scene->lights;
    const cScriptValue ambient = table.Field("Ambient");
    if (ambient.IsTable()) ReadColour(ambient, lights.ambient);
    const cScriptValue diffuse = table.Field("Diffuse");
    if (diffuse.IsTable()) ReadColour(diffuse, lights.sun);
    const cScriptValue horizontal = table.Field("HorizontalAngle");
    lights.horizontalAngle = (horizontal.IsNumber() ? horizontal.ToFloat() : 0.0f) * kDegreesToRadians;
    const cScriptValue vertical = table.Field("VerticalAngle");
    lights.verticalAngle = (vertical.IsNumber() ? vertical.ToFloat() : 0.0f) * kDegreesToRadians;
    if (cGameFlow* flow = GetGameFlow()) flow->SetLight();
    return 0;
}

SCRIPT_BINDING(WipeEntityType) {
    // Only clouds can be wiped; any other name removes nothing (it would otherwise select every
    // entity of the null type, which every entity answers).
    if (StrCmpNoCaseNull(f.Text(0), "cloud") != 0) return 0;
    const WorldOperator* world = g_World ? g_World->worldObjects.get() : nullptr;
    if (!world) return 0;
    std::vector<SEntity*> clouds;
    for (SEntity* e = world->FirstEntity(); e; e = e->nextInWorld)
        if (e->IsType(SCloud::kTypeCode) && !e->frozen) clouds.push_back(e);
    for (SEntity* cloud : clouds)
        cloud->Remove(KillReason::kSoft);
    return 0;
}

SCRIPT_BINDING(SetCloudVisibility) {
    const cVector3 low = f.Vector(0);
    const cVector3 high = f.Vector(1);
    const float visibility = f.Number(2);
    const WorldOperator* world = g_World ? g_World->worldObjects.get() : nullptr;
    if (f.Failed() || !world) return 0;
    for (SEntity* e = world->FirstEntity(); e; e = e->nextInWorld) {
        SCloud* cloud = SCloud::FromEntity(e);
        if (!cloud) continue;
        // The box's faces count as inside.
        const cVector3 p = cloud->GetWorldMatrix().Translation();
        if (p.x >= low.x && p.x <= high.x && p.y >= low.y && p.y <= high.y && p.z >= low.z && p.z <= high.z)
            cloud->visibility = visibility;
    }
    return 0;
}

SCRIPT_BINDING(SetOldCloudAlpha) {
    const float alpha = f.Number(0);
    const cScene* scene = g_World ? g_World->scene.Get() : nullptr;
    if (!scene) return 0;
    for (c3dNode* root = scene->GetFirstRoot(); root; root = root->GetNextSibling())
        SetCloudAlphaInTree(root, alpha);
    return 0;
}

SCRIPT_BINDING(SetSky) {
    const cString name = f.String(0);
    if (cSky* sky = g_World ? g_World->sky.Get() : nullptr) sky->SetSky(name);
    return 0;
}

SCRIPT_BINDING(InsertFishSchool) {
    const int32_t kind = f.Integer(0);
    const cVector3 position = f.Vector(1);
    cScene* scene = g_World ? g_World->scene.Get() : nullptr;
    if (f.Failed() || !scene) return 0;
    // The caller's reference becomes the scene tree's: the school goes with the scene.
    CreateFishSchool(kind, position)->SetScene(scene);
    return 0;
}

SCRIPT_BINDING(TempAddFloatsam) {
    const cScriptValue table = f.At(0);
    if (!table.IsTable()) return f.Fail(0);
    BuoyFieldDesc desc;
    if (const cScriptValue box = table.FieldText("topBox"); box.IsTable()) {
        desc.minCorner = VectorField(box, "minCorner");
        desc.maxCorner = VectorField(box, "maxCorner");
    }
    // Both lists run from 1 up to their first nil.
    if (const cScriptValue names = table.FieldText("buoyClassNames"); names.IsTable())
        for (int32_t i = 1;; ++i) {
            const cScriptValue name = names.Index(i);
            if (name.IsNil()) break;
            cString text;
            name.ToStringOr(text, "");
            desc.classNames.push_back(text);
        }
    if (const cScriptValue weights = table.FieldText("buoyTypeWeights"); weights.IsTable())
        for (int32_t i = 1;; ++i) {
            const cScriptValue weight = weights.Index(i);
            if (weight.IsNil()) break;
            desc.typeWeights.push_back(weight.ToFloatOr(0.0f));
        }
    desc.gap = table.FieldText("buoyGap").ToFloat();
    desc.deviation = table.FieldText("buoyDev").ToFloat();
    if (TrafficManager* traffic = SceneTraffic()) traffic->AddBuoyField(desc, TextField(table, "tempID"));
    return 0;
}

SCRIPT_BINDING(TempAddAnim) {
    const cScriptValue table = f.At(0);
    if (!table.IsTable()) return f.Fail(0);
    AnimObjectDesc desc;
    desc.className = TextField(table, "AnimClassName");
    desc.position = VectorField(table, "Position");
    if (TrafficManager* traffic = SceneTraffic()) traffic->AddAnimObject(desc, TextField(table, "tempID"));
    return 0;
}

SCRIPT_BINDING(RemoveTempAddedStuff) {
    const cString tag = f.String(0);
    if (TrafficManager* traffic = SceneTraffic()) traffic->RemoveTemp(tag);
    return 0;
}

SCRIPT_BINDING(SetShallowWater) {
    const cString name = f.String(0);
    const WorldOperator* world = g_World ? g_World->worldObjects.get() : nullptr;
    if (!world) return 0;
    for (SEntity* entity : world->TypeList(EntityType::kLandscape))
        if (auto* landscape = dynamic_cast<MLandscape*>(entity)) landscape->SetShallowWaterTexture(name);
    return 0;
}

SCRIPT_BINDING(AddMatrixInterpolator) {
    SEntity* entity = f.Entity(0);
    const cVector3 translation = f.Vector(1);
    const cVector3 rotation = f.Vector(2);
    const float time = f.Number(3);
    WorldOperator* world = g_World ? g_World->worldObjects.get() : nullptr;
    if (!entity || f.Failed() || !world) return 0;
    world->AddMatrixInterpolator(entity, translation, rotation, time);
    return 0;
}

SCRIPT_BINDING(StartVehicleAnim) {
    SEntity* entity = f.Entity(0);
    const int32_t count = f.Count();
    const cString name = count >= 2 && f.At(1).IsString() ? f.String(1) : cString();
    const float offset = count >= 3 ? f.Number(2) : 0.0f;
    if (auto* vehicle = dynamic_cast<MVehicle*>(entity)) vehicle->StartScriptAnim(name, offset);
    return 0;
}

SCRIPT_BINDING(StopVehicleAnim) {
    if (auto* vehicle = dynamic_cast<MVehicle*>(f.Entity(0))) vehicle->StopScriptAnim();
    return 0;
}

SCRIPT_BINDING(SetRainDropNumPercent) {
    SetRainDropFactor(f.Number(0) / 100.0f);
    return 0;
}

SCRIPT_BINDING(Force3dVisibility) {
    if (f.Count() == 1) {
        SGameEntity::forced3dVisibilityAll = f.Bool(0);
        return 0;
    }
    const bool forced = f.Bool(1);
    SEntity* entity = f.OptionalEntity(0);
    if (!entity)
        SGameEntity::forced3dVisibilityAll = forced;
    else if (auto* unit = dynamic_cast<SGameEntity*>(entity))
        unit->forced3dVisibility = forced;
    return 0;
}

