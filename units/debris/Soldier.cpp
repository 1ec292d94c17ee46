#include "units/debris/Soldier.h"

#include "core/random/RandomThreads.h"
#include "scene/3dNode.h"
#include "scene/anim/3dNodeAnimator.h"
#include "scene/anim/AnimGroupTable.h"
#include "script/ClassTableRelease.h"
#include "script/GameScriptContext.h"
#include "script/ScriptValue.h"
#include "units/SoldierGlobals.h"
#include "units/debris/SoldierClass.h"

#include <algorithm>
#include <cmath>

MSoldierClass* MSoldierClass::Get(const cString& name) {
    MSoldierClass* record = MScriptClassRegistry<MSoldierClass>::Get()->Find(name);
    record->Prepare();
    return record;
}

void MSoldierClass::ClearAll() {
    // Clearing makes no registry of a kind never loaded: the shutdown creates nothing.
    if (auto* registry = MScriptClassRegistry<MSoldierClass>::Instance()) registry->ClearAll();
}

void MSoldierClass::Load(const cScriptValue& entry) {
    MSceneObjectClass::Load(entry);
    const cScriptValue lengths = entry.Field("LoopLengths");
    if (!lengths.IsTable()) return;
    cScriptValue key, value;
    for (bool more = lengths.First(key, value); more; more = lengths.Next(key, value)) {
        cString name;
        key.ToStringOr(name, "");
        loopLengths[name] = ReadDebrisNumber(value);
    }
}

SEntity* MSoldierClass::CreateEntity() {
    return new MSoldier(this);
}

void ReleaseSoldierClassTable() {
    ReleaseScriptTable(GetGameScriptContext(), MSoldierClass::kTableName);
}

MSoldier::MSoldier(MSoldierClass* soldierClass) : MSceneObject(soldierClass), soldierClass(soldierClass) {
    SetTypeCode(kTypeCode);
}

void MSoldier::Activate() {
    currentAnim = -1;
    hasLoopLengths = soldierClass && soldierClass->HasLoopLengths();
    MSceneObject::Activate();
    // Beyond the tuning's shadow distance the figure casts none. The figure's meshes hang under the
    // root, so the first child carries the distance when there is one.
    const MSoldierGlobals* globals = GetSoldierGlobals();
    c3dNode* root = GetSceneNode();
    if (!globals || !root) return;
    c3dNode* caster = root->GetFirstChild() ? root->GetFirstChild() : root;
    caster->SetShadowDistance(globals->shadowClipDistance);
}

void MSoldier::PlayAnim(const cString& name, bool loop, bool force) {
    if (!hasLoopLengths) return;
    c3dNode* root = GetSceneNode();
    c3dNodeAnimator* animator = root ? root->GetAnimator() : nullptr;
    cAnimGroupTable* table = animator ? animator->GetGroupTable() : nullptr;
    const int32_t index = table ? table->Find(name) : -1;
    // Neither the length nor a pose of a group the model lacks means anything.
    if (index < 0) return;
    PlayGroup(name, index, root->GetAnimationGroupLength(index), loop, force);
}

void MSoldier::PlayGroup(const cString& name, int32_t index, float length, bool loop, bool force) {
    if (!hasLoopLengths) return;
    if (index == currentAnim && !force) {
        looping = loop;
        return;
    }
    currentAnim = index;
    animLength = length;
    loopLength = soldierClass->LoopLength(name);
    // A random start keeps a column of identical figures out of lock-step.
    animTime = loop && animLength > 0.0f ? RandomFloat(0, 0.0f, animLength) : 0.0f;
    Pose(index, animTime);
    lastPosition = LocalPosition();
    looping = loop;
}

void MSoldier::AdvanceAnimation(float frameTime) {
    if (!hasLoopLengths) return;
    const cVector3 position = LocalPosition();
    const float advance = loopLength == 0.0f ? frameTime : (position - lastPosition).Length() / loopLength;
    animTime += advance;
    if (looping)
        animTime = animLength > 0.0f ? std::fmod(animTime, animLength) : 0.0f;
    else
        animTime = std::min(animTime, animLength - 0.001f);
    Pose(std::max(currentAnim, 0), animTime);
    lastPosition = position;
}

cVector3 MSoldier::LocalPosition() const {
    return {localMatrix.m[3][0], localMatrix.m[3][1], localMatrix.m[3][2]};
}

void MSoldier::Pose(int32_t group, float time) {
    if (c3dNode* root = GetSceneNode()) root->Animate(group, time, true);
}
