#include "units/orders/OrderExecutor.h"

#include "net/messages/EntityControlMsgs.h"
#include "units/GameUnit.h"
#include "units/UnitOrderType.h"
#include "units/net/NetEntity.h"
#include "world/GameWorld.h"
#include "world/entity/Entity.h"

namespace {

// The role mask bit of commanding a unit.
constexpr int32_t kCommandRole = 2;

constexpr int32_t kPostEverywhere =
    MNetEntity::kDeliverLocal | MNetEntity::kDeliverToServer | MNetEntity::kDeliverToObservers;

void PostAbout(MGameUnit* owner, MNetEntMsg& message, int32_t flags) {
    SEntity* unit = owner ? owner->Unit() : nullptr;
    message.entityId = unit ? unit->Id() : 0;
    MNetEntity::PostMessage(unit, message, flags);
}

} // namespace

// --- Cursor ------------------------------------------------------------------------------------

void MOrderPathCursor::GetPoint(cVector3& out, int32_t index) const {
    PathCursor::GetPoint(out, index);
    if (offsetEnabled) out = out + offset;
}

int32_t MOrderPathCursor::SetIndex(int32_t index) {
    MGameUnitSetCurPathIndexMsg message;
    // The index travels in 8 bits.
    message.pathIndex = static_cast<uint32_t>(index) & 0xFFu;
    PostAbout(owner, message, kPostEverywhere);
    return index;
}

// --- Executor ----------------------------------------------------------------------------------

bool MOrderExecutor::FollowsUserPath() const {
    const PathIntf* source = pathCursor.Source();
    return source && source->GetPointList() == &userPath;
}

int32_t MOrderExecutor::GetUserPathPosition() const {
    if (FollowsUserPath()) return pathCursor.Index();
    return userPath.empty() ? -1 : 0;
}

void MOrderExecutor::PostAddPathPoint(const cVector3& point) {
    MGameUnitAddUserPathPointMsg message;
    message.hasPoint = true;
    message.point = point;
    PostAbout(owner, message, kPostEverywhere);
}

void MOrderExecutor::PostRemovePathPoint() {
    MGameUnitAddUserPathPointMsg message;
    PostAbout(owner, message, kPostEverywhere);
}

void MOrderExecutor::Assign(const MOrderExecutor& other) {
    if (&other == this) return;
    followMode = other.followMode;
    startMode = other.startMode;
    pathCursor.CopyFrom(other.pathCursor);
    userPath = other.userPath;
    if (other.FollowsUserPath()) {
        // The copy follows its own points, not the other executor's.
        cRefPtr<PathIntf> own;
        own.Attach(MakeSimplePathRefIntf(&userPath));
        pathCursor.ReplaceSource(own.Get());
    }
}

void MOrderExecutor::AddUserPathPoint(const cVector3& point, bool restart, int32_t position) {
    const int32_t cursorIndex = owner ? owner->GetPathCursor(position).Index() : 0;
    if (restart) {
        userPath.clear();
    } else if (static_cast<int32_t>(userPath.size()) - 1 - cursorIndex >= kMaxPointsAhead) {
        return;
    }
    const cVector3 first = userPath.empty() ? cVector3{} : userPath.front();
    TrimPointListToPlayfield(userPath);
    if (g_World && g_World->IsInBorderZone(point) && static_cast<int32_t>(userPath.size()) < kClipBelowPoints) {
        cVector3 start = first;
        if (!restart && !userPath.empty())
            start = userPath.back();
        else if (owner && owner->Unit())
            start = owner->Unit()->GetWorldPosition();
        cVector3 clipped = point;
        cVector3 beyond = point;
        if (g_World->ClipToPlayfield(start, clipped, beyond)) {
            userPath.push_back(clipped);
            userPath.push_back(beyond);
        } else {
            userPath.push_back(point);
        }
    } else {
        userPath.push_back(point);
    }
    ThinPointList(userPath, cursorIndex);
    if (restart && owner) owner->AddOrder(&g_orderKinds.moveonpath, OrderTarget{});
    if (!IsSessionClient() && owner && owner->Unit()) {
        // The local player takes the unit's command role (2) while it follows drawn points.
        MNetEntity::SendRoleOwner(owner->Unit(), kCommandRole, 1);
        MResumeAIControlMsg message;
        PostAbout(owner, message, 0);
    }
}

void MOrderExecutor::RemoveLastUserPathPoint() {
    if (userPath.size() > 1) userPath.pop_back();
}
