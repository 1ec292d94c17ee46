#pragma once
// A named, numbered set of points of a model, such as the muzzle points "fire" 0 of a gun.
#include "core/String.h"
#include "core/math/Vector3.h"
#include "scene/SceneResource.h"

#include <vector>

class MAux : public cSceneResource {
    DECLARE_CLASS_INFO()

public:
    static constexpr const char* kShortName = "Aux";

    // An object read from the chunk's "Identifier", "Category" and "Points" children.
    static MAux* Create(cChunkNode& node);
    void Load(cChunkNode& node);

    cString identifier;
    int32_t index = -1;
    cString category;
    std::vector<cVector3> points;
};

// The point-list resource read from an open chunk: "Identifier" (text, then the integer index),
// "Category" (text) and "Points" (whole x, y, z float triples; a cut-off last one is dropped);
// names compared without case, other chunks skipped. Never null.
cRefPtr<MAux> CreatePointListResource(cChunkNode& node);
