#include "environment/Effect.h"

#include "core/LockGuard.h"
#include "core/math/Vector3.h"
#include "core/thread/JobBatch.h"
#include "environment/EffectManager.h"
#include "environment/EffectRegistry.h"
#include "environment/EnvironmentHost.h"
#include "scene/3dNode.h"
#include "scene/Scene.h"

namespace {

// The velocity is measured over at least this many seconds of frame time.
constexpr float kSampleInterval = 0.01f;

} // namespace

cEffect::cEffect() {
    GetEffectRegistry()->Add(this);
}

void cEffect::Release() {
    if (--refCount > 0) return;
    cJobBatch* batch = cJobBatch::Instance();
    if (batch && batch->IsBatchRunning())
        GetEffectRegistry()->DeferDelete(this);
    else
        delete this;
}

cEffect::~cEffect() {
    // An effect destroyed without its last release (one on the stack, or deleted by its owner)
    // must not stay behind in the registry, which would release it again on its next clear.
    if (cEffectRegistry* registry = cEffectRegistry::Instance()) registry->Forget(this);
    parts.clear();
    dyingParts.clear();
    // A node in a scene is held by the scene's tree too: Detach drops that reference.
    if (effectNode && (effectNode->GetScene() || effectNode->GetParent())) effectNode->Detach();
}

void cEffect::SetLocalMatrix(const cMatrix4& matrix) {
    localMatrix = matrix;
    if (c3dNode* node = attachedNode.Get())
        matrix.Multiply(node->WorldMatrix(), worldMatrix);
    else
        worldMatrix = matrix;
    if (effectNode) effectNode->SetWorldMatrix(worldMatrix);
}

c3dNode* cEffect::EffectNode() {
    if (effectNode) return effectNode.Get();
    const cEffectDef* def = definition.Get();
    effectNode.Attach(new c3dNode(def ? def->Name() : cString()));
    effectNode->SetWorldMatrix(worldMatrix);
    // The current effect scene; without one (a world that registered none) the world's scene.
    cScene* scene = GetEffectManager()->EffectScene();
    if (!scene)
        if (cEnvironmentHost* host = cEnvironmentHost::Current()) scene = host->WorldScene();
    if (scene) {
        // The scene's tree keeps a reference of its own.
        effectNode->AddRef();
        effectNode->SetScene(scene);
    }
    return effectNode.Get();
}

void cEffect::MakeParts() {
    cEffectDef* def = definition.Get();
    if (!def) return;
    parts.resize(static_cast<size_t>(def->ElementCount()));
    if (stopped) return;
    for (int32_t i = 0; i < def->ElementCount(); ++i) {
        cEffectElement* element = def->Element(i);
        if (element->autostart && element->active) parts[static_cast<size_t>(i)].Attach(element->CreateInstance(this));
    }
}

void cEffect::Retire(size_t slot) {
    cRefPtr<cEffectPartBase>& part = parts[slot];
    if (part->active) {
        part->active = false;
        part->Stop();
    }
    dyingParts.push_back(std::move(part));
    part.Reset();
}

void cEffect::UpdateParts(float frameTime, cCamera* camera) {
    cEffectDef* def = definition.Get();
    for (size_t i = 0; i < parts.size(); ++i) {
        if (parts[i]) {
            // Particle systems and water tracers run on the job batch.
            const int32_t kind = parts[i]->kind;
            if (kind != cEffectPartBase::kKindParticles && kind != cEffectPartBase::kKindWaterTracer)
                parts[i]->Update(frameTime, camera);
            if (!parts[i]->active || parts[i]->IsFinished()) Retire(i);
        }
        if (!parts[i] && !stopped && def && static_cast<int32_t>(i) < def->ElementCount()) {
            cEffectElement* element = def->Element(static_cast<int32_t>(i));
            // The delay counts updates, not seconds.
            if (element->IsLooping() || (!element->autostart && element->delay == updateCount))
                parts[i].Attach(element->CreateInstance(this));
        }
    }
    for (size_t i = 0; i < dyingParts.size();) {
        cEffectPartBase* part = dyingParts[i].Get();
        const int32_t kind = part->kind;
        if (kind != cEffectPartBase::kKindParticles && kind != cEffectPartBase::kKindWaterTracer)
            part->Update(frameTime, camera);
        if (part->IsFinished()) {
            dyingParts[i] = std::move(dyingParts.back());
            dyingParts.pop_back();
        } else {
            ++i;
        }
    }
    if (frameTime > 0.0f) ++updateCount;
}

bool cEffect::HasParts() const {
    if (!dyingParts.empty()) return true;
    for (const cRefPtr<cEffectPartBase>& part : parts)
        if (part) return true;
    return false;
}

cEffectPartBase* cEffect::FindPart(int32_t kind) const {
    cLockGuard guard(GetEffectManager()->Lock());
    for (const cRefPtr<cEffectPartBase>& part : parts)
        if (part && part->kind == kind) {
            part->AddRef();
            return part.Get();
        }
    return nullptr;
}

