#include "scene/3dNode.h"
#include "scene/3dObject.h"

#include "scene/Group.h"
#include "scene/Scene.h"
#include "scene/SceneClasses.h"
#include "scene/anim/3dNodeAnimator.h"
#include "scene/anim/AnimGroupTable.h"
#include "scene/lights/LightSet.h"
#include "scene/lights/PointLight.h"

#include <gtest/gtest.h>

#include <string>
#include <vector>

namespace {

// A drawable stand-in: point lights collect nodes of the drawable class.
class cTestObject : public c3dNode {
    DECLARE_CLASS_INFO()

public:
    explicit cTestObject(const cString& name) : c3dNode(name) {}
    ~cTestObject() override { ++destroyed; }
    static inline int32_t destroyed = 0;
};

// Counts destructions in order, so tests can see children go before their parent.
class cTracedNode : public c3dNode {
public:
    cTracedNode(const cString& name, std::vector<std::string>& log) : c3dNode(name), log(log) {}
    ~cTracedNode() override { log.push_back(GetName().CStr()); }

private:
    std::vector<std::string>& log;
};

// Answers one channel value for every group and time.
class cChannelAnimator : public c3dNodeAnimator {
public:
    explicit cChannelAnimator(float value) : value(value) {}
    bool SampleChannel(float& out, int32_t groupIndex, int32_t channel, float time) override {
        if (channel != c3dNode::kVisibilityChannel) return false;
        out = value;
        return true;
    }

private:
    float value;
};

cMatrix4 Translation(float x, float y, float z) {
    cMatrix4 m;
    m.SetTranslation({x, y, z});
    return m;
}

void ExpectMatrixNear(const cMatrix4& a, const cMatrix4& b) {
    for (int r = 0; r < 4; ++r)
        for (int c = 0; c < 4; ++c)
            EXPECT_NEAR(a.m[r][c], b.m[r][c], 1e-4f) << r << "," << c;
}

// Builds named nodes and releases whatever the tree did not take.
class NodeTest : public ::testing::Test {
protected:
    c3dNode* Make(const char* name) { return new c3dNode(name); }
    std::vector<std::string> Names(const std::vector<c3dNode*>& nodes) {
        std::vector<std::string> names;
        for (c3dNode* n : nodes)
            names.push_back(n->GetName().CStr());
        return names;
    }
};

} // namespace

DEFINE_CLASS_INFO(cTestObject, c3dObject, "cTestObject")

TEST_F(NodeTest, WorldMatricesFollowTheLazyRule) {
    c3dNode* grand = Make("grand");
    c3dNode* parent = Make("parent");
    c3dNode* child = Make("child");
    parent->SetParent(grand);
    child->SetParent(parent);
    parent->SetLocalMatrix(Translation(0, 2, 0));
    child->SetLocalMatrix(Translation(0, 0, 3));
    child->WorldMatrix();

    // A grandparent's move reaches the grandchild, and the chain above it is valid afterwards.
    grand->SetLocalMatrix(Translation(1, 0, 0));
    EXPECT_EQ(child->MatrixFlags() & c3dNode::kWorldValid, 0u);
    ExpectMatrixNear(child->WorldMatrix(), Translation(1, 2, 3));
    EXPECT_TRUE(grand->MatrixFlags() & c3dNode::kWorldValid);
    EXPECT_TRUE(parent->MatrixFlags() & c3dNode::kWorldValid);

    // Twice on a node whose world is invalid: the subtree stays invalid and the last matrix counts.
    grand->SetLocalMatrix(Translation(5, 0, 0));
    grand->SetLocalMatrix(Translation(6, 0, 0));
    EXPECT_EQ(grand->MatrixFlags(), 0u);
    EXPECT_EQ(child->MatrixFlags(), 0u);
    ExpectMatrixNear(child->WorldMatrix(), Translation(6, 2, 3));

    // SetWorldMatrix keeps the matrix as given, derives the local one and leaves flag word 2.
    grand->WorldMatrix();
    parent->GetInvWorldMatrix();
    const cMatrix4 wanted = Translation(10, 20, 30);
    parent->SetWorldMatrix(wanted);
    EXPECT_EQ(parent->WorldMatrix(), wanted);
    EXPECT_EQ(parent->MatrixFlags(), c3dNode::kWorldValid);
    ExpectMatrixNear(parent->GetLocalMatrix(), Translation(4, 20, 30));
    ExpectMatrixNear(parent->GetInvWorldMatrix(), Translation(-10, -20, -30));
    ExpectMatrixNear(child->WorldMatrix(), Translation(10, 20, 33));
    grand->Detach();
}

