#pragma once
// Marker classes: the named entries of the data table "MarkerClasses" (a model, an animation
// number and a synchronisation flag), loaded with the mission's data tables and deleted at the end
// of the scene. The objectives name the class "SzurkeNyil" for their markers.
#include "core/String.h"

#include <cstdint>
#include <map>
#include <memory>

class cScriptValue;
class cSceneGeometryResource;

class MMarkerClass {
public:
    // Copies the names and fetches the model named meshName (none when it cannot be loaded).
    MMarkerClass(const cString& name, const cString& meshName, int32_t anim, bool synchronized);
    virtual ~MMarkerClass();
    MMarkerClass(const MMarkerClass&) = delete;
    MMarkerClass& operator=(const MMarkerClass&) = delete;

    const cString& Name() const { return name; }
    const cString& MeshName() const { return meshName; }
    cSceneGeometryResource* Mesh() const { return mesh; }
    int32_t Anim() const { return anim; }
    bool IsSynchronized() const { return synchronized; }

private:
    cString name;
    cString meshName;
    // Counted.
    cSceneGeometryResource* mesh = nullptr;
    int32_t anim = 0;
    bool synchronized = false;
};

// Reads the global "MarkerClasses": one class per entry, under the entry's key; a later entry
// replaces an earlier one whose name differs only in letter case. Missing keys read as empty text,
// 0 and false; a missing table loads nothing.
void LoadMarkerClasses(const cScriptValue& table);
// LoadMarkerClasses with the game's global "MarkerClasses".
void LoadMarkerClasses();
// Drops the script table ("MarkerClasses=nil") once the classes are read.
void ReleaseMarkerClassesTable();
// Deletes every class (the end of a scene).
void ClearMarkerClasses();
// The class of the name (without case), or null.
MMarkerClass* FindMarkerClass(const cString& name);
int32_t MarkerClassCount();
