#pragma once
// The path entities beside the scene's game and camera paths: a path that a ship carries as a
// child (its points are rebuilt by the ship, never saved) and a path whose edits are replicated to
// every machine of a session.
#include "world/entity/Entity.h"
#include "world/paths/PathBase.h"
#include "world/scene/SceneMarkers.h"

#include <memory>
#include <vector>

class MNetEntMsg;
class MNetEntity;
class MPathCreateMsg;
struct PlayerRecord;

// "EntityPath" (72): a plain entity with a path; it has no unit category.
class EntityPath : public SEntity, public PathHolder {
public:
    EntityPath() : path(this) { type = 72; }
    const char* GetClassName() const override { return "EntityPath"; }
    PathBase& Path() override { return path; }
    // The entity's start-up, then the points of its scene properties, when it has them.
    void Activate() override;

    PathBase path;
};

// The path of a "NetPath": edits made through it are posted as path messages and take effect
// when the messages are handled, on every machine alike.
class NetPathPoints : public PathBase {
public:
    using PathBase::PathBase;
    bool SetPoint(int32_t index, const cVector3& position) override;
    void AddPoint(const cVector3& position) override;
    bool InsertPoint(int32_t index, const cVector3& position) override;
    bool DeletePoint(int32_t index) override;

    // The edits as the messages apply them.
    bool ApplySet(int32_t index, const cVector3& position) { return PathBase::SetPoint(index, position); }
    void ApplyAdd(const cVector3& position) { PathBase::AddPoint(position); }
    bool ApplyInsert(int32_t index, const cVector3& position) { return PathBase::InsertPoint(index, position); }
    bool ApplyDelete(int32_t index) { return PathBase::DeletePoint(index); }
};

// "NetPath" (73): a network entity with a replicated path.
class NetPath : public SSceneMarker, public PathHolder {
public:
    NetPath();
    ~NetPath() override;
    // The path a creation message from the network announces: it takes the message's id, and
    // its points once it is activated.
    static std::unique_ptr<NetPath> CreateFromMessage(const MPathCreateMsg& message);
    const char* GetClassName() const override { return "NetPath"; }
    // The marker's start-up, then the points: those of the creation message for a path made from
    // the network, else those of the scene properties.
    void Activate() override;
    // The creation message for another machine: this entity's header and every point, in order.
    void FillCreateMessage(MPathCreateMsg& out);
    // The host tells one player's machine about the path.
    void SendCreate(const PlayerRecord* player);
    // The path's network part: a path the host makes during play is announced to every player
    // that observes it, its edits reach them and so does its removal.
    MNetEntity* GetNetEntity() override { return netPart.get(); }
    int32_t GetCategory() const override { return 18; }
    PathBase& Path() override { return path; }
    // The points of a creation message, added directly (the creation already reached everyone);
    // points that are not numbers are skipped.
    void LoadFromCreation(const std::vector<cVector3>& points);
    // MT_PATH_SET, ADD, INSERT and DELETE: true when the message was one of them. An index outside
    // the points (an insert may take the count) changes nothing. The segments are left stale.
    bool HandleMessage(const MNetEntMsg& message);
    void Save(cPropertySink& visitor) const override;

    NetPathPoints path;

private:
    explicit NetPath(int32_t wantedId);
    std::unique_ptr<MNetEntity> netPart;

    // The points of the creation message that made the path, until it is activated.
    std::vector<cVector3> creationPoints;
    bool fromNetwork = false;
};
