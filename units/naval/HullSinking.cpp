// What a sinking hull leaves on the water: sink effects where it goes under, burning oil around it,
// floating debris once it is deep.
#include "core/DebugLog.h"
#include "core/math/FloatToInt.h"
#include "core/random/RandomThreads.h"
#include "physics/dynamics/Body.h"
#include "physics/geometry/Conversions.h"
#include "scene/3dNode.h"
#include "scene/SceneGeometryFactory.h"
#include "scene/resources/SceneGeometryInstance.h"
#include "scene/resources/SceneGeometryResource.h"
#include "units/naval/Ship.h"
#include "units/naval/ShipGlobals.h"
#include "units/classes/ShipClass.h"
#include "units/naval/FloatingDebris.h"
#include "units/naval/PlayOutEffect.h"
#include "units/naval/ShipHull.h"
#include "world/GameWorld.h"
#include "world/scene/DebrisManager.h"

#include <algorithm>
#include <cmath>
#include <cstddef>
#include <cstdio>

namespace {

cMatrix4 BodyMatrix(const Dyn::Body& body) {
    return Dyn::ToMatrix44(body.GetTransform());
}

// A copy of the model file's node tree that no scene holds, or null when the file cannot be
// loaded.
c3dNode* CloneModel(const cString& fileName) {
    cRefPtr<cSceneGeometryResource> model;
    model.Attach(ToResource(fileName));
    if (!model) return nullptr;
    cRefPtr<cSceneGeometryInstance> instance;
    instance.Attach(model->BuildInstance(0, 0.0f));
    c3dNode* root = instance ? instance->GetRootNode() : nullptr;
    if (!root) return nullptr;
    auto* clone = new c3dNode(root->GetName());
    root->CopyTo(clone, 6, nullptr);
    // The built tree was only the pattern of the copy.
    root->ReleaseTree();
    return clone;
}

} // namespace

int32_t MShipHull::SpawnSinkEffect() {
    if (!body || RandomUInt(1) % 5 != 0) return 0;
    Dyn::Vec3 lo, hi;
    body->GetBounds(lo, hi);
    const cVector3 local{RandomFloat(1, lo.x, hi.x), 0.0f, RandomFloat(1, lo.z, hi.z)};
    cVector3 world;
    TransformPoint(world, local, BodyMatrix(*body));
    if (!(world.y < 0.0f)) return 0;
    const MShipGlobals* globals = GetShipGlobals();
    return PlayOutEffectAt(globals ? globals->sinkEffect : nullptr, {world.x, 0.0f, world.z}) ? 1 : 0;
}

int32_t MShipHull::SpawnBurningOil() {
    const MShipClass* cls = Class();
    if (!cls || !ship) return 0;
    const float along = cls->length * 1.5f;
    const float across = cls->width * 1.5f;
    // No cell is longer than 15 m; a class of hostile measures gets no more cells than a hull of
    // 10 km would.
    constexpr int32_t kMaxCells = 1000;
    const int32_t nL = FloatToInt(along / 15.0f + 1.0f, 1, kMaxCells);
    const int32_t nW = FloatToInt(across / 15.0f + 1.0f, 1, kMaxCells);
    const float cellL = along / static_cast<float>(nL);
    const float cellW = across / static_cast<float>(nW);
    const float deck = cls->buoyancyPoints.empty() ? 0.0f : cls->buoyancyPoints.front().deck;
    const MShipGlobals* globals = GetShipGlobals();
    cEffectDef* oil = globals ? globals->burningOilEffect : nullptr;
    const cMatrix4& m = ship->GetWorldMatrix();
    int32_t started = 0;
    for (int32_t w = 0; w < nW; ++w)
        for (int32_t l = 0; l < nL; ++l) {
            if (RandomUInt(1) % 3000 != 0) continue;
            const float x = -across / 2.0f + cellW * (static_cast<float>(w) + RandomFloat(1, 0.0f, 1.0f));
            const float z = -along / 2.0f + cellL * (static_cast<float>(l) + RandomFloat(1, 0.0f, 1.0f));
            cVector3 world;
            TransformPoint(world, {x, deck, z}, m);
            if (world.y < 0.0f && PlayOutEffectAt(oil, {world.x, 0.0f, world.z})) ++started;
        }
    return started;
}

