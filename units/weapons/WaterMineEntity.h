#pragma once
// A water mine (type code 52): a bomb laid at rest that floats to its class's FloatingDepth just
// under the waves (following a quarter of their height), asks the host to arm it once it has
// settled (MT_WATERMINE_ARM), and, armed, bursts when a ship's hull box comes within its trigger
// radius, when a depth charge passes within it, or when a projectile other than a mine strikes it.
// The burst is an area blast with the class's water burst on the surface above. A mine that times
// out goes without a blast. Its class name is "WaterMine" (the scene template's).
#include "units/weapons/BombEntity.h"

#include <memory>
#include <vector>

class MEntityModel;
class MWaterMine;

class MWaterMineEntity : public MBombEntity {
public:
    static constexpr int32_t kTypeCode = 52;

    explicit MWaterMineEntity(int32_t wantedId = 0);
    ~MWaterMineEntity() override;

    const char* GetClassName() const override { return "WaterMine"; }
    static MWaterMineEntity* FromEntity(SEntity* entity) { return dynamic_cast<MWaterMineEntity*>(entity); }
    const MWaterMine* MineClass() const;

    // Armed, the mine shows its class's model, which stands in the spatial grid: shells and
    // torpedoes that run into it strike it (and set it off).
    void Arm();
    bool IsArmed() const { return armed; }
    MEntityModel* ArmedModel() const { return armedModel.get(); }
    void* GetGridItem() override;
    c3dNode* GetSceneNode() override;
    // The bomb's move; the armed model follows the mine.
    void Move(float dt) override;
    // MT_WATERMINE_ARM arms the mine; the rest go to the bomb.
    bool HandleMessage(const MNetEntMsg& message) override;
    // A hit on an armed mine by anything but a mine sets it off; the hit is never taken (the
    // parent is offered it).
    bool HandleHit(HitRecord& hit) override;
    // Removed by harm: the blast and the water burst above the mine.
    void OnRemoved() override;
    void OnEnterWater() override;
    void JoinWorldList() override;
    void LeaveWorldList() override;

    // The under-water velocity step over water of the given height; on the host (not client) the
    // arm request, and for an armed mine the ships and depth charges that set it off. True when
    // it was set off.
    bool FloatStep(float t, float waterHeight, const std::vector<SEntity*>& ships,
                   const std::vector<SEntity*>& charges, bool client);
    // Arm requests the step has posted (they go to the host).
    int32_t armRequests = 0;

protected:
    // The second phase: air damage share, released at once at rest, not armed.
    void ActivateKind() override;
    void MoveUnderWater(float t) override;
    void StepUnderWater(float t) override;

private:
    // Posts the arm request to the host (a single player's mine arms at once).
    void RequestArm();
    // The model goes before its node tree: its volumes point into the tree.
    void ReleaseArmedModel();

    std::unique_ptr<MEntityModel> armedModel;
    c3dNode* armedRoot = nullptr;

    bool armed = false;
    bool inMineList = false;
};