void cEffect::Stop() {
    cLockGuard guard(GetEffectManager()->Lock());
    restartPending = false;
    if (stopped) return;
    stopped = true;
    for (size_t i = 0; i < parts.size(); ++i)
        if (parts[i]) Retire(i);
}

bool cEffect::StopPart(cEffectPartBase* part) {
    cLockGuard guard(GetEffectManager()->Lock());
    bool found = false;
    for (size_t i = 0; i < parts.size() && part; ++i)
        if (parts[i].Get() == part) {
            Retire(i);
            found = true;
            break;
        }
    if (part) part->Release();
    return found;
}

void cEffect::Start() {
    cLockGuard guard(GetEffectManager()->Lock());
    autoRelease = false;
    if (!stopped) return;
    // The running mark comes back at once, so that an owner that starts and stops an effect
    // within one frame leaves it stopped; the parts wait for the pre-update.
    stopped = false;
    restartPending = true;
}

void cEffect::UpdateFirst(float time, cCamera* camera) {
    if (restartPending) {
        restartPending = false;
        stopped = false;
        if (cEffectDef* def = definition.Get()) {
            parts.resize(static_cast<size_t>(def->ElementCount()));
            // A restart makes every autostart part afresh, without asking the distance filter.
            for (int32_t i = 0; i < def->ElementCount(); ++i) {
                cEffectElement* element = def->Element(i);
                if (!element->autostart) continue;
                parts[static_cast<size_t>(i)].Attach(element->CreateInstance(this));
            }
        }
    }
    age += time;
    // The node may have moved since the last frame: the velocity is sampled where it is now. A node
    // whose tree was let go has left the world with its owner: the effect stops and ends by itself.
    if (attachedNode && attachedNode->IsReleased()) {
        attachedNode.Reset();
        Stop();
        autoRelease = true;
    } else if (attachedNode) {
        SetLocalMatrix(localMatrix);
    }
    if (!trackVelocity && !trackDisplacement) return;
    const float elapsed = time + sampleTime;
    if (elapsed <= kSampleInterval) {
        sampleTime = elapsed;
        return;
    }
    previousSample = currentSample;
    currentSample = WorldMatrix().Translation();
    if (updateCount > 1 && time > 0.0f) {
        const cVector3 moved{currentSample.x - previousSample.x, currentSample.y - previousSample.y,
                             currentSample.z - previousSample.z};
        if (trackVelocity) velocity = {moved.x / elapsed, moved.y / elapsed, moved.z / elapsed};
        if (trackDisplacement) displacement = moved;
    }
    sampleTime = 0.0f;
}

void cEffect::Kill() {
    cLockGuard guard(GetEffectManager()->Lock());
    for (cRefPtr<cEffectPartBase>& part : parts)
        part.Reset();
    dyingParts.clear();
    autoRelease = true;
}

void cEffect::SetAttachedNode(c3dNode* node) {
    attachedNode.Assign(node);
    SetLocalMatrix(localMatrix);
}

cEffectPartBase* cEffect::StartElement(const cString& name) {
    cLockGuard guard(GetEffectManager()->Lock());
    cEffectDef* def = definition.Get();
    int32_t index = -1;
    if (!def || !def->FindElement(name, index)) return nullptr;
    // The slots follow the definition's elements; an effect made before them has none yet.
    if (static_cast<size_t>(index) >= parts.size()) parts.resize(static_cast<size_t>(def->ElementCount()));
    cRefPtr<cEffectPartBase>& slot = parts[static_cast<size_t>(index)];
    if (!slot) slot.Attach(def->Element(index)->CreateInstance(this));
    if (slot) slot->AddRef();
    return slot.Get();
}

template <class Operation> void cEffect::ForEachPart(Operation operation) {
    cLockGuard guard(GetEffectManager()->Lock());
    for (cRefPtr<cEffectPartBase>& part : parts)
        if (part) operation(*part);
    for (cRefPtr<cEffectPartBase>& part : dyingParts)
        operation(*part);
}

void cEffect::SetLevel(float value) {
    level = value;
    ForEachPart([value](cEffectPartBase& part) { part.SetLevel(value); });
}

void cEffect::SetIntensity(float value) {
    ForEachPart([value](cEffectPartBase& part) { part.SetIntensity(value); });
}

void cEffect::SetEmitOneAtATime(bool on) {
    ForEachPart([on](cEffectPartBase& part) { part.SetEmitOneAtATime(on); });
}

void cEffect::SetParameter(const char* name, float value) {
    ForEachPart([name, value](cEffectPartBase& part) { part.SetParameter(name, value); });
}

void cEffect::SetPosition(const cVector3& point) {
    cVector3 local = point;
    if (c3dNode* node = attachedNode.Get()) TransformPoint(local, point, node->GetInvWorldMatrix());
    SetLocalPosition(local);
}

void cEffect::SetLocalPosition(const cVector3& point) {
    cMatrix4 matrix = localMatrix;
    matrix.SetTranslation(point);
    SetLocalMatrix(matrix);
}
