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
SCENE_CLASS_RECORD(cSkined3dObject)
SCENE_CLASS_RECORD(cMatrixIndexed3dObject)
SCENE_CLASS_RECORD(cCameraAnimator)
SCENE_CLASS_RECORD(cOptimized3dNodeAnimator)
SCENE_CLASS_RECORD(cNullSceneResource)
SCENE_CLASS_RECORD(cAnimTrack)
SCENE_CLASS_RECORD(cAnimationResource)
SCENE_CLASS_RECORD(cBoneResource)
SCENE_CLASS_RECORD(cCameraResource)
SCENE_CLASS_RECORD(cGroupParamsResource)
SCENE_CLASS_RECORD(cOptimizedMatrixAnimation)
SCENE_CLASS_RECORD(cRenderMeshResource)
SCENE_CLASS_RECORD(cSkinedMeshResource)
SCENE_CLASS_RECORD(cMatrixIndexedMeshResource)

#undef SCENE_CLASS_RECORD

} // namespace SceneClass
