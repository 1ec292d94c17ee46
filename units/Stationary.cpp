#include "units/Stationary.h"

#include "core/properties/PropertySink.h"
#include "core/properties/PropertyVisitor.h"
#include "environment/EffectDef.h"
#include "net/MultiPlayer.h"
#include "net/messages/MissionMsgs.h"
#include "physics/PhysicsScene.h"
#include "physics/geometry/Conversions.h"
#include "physics/shapes/Shape.h"
#include "scene/3dNode.h"
#include "scene/resources/ConvexObject.h"
#include "scene/resources/SceneGeometryInstance.h"
#include "scene/resources/SceneGeometryResource.h"
#include "script/proptree/PropTree.h"
#include "units/ground/LandFort.h"
#include "units/classes/LandFortClass.h"
#include "units/classes/StationaryClass.h"
#include "units/naval/PlayOutEffect.h"
#include "units/traffic/TrafficManager.h"
#include "world/DecalManager.h"
#include "world/GameWorld.h"
#include "world/entity/EntityPropertySource.h"
#include "world/entity/HitRecord.h"
#include "world/scene/DebrisManager.h"
#include "world/scene/EntityModel.h"
#include "world/scene/PropRead.h"

#include <algorithm>

namespace {

// The objects in the order they were made; a deleted object leaves its slot empty.
std::vector<MStationary*>& Objects() {
    static std::vector<MStationary*> objects;
    return objects;
}

// Node flags of the model tree: the mark of a stationary object's nodes (no camera draws by it),
// and the ocean reflection camera's pass.
constexpr uint32_t kStationaryNodeFlag = 0x40000000u;
constexpr uint32_t kOceanReflectionFlag = 2u;

constexpr uint32_t kShapeGroup = 1;
constexpr uint32_t kShapeMask = 13;

} // namespace

MStationary::MStationary() {
    SetTypeCode(kTypeCode);
    index = static_cast<int32_t>(Objects().size());
    Objects().push_back(this);
    // The scene loader places the object; its phases (model, damage level, body) run from the queue.
    QueueForInit();
}

MStationary::~MStationary() {
    OnShutdown();
    if (body && g_World && g_World->physicsScene) g_World->physicsScene->RemoveBody(body);
    body = nullptr;
    auto& objects = Objects();
    if (index < static_cast<int32_t>(objects.size()) && objects[static_cast<size_t>(index)] == this)
        objects[static_cast<size_t>(index)] = nullptr;
    if (std::all_of(objects.begin(), objects.end(), [](const MStationary* object) { return !object; })) objects.clear();
}

void MStationary::InitFromClass(MStationaryClass& objectClass) {
    objectClass.PrepareResources();
    resource = objectClass.model;
    hitPoints = objectClass.hitPoints;
    armour = objectClass.armour;
    explosionEffect = objectClass.explosionEffect;
    explosionPoint = objectClass.explosionPoint;
    fakeExplosionGroup = objectClass.fakeExplosionGroup;
}

void MStationary::InitFromLandFortClass(const MLandFortClass& fortClass) {
    resource.Assign(fortClass.Model());
    hitPoints = fortClass.HitPoints();
    armour = fortClass.Armour();
    explosionEffect = fortClass.explosionEffect;
    explosionPoint = fortClass.FirePoint();
    fakeExplosionGroup = -1;
    variantDelay = fortClass.damageModelChangeDelay;
}

