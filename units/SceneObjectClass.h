#pragma once
// The common base of the classes of decorative scene objects (animated props, buoys, clouds,
// ammunition and vehicle models, debris, soldier figures, wrecks): what one entry of a class table
// says about the model its objects show, the effect of their fake gunfire and where it shows.
#include "core/RefCounted.h"
#include "core/String.h"
#include "core/math/Vector3.h"
#include "environment/EffectDef.h"
#include "scene/resources/SceneGeometryResource.h"

#include <cstdint>

class cScriptValue;
class SEntity;

class MSceneObjectClass {
public:
    // An empty name, no model and no fire effect.
    MSceneObjectClass() = default;
    virtual ~MSceneObjectClass() = default;
    MSceneObjectClass(const MSceneObjectClass&) = delete;
    MSceneObjectClass& operator=(const MSceneObjectClass&) = delete;

    // Reads the class's keys from its table entry: "Mesh" names the model (loaded now), and
    // "FakeFireEfx" the fire effect by its id; 0 or absent keeps the effect held before. The first
    // point of the model's "fire" point list is where the fire shows.
    virtual void Load(const cScriptValue& entry);

    // A new entity of the kind bound to this class, or null for kinds that make none yet.
    virtual SEntity* CreateEntity() { return nullptr; }

    const cString& Name() const { return name; }
    void SetName(const cString& text) { name = text; }
    const cString& MeshName() const { return meshName; }
    int32_t FireEffectId() const { return fireEffectId; }
    // Null when "Mesh" names no model that could be read.
    cSceneGeometryResource* Mesh() const { return mesh.Get(); }
    cEffectDef* FakeFireEffect() const { return fakeFireEffect.Get(); }
    bool HasFirePoint() const { return hasFirePoint; }
    const cVector3& FirePoint() const { return firePoint; }

    // Takes the model's "fire" point (the first point of its first "fire" list), or none.
    void ReadFirePoint();
    // Kinds and tests that build their model themselves.
    void SetMesh(cSceneGeometryResource* resource);

    // Cleared when made and set by nothing: a kind's preparation runs while it is clear.
    uint8_t prepared = 0;

protected:
    // Reads "Mesh" alone, for kinds that replace the rest of Load.
    void LoadMesh(const cScriptValue& entry);

private:
    cString name;
    cString meshName;
    int32_t fireEffectId = 0;
    cRefPtr<cSceneGeometryResource> mesh;
    cRefPtr<cEffectDef> fakeFireEffect;
    cVector3 firePoint;
    bool hasFirePoint = false;
};
