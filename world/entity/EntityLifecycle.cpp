// The entity queues and their passes: initialisation, kills and removals, hits.
#include "core/LockGuard.h"
#include "core/RecursiveLock.h"
#include "core/Singleton.h"
#include "render/FocusNode.h"
#include "world/GameWorld.h"
#include "world/LoadingProgress.h"
#include "world/NetEntityServices.h"
#include "world/entity/Entity.h"
#include "world/entity/EntityPropertySource.h"
#include "world/entity/EntityTreeLock.h"
#include "world/entity/HitRecord.h"
#include "world/entity/ShotInfo.h"
#include "world/update/ReconStep.h"

#include <algorithm>
#include <atomic>
#include <deque>
#include <list>

namespace {

// The entity locks are lazily created singletons, destroyed in reverse order at exit.
template <int32_t Which> class cEntityLockHolder : public cSingleton<cEntityLockHolder<Which>> {
public:
    cRecursiveLock lock;
};

struct QueuedHit {
    HitRecord record;
    cVector3 direction;
};

struct EntityQueues {
    std::list<SEntity*> init;
    std::list<SEntity*> kills;
    std::list<SEntity*> removals;
    std::deque<QueuedHit> hits;
    // Read without the hit lock so that destroying an entity costs nothing while no hit waits.
    std::atomic<int32_t> hitCount{0};
};

EntityQueues& Queues() {
    static EntityQueues queues;
    return queues;
}

// The loading step InitAll reports its progress under.
constexpr int32_t kInitLoadingStep = 3;

} // namespace

cRecursiveLock& GetEntityInitLock() {
    return cEntityLockHolder<0>::GetOrCreate()->lock;
}

cRecursiveLock& GetEntityLock() {
    return cEntityLockHolder<1>::GetOrCreate()->lock;
}

cRecursiveLock& GetEntityHitLock() {
    return cEntityLockHolder<2>::GetOrCreate()->lock;
}

cRecursiveLock& GetGameEntityLock() {
    // An entity queues itself and joins the scene while it holds this lock. The locks it takes
    // there are made first: made under it, they would take the singleton lock after it, the
    // reverse of the order in which singletons' constructors reach it (through the script lock).
    GetEntityInitLock();
    GetEntityTreeLock();
    return cEntityLockHolder<3>::GetOrCreate()->lock;
}

cRecursiveLock& GetEntityTreeLock() {
    return cEntityLockHolder<4>::GetOrCreate()->lock;
}

void SEntity::LeaveQueues() {
    EntityQueues& queues = Queues();
    if (inInitQueue) {
        cLockGuard guard(GetEntityInitLock());
        queues.init.remove(this);
        inInitQueue = false;
    }
    if (inKillQueue || inRemovalQueue) {
        cLockGuard guard(GetEntityLock());
        if (inKillQueue) queues.kills.remove(this);
        if (inRemovalQueue) queues.removals.remove(this);
        inKillQueue = false;
        inRemovalQueue = false;
    }
    if (queues.hitCount.load(std::memory_order_acquire) != 0) {
        cLockGuard guard(GetEntityHitLock());
        for (QueuedHit& hit : queues.hits) {
            if (hit.record.hitEntity == this) hit.record.hitEntity = nullptr;
            if (hit.record.sourceEntity == this) hit.record.sourceEntity = nullptr;
        }
    }
}

// --- Initialisation ---

void SEntity::QueueForInit() {
    cLockGuard guard(GetEntityInitLock());
    if (inInitQueue) return;
    Queues().init.push_back(this);
    inInitQueue = true;
}

int32_t SEntity::InitQueueSize() {
    cLockGuard guard(GetEntityInitLock());
    return static_cast<int32_t>(Queues().init.size());
}

