#include "units/debris/Wreck.h"

#include "core/DebugLog.h"
#include "core/properties/PropertySink.h"
#include "core/properties/TypedValue.h"
#include "core/random/RandomThreads.h"
#include "environment/Effect.h"
#include "environment/EffectManager.h"
#include "script/ClassTableRelease.h"
#include "script/GameScriptContext.h"
#include "script/ScriptContext.h"
#include "script/ScriptValue.h"
#include "script/proptree/PropTree.h"
#include "script/proptree/PropValue.h"
#include "units/debris/WreckClass.h"
#include "world/entity/EntityPropertySource.h"
#include "world/entity/WorldOperator.h"
#include "world/scene/Landscape.h"

namespace {

// A scene wreck with no positive "Duration" keeps its stage for good.
constexpr float kEndless = 1e10f;

float Draw(const sDebrisRange& range) {
    return RandomFloat(0, range.min, range.max);
}

void ReadStage(const cScriptValue& stage, float& chance, cRefPtr<cEffectDef>& effect, sDebrisRange& time) {
    if (stage.IsNil()) {
        chance = 0.0f;
        return;
    }
    chance = ReadDebrisNumber(stage.Field("Chance"));
    cRefPtr<cEffectDef> found;
    found.Attach(GetEffectById(stage.Field("EmitterEfx").ToIntOr(0), true));
    effect = found;
    time.min = ReadDebrisNumber(stage.Field("TimeMin"));
    time.max = ReadDebrisNumber(stage.Field("TimeMax"));
}

bool PropertyTrue(const CPropTree& tree, const char* name) {
    const CPropValue* value = tree.Find(name);
    return value && value->Type() == kPropBool && value->GetBool();
}

float PropertyNumber(const CPropTree& tree, const char* name) {
    const CPropValue* value = tree.Find(name);
    if (!value) return 0.0f;
    if (value->Type() == kPropInt) return static_cast<float>(value->GetInt());
    if (value->Type() == kPropFloat) return value->GetFloat();
    return 0.0f;
}

void StopAndLetGo(cEffect*& effect) {
    if (!effect) return;
    effect->StopAndRelease();
    effect->Release();
    effect = nullptr;
}

const char* const kStageNames[] = {"remains", "smoking", "burning"};

} // namespace

MWreckClass* MWreckClass::Get(const cString& name) {
    return MScriptClassRegistry<MWreckClass>::Get()->Find(name);
}

MWreckClass* MWreckClass::GetPrepared(const cString& name) {
    MWreckClass* record = Get(name);
    if (!record->prepared) record->Prepare();
    return record;
}

MWreckClass* MWreckClass::GetDefined(const cString& name) {
    if (MWreckClass* loaded = Find(name)) return loaded;
    cScriptContext* context = GetGameScriptContext();
    if (!context || !context->Globals().Field(kTableName).Field(name).IsTable()) return nullptr;
    return GetPrepared(name);
}

MWreckClass* MWreckClass::Find(const cString& name) {
    // Asking makes no registry: a unit that dies after the registries are cleared leaves no wreck.
    auto* registry = MScriptClassRegistry<MWreckClass>::Instance();
    return registry ? registry->Peek(name) : nullptr;
}

void MWreckClass::ClearAll() {
    // Clearing makes no registry of a kind never loaded: the shutdown creates nothing.
    if (auto* registry = MScriptClassRegistry<MWreckClass>::Instance()) registry->ClearAll();
}

void MWreckClass::Load(const cScriptValue& entry) {
    MSceneObjectClass::Load(entry);
    ReadStage(entry.Field("Fire"), fireChance, fireEffect, fireTime);
    ReadStage(entry.Field("Smoke"), smokeChance, smokeEffect, smokeTime);
    const cScriptValue remain = entry.Field("Remain");
    remainTime.min = ReadDebrisNumber(remain.Field("TimeMin"));
    remainTime.max = ReadDebrisNumber(remain.Field("TimeMax"));
}

SEntity* MWreckClass::CreateEntity(SEntity* source) {
    auto* wreck = new MWreck(this);
    // Its second phase runs with the world's next initialisation.
    wreck->QueueForInit();
    if (!source) return wreck;
    cMatrix4 matrix = source->localMatrix;
    SEntity* parent = source->parent;
    if (!parent && source->world) {
        const cVector3 position = source->GetWorldPosition();
        const float point[3] = {position.x, position.y, position.z};
        parent = source->world->GetTerrainPieceAt(point);
        if (parent) {
            cVector3 local;
            TransformPoint(local, position, parent->GetInverseWorldMatrix());
            matrix.m[3][0] = local.x;
            matrix.m[3][1] = local.y;
            matrix.m[3][2] = local.z;
        }
    }
    wreck->AddToScene(parent, source->world, matrix);
    // Whatever the source was made from, the wreck is made now.
    wreck->SetPropertySource(nullptr);
    return wreck;
}

