// Animators built from model files: keyframe tracks by group, baked matrix animations, cameras and
// the resources' readers.
#include "core/math/MatrixAngles.h"
#include "scene/anim/3dNodeAnimator.h"

#include "scene/Camera.h"
#include "scene/ModelRefusal.h"
#include "scene/Skined3dObject.h"
#include "scene/anim/AnimGroupTable.h"
#include "scene/anim/AnimationPlayer.h"
#include "scene/resources/AnimationResource.h"
#include "scene/resources/OptimizedMatrixAnimation.h"
#include "support/ModelFiles.h"
#include "tools/model/DemoModels.h"

#include <gtest/gtest.h>

#include <cmath>

namespace {

sModelChannel Channel(const char* name, std::vector<std::pair<float, float>> keys) {
    sModelChannel channel{name, 1, 1, {}};
    for (auto [time, value] : keys)
        channel.keys.push_back({3, value, time});
    return channel;
}

cMatrix4 At(float x, float y, float z) {
    cMatrix4 m;
    m.SetTranslation({x, y, z});
    return m;
}

class NodeAnimatorTest : public ::testing::Test {
protected:
    cModelInstance* Load(const std::function<void(cModelWriter&)>& resources, const std::vector<sModelItem>& items) {
        files.Write("models/a.mmod", [&](cModelWriter& w) {
            w.Begin("Resource");
            resources(w);
            w.End();
            w.Hierarchy(items);
        });
        model.Attach(GetResourceManager()->LoadResource("models/a.mmod"));
        if (!model) return nullptr;
        instance.Attach(model->Instantiate(0));
        return instance.Get();
    }
    ~NodeAnimatorTest() override {
        if (instance && instance->GetRoot()) instance->GetRoot()->ReleaseTree();
    }

    cModelFolder files;
    cRefPtr<cModelResource> model;
    cRefPtr<cModelInstance> instance;
};

} // namespace

TEST_F(NodeAnimatorTest, GroupsShareIndicesAndTracksPoseTheirNodes) {
    cModelInstance* i = Load(
        [](cModelWriter& w) {
            w.Animation({{"open", {Channel("rotation.h", {{0, 0}, {2, 1.5f}})}},
                         {"close", {Channel("Position.Y", {{0, 1}, {4, 3}})}}});
            w.Animation({{"open", {Channel("Position.X", {{0, 0}, {3, 6}}), Channel("Bogus", {{0, 1}})}}});
        },
        {{-1, "root", {}, {}, 0, {}},
         {0, "door", At(5, 1, 0), {0}, 0, {}},
         {0, "lid", At(0, 2, 0), {1}, 0, {}},
         {0, "still", At(7, 7, 7), {}, 0, {}}});
    ASSERT_NE(i, nullptr) << GetModelRefusal().CStr();
    c3dNode* door = i->GetNode(1);
    c3dNode* lid = i->GetNode(2);
    c3dNode* still = i->GetNode(3);
    cAnimGroupTable* table = door->GetAnimator()->GetGroupTable();
    EXPECT_EQ(table, lid->GetAnimator()->GetGroupTable());
    EXPECT_EQ(table->Find("OPEN"), 0);
    EXPECT_EQ(table->Find("close"), 1);
    EXPECT_EQ(table->Find("fire"), -1);
    EXPECT_EQ(door->GetAnimationGroupLength(0), 3.0f) << "the longest track of the group";
    EXPECT_EQ(door->GetAnimationGroupLength(1), 4.0f);

    EXPECT_EQ(i->GetRoot()->PlayAnimationGroup("Open", 1.0f), 0);
    // Only rotation channels: the door turns where it was modelled.
    EXPECT_NEAR(door->GetLocalMatrix().Translation().x, 5.0f, 1e-5f);
    EXPECT_NEAR(door->GetLocalMatrix().Translation().y, 1.0f, 1e-5f);
    EXPECT_NEAR(MatrixToYawPitchRoll(door->GetLocalMatrix()).x, 0.75f, 1e-5f);
    EXPECT_NEAR(lid->GetLocalMatrix().Translation().x, 2.0f, 1e-5f);
    EXPECT_NEAR(still->GetLocalMatrix().Translation().x, 7.0f, 1e-5f) << "no track, not moved";
    EXPECT_EQ(i->GetRoot()->PlayAnimationGroup("fire", 1.0f), -1);
}

