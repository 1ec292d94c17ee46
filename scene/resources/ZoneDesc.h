#pragma once
// An armour zone of a model: its name and zone type, an index, the armour value and a bounding
// sphere.
#include "core/String.h"
#include "core/math/Vector3.h"
#include "scene/SceneResource.h"

class MZoneDesc : public cSceneResource {
    DECLARE_CLASS_INFO()

public:
    static constexpr const char* kShortName = "ZoneDesc";

    // An object read from the chunk's "Name", "Index", "Armor" and "Sphere" children; what the
    // chunk leaves out stays 0 (and zone -1).
    static MZoneDesc* Create(cChunkNode& node);
    void Load(cChunkNode& node);

    cVector3 centre;
    float radius = 0.0f;
    cString name;
    // The zone type of the name, "steering" kept as 7; -1 for a name outside the table.
    int32_t zone = -1;
    int32_t index = 0;
    int32_t armour = 0;
};
