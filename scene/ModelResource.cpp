#include "scene/ModelResource.h"

#include "scene/3dObject.h"
#include "scene/Dummy.h"
#include "scene/Group.h"
#include "scene/ModelRefusal.h"
#include "scene/ResourceManager.h"
#include "scene/SceneResource.h"
#include "scene/anim/BuildNodeAnimators.h"

void cSceneResource::ApplyToNode(cModelInstance& instance, const cModelNodeDesc&, c3dNode* node, uint32_t) {
    instance.AttachResource(this, node);
}

namespace {

template <class Node> class cStockFactory : public cNodeFactory {
public:
    c3dNode* CreateNode(const cString& name) override { return new Node(name); }
};

} // namespace

cNodeFactory* GetNodeFactory3dNode() {
    static cStockFactory<c3dNode> factory;
    return &factory;
}

cNodeFactory* GetNodeFactoryDummy() {
    static cStockFactory<cDummy> factory;
    return &factory;
}

cNodeFactory* GetNodeFactoryGroup() {
    static cStockFactory<cGroup> factory;
    return &factory;
}

cModelInstance::cModelInstance(cModelResource* model) : model(model) {
    if (model) model->AddRef();
}

cModelInstance::~cModelInstance() {
    ReleaseRef(model);
}

void cModelInstance::AttachResource(cSceneResource* resource, c3dNode* node) {
    pairs.push_back({resource, node});
    if (resource) byClass[resource->GetClassId()].push_back({resource, node});
}

const std::vector<cModelInstance::Pair>& cModelInstance::PairsOfClass(int32_t classId) const {
    static const std::vector<Pair> kNone;
    auto found = byClass.find(classId);
    return found == byClass.end() ? kNone : found->second;
}

c3dNode* cModelInstance::FindNodeByName(const cString& name) const {
    for (c3dNode* node : nodes)
        if (node && node->GetName().Length() == name.Length() && node->GetName().EqualsNoCaseStr(name)) return node;
    return nullptr;
}

cModelResource::~cModelResource() {
    if (cResourceManager* manager = cResourceManager::Instance()) manager->Remove(this);
    for (cSceneResource* resource : resources)
        if (resource) resource->Release();
}

cModelInstance* cModelResource::CreateInstance() {
    return new cModelInstance(this);
}

bool cModelResource::AddNodeDesc(const cModelNodeDesc& description) {
    const int32_t index = static_cast<int32_t>(descs.size());
    for (int32_t resource : description.resources)
        if (resource < 0 || static_cast<size_t>(resource) >= resources.size())
            return RefuseModel("item %d names resource %d of %zu", index, resource, resources.size());
    int32_t depth = 0;
    if (index > 0) {
        // A parent must come earlier: the tree then has no cycles. Negative hangs under the root.
        if (description.parent >= index)
            return RefuseModel("item %d names parent %d, which is not an earlier item", index, description.parent);
        const int32_t parent = description.parent < 0 ? 0 : description.parent;
        depth = depths[static_cast<size_t>(parent)] + 1;
        if (depth > kMaxDepth) return RefuseModel("item %d lies deeper than %d levels", index, kMaxDepth);
    }
    descs.push_back(description);
    depths.push_back(depth);
    return true;
}

cModelInstance* cModelResource::Instantiate(uint32_t flags, float) {
    cModelInstance* instance = CreateInstance();
    if (!instance) return nullptr;
    const int32_t count = static_cast<int32_t>(descs.size());
    instance->SetNodeCount(count);
    for (int32_t i = 0; i < count; ++i) {
        const cModelNodeDesc& desc = descs[static_cast<size_t>(i)];
        cNodeFactory* factory = GetNodeFactoryDummy();
        for (int32_t index : desc.resources)
            if (cSceneResource* resource = resources[static_cast<size_t>(index)])
                if (cNodeFactory* offered = resource->GetNodeFactory()) factory = offered;
        cString name = desc.name;
        if (name.Length() == 0) name = cString("<node ").ConcatInt(i).Concat(cString(">"));
        if (desc.flags & cModelNodeDesc::kFlagGroup) factory = GetNodeFactoryGroup();
        c3dNode* node = factory->CreateNode(name);
        instance->SetNode(i, node);
        if (!node) continue;
        node->SetLocalMatrix(desc.matrix);
        if (i > 0) {
            c3dNode* parent = instance->GetNode(desc.parent < 0 ? 0 : desc.parent);
            // The tree holds the node's reference from now on (ReleaseTree drops it).
            if (parent) node->SetParent(parent);
        }
        if (ClassCast<c3dObject>(node)) {
            node->SetBoundingSphere(desc.sphere);
            node->SetBoundingBox(desc.box);
        } else if (cGroup* group = ClassCast<cGroup>(node)) {
            if (desc.flags & cModelNodeDesc::kFlagAutoBounds) {
                group->ComputeBounds();
            } else {
                group->SetGroupBoundingBox(desc.box);
                group->SetGroupBoundingSphere(desc.sphere);
            }
        }
    }
    instance->SetRoot(instance->GetNode(0));
    for (int32_t i = 0; i < count; ++i) {
        const cModelNodeDesc& desc = descs[static_cast<size_t>(i)];
        for (int32_t index : desc.resources)
            if (cSceneResource* resource = resources[static_cast<size_t>(index)])
                resource->ApplyToNode(*instance, desc, instance->GetNode(i), flags);
    }
    BuildNodeAnimators(*instance);
    ComputeBoneBounds(*instance);
    return instance;
}