TEST_F(NodeAnimatorTest, ChannelsWithoutATrackOrAName) {
    cModelInstance* i = Load(
        [](cModelWriter& w) {
            w.Begin("AnimationChannels");
            w.Begin("ChannelAnimation"); // before any group: skipped
            w.Str("Position.X");
            w.I32(1);
            w.I32(1);
            w.Begin("AnimationKey");
            w.I32(3);
            for (int k = 0; k < 9; ++k)
                w.F32(k == 0 ? 9.0f : 0.0f);
            w.End();
            w.End();
            w.Begin("AnimationGroupName");
            w.Str("first");
            w.End();
            w.Begin("AnimationGroupName");
            w.Str("second");
            w.End();
            w.Begin("ChannelAnimation"); // no key: stays empty
            w.Str("Dissolve");
            w.I32(1);
            w.I32(1);
            w.End();
            w.End();
        },
        {{-1, "root", {}, {0}, 0, {}}});
    ASSERT_NE(i, nullptr) << GetModelRefusal().CStr();
    auto* resource = static_cast<cAnimationResource*>(model->Resources()[0]);
    ASSERT_EQ(resource->GetTrackCount(), 2);
    for (int32_t t = 0; t < 2; ++t)
        for (int32_t c = 0; c < cAnimTrack::kChannelCount; ++c)
            EXPECT_EQ(resource->GetTrack(t)->GetChannel(c), nullptr);
    EXPECT_EQ(cAnimationResource::ChannelIndex("zoomfactor"), 9);
}

TEST_F(NodeAnimatorTest, CamerasTakeLensAndTarget) {
    cModelInstance* i = Load(
        [](cModelWriter& w) {
            w.Camera(1.0f, 2.0f, "TARGET");
            w.Camera(2.0f, 1.0f, "");
            w.Camera(0.0f, 1.0f, "nobody");
        },
        {{-1, "root", {}, {}, 0, {}},
         {0, "a", {}, {0}, 0, {}},
         {0, "b", {}, {1}, 0, {}},
         {0, "c", {}, {2}, 0, {}},
         {0, "target", At(0, 0, 10), {}, 0, {}},
         {0, "Target", {}, {}, 0, {}}});
    ASSERT_NE(i, nullptr);
    auto* a = static_cast<cCamera*>(i->GetNode(1));
    auto* b = static_cast<cCamera*>(i->GetNode(2));
    auto* c = static_cast<cCamera*>(i->GetNode(3));
    EXPECT_NEAR(a->GetFov(), 1.5707964f, 1e-6f);
    EXPECT_EQ(a->GetAspect(), 2.0f);
    EXPECT_EQ(a->GetTargetNode(), i->GetNode(4)) << "the first name match, without case";
    EXPECT_NEAR(b->GetFov(), 0.9272952f, 1e-6f);
    EXPECT_EQ(b->GetTargetNode(), nullptr);
    EXPECT_EQ(c->GetFov(), cCamera("default").GetFov()) << "zoom 0 keeps the default";
    EXPECT_EQ(c->GetTargetNode(), nullptr);
}

