#include "render/batches/RenderBatch.h"

#include "core/DebugLog.h"
#include "core/thread/Job.h"
#include "core/thread/JobBatch.h"
#include "render/PostProcessPipeline.h"
#include "render/RenderBatchManager.h"
#include "render/Renderer.h"
#include "render/ShaderDefinition.h"
#include "render/batches/ItemSubset.h"
#include "render/shaders/ShaderFileDesc.h"
#include "render/shaders/SystemConstants.h"
#include "scene/3dNode.h"
#include "scene/3dObject.h"
#include "scene/Camera.h"
#include "scene/Scene.h"

#include <algorithm>
#include <cmath>
#include <mutex>
#include <set>

namespace {

// Cameras of these pass indices fade objects out before their fade distance.
constexpr uint32_t kDistanceFadePasses = 0x17;
constexpr float kFadeBand = 200.0f;

class cPipeSortJob : public cJob {
public:
    void Run(uintptr_t argument) override {
        cRenderPipe* pipe = reinterpret_cast<cRenderPipe*>(argument);
        pipe->Sort(pipe->sortIndex);
    }
};

// The instanced objects make device buffers, which the renderer does not guard: batches that
// collect on several threads at once (the shadow splits) make them one at a time.
std::mutex& GroupCreationLock() {
    static std::mutex lock;
    return lock;
}

cPipeSortJob& PipeSortJob() {
    static cPipeSortJob job;
    return job;
}

// A definition's pipe other than 0 and 1 has no pipe of its own: it draws opaque, reported once.
int32_t RoutedPipe(cShaderDefinition* definition) {
    if (!definition) return 0;
    const int32_t pipe = definition->GetPipe();
    if (pipe == 0 || pipe == 1) return pipe;
    static std::mutex lock;
    static std::set<int32_t> reported;
    std::lock_guard<std::mutex> guard(lock);
    if (reported.insert(definition->GetId()).second)
        DebugPrintf("Shader %s names pipe %d: drawn in the opaque pipe\n", definition->GetName().CStr(), pipe);
    return 0;
}

// A shader instanced itself draws its groups in their debug colour; a twin keeps the items'.
const float* GroupColour(const cPipeData& data) {
    return data.GetTwin() ? nullptr : InstanceGroupDebugColour(data.GetGroupId());
}

} // namespace

const float* InstanceGroupDebugColour(int32_t groupId) {
    static const float colours[6][4] = {{1, 0, 0, 1}, {0, 1, 0, 1}, {0, 0, 1, 1},
                                        {1, 1, 0, 1}, {1, 0, 1, 1}, {0, 1, 1, 1}};
    const int32_t entry = ((groupId % 5) + 5) % 5;
    return colours[entry];
}

cInstanceGroup::~cInstanceGroup() {
    for (c3dObject*& object : instancedObjects)
        if (object) {
            object->Release();
            object = nullptr;
        }
}

cRenderBatch::cRenderBatch(cScene* batchScene, cCamera* camera, cRenderTargetSet* targets)
    : cRenderBatch(batchScene, camera, camera, targets) {}

cRenderBatch::cRenderBatch(cScene* batchScene, cCamera* camera, cCamera* referenceCamera, cRenderTargetSet* targets)
    : scene(batchScene) {
    cRenderContext* made = new cRenderContext();
    made->camera.Assign(camera);
    made->referenceCamera.Assign(referenceCamera ? referenceCamera : camera);
    made->batch = this;
    made->targets.Assign(targets);
    context.Attach(made);
    for (cRefPtr<cRenderPipe>& pipe : pipes)
        pipe.Attach(cRenderPipePool::Get().Take());
}

void cRenderBatch::Reset(cScene* batchScene, cCamera* camera, cCamera* referenceCamera, cRenderTargetSet* targets) {
    if (!recycled) Recycle();
    recycled = false;
    scene.Assign(batchScene);
    context->camera.Assign(camera);
    context->referenceCamera.Assign(referenceCamera ? referenceCamera : camera);
    context->targets.Assign(targets);
    context->batch = this;
}

void cRenderBatch::Recycle() {
    for (cRefPtr<cRenderPipe>& pipe : pipes)
        pipe->Clear();
    // The groups this frame used are likely the next frame's too: kept, emptied. The others
    // would only hold on to meshes and materials.
    size_t kept = 0;
    for (cInstanceGroup* group : groups) {
        if (!group->inUse) {
            groupsById[static_cast<size_t>(group->pipeData->GetGroupId())] = nullptr;
            delete group;
            continue;
        }
        group->inUse = false;
        for (int32_t index = 0; index < 2; ++index) {
            group->counts[index] = 0;
            group->drawItems[index] = nullptr;
            group->itemLists[index].clear();
        }
        groups[kept++] = group;
    }
    groups.resize(kept);
    activeGroups.clear();
    recycled = true;
    scene.Reset();
    context->camera.Reset();
    context->referenceCamera.Reset();
    context->targets.Reset();
    context->collected = nullptr;
    sortedInParallel = false;
}