void ReleaseWreckClassTable() {
    ReleaseScriptTable(GetGameScriptContext(), MWreckClass::kTableName);
}

MWreck::MWreck(MWreckClass* wreckClass) : MSceneObject(wreckClass), wreckClass(wreckClass) {
    SetTypeCode(kTypeCode);
}

MWreck::~MWreck() {
    DropEffects();
}

void MWreck::Activate() {
    MSceneObject::Activate();
    const SEntityPropertySource* source = PropertySource();
    const int32_t kind = source ? source->Kind() : 0;
    if (kind == SEntityPropertySource::kKindTree && source->Tree()) {
        const CPropTree& tree = *source->Tree();
        stage = PropertyTrue(tree, "Fire") ? kBurning : PropertyTrue(tree, "Smoke") ? kSmoking : kRemains;
        timeLeft = PropertyNumber(tree, "Duration");
        if (timeLeft <= 0.0f) timeLeft = kEndless;
    } else if (kind == SEntityPropertySource::kKindSaved) {
        const cScriptValue saved = GetSaveTable().Field("_wreck");
        // A saved wreck always carries "_wreck"; one without it starts afresh.
        if (saved.IsTable()) {
            stage = saved.Field("state").IsNumber() ? saved.Field("state").ToInt() : 0;
            timeLeft = ReadDebrisNumber(saved.Field("timeLeft"));
        } else {
            ChooseRunTimeStage();
        }
    } else if (kind == 0) {
        ChooseRunTimeStage();
    }
    PlaceOnGround();
    UpdateModel();
    StartEffects();
    LogStage();
}

void MWreck::ChooseRunTimeStage() {
    const float r = RandomFloat(0, 0.0f, 1.0f);
    if (wreckClass->fireChance > r) {
        stage = kBurning;
        timeLeft = Draw(wreckClass->fireTime);
    } else if (wreckClass->fireChance + wreckClass->smokeChance > r) {
        stage = kSmoking;
        timeLeft = Draw(wreckClass->smokeTime);
    } else {
        stage = kRemains;
        timeLeft = Draw(wreckClass->remainTime);
    }
}

void MWreck::StartEffects() {
    DropEffects();
    // On the model's root when there is one, else at the wreck's place in the world.
    c3dNode* root = GetSceneNode();
    const cMatrix4 at = root ? cMatrix4{} : GetWorldMatrix();
    if (stage >= kBurning) fireEffect = AttachEffect(root, wreckClass->fireEffect.Get(), at, true, false, 0);
    if (stage >= kSmoking) smokeEffect = AttachEffect(root, wreckClass->smokeEffect.Get(), at, true, false, 0);
}

void MWreck::DropEffects() {
    StopAndLetGo(fireEffect);
    StopAndLetGo(smokeEffect);
}

void MWreck::PlaceOnGround() {
    if (!parent || !parent->IsType(EntityType::kLandscape)) return;
    const auto* landscape = static_cast<const MLandscape*>(parent);
    const float x = localMatrix.m[3][0];
    const float z = localMatrix.m[3][2];
    localMatrix.m[3][1] = landscape->GetHeightAt(x, z) - landscape->localMatrix.m[3][1];
    cVector3 normal;
    landscape->GetNormalAt(normal, x, z);
    localMatrix.m[1][0] = normal.x;
    localMatrix.m[1][1] = normal.y;
    localMatrix.m[1][2] = normal.z;
    MatrixOrthonormalizeUp(localMatrix);
    InvalidateWorldMatrix();
}

void MWreck::Step(float dt) {
    timeLeft -= dt;
    if (!(timeLeft < 0.0f)) return;
    --stage;
    if (stage == kSmoking) {
        if (fireEffect) fireEffect->Stop();
        timeLeft = Draw(wreckClass->smokeTime);
    } else if (stage == kRemains) {
        if (smokeEffect) smokeEffect->Stop();
        timeLeft = Draw(wreckClass->remainTime);
    } else {
        Remove(KillReason::kSoft);
        return;
    }
    LogStage();
}

void MWreck::Save(cPropertySink& sink) const {
    MSceneObject::Save(sink);
    sink.WriteField("wreckclass", cTypedValue::Text(wreckClass ? wreckClass->Name().CStr() : ""));
    sink.BeginTable("_wreck");
    sink.WriteField("state", cTypedValue::Int(stage));
    sink.WriteField("timeLeft", cTypedValue::Float(timeLeft));
    sink.EndTable();
}

void MWreck::LogStage() const {
    const char* ownName = GetName();
    if (stage >= kRemains && stage <= kBurning)
        DebugPrintf("MWreck %s: %s", ownName ? ownName : "", kStageNames[stage]);
}
