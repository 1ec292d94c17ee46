#pragma once
// The entity base of every decorative object built from a scene-object class (animated props,
// buoys, clouds, debris, soldier figures, wrecks). It owns one instance of its class's model, may
// belong to an owner whose opacity it shows, shows itself only while it is big enough on screen
// and in view, and can flash its class's fake fire at the model's fire point.
#include "core/math/Matrix4.h"
#include "core/math/Vector3.h"
#include "world/entity/Entity.h"

#include <memory>

class cEffect;
class cPlaneSet;
class cSceneObjectOwner;
class MEntityModel;
class MSceneObjectClass;

// What the visibility and fire tests need of the current view.
struct sSceneObjectView {
    // False without a camera entity: nothing changes.
    bool hasCamera = false;
    cVector3 eye;
    // Sine of the main camera's horizontal field of view.
    float sinFov = 0.0f;
    // Null when the camera entity has no camera: no box is in view.
    const cPlaneSet* frustum = nullptr;
    float clipDistance = 0.0f;
    float fireClipDistance = 0.0f;

    // The running game's view (the camera mover, the main camera, the soldier tuning).
    static sSceneObjectView Current();
};

class MSceneObject : public SEntity {
public:
    static constexpr int32_t kTypeCode = 55;
    // The radius of an object without a model.
    static constexpr float kDefaultRadius = 10.0f;

    // Draws the clip jitter: up to a quarter of the soldier tuning's clip distance either way.
    explicit MSceneObject(MSceneObjectClass* classRecord);
    // Tells the owner, stops a running flash and deletes the model.
    ~MSceneObject() override;

    // Every decorative object answers to 55 besides its own kind's code.
    bool IsType(int32_t code) const override { return code == kTypeCode || SEntity::IsType(code); }
    // The second initialisation phase: the entity's own, then the class's name, then the model.
    void Activate() override;
    // The model's root node, or null.
    c3dNode* GetSceneNode() override;
    // The per-frame model step.
    void UpdateFrame(float frameTime) override { UpdateModel(); }

    // Instantiates the class's model and hangs its root: under a landscape parent's node, under the
    // model of the nearest unit above that has one, or else into the world's scene.
    virtual void CreateModel();
    // The root node takes the entity's local matrix and the model the owner's opacity (1 without
    // an owner; left alone while the object fades itself).
    virtual void UpdateModel();
    virtual void SetOwner(cSceneObjectOwner* newOwner) { owner = newOwner; }
    // Makes the model's root transparent and deactivates the entity tree when active.
    virtual void Hide();
    // Activates the entity tree when inactive.
    virtual void Show();

    // Shows the object when measure = distance / radius x sin(fov) lies below the clip distance
    // plus the jitter and its box is in view, else hides it; true when shown afterwards. Without a
    // camera entity the state stays.
    bool UpdateVisibility(const cVector3& position);
    bool UpdateVisibility(const cVector3& position, const sSceneObjectView& view);
    // Flashes the class's fake fire at its fire point (kind 1 and 2 shift a soldier's muzzle), one
    // flash at a time and only within the fire clip distance.
    void StartFireEffect(int32_t kind);
    void StartFireEffect(int32_t kind, const sSceneObjectView& view);
    // The flash's matrix relative to the model's root for a soldier figure or another kind.
    static cMatrix4 FireEffectMatrix(const cVector3& firePoint, int32_t kind, bool soldier);

    MSceneObjectClass* ClassRecord() const { return classRecord; }
    MEntityModel* Model() const { return model.get(); }
    cSceneObjectOwner* Owner() const { return owner; }
    cEffect* FireEffect() const { return fireEffect; }
    float ClipJitter() const { return clipJitter; }
    void SetClipJitter(float value) { clipJitter = value; }

    // True while a user fades the model itself.
    bool ownFade = false;

protected:
    MSceneObjectClass* classRecord;
    cSceneObjectOwner* owner = nullptr;
    std::unique_ptr<MEntityModel> model;
    float clipJitter = 0.0f;
    cEffect* fireEffect = nullptr;
};