TEST_F(NodeAnimatorTest, BakedFramesByTime) {
    cRefPtr<cOptimizedMatrixAnimation> animation;
    animation.Attach(new cOptimizedMatrixAnimation());
    animation->SetBoneCount(1);
    cOptimizedMatrixAnimation::Track five{2.0f, "wave", {}};
    for (int f = 0; f < 5; ++f)
        five.matrices.insert(five.matrices.end(), 12, static_cast<float>(f));
    animation->AddTrack(five);
    animation->AddTrack({0.0f, "still", std::vector<float>(12, 9.0f)});
    animation->AddTrack({1.0f, "empty", {}});
    const struct {
        int32_t track;
        float time;
        float frame; // -1: none
    } cases[] = {{0, 0.0f, 0}, {0, 1.0f, 2}, {0, 1.99f, 3}, {0, 2.0f, 0},  {0, 3.0f, 2},  {0, -1.0f, 0},
                 {0, NAN, 0},  {1, 5.0f, 9}, {2, 0.5f, -1}, {3, 0.0f, -1}, {-1, 0.0f, -1}};
    for (const auto& c : cases) {
        const float* m = animation->FindFrame(c.track, c.time);
        if (c.frame < 0)
            EXPECT_EQ(m, nullptr) << c.track << " " << c.time;
        else if (m)
            EXPECT_EQ(*m, c.frame) << c.track << " " << c.time;
        else
            ADD_FAILURE() << c.track << " " << c.time;
    }
    animation->SetBoneCount(3);
    cOptimizedMatrixAnimation::Track seven{1.0f, "seven", std::vector<float>(7 * 12, 1.0f)};
    animation->AddTrack(seven);
    EXPECT_NE(animation->FindFrame(3, 0.9f), nullptr);
    animation->SetBoneCount(0);
    EXPECT_EQ(animation->FindFrame(0, 0.0f), nullptr) << "no bones, no frame";

    cRefPtr<cAnimGroupTable> table;
    table.Attach(new cAnimGroupTable());
    table->SetLength(1, 5.0f);
    animation->RegisterGroups(*table);
    EXPECT_EQ(table->GetLength(0), 2.0f);
    EXPECT_EQ(table->GetLength(1), 5.0f) << "a longer group keeps its length";

    // Two bones, three frames: at 0.6 of the cycle frame 0.6 x 2 = 1 starts at matrix 1 x 2.
    cRefPtr<cOptimizedMatrixAnimation> pair;
    pair.Attach(new cOptimizedMatrixAnimation());
    pair->SetBoneCount(2);
    cOptimizedMatrixAnimation::Track frames{1.0f, "walk", {}};
    for (int m = 0; m < 6; ++m)
        frames.matrices.insert(frames.matrices.end(), 12, static_cast<float>(m));
    pair->AddTrack(frames);
    ASSERT_NE(pair->FindFrame(0, 0.6f), nullptr);
    EXPECT_EQ(*pair->FindFrame(0, 0.6f), 2.0f);
    EXPECT_EQ(*pair->FindFrame(0, 1.4f), 0.0f);
}

TEST_F(NodeAnimatorTest, BakedAnimationsDriveSkinsAndAnimatorsKeepTheModel) {
    std::vector<float> frames;
    for (int f = 0; f < 3; ++f)
        for (int m = 0; m < 12; ++m)
            frames.push_back(m == 3 ? static_cast<float>(f) : (m == 0 || m == 5 || m == 10 ? 1.0f : 0.0f));
    cModelInstance* i = Load(
        [&](cModelWriter& w) {
            w.Mesh("SkinedMesh", FanMesh(3));
            w.BakedAnimation(1, {{1.0f, "wave", frames}});
        },
        {{-1, "root", {}, {}, 0, {}}, {0, "skin", {}, {0, 1}, 0, {}}, {0, "part", {}, {}, 0, {}}});
    ASSERT_NE(i, nullptr) << GetModelRefusal().CStr();
    auto* skin = static_cast<cSkined3dObject*>(i->GetNode(1));
    auto* skinAnimator = ClassCast<cOptimized3dNodeAnimator>(skin->GetAnimator());
    auto* partAnimator = ClassCast<cOptimized3dNodeAnimator>(i->GetNode(2)->GetAnimator());
    ASSERT_NE(skinAnimator, nullptr);
    ASSERT_NE(partAnimator, nullptr);
    EXPECT_FALSE(skinAnimator->enabled);
    EXPECT_TRUE(partAnimator->enabled);
    EXPECT_EQ(i->GetNode(0)->GetAnimationGroupLength(0), 1.0f);

    // Everything is dropped but the tree: the animators still read live frames.
    c3dNode* root = i->GetRoot();
    instance.Reset();
    model.Reset();
    EXPECT_EQ(root->PlayAnimationGroup("wave", 0.6f), 0);
    ASSERT_NE(skin->GetCurrentFrame(), nullptr);
    EXPECT_EQ(skin->GetCurrentFrame()[3], 1.0f);
    root->ReleaseTree();
}