void MStationary::Activate() {
    SEntity::Activate();
    damage = 0.0f;
    CreateModel();
    const SEntityPropertySource* source = PropertySource();
    const CPropTree* tree = source ? source->Tree() : nullptr;
    const int32_t level = tree ? PropRead::Int(*tree, "DamageLevel") : 0;
    // Every machine applies the scene's damage level itself: the kill sends nothing while loading.
    if (level > 0) Kill(true);
    if (model) model->SelectVariant(level);
    if (c3dNode* root = GetSceneNode()) {
        root->SetFlagsRecursive(kStationaryNodeFlag);
        if (tree && PropRead::Has(*tree, "XOceanReflect")) {
            if (PropRead::Bool(*tree, "XOceanReflect"))
                root->SetFlagsRecursive(kOceanReflectionFlag);
            else
                root->ClearFlagsRecursive(kOceanReflectionFlag);
        }
    }
    if (tree && PropRead::Has(*tree, "XStaticShadowFactor")) {
        staticShadowFactor = PropRead::Float(*tree, "XStaticShadowFactor");
        // The instance has its own materials: the value is this object's alone.
        if (model && model->Resource())
            MLandFort::SetShadowFactor(model->Resource()->GetRootNode(), staticShadowFactor);
    }
    // Shells that strike the object leave their marks in its own list.
    if (cDecalManager* decals = cDecalManager::Instance())
        if (!DecalList()) SetDecalList(decals->CreateList());
    CreateBody();
}

void MStationary::CreateModel() {
    if (!resource || model) return;
    cRefPtr<cSceneGeometryInstance> instance;
    instance.Attach(resource->BuildInstance(6, 0.95f));
    if (!instance || !instance->GetRootNode()) return;
    model = std::make_unique<MEntityModel>(this, instance.Get());
    c3dNode* root = instance->GetRootNode();
    root->SetLocalMatrix(GetWorldMatrix());
    if (g_World && g_World->scene) root->SetScene(g_World->scene.Get());
    if (parent)
        if (c3dNode* above = parent->GetSceneNode(); above && above != root) root->SetParent(above);
}

void MStationary::CreateBody() {
    Dyn::Scene* scene = g_World ? g_World->physicsScene : nullptr;
    if (scene && model && model->Resource())
        body = CreateCollisionBody(*scene, *model->Resource(), GetWorldMatrix(), this);
}

Dyn::Body* MStationary::CreateCollisionBody(Dyn::Scene& scene, const cSceneGeometryInstance& instance,
                                            const cMatrix4& world, SEntity* owner) {
    const auto& parts = instance.ConvexObjects();
    // Sized to the model's parts, however many it has.
    std::vector<Dyn::ShapeDesc> shapes;
    shapes.reserve(parts.size());
    for (const auto& pair : parts) {
        const MConvexObject* part = pair.object;
        if (!part || !part->hull.hull) continue;
        Dyn::ShapeDesc shape;
        shape.kind = Dyn::kShapeConvexMesh;
        shape.hull = &part->hull;
        shape.localPose.translation = {part->centre.x, part->centre.y, part->centre.z};
        shape.friction = 1.0f;
        shape.groupBits = kShapeGroup;
        shape.maskBits = kShapeMask;
        shapes.push_back(shape);
    }
    if (shapes.empty()) return nullptr;
    std::vector<const Dyn::ShapeDesc*> list;
    list.reserve(shapes.size());
    for (const Dyn::ShapeDesc& shape : shapes)
        list.push_back(&shape);
    Dyn::BodyDesc desc;
    desc.transform = Dyn::FromMatrix44(world);
    desc.flags = Dyn::kBodyStatic;
    desc.SetUserData(owner, nullptr);
    desc.shapes = list.data();
    desc.shapeCount = static_cast<int32_t>(list.size());
    return scene.CreateBody(desc);
}

bool MStationary::HandleHit(HitRecord& hit) {
    if (deadMeat) return true;
    const float taken = hit.value == -1 ? hit.GetMaxPartDamage(armour) : hit.GetDamageMargin(armour);
    if (taken > 0.0f) {
        damage += taken;
        CheckDestroyed();
    }
    return true;
}

void MStationary::CheckDestroyed() {
    if (invincible > 0.0f) {
        const float cap = hitPoints * (1.0f - invincible);
        if (damage >= cap) damage = cap;
        return;
    }
    if (damage >= hitPoints) {
        damage = hitPoints;
        destroyed = true;
        Kill(true);
    }
}

