#pragma once
// A stationary base that builds ships, submarines and seaplanes from a limited stock and launches
// them. The owner assigns stock classes to build slots and orders a slot launched; the yard then
// creates the unit in a free hangar, at the start of the hangar's launch path, and sends it along
// the path. A slot runs Empty -> Chosen (a unit taken from the stock) -> Ordered -> InHangar ->
// Launched; a slot whose unit is deleted is Empty again. Every change travels as one of four
// messages, so that all machines apply the same one; slot indices take 2 bits and hangar indices
// 3, which bounds a yard to 4 slots and 8 hangars in multiplayer.
#include "core/String.h"
#include "core/link/LinkObserver.h"
#include "core/math/Matrix4.h"
#include "units/OrderTargetReceiver.h"
#include "units/Vehicle.h"
#include "world/entity/AimPointSource.h"
#include "world/update/PriorityList.h"

#include <cstdint>
#include <functional>
#include <memory>
#include <vector>

class CPropTree;
class MVehicleClass;
class MWeaponGameUnit;
class MUnitHelperBot;
class MNetEntMsg;
class PathBase;
class cPropertySink;
class cScriptValue;

// One kind of stock.
struct ShipyardStockEntry {
    MVehicleClass* vehicleClass = nullptr;
    // Units of the kind not yet assigned to a slot.
    int32_t count = 0;
    std::vector<cString> names;
    int32_t nameIdx = 0;
};

// One hangar: its building, its launch path and the unit on the path (entity ids, 0 for none).
struct ShipyardHangar {
    uint16_t object = 0;
    uint16_t path = 0;
    uint16_t entity = 0;
};

enum class ShipyardSlotState : int32_t { Empty = 0, Chosen = 1, Ordered = 2, InHangar = 3, Launched = 4 };

struct ShipyardSlot {
    ShipyardSlotState state = ShipyardSlotState::Empty;
    MVehicleClass* vehicleClass = nullptr;
    int32_t equIdx = -1;
    cString name;
    // Index into the hangars, -1 for none.
    int32_t hangar = -1;
    uint16_t entity = 0;
    uint16_t fireTarget = 0;
};

class MShipyard : public MVehicle, public MOrderTargetReceiver, public cAimPointSource {
public:
    static constexpr int32_t kTypeCode = 70;
    static constexpr int32_t kMaxStockEntries = 12;
    static constexpr int32_t kMaxHangars = 12;
    static constexpr int32_t kMaxSlots = 64;
    // What the messages can address.
    static constexpr int32_t kMessageSlots = 4;
    static constexpr int32_t kMessageHangars = 8;

    // Makes the unit of a launch: its class, name, world matrix and creation properties. The game's
    // creator puts it into the yard's world; tests give their own.
    using UnitCreator = std::function<SEntity*(MVehicleClass&, const cString&, const cMatrix4&, const CPropTree&)>;

    explicit MShipyard(bool lowRange = true, int32_t wantedId = 0);
    ~MShipyard() override;

    bool IsType(int32_t code) const override;
    int32_t GetCategory() const override { return 17; }
    // The yard's "GuiName" when it has one, else its class's name.
    const char* GetGuiName() const override;
    void JoinWorldList() override;
    void LeaveWorldList() override;
    cPriorityList* GetUpdateCallback() override { return &updateNode; }
    cCommandObject* GetCommandObject() override;

    // The command part; from the scene the weapons, the manager camera, the crew skill, the stock
    // and the slots.
    void Activate() override;
    // After the vehicle's load: the hangars and slot contents of the scene, or the saved tables.
    void Load() override;
    void Save(cPropertySink& visitor) const override;
    // The four shipyard messages; the rest go to the vehicle.
    bool HandleMessage(const MNetEntMsg& message) override;
    bool AcceptsOrder(const char* orderName, const SEntity* target) const override;
    // "settarget" makes the target the weapons' primary fire target; "clearorders" and "cleartarget"
    // clear it; other orders are ignored.
    void ExecuteOrder(const char* orderName, SEntity* target) override;