// The player of the demo fighter made by the model tool: frame 0 shows the gear up, frame 20 the
// gear down with the wings spread, frame 40 the wings folded; the mirrored left wing stays turned
// round while it folds.
TEST_F(NodeAnimatorTest, ThePlayerShowsFramesOfTheFighterModel) {
    const std::vector<uint8_t> bytes = BuildFighter();
    files.folder.Write("units/fighter/fighter.mmod", std::string(bytes.begin(), bytes.end()));
    model.Attach(GetResourceManager()->LoadResource("units/fighter/fighter.mmod"));
    ASSERT_TRUE(model) << GetModelRefusal().CStr();
    instance.Attach(model->Instantiate(0));
    c3dNode* root = instance->GetRoot();
    ASSERT_NE(root, nullptr);
    c3dNode* gear = root->FindChild("gear_l", true);
    c3dNode* wing = root->FindChild("lwing", true);
    ASSERT_TRUE(gear && wing);

    cAnimationPlayer player(root);
    EXPECT_EQ(player.FindAnimation("fire"), -1);
    const int32_t index = player.FindAnimation("default");
    ASSERT_GE(index, 0);
    const struct {
        float frame, gearRoll, wingRoll;
    } frames[] = {{0, -1.5f, 0}, {10, -0.75f, 0}, {20, 0, 0}, {30, 0, 0.7f}, {40, 0, 1.4f}, {55, 0, 1.4f}};
    for (const auto& f : frames) {
        player.SetFrame(index, f.frame, 1);
        EXPECT_NEAR(MatrixToYawPitchRoll(gear->GetLocalMatrix()).z, f.gearRoll, 1e-4f) << "frame " << f.frame;
        EXPECT_NEAR(MatrixToYawPitchRoll(wing->GetLocalMatrix()).z, f.wingRoll, 1e-4f) << "frame " << f.frame;
        EXPECT_NEAR(std::fabs(MatrixToYawPitchRoll(wing->GetLocalMatrix()).x), 3.14159265f, 1e-4f);
        EXPECT_NEAR(wing->GetLocalMatrix().Translation().x, -0.6f, 1e-5f);
    }
    // A player of no model, and a frame that is no number, show nothing.
    cAnimationPlayer none(nullptr);
    EXPECT_EQ(none.FindAnimation("default"), -1);
    none.SetFrame(0, 10, 1);
    player.SetFrame(index, std::nanf(""), 1);
    EXPECT_NEAR(MatrixToYawPitchRoll(wing->GetLocalMatrix()).z, 1.4f, 1e-4f);
}

