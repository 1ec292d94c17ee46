#include "units/GameUnitSnapshot.h"

#include "core/BitReader.h"
#include "core/BitWriter.h"
#include "net/messages/CreateMsg.h"
#include "net/messages/MessageStream.h"
#include "units/GameUnit.h"
#include "units/OrderPrototypeList.h"
#include "units/UnitOrderType.h"
#include "world/ObjectIds.h"
#include "world/OrderTarget.h"
#include "world/entity/Entity.h"

#include <numbers>

MCommandTargetSnapshot::MCommandTargetSnapshot() : issuerId(GetDefaultCommandIssuer()->Id()) {}

void MCommandTargetSnapshot::Set(const UnitOrderType* issuer, const OrderTarget& target) {
    issuerId = issuer ? issuer->Id() : 0;
    hasEntity = target.hasEntity;
    entityId = 0;
    if (hasEntity) {
        const SEntity* entity = GetObjectById(target.entityId);
        entityId = entity ? entity->Id() : target.entityId;
    }
    hasPosition = target.hasPoint;
    position = hasPosition ? target.point : cVector3{};
}

void MCommandTargetSnapshot::ToRecord(MOrderStateTarget& record) const {
    record.kind = static_cast<uint32_t>(issuerId);
    record.hasEntity = hasEntity;
    record.entityId = entityId;
    record.hasPosition = hasPosition;
    record.position = position;
}

void MCommandTargetSnapshot::FromRecord(const MOrderStateTarget& record) {
    issuerId = static_cast<int32_t>(record.kind);
    hasEntity = record.hasEntity;
    entityId = hasEntity ? record.entityId : 0;
    hasPosition = record.hasPosition;
    position = hasPosition ? record.position : cVector3{};
}

void MCommandTargetSnapshot::Write(cBitWriter& writer) const {
    MOrderStateTarget record;
    ToRecord(record);
    cMsgWriteStream stream(writer);
    record.Transfer(stream);
}

void MCommandTargetSnapshot::Read(cBitReader& reader) {
    MOrderStateTarget record;
    cMsgReadStream stream(reader);
    record.Transfer(stream);
    FromRecord(record);
}

void MCommandTargetSnapshot::ToTarget(OrderTarget& out) const {
    if (hasEntity) {
        SEntity* entity = GetObjectById(entityId);
        if (hasPosition)
            out.SetEntityOffset(entity, position, 0);
        else
            out.SetEntity(entity, 0);
        return;
    }
    if (hasPosition)
        out.SetPoint(position);
    else
        out.Clear();
}

MGameUnitSnapshot::MGameUnitSnapshot(const MGameUnit& unit)
    : freeFire(unit.freeFire), freeAttack(unit.freeAttack), orderValue(unit.playerCommandMask), mode(unit.commandMode) {
    if (mode != 0) first.Set(unit.orders[0].type, unit.orders[0].target);
    if (mode == 2) second.Set(unit.internalCommand.type, unit.internalCommand.target);
}

void MGameUnitSnapshot::ToRecord(MOrderStateRecord& record) const {
    record.firstFlag = freeFire;
    record.secondFlag = freeAttack;
    record.orderCode = static_cast<uint32_t>(orderValue);
    record.targetCount = static_cast<uint32_t>(mode);
    first.ToRecord(record.targetA);
    second.ToRecord(record.targetB);
}

void MGameUnitSnapshot::FromRecord(const MOrderStateRecord& record) {
    freeFire = record.firstFlag;
    freeAttack = record.secondFlag;
    orderValue = static_cast<int32_t>(record.orderCode);
    mode = static_cast<int32_t>(record.targetCount);
    first = MCommandTargetSnapshot();
    second = MCommandTargetSnapshot();
    if (mode >= 1) first.FromRecord(record.targetA);
    if (mode >= 2) second.FromRecord(record.targetB);
}

void MGameUnitSnapshot::Write(cBitWriter& writer) const {
    MOrderStateRecord record;
    ToRecord(record);
    cMsgWriteStream stream(writer);
    record.Transfer(stream);
}

void MGameUnitSnapshot::Read(cBitReader& reader) {
    MOrderStateRecord record;
    cMsgReadStream stream(reader);
    record.Transfer(stream);
    FromRecord(record);
}

void MGameUnitSnapshot::Apply(MGameUnit& unit) const {
    unit.ClearAllOrders();
    if (mode != 0) {
        OrderTarget target;
        first.ToTarget(target);
        unit.AddOrder(FindCommandIssuer(first.issuerId), target);
        if (mode == 2) {
            OrderTarget internal;
            second.ToTarget(internal);
            unit.SetInternalCommand(FindCommandIssuer(second.issuerId), internal);
        }
    }
    unit.SetFreeFire(freeFire);
    unit.SetFreeAttack(freeAttack);
    unit.playerCommandMask = orderValue;
}

MGameUnitSnapshotEx::MGameUnitSnapshotEx(const MGameUnit& unit)
    : MGameUnitSnapshot(unit), artilleryEnabled(unit.artilleryEnabled), aaEnabled(unit.aaEnabled),
      torpedoEnabled(unit.torpedoEnabled), depthChargeEnabled(unit.depthChargeEnabled) {}

void MGameUnitSnapshotEx::Apply(MGameUnit& unit) const {
    MGameUnitSnapshot::Apply(unit);
    unit.artilleryEnabled = artilleryEnabled;
    unit.aaEnabled = aaEnabled;
    unit.torpedoEnabled = torpedoEnabled;
    unit.depthChargeEnabled = depthChargeEnabled;
}

MGameUnitSnapshotFull::MGameUnitSnapshotFull(const MGameUnit& unit)
    : MGameUnitSnapshotEx(unit), kindFlag(unit.kindFlag), valueA(unit.valueA), valueB(unit.valueB) {
    for (int32_t i = 0; i < 3; ++i)
        kindSwitches[i] = unit.kindSwitches[static_cast<size_t>(i)];
}

namespace {

// The level-2 fields after level 0, in wire order.
template <class S, class Snapshot> void TransferFull(S& s, Snapshot& snapshot) {
    s.Bool(snapshot.artilleryEnabled);
    s.Bool(snapshot.aaEnabled);
    s.Bool(snapshot.torpedoEnabled);
    s.Bool(snapshot.depthChargeEnabled);
    for (bool& on : snapshot.kindSwitches)
        s.Bool(on);
    s.Bool(snapshot.kindFlag);
    s.QFloat(snapshot.valueA, 10, snapshot.kindFlag ? std::numbers::pi_v<float> : 1.0f, true, true);
    s.QFloat(snapshot.valueB, 10, 1.0f, true, true);
}

} // namespace

void MGameUnitSnapshotFull::Write(cBitWriter& writer) const {
    MGameUnitSnapshot::Write(writer);
    cMsgWriteStream stream(writer);
    TransferFull(stream, const_cast<MGameUnitSnapshotFull&>(*this));
}

void MGameUnitSnapshotFull::Read(cBitReader& reader) {
    MGameUnitSnapshot::Read(reader);
    cMsgReadStream stream(reader);
    TransferFull(stream, *this);
}

void MGameUnitSnapshotFull::Apply(MGameUnit& unit) const {
    MGameUnitSnapshotEx::Apply(unit);
    for (int32_t i = 0; i < 3; ++i)
        unit.kindSwitches[static_cast<size_t>(i)] = kindSwitches[i];
    unit.kindFlag = kindFlag;
    unit.valueA = valueA;
    unit.valueB = valueB;
}
