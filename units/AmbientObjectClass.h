#pragma once
// Minimal: lacks the model resource (keeps the "Mesh" name), the fire effect, the "fire" node and CreateEntity.
//
// The common base of the classes of ambient objects (animated props, buoys, clouds, ammunition
// and vehicle models): what one entry of a class table says about the model its objects show.
#include "core/String.h"

#include <cstdint>

class cScriptValue;

class MAmbientObjectClass {
public:
    // An empty name, no model and no fire effect.
    MAmbientObjectClass() = default;
    virtual ~MAmbientObjectClass() = default;
    MAmbientObjectClass(const MAmbientObjectClass&) = delete;
    MAmbientObjectClass& operator=(const MAmbientObjectClass&) = delete;

    // Reads the class's keys from its table entry: "Mesh" names the model, "FakeFireEfx" the fire
    // effect by its id (0 for none).
    virtual void Load(const cScriptValue& entry);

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
