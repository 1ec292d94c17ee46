#pragma once
// A land airfield: the unit that carries an air-base part and gives it a runway, hangar buildings
// with their taxi paths, camera points and an apron traffic. It fills the part from its scene
// properties, its "_airBase" save table or its creation message, hands it its messages and steps it
// late in each world step. Losing every hangar brings it down (or, under a command building, puts it
// into its inferior failure).
#include "core/math/Matrix4.h"
#include "units/OrderTargetReceiver.h"
#include "units/Vehicle.h"
#include "units/bases/AirBase.h"
#include "units/cameras/CameraReference.h"
#include "world/SpatialGrid.h"
#include "world/entity/AimPointSource.h"
#include "world/update/PriorityList.h"

#include <array>
#include <vector>

class MAirfieldCreateMsg;
class MUnitHelperBot;
class MWeaponGameUnit;
class PathBase;

// One hangar: its building (a land fort) and the entities whose paths planes take into it and out of
// it (entity ids, 0 for none).
struct AirfieldHangar {
    uint16_t building = 0;
    uint16_t entryPath = 0;
    uint16_t exitPath = 0;
};

class MAirfield : public MVehicle, public MAirBaseCarrier, public MOrderTargetReceiver, public cAimPointSource {
public:
    // "Hangar 1" .. "Hangar 10".
    static constexpr int32_t kMaxHangars = 10;
    // The points of living hangars kept for aiming and the hangar test.
    static constexpr int32_t kMaxHangarPoints = 6;

    explicit MAirfield(bool lowRange = true, int32_t wantedId = 0);
    ~MAirfield() override;

    MAirBase& AirBasePart() override { return airBase; }
    // A networked unit of its own kind: orders, recon and the planes' aim points reach it as such.
    bool IsType(int32_t code) const override {
        return code == EntityType::kNetEntity || code == EntityType::kAirfield || MVehicle::IsType(code);
    }
    // The heading of the airfield's own forward axis (the runway's).
    float GetYaw() override;
    // Where the first standing hangar is; the airfield's own place without one.
    void GetWorldPositionCopy(cVector3& out) override;
    // Attackers aim at the standing hangar buildings, not at the airfield itself.
    void CollectInto(std::vector<SEntity*>& list) override;
    // A standing hangar's point (the airfield's frame), as RandomHangarPoint.
    void GetTargetPoint(cVector3& out, intptr_t, intptr_t, intptr_t, intptr_t, intptr_t, intptr_t) override {
        out = RandomHangarPoint();
    }
    // Attacking planes fly at a standing hangar and pick again once the one they chose is gone;
    // the attacker's precision and weights play no part.
    cVector3 PickAimPoint(const cVector3&, const cVector3&, float, float, float, float) override {
        return RandomHangarPoint();
    }
    bool IsAimPointValid(const cVector3& point) override { return IsNearHangar(point.x, point.y, point.z); }
    // The unit lists, then the airfields' own list (69), where scripts find airfields by name.
    void JoinWorldList() override;
    void LeaveWorldList() override;
    // The airfield's, then every hangar building's.
    void SetPartyAndRace(int32_t newParty, int32_t newRace, const int32_t* skipCode) override;
    void SetInvincible(float value) override;
    // The orders and fire target (made at activation); a scene airfield's weapon platforms and,
    // off a client, its weapon director.
    void Activate() override;
    MUnitHelperBot* WeaponDirector() const override { return helperBot.get(); }
    void CreateWeaponDirector() override;
    cCommandObject* GetCommandObject() override;
    MWeaponGameUnit* GetGameUnit() const { return gameUnitPart.get(); }
    // "launchairstrike" (the air base's), "follow" (the vehicle's), "settarget", "cleartarget" and
    // "clearorders".
    bool AcceptsOrder(const char* orderName, const SEntity* target) const override;
    // The orders the map offers for the airfield.
    static bool IsOrderAvailable(const char* orderName);
    // "settarget" makes the target the primary fire target; "cleartarget" and "clearorders" clear it.
    void ExecuteOrder(const char* orderName, SEntity* target) override;
    // The failure messages, then the air-base messages, then the vehicle's.
    bool HandleMessage(const MNetEntMsg& message) override;
    void Load() override;
    void Save(cPropertySink& visitor) const override;
    // Unless dead: the traffic's frame, and the local player's own airfield is always shown.
    void UpdateUnitFrame(float frameTime) override;
    // A hangar building was destroyed.
    void OnChildDestroyed() override { CheckHangarsLost(); }
    // The script status table: the air base's entries for the key.
    void WriteStatus(const cScriptValue& result, const char* key) { airBase.WriteStatus(result, key); }
    cPriorityList* GetUpdateCallback() override { return &updateNode; }
    // The world step's share: the hangar check, then (unless dead) the air base.
    void StepAirBase(float dt);
    // MT_AIRFIELD_CREATE: the air base's record, the runway's size and the hangars.
    void AnnounceUnitTo(PlayerRecord* player) override;
    void FillCreateMessage(MAirfieldCreateMsg& message) const;
    // The record goes to the air base at once, the runway's size and the hangars to Load; a size
    // that is not a finite number of 0 or more is ignored.
    void ApplyCreateMessage(const MAirfieldCreateMsg& message);