void SEntity::InitAll(bool refreshRecon) {
    initPasses.Record();
    EntityQueues& queues = Queues();
    cRecursiveLock& lock = GetEntityInitLock();
    int32_t n = 0;
    {
        cLockGuard guard(lock);
        n = static_cast<int32_t>(queues.init.size());
    }
    if (n == 0) return;
    // The phases walk the live queue: entities that a phase queues are met by the same walk. Each
    // step along the list takes the init lock, since other threads may append meanwhile.
    const auto begin = [&] {
        cLockGuard guard(lock);
        return queues.init.begin();
    };
    const auto atEnd = [&](std::list<SEntity*>::iterator it) {
        cLockGuard guard(lock);
        return it == queues.init.end();
    };
    const auto next = [&](std::list<SEntity*>::iterator it) {
        cLockGuard guard(lock);
        return ++it;
    };
    const float total = 3.0f * static_cast<float>(n);
    int32_t step = 0;
    for (int32_t phase = 0; phase < 3; ++phase) {
        // The counter stays within the phase's share, so entities queued meanwhile repeat its last
        // fraction: the fractions run from 0/(3n) to (3n-1)/(3n).
        const int32_t limit = (phase + 1) * n;
        for (auto it = begin(); !atEnd(it); it = next(it)) {
            LoadingProgressStep(kInitLoadingStep, static_cast<float>(std::min(step, limit - 1)) / total);
            step = std::min(step + 1, limit);
            SEntity* e = *it;
            if (phase == 0) {
                e->ReadProperties();
            } else if (phase == 1) {
                e->Activate();
            } else {
                e->Load();
                const SEntityPropertySource* source = e->propertySource.get();
                if (source && source->Kind() == SEntityPropertySource::kKindNetwork) {
                    if (source->StartActive())
                        e->ActivateTree(false);
                    else
                        e->DeactivateTree(false);
                }
            }
        }
    }
    for (auto it = begin(); !atEnd(it); it = next(it))
        if ((*it)->IsType(EntityType::kNetEntity))
            if (cNetEntityServices* net = cNetEntityServices::Current()) net->AddPresentPlayers(*it);
    {
        cLockGuard guard(lock);
        for (SEntity* e : queues.init) {
            e->propertySource.reset();
            e->inInitQueue = false;
        }
        queues.init.clear();
    }
    if (refreshRecon) cReconStep::UpdateNow();
}

void SEntity::InitOne(SEntity* entity, bool refreshRecon) {
    EntityQueues& queues = Queues();
    std::list<SEntity*> others;
    {
        cLockGuard guard(GetEntityInitLock());
        auto found = std::find(queues.init.begin(), queues.init.end(), entity);
        if (found != queues.init.end()) {
            others.splice(others.end(), queues.init, queues.init.begin(), found);
            others.splice(others.end(), queues.init, std::next(queues.init.begin()), queues.init.end());
        } else {
            others.splice(others.end(), queues.init);
        }
    }
    InitAll(refreshRecon);
    cLockGuard guard(GetEntityInitLock());
    // Entities queued while the one ran stay queued behind the others.
    queues.init.splice(queues.init.begin(), others);
}

// --- Kills and removals ---

void SEntity::Kill(bool propagate) {
    cLockGuard guard(GetEntityLock());
    if (killed) return;
    killed = true;
    if (killReason == KillReason::kNone) killReason = parent && parent->killed ? parent->killReason : KillReason::kHarm;
    if (propagate)
        for (SEntity* child = firstChild; child; child = child->nextSibling)
            if (child->AcceptsParentKill(this)) child->Kill(true);
    Queues().kills.push_back(this);
    inKillQueue = true;
}

void SEntity::OnKilled() {
    if (deadMeat) return;
    deadMeat = true;
    killed = true;
    NotifyKilled();
    OnDeath();
}

void SEntity::Remove(int32_t reason) {
    cLockGuard guard(GetEntityLock());
    const int32_t stored = reason == KillReason::kSoftRemove ? KillReason::kSoft : reason;
    if (removalPending) return;
    removalPending = true;
    if (!killed) {
        killReason = stored;
        Kill(true);
    }
    if (reason == KillReason::kSoftRemove) killReason = stored;
    for (SEntity* child = firstChild; child; child = child->nextSibling)
        child->Remove(reason);
    Queues().removals.push_back(this);
    inRemovalQueue = true;
}