    // --- Set-up ---
    // The scene's camera markers; the defaults are (-30, 50, -100) in the yard's frame and the yard.
    void SetUpManagerCamera(const CPropTree& properties);
    // "Stock 1".."Stock 12" and "NumSlots" (held within 0..64, with a log line).
    void ReadStockAndSlots(const CPropTree& properties);
    // Every class a stock subtree "Stock 1".."Stock 20" names ("Type" not 0) is marked used by the
    // yard's "Party" and joins the scene's used classes, so that what the yard may launch is loaded.
    static void MarkStockClassesUsed(const CPropTree& properties);
    // A yard placed from the scene mounts the weapons of its class's default equipment and the
    // platforms' default devices, and (but on a client) runs its weapon director.
    void ArmFromScene();
    // The vehicle's skill, which the weapon director takes too.
    void SetSkillLevel(int32_t level) override;
    // "Hangar 1".."Hangar 12" and "Slot 1".."Slot N".
    void ReadHangarsAndSlots(const CPropTree& properties);
    // The "_shipyard" table of a saved yard.
    void ReadSaved(const cScriptValue& saved);

    // --- Stock ---
    void AddStock(int32_t classIndex, int32_t count, const char* names);
    void RemoveStock(int32_t classIndex, int32_t count);
    int32_t GetAvailableCount(int32_t classIndex) const;
    int32_t CountEmptySlots() const;
    // The first free hangar (its building living, no unit on its path), or -1.
    int32_t FindFreeHangar() const;
    bool IsHangarLiving(const ShipyardHangar& hangar) const;
    // Copies for the screens and the scripts; an index outside the lists gives an empty record.
    ShipyardSlot GetSlot(int32_t index) const;
    ShipyardStockEntry GetStockEntry(int32_t index) const;
    // The script property "stock": under 1, 2, ... in stock order, {classid, count} of each entry
    // (classid -1 for an entry without a class).
    void WriteStockTable(const cScriptValue& result) const;
    // The first living hangar building in list order, or none.
    SEntity* GetFirstLivingHangarObject() const;
    // Appends every hangar whose building lives (ships keeping a launch area clear, objectives).
    void CollectLivingHangars(std::vector<ShipyardHangar>& list) const;
    // Attackers aim at one of the living hangar buildings (the yard's own origin without one); the
    // attacker's precision and weights play no part.
    cVector3 PickAimPoint(const cVector3& precision, const cVector3& bulletHint, float selector, float weight1,
                          float weight2, float weight3) override;
    bool IsAimPointValid(const cVector3&) override { return true; }
    MWeaponGameUnit* GetGameUnit() const { return gameUnitPart.get(); }

    // --- Slots (the messages' handlers) ---
    void ChangeSlotClass(int32_t slot, bool forward);
    void ChangeSlotEquipment(int32_t slot, bool forward);
    void LaunchSlot(int32_t slot, bool withTarget);
    void OnSpawn(int32_t slot, int32_t hangar, uint16_t unitId);

    // The step: units leaving their hangars, launches waiting for one.
    void Step(float dt);
    // Creates the slot's unit in a free hangar; false when there is none or no unit was made.
    bool Launch(int32_t slot);
    // No living hangar building left: the yard is destroyed.
    void CheckHangars();
    // A hangar building was destroyed (it reports to the base it belongs to).
    void OnChildDestroyed() override;
    void OnSubjectDeleted(cLinkHandle* subject) override;

    cMatrix4 managerCamera;
    std::vector<ShipyardStockEntry> stock;
    std::vector<ShipyardHangar> hangars;
    std::vector<ShipyardSlot> slots;
    std::unique_ptr<MWeaponGameUnit> gameUnitPart;
    std::unique_ptr<MUnitHelperBot> directorBot;
    MUnitHelperBot* WeaponDirector() const override { return directorBot.get(); }
    void CreateWeaponDirector() override;
    UnitCreator creator;

private:
    class UpdateNode : public cPriorityList {
    public:
        explicit UpdateNode(MShipyard& yard) : cPriorityList(&yard, 0), yard(yard) {}
        void AdvanceLate(float dt) override { yard.Step(dt); }

    private:
        MShipyard& yard;
    };

    bool ValidSlot(int32_t slot) const { return slot >= 0 && slot < static_cast<int32_t>(slots.size()); }
    // The launch path's first two points in world space; false without a path of two points.
    bool LaunchPoints(const ShipyardHangar& hangar, cVector3& p0, cVector3& p1) const;
    SEntity* CreateUnitInWorld(MVehicleClass& vehicleClass, const cString& name, const cMatrix4& frame,
                               const CPropTree& properties);
    void Watch(uint16_t unitId);

    UpdateNode updateNode{*this};
};

// Splits a list of names at the separator; pieces between double quotes are not split, empty pieces
// are dropped and quote characters stay in the pieces.
std::vector<cString> SplitNameList(const char* text, char separator);
