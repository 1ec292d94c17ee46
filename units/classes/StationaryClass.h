#pragma once
// The class of a stationary object (one entry of the script table "StationaryClass"): the model,
// hit points, armour and the explosion the objects of the class show when they are destroyed.
// The classes are kept by name (without case) from their first request until the class
// registries are cleared.
#include "core/RefCounted.h"
#include "core/String.h"
#include "core/math/Vector3.h"
#include "scene/resources/SceneGeometryResource.h"

#include <cstdint>

class cEffectDef;
class cScriptValue;
class MStationary;

class MStationaryClass {
public:
    MStationaryClass() = default;
    virtual ~MStationaryClass();
    MStationaryClass(const MStationaryClass&) = delete;
    MStationaryClass& operator=(const MStationaryClass&) = delete;

    // The class of the name; a miss builds it from StationaryClass[name] of the game's script
    // state. A name without an entry there is refused with a log line: null.
    static MStationaryClass* Get(const cString& name);
    // Runs "StationaryClass=nil\n" in the game's script state.
    static void ReleaseTable();
    // Deletes every class: the next request builds afresh.
    static void ClearRegistry();
    static int32_t RegistryCount();

    // A new object of this class (not yet in a world).
    virtual MStationary* CreateEntity();
    // "Mesh", "HPBlack", "Armor", "Height", "ExplosionEfx", "FakeExplosionGroup"; a missing key
    // takes 0 (the fake explosion group -1, the effect "ObjectExplosion").
    virtual void LoadParams(const cScriptValue& entry);
    virtual bool Validate() { return true; }
    // Once: loads the model of "Mesh" and takes the first point of its "explosion" point set as
    // the explosion point (the origin without one).
    virtual void PrepareResources();

    // For classes made in code (tests, tools): the model already loaded.
    void UseModel(cSceneGeometryResource* resource);

    cString name;
    cString mesh;
    float height = 15.0f;
    float hitPoints = 0.0f;
    float armour = 0.0f;
    int32_t fakeExplosionGroup = -1;
    cVector3 explosionPoint;
    cRefPtr<cEffectDef> explosionEffect;
    cRefPtr<cSceneGeometryResource> model;

private:
    bool prepared = false;
};
