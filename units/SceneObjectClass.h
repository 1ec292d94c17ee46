#pragma once
// Minimal: lacks the model resource (keeps the "Mesh" name; clouds load theirs), the fire effect,
// the "fire" node and the prepared byte.
//
// The common base of the classes of decorative scene objects (animated props, buoys, clouds,
// ammunition and vehicle models): what one entry of a class table says about the model its objects
// show.
#include "core/String.h"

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

    // Reads the class's keys from its table entry: "Mesh" names the model, "FakeFireEfx" the fire
    // effect by its id (0 for none).
    virtual void Load(const cScriptValue& entry);

    // A new entity of the kind bound to this class, or null for kinds that make none yet.
    virtual SEntity* CreateEntity() { return nullptr; }

    const cString& Name() const { return name; }
    void SetName(const cString& text) { name = text; }
    const cString& MeshName() const { return meshName; }
    int32_t FireEffectId() const { return fireEffectId; }

protected:
    // Reads "Mesh" alone, for kinds that replace the rest of Load.
    void LoadMesh(const cScriptValue& entry);

private:
    cString name;
    cString meshName;
    int32_t fireEffectId = 0;
};
