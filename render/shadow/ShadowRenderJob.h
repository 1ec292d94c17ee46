#pragma once
// The worker-pool jobs of the shadow splits. A split's scene walk is cut into parts, each a run of
// the scene's roots: the first part hands its items straight to the split's batch, the others
// collect theirs into lists of their own (cRenderContext::collected), which the merge job then
// hands to the batch in part order. The batch thus receives its items in the order one walk of
// the whole root list gives, whichever thread walked which part. A part reads the scene graph and
// its split camera and writes only its own list (or its own batch), so every part of every split
// runs side by side; the merges follow on the calling thread.
#include "core/RefCounted.h"
#include "core/Singleton.h"
#include "core/thread/Job.h"
#include "render/RenderContext.h"

#include <cstdint>
#include <vector>

class c3dNode;
class cRenderBatch;
class cScene;

// One run of roots walked through one context.
struct sShadowTraversal {
    cScene* scene = nullptr;
    cRenderContext* context = nullptr;
    c3dNode* firstRoot = nullptr;
    int32_t rootCount = 0;
    // How long the walk took, written by the job that ran it: the pass orders the next frame's
    // jobs by it.
    int64_t nanoseconds = 0;
};

// A split's batch and the parts its walk is cut into.
struct sShadowSplitWork {
    static constexpr int32_t kMaxParts = 8;

    cRenderBatch* batch = nullptr;
    int32_t partCount = 0;
    sShadowTraversal parts[kMaxParts];
    // The contexts and item lists of parts 1 and on (part 0 uses the batch's own context); kept
    // from frame to frame so that their lists keep their room.
    cRefPtr<cRenderContext> contexts[kMaxParts];
    std::vector<cRenderItem*> items[kMaxParts];

    // The time all parts of the last walk took together.
    int64_t Nanoseconds() const;
};

class cShadowRenderJob : public cSingleton<cShadowRenderJob>, public cJob {
public:
    cShadowRenderJob() = default;
    ~cShadowRenderJob() override = default;

    // argument: the sShadowTraversal to walk, as cScene::Render walks its roots.
    void Run(uintptr_t argument) override;
};

cShadowRenderJob* GetShadowRenderJob();

// argument: the sShadowSplitWork whose collected items go to its batch.
class cShadowMergeJob : public cJob {
public:
    void Run(uintptr_t argument) override;
};