TEST_F(NodeTest, SetParentKeepsSceneAndRootOrder) {
    cScene* scene = new cScene("s");
    c3dNode* a = Make("a");
    c3dNode* b = Make("b");
    c3dNode* child = Make("child");
    a->SetScene(scene);
    b->SetScene(scene);
    child->SetParent(a);
    EXPECT_EQ(child->GetScene(), scene);
    EXPECT_EQ(child->SetParent(a), 0);
    EXPECT_EQ(a->GetChildCount(), 1);

    // To none: the same scene, now the newest root.
    EXPECT_EQ(child->SetParent(nullptr), 1);
    EXPECT_EQ(child->GetScene(), scene);
    EXPECT_EQ(scene->GetFirstRoot(), child);
    EXPECT_EQ(child->GetNextSibling(), b);
    EXPECT_EQ(a->GetChildCount(), 0);
    scene->Release();
}

TEST_F(NodeTest, FindChildPrefersTheNearestLevelAndCollectGoesDeepestFirst) {
    c3dNode* root = Make("root");
    c3dNode* first = Make("A");
    c3dNode* deep = Make("a");
    c3dNode* second = Make("xAy");
    c3dNode* unnamed = Make("");
    deep->SetParent(second);
    unnamed->SetParent(second);
    second->SetParent(root);
    first->SetParent(root); // head of the children: A, xAy
    EXPECT_EQ(root->FindChild("a", true), first);
    EXPECT_EQ(second->FindChild("A", false), deep);
    EXPECT_EQ(root->FindChild("missing", true), nullptr);

    std::vector<c3dNode*> found;
    root->CollectByName(found, "");
    EXPECT_EQ(Names(found), (std::vector<std::string>{"A", "", "a", "xAy"}));
    found.clear();
    root->CollectByName(found, "A");
    EXPECT_EQ(Names(found), (std::vector<std::string>{"A", "xAy"}));
    root->Detach();
}

TEST_F(NodeTest, FlagsAreSetAndClearedOnTheWholeSubtreeOnly) {
    // root -> {a -> {deep}, b}; the parent above root is left alone.
    c3dNode* above = Make("above");
    c3dNode* root = Make("root");
    c3dNode* a = Make("a");
    c3dNode* b = Make("b");
    c3dNode* deep = Make("deep");
    root->SetParent(above);
    a->SetParent(root);
    b->SetParent(root);
    deep->SetParent(a);
    root->SetFlagsRecursive(0x40000000u);
    root->ClearFlagsRecursive(0x2u);
    for (c3dNode* node : {root, a, b, deep})
        EXPECT_EQ(node->GetPassMask(), 0x400ffffdu) << node->GetName().CStr();
    EXPECT_EQ(above->GetPassMask(), 0xfffffu);
    a->SetFlagsRecursive(0x2u);
    EXPECT_EQ(deep->GetPassMask(), 0x400fffffu);
    EXPECT_EQ(b->GetPassMask(), 0x400ffffdu);
    above->Detach();
}

TEST_F(NodeTest, VisibilityChannelAndDissolve) {
    struct sCase {
        float channel;
        float dissolve;
    };
    for (const sCase& c : {sCase{1.5f, 0.0f}, sCase{-0.5f, 1.0f}, sCase{0.25f, 0.75f}}) {
        c3dNode* node = Make("n");
        cChannelAnimator* animator = new cChannelAnimator(c.channel);
        node->SetAnimator(animator);
        animator->Release();
        node->Animate(0, 0.0f, true);
        EXPECT_FLOAT_EQ(node->GetDissolve(), c.dissolve) << c.channel;
        node->Detach();
    }

    // A hidden parent hides its subtree although the child keeps its own dissolve.
    struct cCountingNode : c3dNode {
        using c3dNode::c3dNode;
        void Render(cRenderContext*, float, float value, int32_t) override { seen.push_back(value); }
        std::vector<float> seen;
    };
    c3dNode* parent = Make("p");
    auto* child = new cCountingNode("c");
    child->SetParent(parent);
    parent->SetDissolve(0.5f, false);
    parent->Render(nullptr, 1.0f, 1.0f, 0);
    parent->SetDissolve(0.0f, false);
    parent->Render(nullptr, 1.0f, 1.0f, 0);
    EXPECT_EQ(child->seen, std::vector<float>{0.5f});
    EXPECT_FLOAT_EQ(child->GetDissolve(), 1.0f);
    parent->Detach();
}

