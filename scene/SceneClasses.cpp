// The class records and pools of the scene classes, filled and built by static initialisers in the
// subsystem's start-up order. Keeping them in one file fixes that order (initialisers of one file
// run top to bottom); ids still depend on what other subsystems filled before, so nothing may rely
// on their values.
#include "scene/SceneClasses.h"

#include "scene/3dNode.h"
#include "scene/3dObject.h"
#include "scene/Camera.h"
#include "scene/Dummy.h"
#include "scene/Group.h"
#include "scene/MatrixIndexed3dObject.h"
#include "scene/Mesh.h"
#include "scene/SceneResource.h"
#include "scene/Skined3dObject.h"
#include "scene/anim/3dNodeAnimator.h"
#include "scene/anim/AnimTrack.h"
#include "scene/lights/AmbientLight.h"
#include "scene/lights/DirectionalLight.h"
#include "scene/lights/Light.h"
#include "scene/lights/PointLight.h"
#include "scene/resources/AnimationResource.h"
#include "scene/resources/BoneResource.h"
#include "scene/resources/CameraResource.h"
#include "scene/resources/GroupParamsResource.h"
#include "scene/resources/MeshResource.h"
#include "scene/resources/OptimizedMatrixAnimation.h"

#define BUILD_POOL(Class, N)                                                                                           \
    [[maybe_unused]] static const bool CLASS_INFO_JOIN(g_poolBuilt, __LINE__) = (cPooledObject<Class, N>::Pool(), true);

DEFINE_CLASS_INFO(c3dNode, cRoot, "c3dNode")
BUILD_POOL(c3dNode, 32)
DEFINE_CLASS_INFO(cCamera, c3dNode, "cCamera")
BUILD_POOL(cCamera, 32)
DEFINE_CLASS_INFO(cMesh, cRoot, "cMesh")
BUILD_POOL(cMesh, 32)
DEFINE_CLASS_INFO(c3dObject, c3dNode, "c3dObject")
BUILD_POOL(c3dObject, 32)
DEFINE_CLASS_INFO(cDummy, c3dNode, "cDummy")
BUILD_POOL(cDummy, 32)
DEFINE_CLASS_INFO(cAnimTrack, cSceneResource, "cAnimTrack")
DEFINE_CLASS_INFO(c3dNodeAnimator, cRoot, "c3dNodeAnimator")
DEFINE_CLASS_INFO(cCameraAnimator, c3dNodeAnimator, "cCameraAnimator")
DEFINE_CLASS_INFO(cOptimized3dNodeAnimator, c3dNodeAnimator, "cOptimized3dNodeAnimator")
DEFINE_CLASS_INFO(cAmbientLight, cRoot, "cAmbientLight")
BUILD_POOL(cDirectionalLight, 32)
BUILD_POOL(cPointLight, 32)
DEFINE_CLASS_INFO(cLight, c3dNode, "cLight")
DEFINE_CLASS_INFO(cDirectionalLight, cLight, "cDirectionalLight")
DEFINE_CLASS_INFO(cPointLight, cLight, "cPointLight")
DEFINE_CLASS_INFO(cSceneResource, cRoot, "cSceneResource")
DEFINE_CLASS_INFO(cNullSceneResource, cSceneResource, "cNullSceneResource")
DEFINE_CLASS_INFO(cAnimationResource, cSceneResource, "cAnimationResource")
DEFINE_CLASS_INFO(cBoneResource, cSceneResource, "cBoneResource")
DEFINE_CLASS_INFO(cCameraResource, cSceneResource, "cCameraResource")
BUILD_POOL(cGroup, 32)
DEFINE_CLASS_INFO(cGroupParamsResource, cSceneResource, "cGroupParamsResource")
DEFINE_CLASS_INFO(cGroup, c3dNode, "cGroup")
DEFINE_CLASS_INFO(cSkined3dObject, c3dObject, "cSkined3dObject")
BUILD_POOL(cSkined3dObject, 32)
DEFINE_CLASS_INFO(cMatrixIndexed3dObject, c3dObject, "cMatrixIndexed3dObject")
BUILD_POOL(cMatrixIndexed3dObject, 32)
DEFINE_CLASS_INFO(SceneClass::cQuadTreeNode, c3dNode, "cQuadTreeNode")
DEFINE_CLASS_INFO(cOptimizedMatrixAnimation, cSceneResource, "cOptimizedMatrixAnimation")
DEFINE_CLASS_INFO(cRenderMeshResource, cSceneResource, "cRenderMeshResource")
DEFINE_CLASS_INFO(cSkinedMeshResource, cRenderMeshResource, "cSkinedMeshResource")
DEFINE_CLASS_INFO(cMatrixIndexedMeshResource, cRenderMeshResource, "cMatrixIndexedMeshResource")
