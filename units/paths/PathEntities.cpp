#include "units/paths/PathEntities.h"

#include "core/math/Matrix4.h"
#include "core/math/Vector3Checks.h"
#include "net/messages/CreateMsgs.h"
#include "net/messages/GroundMsgs.h"
#include "net/messages/MessageTypes.h"
#include "units/net/NetEntity.h"
#include "world/entity/EntityPropertySource.h"

#include <cmath>
#include <limits>

namespace {

// A 32-bit index from the network; anything beyond int32 is no index.
int32_t ToIndex(uint32_t index) {
    return index > static_cast<uint32_t>(std::numeric_limits<int32_t>::max()) ? -1 : static_cast<int32_t>(index);
}

template <class Message> void PostPathEdit(SEntity* owner, Message& message) {
    message.entityId = owner ? owner->Id() : 0;
    MNetEntity::PostMessage(owner, message,
                            MNetEntity::kDeliverLocal | MNetEntity::kDeliverToServer | MNetEntity::kDeliverToObservers);
}

// The scene properties of the entity, or null.
const CPropTree* ScenePropertiesOf(const SEntity& entity) {
    const SEntityPropertySource* source = entity.PropertySource();
    return source && source->Kind() == SEntityPropertySource::kKindTree ? source->Tree() : nullptr;
}

// A path's network part: its creation message, with every point, for each new observer.
class cPathNetPart final : public MNetEntity {
public:
    explicit cPathNetPart(NetPath* path) : MNetEntity(path), path(path) {}
    void AnnounceTo(PlayerRecord* player) override { path->SendCreate(player); }

private:
    NetPath* path;
};

} // namespace

NetPath::NetPath() : SSceneMarker(73, true), path(this), netPart(std::make_unique<cPathNetPart>(this)) {}

NetPath::NetPath(int32_t wantedId)
    : SSceneMarker(73, true, wantedId), path(this), netPart(std::make_unique<cPathNetPart>(this)) {}

NetPath::~NetPath() {
    // The observers learn of the removal while the path's fields are still there.
    netPart.reset();
}

void EntityPath::Activate() {
    SEntity::Activate();
    if (const CPropTree* properties = ScenePropertiesOf(*this)) path.LoadFromProperties(*properties);
}

std::unique_ptr<NetPath> NetPath::CreateFromMessage(const MPathCreateMsg& message) {
    std::unique_ptr<NetPath> created(new NetPath(message.unitId));
    created->creationPoints = message.points;
    created->fromNetwork = true;
    return created;
}

void NetPath::Activate() {
    SSceneMarker::Activate();
    if (fromNetwork) {
        fromNetwork = false;
        LoadFromCreation(creationPoints);
        creationPoints.clear();
        return;
    }
    const CPropTree* properties = ScenePropertiesOf(*this);
    if (!properties) return;
    // Every machine reads the scene itself: the points go straight in, not out as edits.
    PathBase read(nullptr);
    read.LoadFromProperties(*properties);
    for (int32_t i = 0; i < read.GetPointCount(); ++i)
        path.ApplyAdd(read.GetPoint(i));
}

void NetPath::FillCreateMessage(MPathCreateMsg& out) {
    out.entityId = Id();
    out.unitId = Id();
    const cMatrix4& frame = GetWorldMatrix();
    out.position = frame.Translation();
    MatrixToAngles(frame, out.rotation);
    out.active = active;
    out.points.clear();
    out.points.reserve(static_cast<size_t>(path.GetPointCount()));
    for (int32_t i = 0; i < path.GetPointCount(); ++i)
        out.points.push_back(path.GetPoint(i));
}

void NetPath::SendCreate(const PlayerRecord* player) {
    MPathCreateMsg message;
    FillCreateMessage(message);
    MNetEntity::SendToPlayer(this, player, message);
}

bool NetPathPoints::SetPoint(int32_t index, const cVector3& position) {
    MPathSetMsg message;
    message.pointIndex = static_cast<uint32_t>(index);
    message.point = position;
    PostPathEdit(owner, message);
    return true;
}

void NetPathPoints::AddPoint(const cVector3& position) {
    MPathAddMsg message;
    message.point = position;
    PostPathEdit(owner, message);
}

bool NetPathPoints::InsertPoint(int32_t index, const cVector3& position) {
    MPathInsertMsg message;
    message.pointIndex = static_cast<uint32_t>(index);
    message.point = position;
    PostPathEdit(owner, message);
    return true;
}

bool NetPathPoints::DeletePoint(int32_t index) {
    MPathDeleteMsg message;
    message.pointIndex = static_cast<uint32_t>(index);
    PostPathEdit(owner, message);
    return true;
}

bool NetPath::HandleMessage(const MNetEntMsg& message) {
    switch (message.type) {
    case MT_PATH_SET:
        if (const auto* set = dynamic_cast<const MPathSetMsg*>(&message); set && IsFinite(set->point))
            path.ApplySet(ToIndex(set->pointIndex), set->point);
        return true;
    case MT_PATH_ADD:
        if (const auto* add = dynamic_cast<const MPathAddMsg*>(&message); add && IsFinite(add->point))
            path.ApplyAdd(add->point);
        return true;
    case MT_PATH_INSERT:
        if (const auto* insert = dynamic_cast<const MPathInsertMsg*>(&message); insert && IsFinite(insert->point))
            path.ApplyInsert(ToIndex(insert->pointIndex), insert->point);
        return true;
    case MT_PATH_DELETE:
        if (const auto* erase = dynamic_cast<const MPathDeleteMsg*>(&message))
            path.ApplyDelete(ToIndex(erase->pointIndex));
        return true;
    default:
        return false;
    }
}

void NetPath::LoadFromCreation(const std::vector<cVector3>& points) {
    for (const cVector3& point : points)
        if (IsFinite(point)) path.ApplyAdd(point);
    path.EnsureSegments();
}

void NetPath::Save(cPropertySink& visitor) const {
    SGameEntity::Save(visitor);
    path.SavePathSection(visitor);
}