TEST_F(NodeTest, PlayAnimationGroupLooksTheNameUp) {
    c3dNode* node = Make("n");
    cChannelAnimator* animator = new cChannelAnimator(1.0f);
    cAnimGroupTable* table = new cAnimGroupTable();
    table->Add("open");
    table->Add("close");
    table->SetLength(1, 2.5f);
    table->SetLength(1, 1.0f);
    animator->SetGroupTable(table);
    table->Release();
    node->SetAnimator(animator);
    animator->Release();
    EXPECT_EQ(node->PlayAnimationGroup("FIRE", 0.0f), -1);
    EXPECT_FLOAT_EQ(node->GetDissolve(), 1.0f);
    EXPECT_EQ(node->PlayAnimationGroup("CLOSE", 0.0f), 1);
    EXPECT_FLOAT_EQ(node->GetDissolve(), 0.0f);
    EXPECT_FLOAT_EQ(node->GetAnimationGroupLength(1), 2.5f);
    EXPECT_FLOAT_EQ(node->GetAnimationGroupLength(7), 0.0f);
    node->Detach();
}

TEST_F(NodeTest, PointLightReachesOnlyWithinItsRange) {
    struct sCase {
        float distance;
        bool reached;
    };
    // Object sphere radius 1; light range 4: range + radius must exceed the distance.
    for (const sCase& c : {sCase{5.0f, false}, sCase{4.9f, true}, sCase{6.0f, false}}) {
        cScene* scene = new cScene("s");
        c3dNode* root = Make("root");
        auto* object = new cTestObject("o");
        object->SetBoundingSphere({0.0f, 0.0f, 0.0f, 1.0f});
        object->SetParent(root);
        root->SetScene(scene);
        cPointLight* light = new cPointLight("p");
        light->SetLightPosition({c.distance, 0.0f, 0.0f});
        light->SetRange(4.0f);
        light->CollectAffectedNodes(scene);
        EXPECT_EQ(light->AffectedNodes().size(), c.reached ? 1u : 0u) << c.distance;
        EXPECT_EQ(object->GetAffectingLights().size(), c.reached ? 1u : 0u);
        light->ForgetAffectedNodes();
        EXPECT_TRUE(object->GetAffectingLights().empty());
        light->Release();
        scene->Release();
    }
}

TEST_F(NodeTest, DetachDestroysAnUnheldSubtreeChildrenFirst) {
    std::vector<std::string> log;
    auto* root = new cTracedNode("root", log);
    auto* kept = new cTracedNode("kept", log);
    auto* leaf = new cTracedNode("leaf", log);
    leaf->SetParent(kept);
    kept->SetParent(root);
    kept->AddRef();
    root->Detach();
    // The held node survives, unlinked; its own child went with the tree.
    EXPECT_EQ(log, (std::vector<std::string>{"leaf", "root"}));
    EXPECT_EQ(kept->GetParent(), nullptr);
    EXPECT_EQ(kept->GetChildCount(), 0);
    kept->Release();
    EXPECT_EQ(log.back(), "kept");
}

// AddChild on a node still linked elsewhere must unlink it first, or two lists share its links.
TEST_F(NodeTest, AddChildUnlinksFromTheOldList) {
    cScene* scene = new cScene("s");
    c3dNode* a = Make("a");
    c3dNode* b = Make("b");
    c3dNode* c = Make("c");
    a->SetScene(scene);
    b->SetScene(scene);
    c->SetScene(scene);
    // b is a root of the same scene: it leaves the root list.
    a->AddChild(b);
    EXPECT_EQ(scene->GetFirstRoot(), c);
    EXPECT_EQ(c->GetNextSibling(), a);
    EXPECT_EQ(a->GetNextSibling(), nullptr);
    // b moves from a to c.
    c->AddChild(b);
    EXPECT_EQ(a->GetChildCount(), 0);
    EXPECT_EQ(a->GetFirstChild(), nullptr);
    EXPECT_EQ(c->GetFirstChild(), b);
    std::vector<c3dNode*> roots;
    for (c3dNode* r = scene->GetFirstRoot(); r; r = r->GetNextSibling())
        roots.push_back(r);
    EXPECT_EQ(Names(roots), (std::vector<std::string>{"c", "a"}));
    scene->Release();
}

