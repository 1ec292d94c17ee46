// The script functions of air bases: slots (numbered from 1), stock, limits and orders. Each takes
// the carrier or airfield unit first.
#include "bindings/BindingFrame.h"
#include "core/DebugLog.h"
#include "units/bases/AirBase.h"
#include "units/Vehicle.h"
#include "units/classes/VehicleClass.h"
#include "units/classes/VehicleClassRegistry.h"
#include "units/classes/VehicleClassUsage.h"
#include "world/entity/Entity.h"
#include "world/update/WorldUpdate.h"

namespace {

MAirBase* BaseOf(cBindingFrame& f) {
    return MAirBase::FromEntity(f.OptionalEntity(0));
}

// The 0-based slot index of argument n; -1 (with a log line) for a number outside the slots.
int32_t SlotIndexOf(cBindingFrame& f, MAirBase& base, int32_t n) {
    const int32_t index = f.Integer(n) - 1;
    if (base.ValidSlot(index)) return index;
    DebugPrintLine("%s: slot %d outside the %d slots of %s", f.Name(), index + 1, base.SlotCount(),
                   base.Owner() ? base.Owner()->GetName() : "");
    return -1;
}

// The plane class of a VehicleClass index; null (with a log line) for an index of no plane class.
MVehicleClass* PlaneClassOf(cBindingFrame& f, int32_t n) {
    const int32_t index = f.Integer(n);
    MVehicleClass* cls = GetVehicleClass(index, false);
    if (cls && cls->IsKindOf(15)) return cls;
    DebugPrintLine("%s: class %d is no plane class", f.Name(), index);
    return nullptr;
}

} // namespace

SCRIPT_BINDING(GetAirBaseStatus) {
    MAirBase* base = BaseOf(f);
    if (!base) return 0;
    f.PushInt(base->GetStatus());
    return f.Results();
}

SCRIPT_BINDING(IsReadyToSendPlanes) {
    MAirBase* base = BaseOf(f);
    if (!base) return 0;
    const auto* unit = dynamic_cast<const MVehicle*>(base->Owner());
    // An airfield whose inferior failure is on sends nothing.
    bool inferior = false;
    if (unit && unit->IsType(69)) unit->GetInferiorFailureByName("InferiorFailure", inferior);
    f.PushBool(base->IsReadyToSendPlanes() && !inferior);
    return f.Results();
}

SCRIPT_BINDING(GetAirBaseSlotStatus) {
    MAirBase* base = BaseOf(f);
    if (!base) return 0;
    const int32_t index = SlotIndexOf(f, *base, 1);
    if (index < 0) return 0;
    f.PushInt(base->Slot(index)->state);
    return f.Results();
}

SCRIPT_BINDING(SetAirBaseSlot) {
    MAirBase* base = BaseOf(f);
    if (!base) return 0;
    const int32_t index = SlotIndexOf(f, *base, 1);
    if (index < 0) return 0;
    // A slot set to no planes keeps no class either.
    const int32_t count = f.Integer(3);
    MVehicleClass* cls = count != 0 && f.Integer(2) > 0 ? PlaneClassOf(f, 2) : nullptr;
    const int32_t equipment = f.Has(4) ? f.Integer(4) : -1;
    base->ScriptSetSlot(index, cls, count, equipment);
    return 0;
}

SCRIPT_BINDING(SetAirBaseSlotCount) {
    if (MAirBase* base = BaseOf(f)) base->SetSlotCount(f.Integer(1));
    return 0;
}

SCRIPT_BINDING(SetAirBaseSlotReady) {
    MAirBase* base = BaseOf(f);
    if (!base) return 0;
    const int32_t index = SlotIndexOf(f, *base, 1);
    if (index >= 0) base->EnterSlotState(index, kSlotFakeAir, false);
    return 0;
}

SCRIPT_BINDING(LaunchAirBaseSlot) {
    MAirBase* base = BaseOf(f);
    if (!base || !base->Owner()) return 0;
    const int32_t index = SlotIndexOf(f, *base, 1);
    if (index < 0) return 0;
    const bool forPlayer = f.Has(2) && f.Bool(2);
    // A slot on its way out already is not launched again and answers nothing.
    if (base->Slot(index)->state == kSlotQueued) return 0;
    base->PostLaunchRequest(index, forPlayer);
    base->SetLaunchNow(index);
    InitNewEntities(false);
    base->Update(0.0f);
    InitNewEntities(false);
    if (SEntity* squadron = base->Slot(index)->Squadron()) {
        f.PushEntity(squadron);
        return f.Results();
    }
    return 0;
}

SCRIPT_BINDING(LaunchSquadron) {
    MAirBase* base = BaseOf(f);
    if (!base) return 0;
    MVehicleClass* cls = PlaneClassOf(f, 1);
    if (!cls) return 0;
    const int32_t equipment = f.Count() == 4 ? f.Integer(3) : cls->defaultEquipment;
    const int32_t index = base->LaunchSquadron(cls, f.Integer(2), equipment);
    SEntity::InitAll(false);
    f.PushInt(index + 1);
    return f.Results();
}

SCRIPT_BINDING(AddAirBaseStock) {
    MAirBase* base = BaseOf(f);
    if (!base) return 0;
    MVehicleClass* cls = PlaneClassOf(f, 1);
    if (!cls) return 0;
    MarkVehicleClassUsed(f.Integer(1), base->Owner() ? base->Owner()->party : 0);
    base->AddStock(cls, f.Integer(2));
    return 0;
}

SCRIPT_BINDING(RemoveAirBasePlanes) {
    MAirBase* base = BaseOf(f);
    if (!base) return 0;
    if (MVehicleClass* cls = PlaneClassOf(f, 1)) base->RemovePlanes(cls, f.Integer(2));
    return 0;
}

SCRIPT_BINDING(RemoveAllAirBasePlanes) {
    if (MAirBase* base = BaseOf(f)) base->RemoveAllPlanes();
    return 0;
}

SCRIPT_BINDING(GetAirBasePlaneLimit) {
    MAirBase* base = BaseOf(f);
    if (!base) return 0;
    f.PushInt(base->GetPlaneLimit());
    return f.Results();
}

SCRIPT_BINDING(SetAirBasePlaneLimit) {
    if (MAirBase* base = BaseOf(f)) base->SetPlaneLimit(f.Integer(1));
    return 0;
}

SCRIPT_BINDING(SetAirbaseSmallPlanes) {
    if (MAirBase* base = BaseOf(f)) base->suppplanetypes = f.Bool(1) ? 1 : 2;
    return 0;
}

SCRIPT_BINDING(SquadronSetBaseUnsupported) {
    if (MAirBase* base = BaseOf(f)) base->AddUnsupportedSquadron(f.OptionalEntity(1));
    return 0;
}

SCRIPT_BINDING(GetAirbaseOrders) {
    const MAirBase* base = MAirBase::FromEntity(f.Entity(0));
    if (!base) return 0;
    f.PushBool(base->FirstOrder());
    f.PushBool(base->SecondOrder());
    f.PushInt(base->OrderValue());
    return f.Results();
}

SCRIPT_BINDING(SetAirbaseOrders) {
    MAirBase* base = MAirBase::FromEntity(f.Entity(0));
    const bool first = f.Bool(1);
    const bool second = f.Bool(2);
    const int32_t value = f.Integer(3);
    if (base) base->SetOrders(first, second, value);
    return 0;
}
