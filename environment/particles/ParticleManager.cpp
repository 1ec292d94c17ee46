#include "environment/particles/ParticleManager.h"

#include "core/DebugLog.h"
#include "core/LockGuard.h"
#include "core/math/PlaneSet.h"
#include "core/thread/Job.h"
#include "core/thread/JobBatch.h"
#include "environment/particles/ParticleDebugSwitches.h"
#include "environment/particles/ParticleListener.h"
#include "environment/particles/ParticleSystem.h"
#include "render/Renderer.h"
#include "scene/Camera.h"
#include "scene/DebugFlags.h"

#include <algorithm>
#include <cmath>
#include <cstring>

namespace {

// The camera of the running vertex build; read-only while the jobs run.
sParticleCameraView currentView;

class cParticleUpdateJob : public cJob {
public:
    void Run(uintptr_t argument) override { reinterpret_cast<QkParticleSystem*>(argument)->WriteVertices(currentView); }
};

cParticleUpdateJob updateJob;

// The live particles counted by type name, with the oldest life percent of each.
class cParticleTally : public cParticleListener {
public:
    struct sRow {
        cString name;
        int32_t count = 0;
        float oldest = 0.0f;
    };
    void OnParticle(const cString& typeName, float lifePercent) override {
        auto row = std::find_if(rows.begin(), rows.end(), [&](const sRow& r) { return std::strcmp(r.name.CStr(), typeName.CStr()) == 0; });
        if (row == rows.end()) row = rows.insert(rows.end(), sRow{typeName, 0, lifePercent});
        ++row->count;
        row->oldest = std::max(row->oldest, lifePercent);
    }
    std::vector<sRow> rows;
};

// The clip code of the system's bounding sphere against the camera's planes.
int32_t SphereCode(cCamera* camera, QkParticleSystem* system) {
    const cVector4& sphere = system->GetWorldBoundingSphere();
    return camera->GetFrustum().TestSphere({sphere.x, sphere.y, sphere.z}, sphere.w, 0);
}

bool SphereSeen(cCamera* camera, QkParticleSystem* system) {
    return camera && SphereCode(camera, system) != cPlaneSet::kOutside;
}

// The developers' bounds view: every tested system's sphere, blue when the camera sees it whole,
// red otherwise (those wholly outside too).
void QueueBounds(cCamera* camera, QkParticleSystem* system, int32_t code) {
    const cVector4& sphere = system->GetWorldBoundingSphere();
    if (cRenderer* renderer = cRenderer::Instance())
        renderer->AddDebugSphere({sphere.x, sphere.y, sphere.z}, sphere.w, camera, static_cast<uint32_t>(code));
}

} // namespace

void cParticleManager::AddSystem(QkParticleSystem* system) {
    cLockGuard guard(lock);
    systems.push_back(system);
}

bool cParticleManager::RemoveSystem(QkParticleSystem* system) {
    cLockGuard guard(lock);
    auto found = std::find(systems.begin(), systems.end(), system);
    if (found == systems.end()) return false;
    *found = systems.back();
    systems.pop_back();
    return true;
}

int32_t cParticleManager::LiveParticles() const {
    int32_t n = 0;
    for (const QkParticleSystem* s : systems)
        n += s->LiveParticles();
    return n;
}

void cParticleManager::Update(cCamera* camera, cCamera* second) {
    if (!camera) return;
    ++frameCounter;
    const bool aboveWaterCamera = camera->GetRenderMode() == 0;
    for (QkParticleSystem* system : systems) {
        system->visible = false;
        if (system->Def()->underWater && aboveWaterCamera) continue;
        if (!system->IsDrawnBy(sParticleCameraView::From(camera))) continue;
        const int32_t code = SphereCode(camera, system);
        const bool seen = code != cPlaneSet::kOutside;
        const bool seenInMirror =
            system->Def()->hasReflection && second && second != camera && SphereSeen(second, system);
        if (GetDebugFlags()->showBoundings) QueueBounds(camera, system, code);
        system->visible = seen || seenInMirror;
    }
    BuildVertices(sParticleCameraView::From(camera));
}

void cParticleManager::Update(const sParticleCameraView& view, bool cameraUnderWater) {
    ++frameCounter;
    for (QkParticleSystem* system : systems)
        system->visible = (cameraUnderWater || !system->Def()->underWater) && system->IsDrawnBy(view);
    BuildVertices(view);
}

void cParticleManager::BuildVertices(const sParticleCameraView& view) {
    currentView = view;
    cJobBatch* batch = GetJobBatch();
    size_t next = 0;
    while (next < systems.size()) {
        int32_t pushed = 0;
        for (; next < systems.size() && pushed < cWorkerPool::kMaxJobs; ++next) {
            if (!systems[next]->visible) {
                systems[next]->ClearVertices();
                continue;
            }
            batch->Push(&updateJob, reinterpret_cast<uintptr_t>(systems[next]));
            ++pushed;
        }
        if (pushed) batch->Run(true);
    }
    // The buffers are locked here, on the thread that owns the renderer.
    for (QkParticleSystem* system : systems)
        system->UploadVertices();
}

void cParticleManager::TickLog(float frameTime) {
    logClock += frameTime;
    if (logClock < 1.0f) return;
    logClock -= std::floor(logClock);
    DebugPrintLine("cParticleManager: %d systems, %d particles", SystemCount(), LiveParticles());
    if (!GetParticleDebugSwitches()->listParticles.load(std::memory_order_relaxed)) return;
    cParticleTally tally;
    ListParticles(tally);
    for (const cParticleTally::sRow& row : tally.rows)
        DebugPrintLine("  %s: %d particles, oldest %.0f%%", row.name.CStr(), row.count, row.oldest);
}

void cParticleManager::ListParticles(cParticleListener& listener) const {
    for (const QkParticleSystem* system : systems)
        system->ListParticles(listener);
}