void SEntity::Revive() {
    cLockGuard guard(GetEntityLock());
    if (parent && !parent->CheckStateFlags()) return;
    EntityQueues& queues = Queues();
    if (removalPending) {
        queues.removals.remove(this);
        inRemovalQueue = false;
        removalPending = false;
    }
    detached = false;
    if (killed) {
        queues.kills.remove(this);
        inKillQueue = false;
        killed = false;
    }
    deadMeat = false;
}

void SEntity::ProcessKillsAndRemovals() {
    killRemovalPasses.Record();
    EntityQueues& queues = Queues();
    std::vector<SEntity*> kills;
    std::vector<SEntity*> removals;
    for (;;) {
        kills.clear();
        removals.clear();
        {
            cLockGuard guard(GetEntityLock());
            if (queues.kills.empty() && queues.removals.empty()) return;
            kills.assign(queues.kills.begin(), queues.kills.end());
            removals.assign(queues.removals.begin(), queues.removals.end());
            queues.kills.clear();
            queues.removals.clear();
            for (SEntity* e : kills)
                e->inKillQueue = false;
            for (SEntity* e : removals)
                e->inRemovalQueue = false;
        }
        for (SEntity* e : kills)
            e->OnKilled();
        for (SEntity* e : removals) {
            c3dNode* node = e->GetSceneNode();
            if (node && node == GetFocusNode()) SetFocusNode(nullptr);
            if (e->detached) continue;
            // The party lists hold units by pointer: they are built again without this one.
            if (g_World) g_World->partyListsValid = false;
            e->deadMeat = true;
            e->detached = true;
            e->removalPending = true;
            e->active = false;
            e->NotifyRemoved();
            e->OnRemoved();
        }
    }
}

// --- Hits ---

void SEntity::QueueHit(const HitRecord& record, const cVector3& direction) {
    cLockGuard guard(GetEntityHitLock());
    EntityQueues& queues = Queues();
    queues.hits.push_back(QueuedHit{record, direction});
    queues.hitCount.fetch_add(1, std::memory_order_release);
}

int32_t SEntity::HitQueueSize() {
    return Queues().hitCount.load(std::memory_order_acquire);
}

void SEntity::ProcessHits() {
    hitPasses.Record();
    EntityQueues& queues = Queues();
    for (;;) {
        QueuedHit entry;
        {
            cLockGuard guard(GetEntityHitLock());
            if (queues.hits.empty()) return;
            entry = std::move(queues.hits.front());
            queues.hits.pop_front();
            queues.hitCount.fetch_sub(1, std::memory_order_release);
        }
        SEntity* e = entry.record.hitEntity;
        if (e && !e->detached && !e->removalPending) DispatchHit(e, entry.record, entry.direction);
    }
}

void SEntity::DispatchHit(SEntity* e, HitRecord& record, const cVector3& direction) {
    if (!e || e->detached || e->removalPending) return;
    SEntity* source = record.sourceEntity;
    if (source && (source->IsType(EntityType::kBullet) || source->IsType(EntityType::kBomb))) {
        const cShotInfo* shot = source->GetShotInfo();
        if (shot && record.hitEntity && record.hitEntity->IsType(EntityType::kLandscape) && shot->decalClass >= 0)
            e->AddDecal(shot->decalClass, record.hitPoint, direction);
    }
    SEntity* p = e;
    while (p && !p->HandleHit(record))
        p = p->parent;
    if (!p) return;
    // The hit goes up to the unit the accepting part belongs to: a plane, or the entity right
    // below a landscape, or the root.
    while (p->parent) {
        if (p->IsType(EntityType::kPlane)) break;
        if (p->parent->IsType(EntityType::kLandscape)) break;
        p = p->parent;
    }
    if (p->IsType(EntityType::kNetEntity))
        if (cNetEntityServices* net = cNetEntityServices::Current()) net->ApplyHit(p, record);
}