// A baked frame holds three columns of four floats: column j fills entry j of the four rows, and the
// fourth column is (0, 0, 0, 1). A disabled animator samples nothing.
TEST(OptimizedNodeAnimator, AFrameOfColumnsBecomesTheLocalMatrix) {
    cRefPtr<cOptimizedMatrixAnimation> animation;
    animation.Attach(new cOptimizedMatrixAnimation());
    animation->SetBoneCount(1);
    cOptimizedMatrixAnimation::Track track;
    track.duration = 1.0f;
    track.name = "wave";
    for (int v = 1; v <= 12; ++v)
        track.matrices.push_back(static_cast<float>(v));
    animation->AddTrack(track);

    cRefPtr<cOptimized3dNodeAnimator> animator;
    animator.Attach(new cOptimized3dNodeAnimator());
    animator->animation = animation.Get();
    cMatrix4 out;
    for (auto& row : out.m)
        for (float& value : row)
            value = 7.0f; // whatever the caller's matrix held
    ASSERT_TRUE(animator->SampleMatrix(out, 0, 0.25f));
    const float expected[4][4] = {{1, 5, 9, 0}, {2, 6, 10, 0}, {3, 7, 11, 0}, {4, 8, 12, 1}};
    for (int r = 0; r < 4; ++r)
        for (int c = 0; c < 4; ++c)
            EXPECT_EQ(out.m[r][c], expected[r][c]) << r << "," << c;
    float channel = 0.0f;
    EXPECT_FALSE(animator->SampleChannel(channel, 0, 10, 0.25f));
    animator->enabled = false;
    EXPECT_FALSE(animator->SampleMatrix(out, 0, 0.25f));
}

// Bones bind by weight-map name without case, only from below the skinned object; a bone carries
// its position, turn and value. The bone nodes come after the skin in the model, so their
// animators end with the modelled pose of the node for absent channels, as every other node.
TEST_F(NodeAnimatorTest, BonesBelowTheSkinBindByWeightMapName) {
    sModelMesh skinMesh = FanMesh(3);
    skinMesh.weightNames = {"Arm", "leg"};
    cModelInstance* i = Load(
        [&](cModelWriter& w) {
            w.Mesh("SkinedMesh", skinMesh);                          // 0
            w.Bone("arm", {0, 1, 0}, {0.5f, 0.25f, 0.125f}, 7.0f);  // 1
            w.Bone("LEG", {0, 2, 0}, {0.3f, 0, 0}, 8.0f);            // 2
            w.Bone("arm", {9, 9, 9}, {0, 0, 0}, 9.0f);               // 3: outside the skin
            w.Animation({{"idle", {Channel("Position.X", {{0, 0}, {1, 1}})}}}); // 4
        },
        {{-1, "root", {}, {4}, 0, {}},
         {0, "skin", {}, {0}, 0, {}},
         {1, "armnode", At(0, 1.5f, 0), {1}, 0, {}},
         {2, "legnode", {}, {2}, 0, {}},
         {0, "aside", {}, {3}, 0, {}}});
    ASSERT_NE(i, nullptr) << GetModelRefusal().CStr();
    auto* skin = ClassCast<cSkined3dObject>(i->GetNode(1));
    ASSERT_NE(skin, nullptr);
    ASSERT_EQ(skin->GetBoneCount(), 2);
    const cSkined3dObject::Bone* arm = skin->GetBone(0);
    EXPECT_EQ(arm->node.Get(), i->GetNode(2));
    EXPECT_EQ(arm->position, (cVector3{0, 1, 0}));
    EXPECT_EQ(arm->rotation, (cVector3{0.5f, 0.25f, 0.125f}));
    EXPECT_EQ(arm->value, 7.0f);
    EXPECT_EQ(skin->GetBone(1)->node.Get(), i->GetNode(3));
    EXPECT_EQ(skin->GetBone(1)->value, 8.0f);
    EXPECT_EQ(i->GetNode(2)->GetAnimator()->defaultPosition, (cVector3{0, 1.5f, 0}));
}

TEST(AnimationChannels, NamesSelectTheirChannelWithoutCase) {
    const struct {
        const char* name;
        int32_t index;
    } cases[] = {{"Position.X", 0}, {"position.y", 1}, {"POSITION.Z", 2}, {"Rotation.H", 3}, {"rotation.p", 4},
                 {"Rotation.B", 5}, {"Scale.X", 6},    {"scale.y", 7},    {"Scale.Z", 8},    {"ZoomFactor", 9},
                 {"dissolve", 10},  {"Rotation", -1},  {"", -1}};
    for (const auto& c : cases)
        EXPECT_EQ(cAnimationResource::ChannelIndex(c.name), c.index) << c.name;
}
