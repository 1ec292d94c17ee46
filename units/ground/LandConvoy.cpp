#include "units/ground/LandConvoy.h"

#include "core/DebugLog.h"
#include "net/messages/CreateMsgs.h"
#include "script/ScriptValue.h"
#include "script/proptree/PropTree.h"
#include "units/Fragile.h"
#include "units/ground/LandVehicle.h"
#include "units/net/NetEntity.h"
#include "units/net/NetEntityFactory.h"
#include "world/GameWorld.h"
#include "world/entity/EntityPropertySource.h"
#include "world/entity/EntityScriptIds.h"
#include "world/entity/WorldOperator.h"
#include "world/paths/PathBase.h"
#include "world/scene/PropRead.h"
#include "world/update/WorldClock.h"

#include <algorithm>
#include <cmath>
#include <cstdio>

MLandConvoy::MLandConvoy(bool lowRange, int32_t wantedId) : MVehicle(lowRange, wantedId) {
    SetTypeCode(kTypeCode);
}

MLandConvoy* MLandConvoy::FromEntity(SEntity* entity) {
    return entity && entity->IsType(kTypeCode) ? dynamic_cast<MLandConvoy*>(entity) : nullptr;
}

void MLandConvoy::SetLayout(const LandConvoyLayout& newLayout) {
    layout = newLayout;
    previousOffset = layout.offset;
    memberIds.assign(static_cast<size_t>(layout.SlotCount()), 0);
}

void MLandConvoy::AddMember(SEntity* vehicle) {
    if (!vehicle) return;
    memberIds.push_back(vehicle->Id());
    ++initialSize;
    ++actualSize;
}

void MLandConvoy::SetMember(int32_t slot, SEntity* vehicle) {
    if (slot < 0 || slot >= MemberCount()) return;
    const bool wasEmpty = memberIds[static_cast<size_t>(slot)] == 0;
    memberIds[static_cast<size_t>(slot)] = vehicle ? vehicle->Id() : 0;
    if (auto* landVehicle = dynamic_cast<MLandVehicle*>(vehicle)) landVehicle->SetConvoy(this, slot);
    if (vehicle && wasEmpty) {
        ++initialSize;
        ++actualSize;
    }
}

SEntity* MLandConvoy::LeadingMember() const {
    for (int32_t place = 0; place < MemberCount(); ++place)
        if (SEntity* member = Member(place); member && !member->deadMeat && !member->removalPending) return member;
    return nullptr;
}

const char* MLandConvoy::GetGuiName() const {
    return guiName.Length() != 0 ? guiName.CStr() : kGuiNameKey;
}

SEntity* MLandConvoy::Member(int32_t place) const {
    if (place < 0 || place >= MemberCount() || memberIds[place] == 0) return nullptr;
    return EntityFromGameId(memberIds[place]);
}

void MLandConvoy::ClearMember(int32_t place) {
    if (place >= 0 && place < MemberCount()) memberIds[place] = 0;
}

void MLandConvoy::Activate() {
    MVehicle::Activate();
    const SEntityPropertySource* source = PropertySource();
    if (const CPropTree* tree = source ? source->Tree() : nullptr) {
        const cString name = PropRead::Text(*tree, "Path");
        if (name.Length() != 0) path = GetEntityPath(FindEntityInLists(world, name.CStr()));
        // The crews of the block drive and shoot as well as the convoy's "Skill" says (1 without).
        const int32_t skill = PropRead::IsType(*tree, "Skill", kPropInt) ? PropRead::Int(*tree, "Skill") : 1;
        for (int32_t slot = 0; slot < MemberCount(); ++slot)
            if (auto* unit = dynamic_cast<MVehicle*>(Member(slot))) unit->SetSkillLevel(skill);
    }
    collectedDamage = 0.0f;
    lastHit = -1e10f;
    distanceTraveled = 0.0f;
    const SEntity* pathOwner = path ? path->GetOwner() : nullptr;
    pathInOtherFrame = pathOwner && pathOwner->parent != parent;
    BuildScriptTables();
    PlaceMembers();
    previousOffset = layout.offset;
}

void MLandConvoy::BuildScriptTables() {
    cScriptValue table = GetScriptTable();
    if (!table.IsTable()) return;
    table.SetFieldNewTable("Members");
    const cScriptValue members = table.Field("Members");
    for (int32_t slot = 0; slot < MemberCount(); ++slot) {
        SEntity* member = Member(slot);
        const cScriptValue memberTable = member ? member->GetScriptTable() : cScriptValue();
        if (memberTable.IsTable()) members.SetIndexValue(slot + 1, memberTable);
    }
    table.SetFieldNewTable("Class");
    table.Field("Class").SetFieldText("Type", "LandVehicle");
    SEntity* pathOwner = path ? path->GetOwner() : nullptr;
    const cScriptValue pathTable =
        pathOwner && pathOwner->IsType(EntityType::kGameEntity) ? pathOwner->GetScriptTable() : cScriptValue();
    if (pathTable.IsTable()) table.SetFieldValue("Path", pathTable);
}

