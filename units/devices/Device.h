#pragma once
// The entity of one weapon mount (type code 30), a child of the unit that carries it. It holds its
// class by reference, knows the platform slot of the unit that holds it, saves both, links its
// script table to its class's entry, loops its model's animation, plays its destruction and scales
// the damage a player's unit takes by the difficulty.
#include "units/Fragile.h"

#include <cstdint>
#include <vector>

class MDeviceClass;

class MDevice : public MFragile {
public:
    static constexpr int32_t kTypeCode = 30;

    explicit MDevice(bool lowRange = true, int32_t wantedId = 0);
    // Releases the class.
    ~MDevice() override;

    // --- Overrides of SEntity ---
    bool IsType(int32_t code) const override {
        return code == 0 || code == 1 || code == 2 || code == 4 || code == kTypeCode || code == type;
    }
    // On a death by harm: the "destroyed" animation, the notice to a fort parent, and the class's
    // explosion at the first model point, attached to the model, when the unit is still in play.
    void OnDeath() override;
    // Restored from saved data, the platform index comes back from "_device".
    void ReadProperties() override;
    // Takes a decal list.
    void Activate() override;
    // The script table's "Class" becomes the class's "DeviceClass" entry.
    void Load() override;
    // "deviceclass" and the table "_device" after the base's fields.
    void Save(cPropertySink& visitor) const override;
    // Loops the model's first animation group on the world time.
    void UpdateFrame(float frameTime) override;
    // A hit of a projectile (44) on a mount of a unit that is not a submarine is ignored; direct hits
    // on a ship's mount also reach the ship.
    bool HandleHit(HitRecord& hit) override;

    // --- Overrides of MFragile ---
    // The role messages are consumed; the rest go to the base.
    bool HandleMessage(const MNetEntMsg& message) override;
    // A player's own unit in single play takes damage divided by the difficulty's cheat value.
    void TakeDamage(float amount) override;
    void OnHPChanged() override;

    // Takes a reference to the class (releasing the one held).
    void SetDeviceClass(MDeviceClass* newClass);
    MDeviceClass* DeviceClass() const { return deviceClass; }

    int32_t platformIndex = 0;
    // The scene node of the mount's model, or null.
    c3dNode* modelNode = nullptr;
    // The model's points; the first locates the explosion.
    std::vector<cVector3> modelPoints;

private:
    MDeviceClass* deviceClass = nullptr;
};
