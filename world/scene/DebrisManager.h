#pragma once
// Pieces that break off planes and ships become free rigid bodies that float, bob, splash and
// finally sink or fade out; the manager owns them for the whole game. It also runs the delayed
// switches of destroyed stationary units' models to their last variant. The game object holds
// one; the world update applies buoyancy once per fixed step and the in-game frame moves the
// pieces' nodes and retires them.
#include "core/helpers/CallCounter.h"
#include "core/math/Vector3.h"

#include <array>
#include <cstdint>
#include <functional>
#include <vector>

class c3dNode;
class MEntityModel;
namespace Dyn {
class Body;
class Scene;
struct ShapeDesc;
} // namespace Dyn

struct MDelayedVariantSwitch {
    MEntityModel* model = nullptr;
    float delay = 0.0f;
};

struct MDebrisPieceDesc {
    c3dNode* node = nullptr;
    float lifetime = 0.0f;
    cVector3 linearVelocity;
    cVector3 angularVelocity;
    // Optional; without it the body's box comes from the node's bounding box.
    Dyn::ShapeDesc* shape = nullptr;
    // The body's centre in the node's own frame.
    cVector3 centreOffset;
    int32_t reserved = 0;
    // Stored as the body's user data.
    void* user = nullptr;
    // 1 balances gravity when fully submerged; above 1 the piece sinks.
    float buoyancyDivisor = 1.0f;
    // The node is a clone that no scene holds: when the pieces are cleared or the manager goes
    // before the piece retires, its tree goes too (a retiring piece's node is let go in any case).
    bool ownsNode = false;
};

struct MDebrisPiece {
    c3dNode* node = nullptr;
    float lifetime = 0.0f;
    int32_t reserved = 0;
    Dyn::Body* body = nullptr;
    cVector3 centreOffset;
    float buoyancyDivisor = 1.0f;
    bool ownsNode = false;
};

class MDebrisManager {
public:
    // Falls through the surface faster than the first speed (m/s) splash with the first effect,
    // faster than the second with the second; the ship tuning's "Debris" values, these until the
    // units hand them over.
    static constexpr float kSplashSpeed[2] = {5.0f, 20.0f};
    static constexpr float kSplashFxId[2] = {9.0f, 52.0f};
    static constexpr float kFadeTime = 5.0f;
    static constexpr float kSinkDepth = -50.0f;
    // Starts an effect by its id at a point; the game installs the effect system's.
    using SplashFunction = std::function<void(int32_t effectId, const cVector3& at)>;

    // Pieces go to physicsScene, which must outlive the manager's pieces.
    explicit MDebrisManager(Dyn::Scene* physicsScene = nullptr) : scene(physicsScene) {}
    // The bodies stay with the physics scene, which removes them itself when it goes; the nodes
    // the manager owns go.
    ~MDebrisManager();

    void SetPhysicsScene(Dyn::Scene* physicsScene) { scene = physicsScene; }
    void SetSplashFunction(SplashFunction function) { splash = std::move(function); }
    bool HasSplashFunction() const { return static_cast<bool>(splash); }
    // The splash speeds and effect ids ("SplashSpeed", "SplashFXID"), slow then fast.
    void SetSplashTuning(const std::array<float, 2>& speeds, const std::array<float, 2>& effectIds) {
        splashSpeed = speeds;
        splashFxId = effectIds;
    }

    // Makes the piece's body from its node's world matrix and size; with scaleVelocity heavier
    // pieces start slower and lighter ones faster. Nothing without a physics scene or node (an
    // owned node is let go).
    void AddPiece(const MDebrisPieceDesc& desc, bool scaleVelocity);
    // Lifts every piece by its submerged fraction and damps it by the same; dt is not used.
    void StepBuoyancy(float dt);
    // Counts the variant switches down and moves, splashes, fades and retires the pieces;
    // stepFraction is how far the world clock is between its last two steps (0..1).
    void Update(float frameTime, float stepFraction = 0.0f);
    // Hands every body back to the physics scene and forgets the pieces and switches.
    void Clear();

    int32_t GetVariantSwitchCount() const { return static_cast<int32_t>(switches.size()); }
    std::vector<MDelayedVariantSwitch>& VariantSwitches() { return switches; }
    const std::vector<MDebrisPiece>& Pieces() const { return pieces; }

    const cCallCounter& Updates() const { return updates; }
    const cCallCounter& Steps() const { return steps; }

private:
    void Release(MDebrisPiece& piece);

    std::vector<MDelayedVariantSwitch> switches;
    std::vector<MDebrisPiece> pieces;
    Dyn::Scene* scene;
    SplashFunction splash;
    std::array<float, 2> splashSpeed{kSplashSpeed[0], kSplashSpeed[1]};
    std::array<float, 2> splashFxId{kSplashFxId[0], kSplashFxId[1]};
    cCallCounter updates;
    cCallCounter steps;
};