void MLandConvoy::AnnounceUnitTo(PlayerRecord* player) {
    MLandConvoyCreateMsg create;
    FillCreate(create);
    MNetEntity::SendToPlayer(this, player, create);
}

void MLandConvoy::FillCreate(MLandConvoyCreateMsg& message) const {
    MNetEntityFactory::FillFrom(message, 0, const_cast<MLandConvoy*>(this), true);
    SEntity* pathOwner = path ? path->GetOwner() : nullptr;
    message.firstId = pathOwner ? static_cast<uint16_t>(pathOwner->Id()) : 0;
    // The message's first side is the columns.
    message.rows = static_cast<uint32_t>(layout.Columns());
    message.columns = static_cast<uint32_t>(layout.Rows());
    message.vector = {layout.columnGap, layout.hp, layout.rowGap};
    message.members.clear();
    for (int32_t slot = 0; slot < MemberCount(); ++slot) {
        const SEntity* member = Member(slot);
        // Ids above the 12-bit field would name another entity on the receiver: an empty slot.
        const int32_t id = member ? member->Id() : 0;
        message.members.push_back(static_cast<uint16_t>(id <= 4095 ? id : 0));
    }
    message.flag = layout.reverse;
    message.value = layout.speed;
}

void MLandConvoy::ApplyCreate(const MLandConvoyCreateMsg& message) {
    LandConvoyLayout received;
    received.SetSize(static_cast<int32_t>(message.columns), static_cast<int32_t>(message.rows));
    received.columnGap = message.vector.x;
    received.hp = message.vector.y;
    received.rowGap = message.vector.z;
    received.reverse = message.flag;
    received.speed = message.value;
    SetLayout(received);
    path = GetEntityPath(message.firstId != 0 ? EntityFromGameId(message.firstId) : nullptr);
    initialSize = actualSize = 0;
    const size_t slots = std::min(memberIds.size(), message.members.size());
    for (size_t slot = 0; slot < slots; ++slot) {
        memberIds[slot] = message.members[slot];
        if (memberIds[slot] == 0) continue;
        ++initialSize;
        if (auto* member = dynamic_cast<MLandVehicle*>(EntityFromGameId(memberIds[slot])))
            member->SetConvoy(this, static_cast<int32_t>(slot));
    }
    actualSize = initialSize;
    stopped = false;
    previousOffset = layout.offset;
    distanceTraveled = 0.0f;
}

void MLandConvoy::Start() {
    stopped = false;
    DebugPrintLine("LandConvoy %s: started, %d members", GetName() ? GetName() : "", actualSize);
}

float MLandConvoy::PathLength() const {
    return path ? path->GetTotalLength() : 0.0f;
}

void MLandConvoy::Move(float dt) {
    Predict(dt);
    Commit();
}

void MLandConvoy::Predict(float dt) {
    const float length = PathLength();
    layout.offset = previousOffset;
    stepDistance = 0.0f;
    // Without a lap to drive along the block stands where it is.
    if (!stopped && length > 0.0f) {
        layout.offset = LandConvoyLayout::Advance(previousOffset, layout.speed, layout.reverse, dt, length);
        stepDistance = dt * std::fabs(layout.speed);
    }
    PlaceMembers();
}

void MLandConvoy::Commit() {
    previousOffset = layout.offset;
    distanceTraveled += stepDistance;
    stepDistance = 0.0f;
}

void MLandConvoy::PlaceMembers() {
    const float length = PathLength();
    const int32_t columns = layout.Columns();
    if (!path || !(length > 0.0f) || columns <= 0) return;
    const WorldOperator* world = g_World ? g_World->worldObjects.get() : nullptr;
    // The path's points are in the frame of its owner's parent.
    SEntity* pathFrame = path->GetOwner() ? path->GetOwner()->parent : nullptr;
    const float baseHeight = parent ? parent->GetWorldMatrix().Translation().y : 0.0f;
    for (int32_t row = 0; row < layout.Rows(); ++row) {
        bool any = false;
        for (int32_t column = 0; column < columns && !any; ++column)
            any = Member(row * columns + column) != nullptr;
        if (!any) continue;
        cVector3 point;
        cVector3 forward;
        path->GetPointAt(layout.RowDistance(row, length), point, forward);
        if (layout.reverse) forward = forward * -1.0f;
        // Level rows: the forward axis keeps its heading, up is the world's.
        forward.y = 0.0f;
        Vec3NormalizeTo(forward, forward);
        if (forward.LengthSquared() == 0.0f) forward = {0.0f, 0.0f, 1.0f};
        const cVector3 up{0.0f, 1.0f, 0.0f};
        cVector3 side;
        cVector3::Cross(side, up, forward);
        for (int32_t column = 0; column < columns; ++column) {
            SEntity* member = Member(row * columns + column);
            if (!member) continue;
            cVector3 at = point + side * layout.Lateral(column);
            const float probe[3] = {at.x, at.y, at.z};
            float ground = 0.0f;
            cMatrix4 frame;
            frame.SetAxis(0, side);
            frame.SetAxis(1, up);
            frame.SetAxis(2, forward);
            if (pathInOtherFrame) {
                frame.SetTranslation(at);
                cMatrix4 placed = frame;
                if (pathFrame) frame.Multiply(pathFrame->GetWorldMatrix(), placed);
                member->SetWorldMatrix(placed);
                continue;
            }
            if (world && world->GetHeightAt(probe, ground)) {
                // The vehicle stands on the ground and leans with its slope.
                at.y = ground - baseHeight;
                float normal[3];
                if (world->GetSurfaceNormalAt(probe, normal)) {
                    frame.SetAxis(1, {normal[0], normal[1], normal[2]});
                    MatrixOrthonormalizeUp(frame);
                }
            }
            frame.SetTranslation(at);
            member->SetLocalMatrix(frame);
        }
    }
}

