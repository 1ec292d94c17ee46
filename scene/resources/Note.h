#pragma once
// A text that a model file attaches to a node, naming the node as a part of the model ("barrel").
#include "core/String.h"
#include "scene/SceneResource.h"

class MNote : public cSceneResource {
    DECLARE_CLASS_INFO()

public:
    static constexpr const char* kShortName = "Note";

    // A note holding the chunk's text.
    static MNote* Create(cChunkNode& node);

    cString text;
};
