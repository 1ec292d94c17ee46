#pragma once
// A stationary object: a fixed model of the scene (a building, a tank, a hut) that is shot at,
// destroyed and shows its last model variant, without crew, orders or weapons. Every object is
// listed at construction; its place in that list addresses it in the save and in the network
// message of its destruction.
#include "core/RefCounted.h"
#include "core/math/Vector3.h"
#include "world/entity/Entity.h"

#include <cstdint>
#include <memory>
#include <vector>

class cEffectDef;
class cPropertySink;
class cPropertyVisitor;
class cSceneGeometryInstance;
class cSceneGeometryResource;
class MEntityModel;
class MLandFortClass;
class MStationaryClass;
class MStationarySetDeadMeatMsg;
namespace Dyn {
class Body;
class Scene;
} // namespace Dyn

class MStationary : public SEntity {
public:
    static constexpr int32_t kTypeCode = 54;
    // The network message's index field has 11 bits.
    static constexpr int32_t kMaxMessageIndex = 2047;

    // Listed at the end of the objects; type 54.
    MStationary();
    // Hands the body back to the physics scene and leaves the list (its slot stays empty, so the
    // indices of the others hold; the list is emptied once every object is gone).
    ~MStationary() override;

    bool IsType(int32_t code) const override { return code == 0 || code == kTypeCode || code == type; }

    // Prepares the class's resources and copies model, hit points, armour, explosion effect and
    // point and fake explosion group; the delay of the last variant stays 0.
    void InitFromClass(MStationaryClass& objectClass);
    // A land fort in stationary form: the fort class's model, hit points, armour and explosion,
    // no fake explosion, and its "DamageModelChangeDelay" before the last variant.
    void InitFromLandFortClass(const MLandFortClass& fortClass);

    // The base's, damage 0, the model instance, the scene's "DamageLevel" (above 0 kills the
    // object; the level's variant is shown), the model in the scene with the stationary mark on
    // its nodes, "XOceanReflect" (drawn into the ocean's reflection or not), the decal list and
    // the collision body.
    void Activate() override;
    // The damage beyond armour (the best part of an area hit when the hit has no element);
    // absorbed in every case, ignored once dead.
    bool HandleHit(HitRecord& hit) override;
    // Caps the damage at hit points x (1 - invincible) while invincible; otherwise full damage
    // destroys and kills the object.
    void CheckDestroyed();
    // The destruction hook: the last variant after the delay, every damage node of the model
    // active, the network message from a host once the scene is loaded, and, when destroyed by
    // damage, the explosion and fake explosion.
    void OnDeath() override;
    // The scene-end hook: the pending variant switch goes and the model instance with it.
    void OnShutdown();
    void UpdateFrame(float frameTime) override;
    c3dNode* GetSceneNode() override;
    void* GetGridItem() override;

    // The handler of MT_STATIONARY_SET_DEADMEAT; an index outside the list is ignored.
    static void OnSetDeadMeat(const MStationarySetDeadMeatMsg& message);
    // The list "stationaries": element i holds "damage" of object i.
    static void SaveDamage(cPropertySink& sink);
    // Reads each object's "damage" (0 without its element) and applies the destruction rule.
    static void LoadDamage(cPropertyVisitor& visitor);
    // The object of the index, or null.
    static MStationary* At(int32_t index);
    static int32_t ListCount();
    // One static body with a convex shape per hull part of the model, at the parts' offsets;
    // null when the model has none.
    static Dyn::Body* CreateCollisionBody(Dyn::Scene& scene, const cSceneGeometryInstance& instance,
                                          const cMatrix4& world, SEntity* owner);

    int32_t Index() const { return index; }
    MEntityModel* Model() const { return model.get(); }
    Dyn::Body* Body() const { return body; }

    cRefPtr<cSceneGeometryResource> resource;
    float hitPoints = 0.0f;
    float armour = 0.0f;
    cRefPtr<cEffectDef> explosionEffect;
    cVector3 explosionPoint;
    int32_t fakeExplosionGroup = -1;
    float variantDelay = 0.0f;
    float staticShadowFactor = 0.0f;
    float damage = 0.0f;
    bool destroyed = false;

private:
    void CreateModel();
    void CreateBody();

    int32_t index = 0;
    std::unique_ptr<MEntityModel> model;
    Dyn::Body* body = nullptr;
};
