#pragma once
// The mission objectives of one player slot (the game's manager slots 0 to 7). Scripts add,
// complete and fail objectives; the new, completed and failed ones of the local player's slot are
// announced with a sound and a title, and the units of visible objectives carry the objective
// arrow and count as objective entities. On a host, every change to the list of a remote player's
// slot travels to that player, whose machine applies it to its own list (ProcessMessage).
#include "core/String.h"
#include "core/link/LinkObserver.h"
#include "core/math/Vector3.h"
#include "mission/Objective.h"
#include "mission/ObjectiveSounds.h"

#include <cstdint>
#include <memory>
#include <set>
#include <vector>

class MCaptionSequence;
class MMarkerManager;
class MMultiMsg;
class MObjCreateMsg;
class SEntity;

class MObjectives : public cLinkObserver {
public:
    // The marker of objective units and points.
    static constexpr const char* kArrowMarker = "SzurkeNyil";
    // The text key put before a secondary objective's own text key.
    static constexpr const char* kSecondaryPrefix = "missionglobals.secobjprefix|.: |";

    // The titles and the markers are the scene's; either may be null (nothing is shown then).
    explicit MObjectives(int32_t playerSlot, MCaptionSequence* titles = nullptr, MMarkerManager* markers = nullptr);
    ~MObjectives() override;

    int32_t PlayerSlot() const { return slot; }
    const std::vector<std::unique_ptr<MObjective>>& Objectives() const { return objectiveList; }
    const std::set<SEntity*>& ObjectiveEntities() const { return objectiveEntities; }

    // The scene's titles and markers are going: nothing is shown or marked from now on (the
    // scene's teardown runs scripts that may still complete objectives).
    void DetachSceneServices() {
        titles = nullptr;
        markers = nullptr;
    }

    // --- What scripts and received messages change ---
    void Add(const cString& id, const cString& text, int32_t type, bool quiet);
    // A unit, or every unit of a squadron, convoy, airfield or shipyard.
    void AddEntity(const cString& id, SEntity* entity);
    void AddPosition(const cString& id, const cVector3& point);
    void RemoveEntity(const cString& id, SEntity* entity);
    // Removes the fixed points equal to the point in every coordinate.
    void RemovePosition(const cString& id, const cVector3& point);
    void Completed(const cString& id, const cString& message, bool quiet);
    void Failed(const cString& id, const cString& message, bool quiet);

    // --- Queries ---
    // A unit, or a squadron by its first plane, that a visible objective names.
    bool IsObjectiveEntity(const SEntity* entity) const;
    // The entity itself is an objective entity.
    bool ContainsEntity(const SEntity* entity) const;
    // The first objective one of whose places is the unit (a squadron's first plane); null when none.
    const MObjective* FindObjectiveOf(const SEntity* entity) const;

    // A linked unit is leaving the world: it leaves every objective.
    void OnEntityRemoved(SEntity* entity);
    void OnSubjectDeleted(cLinkHandle* subject) override;

    // Applies a received objective message that is ready (the list of the local player's slot).
    void ProcessMessage(MMultiMsg& message);

    // The sounds of the announcements, named by the gameplay tuning.
    MObjectiveSounds& Sounds() { return sounds; }

    // The objectives screen rebuilds its list when this is set, and clears it.
    bool listChanged = false;

private:
    MObjective* Find(const cString& id) const;
    void AddUnit(const cString& id, SEntity* unit);
    void RemoveUnit(const cString& id, SEntity* unit);
    void RemoveMarkers(MObjective& record);
    void SetResult(const cString& id, const cString& message, bool quiet, bool completed);
    void AnnounceNew(const MObjective& record);
    void AnnounceResult(const MObjective& record, const cString& message, bool completed, bool quiet);
    void ApplyCreate(const MObjCreateMsg& message);
    // The units an entity stands for, in order.
    template <class Visit> static void ForEachUnit(SEntity* entity, Visit visit);
    // Sends the message to the slot's player when this machine hosts and the player is remote.
    void Forward(MMultiMsg& message) const;
    bool IsLocalSlot() const;
    void Link(SEntity* unit);
    void Unlink(SEntity* unit);

    const int32_t slot;
    MCaptionSequence* titles;
    MMarkerManager* markers;
    MObjectiveSounds sounds;
    std::set<SEntity*> objectiveEntities;
    std::vector<std::unique_ptr<MObjective>> objectiveList;
};