TEST_F(NodeTest, LinkingUnderOwnSubtreeIsRefused) {
    c3dNode* a = Make("a");
    c3dNode* b = Make("b");
    c3dNode* c = Make("c");
    b->SetParent(a);
    c->SetParent(b);
    EXPECT_EQ(a->SetParent(c), 0);
    EXPECT_EQ(a->SetParent(a), 0);
    c->AddChild(a);
    b->AddChild(b);
    EXPECT_EQ(a->GetParent(), nullptr);
    EXPECT_EQ(b->GetParent(), a);
    EXPECT_EQ(c->GetChildCount(), 0);
    a->SetLocalMatrix(Translation(1, 0, 0));
    ExpectMatrixNear(c->WorldMatrix(), Translation(1, 0, 0));
    a->Detach();
}

// A node released without ReleaseTree must leave its point lights' lists.
TEST_F(NodeTest, DestroyedNodeLeavesItsLights) {
    auto* object = new cTestObject("o");
    object->SetBoundingSphere({0.0f, 0.0f, 0.0f, 1.0f});
    cPointLight* light = new cPointLight("p");
    light->SetRange(10.0f);
    object->CollectAffectingLight(light);
    ASSERT_EQ(light->AffectedNodes().size(), 1u);
    object->Release();
    EXPECT_TRUE(light->AffectedNodes().empty());
    light->ForgetAffectedNodes();
    light->Release();
}

TEST_F(NodeTest, ReleasedParentOrphansItsHeldChildren) {
    c3dNode* parent = Make("p");
    c3dNode* child = Make("c");
    child->SetParent(parent);
    parent->Release();
    EXPECT_EQ(child->GetParent(), nullptr);
    ExpectMatrixNear(child->WorldMatrix(), cMatrix4::Identity());
    child->Release();
}

TEST_F(NodeTest, CloneCopiesStateAndChildren) {
    cScene* scene = new cScene("s");
    c3dNode* source = Make("src");
    c3dNode* child = Make("kid");
    child->SetParent(source);
    source->SetLocalMatrix(Translation(3, 0, 0));
    source->SetPassMask(0x5);
    source->SetDissolve(0.25f, false);
    c3dNode* parent = Make("parent");
    parent->SetScene(scene);
    c3dNode* copy = source->Clone(0, parent);
    EXPECT_STREQ(copy->GetName().CStr(), "src");
    EXPECT_EQ(copy->GetParent(), parent);
    EXPECT_EQ(copy->GetScene(), scene);
    EXPECT_EQ(copy->GetFirstChild()->GetScene(), scene);
    EXPECT_EQ(copy->GetPassMask(), 0x5u);
    EXPECT_FLOAT_EQ(copy->GetDissolve(), 0.25f);
    ASSERT_EQ(copy->GetChildCount(), 1);
    EXPECT_STREQ(copy->GetFirstChild()->GetName().CStr(), "kid");
    EXPECT_NE(copy->GetFirstChild(), child);
    ExpectMatrixNear(copy->WorldMatrix(), Translation(3, 0, 0));
    c3dNode* alone = source->Clone(c3dNode::kCloneNoChildren, nullptr);
    EXPECT_EQ(alone->GetChildCount(), 0);
    alone->Detach();
    source->Detach();
    scene->Release();
}

TEST_F(NodeTest, NodesJoinGroupsThroughTheirParents) {
    cGroup* group = new cGroup("g");
    c3dNode* a = Make("a");
    c3dNode* b = Make("b");
    b->SetParent(a);
    a->SetParent(group);
    EXPECT_EQ(a->GetGroup(), group);
    EXPECT_EQ(b->GetGroup(), group);
    EXPECT_EQ(group->Members().size(), 2u);
    group->AddMember(a);
    EXPECT_EQ(group->Members().size(), 2u);
    cGroup* other = new cGroup("other");
    EXPECT_FALSE(other->RemoveMember(a));
    a->SetParent(nullptr);
    EXPECT_EQ(a->GetGroup(), nullptr);
    EXPECT_EQ(b->GetGroup(), nullptr);
    EXPECT_TRUE(group->Members().empty());
    a->Detach();
    group->Detach();
    other->Release();
}