std::vector<FloatingDebrisItem> PlanFloatingDebris(int32_t shipType, const cMatrix4& transform, const cVector3& size,
                                                   const std::vector<float>& cumulativeWeights, float numPerMeter) {
    std::vector<FloatingDebrisItem> items;
    if (shipType == 14 || shipType == 8) return items;
    const float count = numPerMeter * size.z;
    const size_t models = cumulativeWeights.size();
    // Nothing to draw from without models; a hostile count is bounded by what a hull can spill.
    if (!(count > 0.0f) || models == 0) return items;
    // A count a rounding error above a whole number (0.3 a metre of 100 m) makes that number.
    const int32_t total = std::max(static_cast<int32_t>(std::ceil(std::min(count, 10000.0f) - 1e-4f)), 1);
    items.reserve(static_cast<size_t>(total));
    for (int32_t i = 1; i - 1 < total; ++i) {
        FloatingDebrisItem item;
        const float r = RandomFloat(1, 0.0f, 1.0f);
        item.model = static_cast<int32_t>(models - 1);
        for (size_t k = 0; k < models; ++k)
            if (cumulativeWeights[k] > r) {
                item.model = static_cast<int32_t>(k);
                break;
            }
        const float heading = RandomFloat(1, 0.0f, 6.2831855f);
        const float pitch = RandomFloat(1, -0.10472f, 0.10472f);
        const float roll = RandomFloat(1, -0.10472f, 0.10472f);
        MatrixFromAngles(item.frame, {}, {heading, pitch, roll}, {1.0f, 1.0f, 1.0f});
        cVector3 at = transform.Translation() + transform.Axis(0) * RandomFloat(1, -size.x, size.x) +
                      transform.Axis(1) * RandomFloat(1, -size.y, size.y) +
                      transform.Axis(2) * RandomFloat(1, -2.0f * size.z / 3.0f, 2.0f * size.z / 3.0f);
        // Each piece starts under the surface.
        at.y = std::min(at.y, -2.0f);
        item.frame.SetTranslation(at);
        item.lifetime = 60.0f + RandomFloat(1, 0.0f, 20.0f);
        std::snprintf(item.name.data(), item.name.size(), "wreck_%d", i);
        items.push_back(item);
    }
    return items;
}

int32_t SpawnFloatingDebris(int32_t shipType, const cMatrix4& transform, const cVector3& size) {
    const MShipGlobals* globals = GetShipGlobals();
    if (!globals) return 0;
    const size_t models = std::min(globals->floatingDebrisModels.size(), globals->floatingDebrisWeights.size());
    const std::vector<float> weights(globals->floatingDebrisWeights.begin(),
                                     globals->floatingDebrisWeights.begin() + static_cast<std::ptrdiff_t>(models));
    const std::vector<FloatingDebrisItem> items =
        PlanFloatingDebris(shipType, transform, size, weights, globals->debrisNumPerMeter);
    MDebrisManager* debris = g_World ? g_World->timedEntities.get() : nullptr;
    if (!debris) return 0;
    debris->SetSplashTuning(globals->debris.splashSpeed, globals->debris.splashFxId);
    int32_t handed = 0;
    for (const FloatingDebrisItem& item : items) {
        // A model that is missing from the data leaves its piece out.
        c3dNode* clone = CloneModel(globals->floatingDebrisModels[static_cast<size_t>(item.model)]);
        if (!clone) continue;
        clone->SetName(cString(item.name.data()));
        clone->SetLocalMatrix(item.frame);
        clone->SetDissolve(1.0f, false);
        if (g_World && g_World->scene) clone->SetScene(g_World->scene.Get());
        MDebrisPieceDesc desc;
        desc.node = clone;
        desc.lifetime = item.lifetime;
        // Lighter than water: the pieces come up and float.
        desc.buoyancyDivisor = 0.7f;
        desc.ownsNode = true;
        debris->AddPiece(desc, true);
        ++handed;
    }
    const cVector3 at = transform.Translation();
    DebugPrintf("floating debris: %d pieces at (%.0f, %.0f)", handed, static_cast<double>(at.x),
                static_cast<double>(at.z));
    return handed;
}
