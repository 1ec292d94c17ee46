#include "scene/SceneClasses.h"
#include "scene/3dObject.h"
#include "scene/SceneResource.h"

#include "scene/3dNode.h"
#include "scene/Camera.h"
#include "scene/Group.h"
#include "scene/Skined3dObject.h"
#include "scene/anim/3dNodeAnimator.h"
#include "scene/anim/AnimTrack.h"
#include "scene/lights/AmbientLight.h"
#include "scene/lights/DirectionalLight.h"
#include "scene/lights/PointLight.h"
#include "scene/resources/MeshResource.h"

#include <gtest/gtest.h>

#include <vector>

TEST(SceneClassesTest, KindsFollowTheClassTree) {
    struct sCase {
        const cClassInfo& record;
        const cClassInfo& kind;
        bool expected;
    };
    const sCase cases[] = {
        {cPointLight::GetClassInfo(), c3dNode::GetClassInfo(), true},
        {cPointLight::GetClassInfo(), cLight::GetClassInfo(), true},
        {cPointLight::GetClassInfo(), cDirectionalLight::GetClassInfo(), false},
        {cDirectionalLight::GetClassInfo(), cLight::GetClassInfo(), true},
        {cSkined3dObject::GetClassInfo(), c3dNode::GetClassInfo(), true},
        {cSkined3dObject::GetClassInfo(), c3dObject::GetClassInfo(), true},
        {cMesh::GetClassInfo(), c3dNode::GetClassInfo(), false},
        {cAnimTrack::GetClassInfo(), c3dNode::GetClassInfo(), false},
        {cAnimTrack::GetClassInfo(), cSceneResource::GetClassInfo(), true},
        {cSkinedMeshResource::GetClassInfo(), cSceneResource::GetClassInfo(), true},
        {cSkinedMeshResource::GetClassInfo(), cRenderMeshResource::GetClassInfo(), true},
        {cOptimized3dNodeAnimator::GetClassInfo(), c3dNodeAnimator::GetClassInfo(), true},
        {cCamera::GetClassInfo(), cRoot::GetClassInfo(), true},
        {cGroup::GetClassInfo(), cCamera::GetClassInfo(), false},
        {cAmbientLight::GetClassInfo(), c3dNode::GetClassInfo(), false},
    };
    for (const sCase& c : cases)
        EXPECT_EQ(c.record.IsKindOf(c.kind.Id()), c.expected) << c.record.Name() << " / " << c.kind.Name();

    // The objects answer through their virtual operations, with their names.
    cCamera* camera = new cCamera("cam");
    c3dNode* node = camera;
    EXPECT_TRUE(node->IsKindOf(cCamera::StaticClassId()));
    EXPECT_STREQ(node->GetClassName(), "cCamera");
    EXPECT_EQ(cCamera::GetClassInfo().Depth(), 3);
    // A parent's record is filled before its children's.
    EXPECT_LT(cLight::StaticClassId(), cDirectionalLight::StaticClassId());
    EXPECT_LT(cSceneResource::StaticClassId(), cAnimTrack::StaticClassId());
    camera->Release();
}

TEST(SceneClassesTest, PoolsGrowByBlocksAndCompactEmptyOnes) {
    cPoolAllocatorBase& pool = c3dNode::Pool();
    pool.Compact();
    ASSERT_EQ(pool.BlockCount(), 0);
    std::vector<c3dNode*> nodes;
    for (int32_t i = 0; i < 33; ++i)
        nodes.push_back(new c3dNode("n"));
    EXPECT_EQ(pool.BlockCount(), 2);
    EXPECT_EQ(pool.BlockIndexOf(nodes[32]), 1);
    for (int32_t i = 0; i < 32; ++i)
        nodes[i]->Release();
    pool.Compact();
    EXPECT_EQ(pool.BlockCount(), 1);
    EXPECT_EQ(pool.BlockIndexOf(nodes[32]), 0);
    nodes[32]->SetPosition({1.0f, 2.0f, 3.0f});
    EXPECT_EQ(nodes[32]->WorldMatrix().Translation(), (cVector3{1.0f, 2.0f, 3.0f}));
    nodes[32]->Release();

    // Cameras and lights come from pools of their own.
    cCamera* camera = new cCamera("c");
    cPointLight* light = new cPointLight("p");
    using cCameraPool = cPooledObject<cCamera, 32>;
    using cPointLightPool = cPooledObject<cPointLight, 32>;
    EXPECT_EQ(cCameraPool::Pool().BlockCount(), 1);
    EXPECT_EQ(cPointLightPool::Pool().BlockCount(), 1);
    EXPECT_EQ(pool.BlockCount(), 1);
    light->Release();
    camera->Release();
}