cRenderBatch::~cRenderBatch() {
    for (cRefPtr<cRenderPipe>& pipe : pipes)
        pipe.Attach(nullptr);
    for (cInstanceGroup* group : groups)
        delete group;
    if (context.Get()) context->batch = nullptr;
}

void cRenderBatch::AddItem(cRenderItem* item) {
    if (!item) return;
    cShaderDefinition* definition = ItemDefinition(*item);
    const cShaderFileDesc* description = ItemDescription(*item);
    if (description && description->finalLodFadeOut) {
        float distanceFactor = 1.0f;
        cCamera* camera = context->camera.Get();
        if (camera && item->node) {
            const int32_t passIndex = camera->GetPassIndex();
            if (passIndex >= 0 && passIndex < 32 && ((kDistanceFadePasses >> passIndex) & 1)) {
                const cVector3 eye = camera->WorldMatrix().Translation();
                const cVector3 at = item->node->WorldMatrix().Translation();
                const float distance = (at - eye).Length();
                distanceFactor = std::clamp((camera->GetFadeDistance() - distance) / kFadeBand, 0.0f, 1.0f);
            }
        }
        const float lodFactor = ItemLodFade(*item, description->finalLodFadeOutRange);
        item->dissolve = lodFactor * item->dissolve * distanceFactor;
        if (item->dissolve < kMinDissolve) return;
    }

    cPipeData* data = ItemPipeData(*item);
    if (data && data->GetTwin() && !ItemJoinsTwinGroup(*item, scene.Get() ? scene->GetLightSet() : nullptr))
        data = nullptr;
    if (!data) {
        const int32_t pipe = item->dissolve < 1.0f ? 1 : RoutedPipe(definition);
        pipes[pipe]->AddItem(item);
        return;
    }

    const int32_t index = item->dissolve >= 1.0f ? 0 : 1;
    const int32_t id = data->GetGroupId();
    if (id >= static_cast<int32_t>(groupsById.size())) groupsById.resize(static_cast<size_t>(id) + 1, nullptr);
    cInstanceGroup* group = groupsById[static_cast<size_t>(id)];
    if (!group) {
        group = CreateGroup(data, item);
        groupsById[static_cast<size_t>(id)] = group;
        groups.push_back(group);
        ActivateGroup(group, item, false);
    } else if (!group->inUse) {
        ActivateGroup(group, item, true);
    }
    ++group->counts[index];
    std::vector<cRenderItem*>& list = group->itemLists[index];
    if (list.size() == list.capacity()) list.reserve(std::max<size_t>(8, 2 * list.capacity()));
    list.push_back(item);
}

cInstanceGroup* cRenderBatch::CreateGroup(cPipeData* data, cRenderItem* item) {
    cInstanceGroup* group = new cInstanceGroup();
    group->pipeData.Assign(data);
    cShaderDefinition* definition = ItemDefinition(*item);
    cString name = definition ? definition->GetName() : cString();
    name = name.Concat(cString(" - "));
    if (item->node) name = name.Concat(item->node->GetName());
    group->name = name;
    std::lock_guard<std::mutex> guard(GroupCreationLock());
    for (int32_t index = 0; index < 2; ++index) {
        group->instancedObjects[index] = BuildInstancedObject(*item, GroupColour(*data));
        group->itemLists[index].reserve(8);
    }
    return group;
}

void cRenderBatch::ActivateGroup(cInstanceGroup* group, cRenderItem* item, bool kept) {
    group->inUse = true;
    cRenderItemArray& array = cRenderItemArray::Get();
    const float* colour = GroupColour(*group->pipeData);
    for (int32_t index = 0; index < 2; ++index) {
        group->drawItems[index] = array.Claim();
        c3dObject*& object = group->instancedObjects[index];
        if (!kept || (object && RefreshInstancedObject(object, *item, colour))) continue;
        std::lock_guard<std::mutex> guard(GroupCreationLock());
        if (object) object->Release();
        object = BuildInstancedObject(*item, colour);
    }
    activeGroups.push_back(group);
}