void MLandConvoy::OnMemberDamaged(float damage) {
    if (layout.hp > 0.0f && !forwardingDamage) {
        // The first slot may be empty or lost: the first living member carries the convoy.
        MFragile* first = nullptr;
        for (int32_t slot = 0; slot < MemberCount() && !first; ++slot)
            if (SEntity* member = Member(slot); member && !member->deadMeat) first = dynamic_cast<MFragile*>(member);
        if (first) {
            forwardingDamage = true;
            first->TakeDamage(damage);
            forwardingDamage = false;
            if (first->hp <= 0.0f) KillMembers(false);
        }
    }
    collectedDamage += damage;
    lastHit = GetWorldClock().worldTime;
}

void MLandConvoy::OnMemberLost(SEntity* member) {
    for (int32_t slot = 0; slot < MemberCount(); ++slot)
        if (member && memberIds[static_cast<size_t>(slot)] == member->Id()) memberIds[static_cast<size_t>(slot)] = 0;
    --actualSize;
    if (actualSize <= 0) Remove(KillReason::kSoft);
}

void MLandConvoy::KillMembers(bool soft) {
    for (int32_t slot = 0; slot < MemberCount(); ++slot) {
        if (SEntity* member = Member(slot)) member->Remove(soft ? KillReason::kSoft : KillReason::kHarm);
        ClearMember(slot);
    }
}

void MLandConvoy::OnRemoved() {
    for (int32_t slot = 0; slot < MemberCount(); ++slot) {
        SEntity* member = Member(slot);
        ClearMember(slot);
        if (!member) continue;
        // Unlinked first: a member that leaves the convoy reports no loss back to it.
        if (auto* landVehicle = dynamic_cast<MLandVehicle*>(member)) landVehicle->SetConvoy(nullptr, -1);
        member->Remove(killReason);
    }
    MVehicle::OnRemoved();
}

void MLandConvoy::SetInvincible(float value) {
    MVehicle::SetInvincible(value);
    for (int32_t slot = 0; slot < MemberCount(); ++slot)
        if (SEntity* member = Member(slot)) member->SetInvincible(value);
}

float MLandConvoy::GetHealth() {
    if (layout.hp > 0.0f) {
        for (int32_t slot = 0; slot < MemberCount(); ++slot)
            if (SEntity* member = Member(slot); member && !member->deadMeat) return member->GetHpFraction();
        return 0.0f;
    }
    if (initialSize <= 0) return 0.0f;
    float sum = 0.0f;
    for (int32_t slot = 0; slot < MemberCount(); ++slot)
        if (SEntity* member = Member(slot)) sum += member->GetHpFraction();
    return sum / static_cast<float>(initialSize);
}

void MLandConvoy::GetPropertyText(cString& out, const cString& key) {
    MVehicle::GetPropertyText(out, key);
    if (out.Length() != 0) return;
    char text[32] = "";
    const auto is = [&key](const char* name) { return key.EqualsNoCase(name); };
    const auto flag = [](bool value) { return value ? "true" : "false"; };
    if (is("InitialSize"))
        std::snprintf(text, sizeof text, "%d", initialSize);
    else if (is("ActualSize"))
        std::snprintf(text, sizeof text, "%d", actualSize);
    else if (is("CollectedDamage"))
        std::snprintf(text, sizeof text, "%g", collectedDamage);
    else if (is("LastHit"))
        std::snprintf(text, sizeof text, "%g", GetWorldClock().worldTime - lastHit);
    else if (is("Reverse"))
        std::snprintf(text, sizeof text, "%s", flag(layout.reverse));
    else if (is("Speed"))
        std::snprintf(text, sizeof text, "%s", flag(layout.speed != 0.0f));
    else if (is("Offset"))
        std::snprintf(text, sizeof text, "%s", flag(layout.offset != 0.0f));
    else if (is("DistanceTraveled"))
        std::snprintf(text, sizeof text, "%s", flag(distanceTraveled != 0.0f));
    else
        return;
    out = cString(text);
}

void MLandConvoy::JoinWorldList() {
    MVehicle::JoinWorldList();
    if (world) world->JoinTypeList(kTypeCode, this);
}

void MLandConvoy::LeaveWorldList() {
    MVehicle::LeaveWorldList();
    if (world) world->LeaveTypeList(kTypeCode, this);
}