TEST_F(NodeTest, NodesTakeTheLightSetOfTheirSceneAndParent) {
    cScene* scene = new cScene("s");
    cLightSet* set = new cLightSet("AllLights");
    scene->SetLightSet(set);
    c3dNode* root = Make("root");
    c3dNode* child = Make("child");
    child->SetParent(root);
    root->SetScene(scene);
    EXPECT_EQ(root->GetLightSet(), set);
    EXPECT_EQ(child->GetLightSet(), set);
    EXPECT_EQ(set->RefCount(), 4);
    scene->Release();
    EXPECT_EQ(set->RefCount(), 1);
    set->Release();

    // Outside any scene a parent still hands its own set down the whole new subtree.
    cLightSet* own = new cLightSet("own");
    c3dNode* holder = Make("holder");
    c3dNode* joined = Make("joined");
    c3dNode* below = Make("below");
    below->SetParent(joined);
    holder->SetLightSet(own, false);
    holder->AddChild(joined);
    EXPECT_EQ(joined->GetLightSet(), own);
    EXPECT_EQ(below->GetLightSet(), own);
    holder->Detach();
    own->Release();
}

namespace {

// A parent turned a quarter about z and stretched unevenly: x goes to (0, 2, 0), y to (-1, 0, 0),
// z to (0, 0, 3), placed at (10, 0, 0). Translations alone commute, so only a turned parent shows
// which way local and parent world are multiplied.
cMatrix4 TurnedParent() {
    cMatrix4 m;
    m.SetAxis(0, {0, 2, 0});
    m.SetAxis(1, {-1, 0, 0});
    m.SetAxis(2, {0, 0, 3});
    m.SetTranslation({10, 0, 0});
    return m;
}

cVector3 Apply(const cVector3& p, const cMatrix4& m) {
    return {p.x * m.m[0][0] + p.y * m.m[1][0] + p.z * m.m[2][0] + m.m[3][0],
            p.x * m.m[0][1] + p.y * m.m[1][1] + p.z * m.m[2][1] + m.m[3][1],
            p.x * m.m[0][2] + p.y * m.m[1][2] + p.z * m.m[2][2] + m.m[3][2]};
}

void ExpectVectorNear(const cVector3& a, const cVector3& b) {
    EXPECT_NEAR(a.x, b.x, 1e-4f);
    EXPECT_NEAR(a.y, b.y, 1e-4f);
    EXPECT_NEAR(a.z, b.z, 1e-4f);
}

void ExpectSphereNear(const cVector4& a, const cVector4& b) {
    EXPECT_NEAR(a.x, b.x, 1e-4f);
    EXPECT_NEAR(a.y, b.y, 1e-4f);
    EXPECT_NEAR(a.z, b.z, 1e-4f);
    EXPECT_NEAR(a.w, b.w, 1e-4f);
}

} // namespace

