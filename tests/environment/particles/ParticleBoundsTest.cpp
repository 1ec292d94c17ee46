// The developers' bounds view of the particle systems: with "show boundings" on, the manager queues
// the bounding sphere of every system it tests for a camera, with the camera's clip code, so the
// debug drawing shows it blue when wholly in view and red otherwise.
#include "core/math/PlaneSet.h"
#include "environment/particles/ParticleManager.h"
#include "environment/particles/ParticleSystem.h"
#include "render/debug/DebugDraw.h"
#include "scene/Camera.h"
#include "scene/DebugFlags.h"
#include "support/ScriptedRenderer.h"
#include "tests/environment/particles/ParticleTestText.h"

#include <gtest/gtest.h>

#include <string>

namespace {

cRefPtr<QkParticleSystem> SystemAt(const cVector3& at, float radius, bool underWater = false,
                                   bool hasReflection = false) {
    const auto def = ParticleDefFromText(OneEmitterSystem("", "", ""));
    def->underWater = underWater;
    def->hasReflection = hasReflection;
    cRefPtr<QkParticleSystem> system;
    system.Attach(new QkParticleSystem(def.Get()));
    cMatrix4 world;
    world.SetTranslation(at);
    system->SetLocalMatrix(world);
    system->SetBoundingSphere({0.0f, 0.0f, 0.0f, radius});
    return system;
}

cRefPtr<cCamera> CameraLooking(float z, int32_t renderMode) {
    cRefPtr<cCamera> camera;
    camera.Attach(new cCamera(cString("view")));
    camera->SetPassIndex(0);
    camera->SetNearPlane(1.0f);
    camera->SetFarPlane(1000.0f);
    camera->SetAspect(1.0f);
    camera->SetRenderMode(renderMode);
    camera->LookAt({0.0f, 0.0f, 0.0f}, {0.0f, 0.0f, z});
    return camera;
}

struct sBoundsOff {
    ~sBoundsOff() { GetDebugFlags()->showBoundings = 0; }
};

} // namespace

TEST(ParticleBounds, ShownBoundingsQueueEveryTestedSystemWithItsClipCode) {
    cScriptedRenderer s;
    auto* manager = new cParticleManager(); // owned by the singleton registry
    cRefPtr<cCamera> camera;
    camera.Attach(new cCamera(cString("view")));
    camera->SetPassIndex(0);
    camera->SetNearPlane(1.0f);
    camera->SetFarPlane(1000.0f);
    camera->SetAspect(1.0f);
    camera->LookAt({0.0f, 0.0f, 0.0f}, {0.0f, 0.0f, 1.0f});
    // Whole in view, across the near plane, and behind the eye; made, each joins the manager.
    auto whole = SystemAt({0.0f, 0.0f, 100.0f}, 5.0f);
    auto across = SystemAt({0.0f, 0.0f, 2.0f}, 4.0f);
    auto behind = SystemAt({0.0f, 0.0f, -100.0f}, 5.0f);
    sBoundsOff off;

    manager->Update(camera.Get(), nullptr);
    EXPECT_EQ(GetDebugDraw()->SphereCount(), 0u);

    GetDebugFlags()->showBoundings = 1;
    manager->Update(camera.Get(), nullptr);
    const std::vector<cDebugDraw::sSphere> spheres = GetDebugDraw()->Spheres();
    ASSERT_EQ(spheres.size(), 3u);
    EXPECT_EQ(spheres[0].colourCode, static_cast<uint32_t>(cPlaneSet::kInside));
    EXPECT_EQ(spheres[0].centre.z, 100.0f);
    EXPECT_EQ(spheres[0].radius, 5.0f);
    EXPECT_EQ(spheres[0].camera, camera.Get());
    // Across the near plane: neither wholly inside nor outside.
    EXPECT_NE(spheres[1].colourCode, static_cast<uint32_t>(cPlaneSet::kInside));
    EXPECT_NE(spheres[1].colourCode, static_cast<uint32_t>(cPlaneSet::kOutside));
    EXPECT_EQ(spheres[1].radius, 4.0f);
    EXPECT_EQ(spheres[2].colourCode, static_cast<uint32_t>(cPlaneSet::kOutside));
    EXPECT_EQ(spheres[2].centre.z, -100.0f);
    EXPECT_TRUE(whole->visible);
    EXPECT_FALSE(behind->visible);

    // The end of the frame draws the pass-0 spheres and empties the queue.
    GetDebugDraw()->DrawEndOfFrame();
    EXPECT_EQ(GetDebugDraw()->SphereCount(), 0u);
}

// Which systems a frame writes: an underwater system only for a camera that is not the plain
// above-water one (render mode 0), and one behind the main camera only when it shows in the
// water's mirror camera and its definition asks for reflections.
TEST(ParticleBounds, UnderwaterSystemsNeedASeaCameraAndReflectedOnesShowInTheMirror) {
    cScriptedRenderer s;
    auto* manager = new cParticleManager(); // owned by the singleton registry
    auto ahead = SystemAt({0.0f, 0.0f, 100.0f}, 5.0f);
    auto underwaterAhead = SystemAt({0.0f, 0.0f, 100.0f}, 5.0f, true);
    auto behind = SystemAt({0.0f, 0.0f, -100.0f}, 5.0f);
    auto reflectedBehind = SystemAt({0.0f, 0.0f, -100.0f}, 5.0f, false, true);
    const auto mirror = CameraLooking(-1.0f, 0);

    struct sCase {
        int32_t renderMode;
        bool withMirror;
        bool ahead, underwaterAhead, behind, reflectedBehind;
    };
    const sCase cases[] = {
        {0, false, true, false, false, false},
        {0, true, true, false, false, true},
        {3, false, true, true, false, false},
        {3, true, true, true, false, true},
    };
    for (const sCase& c : cases) {
        const auto camera = CameraLooking(1.0f, c.renderMode);
        manager->Update(camera.Get(), c.withMirror ? mirror.Get() : nullptr);
        const std::string what = "mode " + std::to_string(c.renderMode) + (c.withMirror ? " with mirror" : "");
        EXPECT_EQ(ahead->visible, c.ahead) << what;
        EXPECT_EQ(underwaterAhead->visible, c.underwaterAhead) << what;
        EXPECT_EQ(behind->visible, c.behind) << what;
        EXPECT_EQ(reflectedBehind->visible, c.reflectedBehind) << what;
    }
}
