#pragma once
// The class records of the scene classes whose code lives in later parts of the scene graph and the
// resource loaders. Each stands in for its class until that class is written: it has the class's
// record (filled at start-up in the subsystem's order, see SceneClasses.cpp), so nodes can already
// ask whether something is a drawable, a quad-tree node or a mesh resource. A class that arrives
// takes over its record's definition and its tag here goes.
#include "core/classes/Root.h"

namespace SceneClass {

#define SCENE_CLASS_RECORD(Name)                                                                                       \
    struct Name {                                                                                                      \
        static const cClassInfo& GetClassInfo();                                                                       \
        static int32_t StaticClassId() { return GetClassInfo().Id(); }                                                 \
    };

SCENE_CLASS_RECORD(cQuadTreeNode)

#undef SCENE_CLASS_RECORD

} // namespace SceneClass