void MStationary::OnDeath() {
    if (model && g_World && g_World->timedEntities) {
        auto& switches = g_World->timedEntities->VariantSwitches();
        if (std::none_of(switches.begin(), switches.end(),
                         [this](const MDelayedVariantSwitch& s) { return s.model == model.get(); }))
            switches.push_back({model.get(), variantDelay});
    }
    if (model) model->ActivateAllDamageNodes();
    SEntity::OnDeath();
    const bool loaded = g_World && (!g_World->flow || g_World->flow->LoadingDepth() == 0);
    // An index beyond the message's field would name another object on the clients.
    if (loaded && g_World->session.Mode() == MMultiPlayer::kModeHost && index <= kMaxMessageIndex) {
        MStationarySetDeadMeatMsg message;
        message.stationaryIndex = static_cast<uint32_t>(index);
        message.dead = destroyed;
        g_World->session.SendToAll(message);
    }
    if (!destroyed) return;
    cVector3 point;
    TransformPoint(point, explosionPoint, GetWorldMatrix());
    PlayOutEffectAt(explosionEffect.Get(), point);
    if (TrafficManager* traffic = fakeExplosionGroup >= 0 ? GetTrafficManager() : nullptr)
        traffic->SpawnItem(point, cVector3{}, fakeExplosionGroup);
}

void MStationary::OnShutdown() {
    if (model && g_World && g_World->timedEntities) {
        auto& switches = g_World->timedEntities->VariantSwitches();
        switches.erase(std::remove_if(switches.begin(), switches.end(),
                                      [this](const MDelayedVariantSwitch& s) { return s.model == model.get(); }),
                       switches.end());
    }
    if (!model) return;
    c3dNode* root = model->Resource() ? model->Resource()->GetRootNode() : nullptr;
    model.reset();
    if (root) root->Detach();
}

void MStationary::UpdateFrame(float) {
    if (model && model->Resource())
        if (c3dNode* root = model->Resource()->GetRootNode()) root->SetDissolve(1.0f, false);
}

c3dNode* MStationary::GetSceneNode() {
    return model && model->Resource() ? model->Resource()->GetRootNode() : nullptr;
}

void* MStationary::GetGridItem() {
    return model ? static_cast<cSpatialGridItem*>(model.get()) : nullptr;
}

void MStationary::OnSetDeadMeat(const MStationarySetDeadMeatMsg& message) {
    MStationary* object = At(static_cast<int32_t>(message.stationaryIndex));
    if (!object) return;
    if (message.dead) object->destroyed = true;
    if (object->deadMeat)
        object->OnDeath();
    else
        object->Kill(true);
}

void MStationary::SaveDamage(cPropertySink& sink) {
    const auto& objects = Objects();
    for (size_t i = 0; i < objects.size(); ++i) {
        sink.BeginTable(cPropertyKey::Index(static_cast<int32_t>(i)));
        sink.WriteField("damage", cTypedValue::Float(objects[i] ? objects[i]->damage : 0.0f));
        sink.EndTable();
    }
}

void MStationary::LoadDamage(cPropertyVisitor& visitor) {
    const auto& objects = Objects();
    for (size_t i = 0; i < objects.size(); ++i) {
        MStationary* object = objects[i];
        visitor.EnterTable(cPropertyKey::Index(static_cast<int32_t>(i)));
        float value = 0.0f;
        visitor.ReadOr("damage", cTypedRef::Float(&value), cTypedValue::Float(0.0f));
        visitor.LeaveTable();
        if (!object) continue;
        object->damage = value;
        object->CheckDestroyed();
    }
}

MStationary* MStationary::At(int32_t at) {
    const auto& objects = Objects();
    return at >= 0 && at < static_cast<int32_t>(objects.size()) ? objects[static_cast<size_t>(at)] : nullptr;
}

int32_t MStationary::ListCount() {
    return static_cast<int32_t>(Objects().size());
}