void cRenderBatch::BuildInstancedDraws() {
    cCamera* camera = context->camera.Get();
    for (cInstanceGroup* group : activeGroups) {
        for (int32_t index = 0; index < 2; ++index) {
            if (group->counts[index] == 0) continue;
            // A twin's group of one draws its item as it came: the same draw without the
            // instance stream's write.
            if (group->pipeData->GetTwin() && group->counts[index] == 1) {
                cRenderItem* single = group->itemLists[index].front();
                pipes[single->dissolve < 1.0f ? 1 : RoutedPipe(ItemDefinition(*single))]->AddItem(single);
                continue;
            }
            c3dObject* object = group->instancedObjects[index];
            if (!object) continue;
            SetObjectLightSet(object, scene.Get() ? scene->GetLightSet() : nullptr);
            std::vector<cRenderItem*>& list = group->itemLists[index];
            if (index == 1)
                std::sort(list.begin(), list.end(), [](const cRenderItem* a, const cRenderItem* b) {
                    return BlendedBefore(ItemShading(*a).priority, a->depth, ItemShading(*b).priority, b->depth);
                });
            // A twin's copies go in the order the opaque pipe drew them one by one, front to back:
            // where two copies meet face to face, the same one wins the depth tie.
            else if (group->pipeData->GetTwin())
                std::stable_sort(list.begin(), list.end(),
                                 [](const cRenderItem* a, const cRenderItem* b) { return a->depth < b->depth; });
            // A twin's buffer too small for this frame's copies is made anew, large enough.
            if (const uint32_t count = static_cast<uint32_t>(list.size());
                group->pipeData->GetTwin() && count > InstanceCapacity(object)) {
                uint32_t capacity = kTwinGroupCapacity;
                while (capacity < count)
                    capacity *= 2;
                std::lock_guard<std::mutex> guard(GroupCreationLock());
                c3dObject* larger = BuildInstancedObject(*list.front(), nullptr, capacity);
                if (larger) {
                    object->Release();
                    object = group->instancedObjects[index] = larger;
                    SetObjectLightSet(object, scene.Get() ? scene->GetLightSet() : nullptr);
                }
            }
            if (!WriteInstances(object, *group, index)) {
                // More copies than a twin's buffer holds: each draws as it came.
                if (group->pipeData->GetTwin())
                    for (cRenderItem* item : list)
                        pipes[RoutedPipe(ItemDefinition(*item))]->AddItem(item);
                continue;
            }
            // A twin's draw sorts at its nearest copy: the opaque pipe then draws it front to back
            // among the other parts as near as it drew the copies one by one.
            const float depth = group->pipeData->GetTwin() ? list.front()->depth : 0.0f;
            cRenderItem* drawItem = group->drawItems[index];
            drawItem->Set(0.0f, FirstSubset(object), ObjectMesh(object), object, camera, index == 0 ? 1.0f : 0.5f, depth,
                          cRenderItem::kInsideClipCode);
            pipes[index == 1 ? 1 : RoutedPipe(ItemDefinition(*drawItem))]->AddItem(drawItem);
        }
    }
}

void cRenderBatch::SortPipes() {
    sortedInParallel = false;
    if (!cRenderer::IsThreadedMode() && pipes[0]->GetItemCount() > 50 && pipes[1]->GetItemCount() > 50) {
        cJobBatch* jobs = GetJobBatch();
        for (int32_t index = 0; index < 2; ++index) {
            pipes[index]->sortIndex = index;
            jobs->Push(&PipeSortJob(), reinterpret_cast<uintptr_t>(pipes[index].Get()));
        }
        jobs->Run(true);
        sortedInParallel = true;
        return;
    }
    pipes[0]->Sort(0);
    pipes[1]->Sort(1);
}

void cRenderBatch::Render() {
    cRenderer* renderer = cRenderer::Instance();
    if (!renderer || !renderer->IsDrawingAllowed()) return;
    cCamera* camera = context->camera.Get();
    renderer->SetRenderTargetSet(context->targets.Get());
    if (camera) {
        camera->Apply();
        if (cSystemConstants* constants = cSystemConstants::Instance())
            constants->SetFrameConstants(scene.Get(), *camera);
    }
    cPostProcessPipeline* pipeline = cPostProcessPipeline::Instance();
    if (pipeline) pipeline->SetStageLabel(tag);
    renderer->OnBatchClear(static_cast<uint32_t>(reinterpret_cast<uintptr_t>(clearParams)));
    if (renderer->IsInFrame()) {
        SortPipes();
        pipes[0]->Draw(camera);
        pipes[1]->Draw(camera);
    }
    if (pipeline) cPostProcessPipeline::ResetStageLabel();
}