// Under the turned parent a child at local (1, 0, 0) sits at 1 x (0, 2, 0) + (10, 0, 0).
TEST_F(NodeTest, UnderATurnedParentWorldInverseSphereAndWorldPlacementAreWorkedValues) {
    c3dNode* parent = Make("parent");
    c3dNode* child = Make("child");
    parent->SetLocalMatrix(TurnedParent());
    child->SetLocalMatrix(Translation(1, 0, 0));
    child->SetParent(parent);
    const cMatrix4& world = child->WorldMatrix();
    ExpectVectorNear(world.Translation(), {10, 2, 0});
    ExpectVectorNear(world.Axis(0), {0, 2, 0});
    ExpectVectorNear(world.Axis(2), {0, 0, 3});

    // The inverse undoes it: (6, 8, 9) - (10, 2, 0) = (-4, 6, 9) = (-y, 2x, 3z) of (3, 4, 3).
    ExpectVectorNear(Apply({6, 8, 9}, child->GetInvWorldMatrix()), {3, 4, 3});

    // Sphere (0, 0, 1) radius 0.5: centre 1 x (0, 0, 3) + (10, 2, 0); radius by the longest axis, 3.
    child->SetBoundingSphere({0, 0, 1, 0.5f});
    ExpectSphereNear(child->GetWorldBoundingSphere(), {10, 2, 3, 1.5f});
    // A new local sphere, and every move of the node or its parent, drops the cached one.
    child->SetBoundingSphere({0, 0, 2, 0.5f});
    ExpectSphereNear(child->GetWorldBoundingSphere(), {10, 2, 6, 1.5f});
    child->SetLocalMatrix(Translation(2, 0, 0));
    ExpectSphereNear(child->GetWorldBoundingSphere(), {10, 4, 6, 1.5f});
    cMatrix4 moved = TurnedParent();
    moved.SetTranslation({0, 0, 0});
    parent->SetLocalMatrix(moved);
    ExpectSphereNear(child->GetWorldBoundingSphere(), {0, 4, 6, 1.5f});
    parent->SetLocalMatrix(TurnedParent());

    // A world matrix given to the child: local = world x inverse parent world. World (4, 6, 9)
    // unturned: local translation (4 - 10, 6, 9) = (-y, 2x, 3z) of (3, 6, 3), local axes undo the turn.
    child->SetWorldMatrix(Translation(4, 6, 9));
    const cMatrix4& local = child->GetLocalMatrix();
    ExpectVectorNear(local.Translation(), {3, 6, 3});
    ExpectVectorNear(local.Axis(0), {0, -1, 0});
    ExpectVectorNear(local.Axis(1), {0.5f, 0, 0});
    ExpectVectorNear(local.Axis(2), {0, 0, 1.0f / 3.0f});

    // A world position keeps the world orientation: back under the parent's turn, only moved.
    child->SetLocalMatrix(Translation(1, 0, 0));
    child->SetWorldPosition({0, 0, 0});
    ExpectVectorNear(child->WorldMatrix().Axis(0), {0, 2, 0});
    ExpectVectorNear(child->WorldMatrix().Translation(), {0, 0, 0});
    ExpectVectorNear(child->GetLocalMatrix().Translation(), {0, 10, 0});
    ExpectMatrixNear(child->GetLocalMatrix(), Translation(0, 10, 0));
    parent->Detach();
}

// A node whose world was worked out as a root must not keep it once linked, nor once unlinked.
TEST_F(NodeTest, LinkingAndUnlinkingDropAValidWorld) {
    c3dNode* parent = Make("parent");
    c3dNode* node = Make("node");
    c3dNode* leaf = Make("leaf");
    parent->SetLocalMatrix(TurnedParent());
    node->SetLocalMatrix(Translation(1, 0, 0));
    leaf->SetLocalMatrix(Translation(0, 1, 0));
    leaf->SetParent(node);
    ExpectVectorNear(leaf->WorldMatrix().Translation(), {1, 1, 0});
    parent->WorldMatrix();

    parent->AddChild(node);
    ExpectVectorNear(node->WorldMatrix().Translation(), {10, 2, 0});
    // (1, 1, 0) under the turn: (0, 2, 0) - (1, 0, 0) + (10, 0, 0).
    ExpectVectorNear(leaf->WorldMatrix().Translation(), {9, 2, 0});

    node->SetParent(nullptr);
    ExpectVectorNear(node->WorldMatrix().Translation(), {1, 0, 0});
    ExpectVectorNear(leaf->WorldMatrix().Translation(), {1, 1, 0});
    node->SetParent(parent);
    ExpectVectorNear(leaf->WorldMatrix().Translation(), {9, 2, 0});
    parent->Detach();
}

// A group's sphere out of a light's reach (distance > range + radius) keeps the light from every
// drawable below it, however near the drawable itself is.
TEST_F(NodeTest, AGroupOutOfALightsReachSkipsItsSubtree) {
    struct sCase {
        cVector4 groupSphere;
        bool reached;
    };
    // The light sits on the object at (20, 0, 0) with range 2: 20 > 2 + 1 skips; 6 > 2 + 5 does not.
    for (const sCase& c : {sCase{{0, 0, 0, 1}, false}, sCase{{14, 0, 0, 5}, true}}) {
        cGroup* group = new cGroup("g");
        group->SetGroupBoundingSphere(c.groupSphere);
        auto* object = new cTestObject("o");
        object->SetBoundingSphere({0, 0, 0, 1});
        object->SetLocalMatrix(Translation(20, 0, 0));
        object->SetParent(group);
        cPointLight* light = new cPointLight("p");
        light->SetLightPosition({20, 0, 0});
        light->SetRange(2.0f);
        group->CollectAffectingLight(light);
        EXPECT_EQ(object->GetAffectingLights().size(), c.reached ? 1u : 0u) << c.groupSphere.w;
        light->ForgetAffectedNodes();
        light->Release();
        group->Detach();
    }
}
