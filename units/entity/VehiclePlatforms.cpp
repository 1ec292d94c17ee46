// The unit's devices on the platforms of its class and the flags that fly from its model.
#include "core/RefCounted.h"
#include "core/math/Matrix4.h"
#include "scene/3dNode.h"
#include "scene/resources/Aux.h"
#include "scene/resources/SceneGeometryResource.h"
#include "units/naval/ShipGlobals.h"
#include "units/Vehicle.h"
#include "units/classes/VehicleClass.h"
#include "units/devices/Device.h"
#include "units/devices/DeviceClass.h"
#include "units/devices/Gun.h"
#include "world/GameWorld.h"
#include "world/scene/Flag.h"

#include <algorithm>
#include <memory>

namespace {

// The entry of a device's timing table that the platform binding stamps.
constexpr int32_t kTimingBase = 116;
constexpr float kFlagWidth = 2.5f;
constexpr float kFlagHeight = 1.5f;

bool HasDeviceOnPlatform(const MVehicle& unit, int32_t platformNumber) {
    for (SEntity* child = unit.firstChild; child; child = child->nextSibling) {
        if (!child->IsType(MDevice::kTypeCode)) continue;
        const auto* device = dynamic_cast<const MDevice*>(child);
        if (device && device->platformIndex == platformNumber) return true;
    }
    return false;
}

} // namespace

bool MVehicle::PlatformAcceptsDevice(const MPlatformDef& platform, int32_t mountClassId) const {
    return std::find(platform.gunList.begin(), platform.gunList.end(), mountClassId) != platform.gunList.end();
}

// A device of the class on the platform, a child of the unit; null when the class gives none.
static MDevice* AddDevice(MVehicle& unit, int32_t mountClassId, int32_t platformNumber) {
    MDeviceClass* deviceClass = GetDeviceClass(mountClassId, false);
    if (!deviceClass) return nullptr;
    std::unique_ptr<SEntity> made = deviceClass->CreateEntity(platformNumber);
    auto* device = dynamic_cast<MDevice*>(made.get());
    if (!device) return nullptr;
    device->SetPartyAndRace(unit.party, unit.race, nullptr);
    device->platformIndex = platformNumber;
    // The unit owns its devices through the hierarchy.
    made.release()->AddToScene(&unit, unit.world, cMatrix4::Identity());
    return device;
}

bool MVehicle::CreatePlatforms(const std::vector<MEquipmentItem>& equipment, bool createDefaults,
                               const std::vector<bool>* mask) {
    if (!vehicleClass) return true;
    for (const MEquipmentItem& item : equipment) {
        // Looked up, never grown: a number beyond the class's platforms is a missing platform.
        const MPlatformDef* platform = vehicleClass->GetPlatform(item.platform);
        if (!platform) break;
        if (item.mountClass == 0) continue;
        if (!PlatformAcceptsDevice(*platform, item.mountClass)) break;
        MDevice* device = AddDevice(*this, item.mountClass, item.platform);
        if (auto* gun = dynamic_cast<MGun*>(device)) {
            for (MGunFireModeState& state : gun->fireModeStates)
                state.ammo = static_cast<uint16_t>(std::clamp(item.ammunition, 0, 0xFFFF));
            for (int32_t barrel = 0; barrel < gun->BarrelCount(); ++barrel)
                gun->SetReloadTime(barrel, item.reloadTime, true);
        }
    }
    if (!createDefaults) return true;
    size_t position = 0;
    for (size_t number = 0; number < vehicleClass->platforms.size(); ++number) {
        const MPlatformDef* platform = vehicleClass->platforms[number];
        if (!platform) continue;
        const size_t count = position++;
        const bool eligible = !mask || (count < mask->size() && (*mask)[count]);
        if (!eligible || platform->defaultGun < 0) continue;
        const int32_t platformNumber = static_cast<int32_t>(number);
        if (HasDeviceOnPlatform(*this, platformNumber)) continue;
        AddDevice(*this, platform->defaultGun, platformNumber);
    }
    return true;
}