    // --- Failures ---
    // "RunwayFailure" and "HangarFailure" (any case) are the air base's, "InferiorFailure" the
    // vehicle's; other names answer false.
    bool SetFailure(const char* name);
    bool ClearFailure(const char* name);
    bool GetFailure(const char* name, bool& out) const;
    // Once no hangar building lives (or there are none): the inferior failure under a command
    // building, else the airfield is killed.
    void CheckHangarsLost();
    // Full hit points for the airfield and its hangar buildings, both air-base failures cleared.
    void Repair();
    // The command building changed side: the slots start afresh.
    void ResetOnCapture() { airBase.ResetAllSlots(); }

    // --- Hangars ---
    const std::vector<AirfieldHangar>& Hangars() const { return hangars; }
    // The "hangars" list of the "_airField" save table, read by index from 0: at most 10.
    void ReadSavedHangars(const cScriptValue& list);
    // The exit path of the living hangar nearest the runway's near end; null without one.
    PathBase* TakeOffPath() const;
    // The entry path of the hangar (living or not) nearest the far end; null without one.
    PathBase* LandingPath() const;
    // The buildings that are in the world and alive.
    void ActiveHangars(std::vector<SEntity*>& out) const;
    // The mean health of the hangar buildings; 0 when dead or without buildings.
    float HangarHealth() const;
    void RefreshHangarPoints();
    const std::vector<cVector3>& HangarPoints() const { return hangarPoints; }
    // A living hangar's point (local frame) as last refreshed; the origin without one.
    cVector3 RandomHangarPoint() const;
    // Some living hangar stands within 15 m of (x, z); the height is not read.
    bool IsNearHangar(float x, float y, float z);

    // The runway's flat box in the spatial grid (the airfield's frame); it is never hit.
    const cSpatialGridItem& GridItem() const { return gridItem; }

    // --- Cameras ---
    const cVector3& CaptainCameraPoint() const { return captainCamera; }
    // The air-base camera in the airfield's frame: looking from the camera point at the look-at point.
    const cMatrix4& AirBaseCameraFrame() const { return airBaseCamera; }
    // The air-base camera's reference: the airfield and that frame.
    sCameraReference CameraReference() { return {this, airBaseCamera}; }

private:
    class UpdateNode : public cPriorityList {
    public:
        explicit UpdateNode(MAirfield& field) : cPriorityList(&field, 0), field(field) {}
        void AdvanceLate(float dt) override { field.StepAirBase(dt); }

    private:
        MAirfield& field;
    };

    // A flat box that answers no query: the runway only takes its place in the grid.
    class RunwayBox : public cGridShape {
    public:
        bool SegmentTest(const cVector3& start, const cVector3& end, HitRecord& hit) override { return false; }
    };

    void ReadSceneCameras(const CPropTree& properties);
    // The runway's box, 1 m forward of the origin at height -0.5, into the grid.
    void PlaceRunwayBox(float width, float length);
    void ReadSceneHangars(const CPropTree& properties);
    // Indices into the class's damage sections of the sections of that kind, in order.
    std::vector<int32_t> SectionsOfKind(int32_t kind) const;
    // The building now belongs to the airfield: a building of no side takes the airfield's, and the
    // airfield takes the building's hit points.
    void LinkBuilding(SEntity* building, int32_t section);
    // "Section_<kind>_<number>" for every section that is neither runway nor hangar.
    void ReadSceneSections(const CPropTree& properties);
    bool IsHangarLiving(const AirfieldHangar& hangar) const;
    // The building's position in the airfield's frame.
    cVector3 ToLocal(const cVector3& world);

    mutable MAirBase airBase{this};
    std::vector<AirfieldHangar> hangars;
    std::vector<cVector3> hangarPoints;
    cVector3 captainCamera;
    cMatrix4 airBaseCamera;
    // The runway's size and the hangars from the creation message; a size below 0 for none.
    float createdWidth = -1.0f;
    float createdLength = -1.0f;
    std::vector<AirfieldHangar> createdHangars;
    bool inAirfieldList = false;
    std::unique_ptr<MWeaponGameUnit> gameUnitPart;
    std::unique_ptr<MUnitHelperBot> helperBot;
    RunwayBox runwayBox;
    cSpatialGridItem gridItem{this};
    UpdateNode updateNode{*this};
};