void MVehicle::BindDeviceToPlatform(SEntity* device, PlatformBinding& binding, DeviceTimingTable* timing) const {
    binding.device = device;
    binding.kindCode = device ? device->TypeCode() : 0;
    binding.party = device ? device->party : 0;
    if (!timing) return;
    // The table is checked: a platform whose entry lies outside it stamps nothing.
    const int64_t index = static_cast<int64_t>(binding.platformIndex) + kTimingBase;
    if (index < 0 || index >= static_cast<int64_t>(timing->entries.size())) return;
    timing->entries[static_cast<size_t>(index)] = VehicleWorldTime();
}

void MVehicle::FlagTextureForRace(FlagDesc& desc) const {
    switch (race) {
    case 1:
        desc.texture = "japanflag.tga";
        break;
    case 2:
        desc.texture = "usaflag.tga";
        break;
    case 3:
        desc.texture = "englishflag.tga";
        break;
    case 5:
        desc.texture = "dutchflag.tga";
        break;
    case 6:
        desc.texture = "australianflag.tga";
        break;
    default:
        desc.texture = "newzealandflag.tga";
        break;
    }
}

void MVehicle::BuildFlags() {
    FlagDesc base;
    base.width = kFlagWidth;
    base.height = kFlagHeight;
    FlagTextureForRace(base);
    if (!GetShipGlobals()->needFlag) return;
    const cSceneGeometryResource* model = vehicleClass ? vehicleClass->Model() : nullptr;
    size_t slot = 0;
    for (int32_t n = 1;; ++n) {
        const std::vector<cVector3>* points = nullptr;
        if (flagPointsSet) {
            if (static_cast<size_t>(n - 1) < flagPoints.size()) points = &flagPoints[static_cast<size_t>(n - 1)];
        } else if (model) {
            if (const MAux* aux = model->GetAux("zaszlo", n)) points = &aux->points;
        }
        if (!points || points->size() < 3) break;
        FlagDesc desc = base;
        if (vehicleClass && slot < vehicleClass->flagSlots.size()) {
            const MFlagSlot& override = vehicleClass->flagSlots[slot++];
            desc.width = override.sizeHorizontal;
            desc.height = override.sizeVertical;
            if (override.forcedTexture.Length() != 0) desc.texture = override.forcedTexture;
        }
        const cVector3& p0 = (*points)[0];
        const cVector3& p1 = (*points)[1];
        const cVector3& p2 = (*points)[2];
        cVector3 forward, side, up;
        cVector3::Subtract(forward, p2, p0);
        cVector3::Subtract(side, p1, p0);
        cVector3::Cross(up, forward, side);
        cMatrix4 frame;
        frame.SetAxis(2, forward);
        frame.SetAxis(1, up);
        MatrixOrthonormalizeForward(frame);
        cVector3 direction;
        Vec3NormalizeTo(direction, forward);
        const int32_t shape = direction.y > 0.5f ? 0 : (direction.y < -0.5f ? 1 : 2);
        FlagCloth* cloth = g_World ? g_World->flagCloths[static_cast<size_t>(shape)].get() : nullptr;
        desc.cloth = cloth;
        const FlagClothDesc shapeDesc = cloth ? cloth->Desc() : FlagClothDesc{};
        const float scale = std::min(desc.height / shapeDesc.height, desc.width / shapeDesc.width);
        for (int32_t row = 0; row < 3; ++row)
            for (int32_t column = 0; column < 3; ++column)
                frame.m[row][column] *= scale;
        frame.SetTranslation(p0);
        // The model tree holds the node by the reference it is made with, the list by one of its
        // own: a hull section that explodes takes its flags out of the tree while the list still
        // names them.
        auto* node = new MFlag(cString("MFlag"), desc);
        node->AddRef();
        AttachFlag(node, n, p0);
        if (!node->GetParent()) node->Release();
        node->SetLocalMatrix(frame);
        flags.push_back(sFlag{node, frame});
    }
}

void MVehicle::AttachFlag(c3dNode* flag, int32_t, const cVector3&) {
    if (modelRoot) modelRoot->AddChild(flag);
}

void MVehicle::ClearFlags() {
    // Rebuilt flags would otherwise fly beside the earlier ones: each node leaves the scene.
    for (sFlag& flag : flags) {
        if (!flag.node) continue;
        if (c3dNode* owner = flag.node->GetParent()) {
            owner->RemoveChild(flag.node);
            flag.node->Release();
        }
        ReleaseRef(flag.node);
    }
    flags.clear();
}
