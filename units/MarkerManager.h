#pragma once
// Minimal: lacks the GUI highlights (the pulsing of GUI elements that scripts switch on and off),
// which wait for the GUI engine's elements.
//
// The marker manager of a scene (the game's manager slot 12): named markers on entities and on
// world positions, as the objectives ask for them. Markers are never shown: adding one has no
// effect, so the update and the removals find none; the maps and their clean-up are kept so that
// callers see the same (absent) behaviour. A deleted entity takes its markers with it.
#include "core/String.h"
#include "core/link/LinkObserver.h"
#include "core/math/Vector3.h"

#include <map>
#include <memory>

class SEntity;

// A marker on an entity or a position.
class MMarker {
public:
    virtual ~MMarker() = default;
    virtual void Update(float dt) {}
};

class MMarkerManager : public cLinkObserver {
public:
    // Marker names compare without case.
    struct NoCaseLess {
        bool operator()(const cString& a, const cString& b) const;
    };
    // Positions order by x, then y, then z.
    struct PositionLess {
        bool operator()(const cVector3& a, const cVector3& b) const;
    };
    using MarkerSlots = std::map<cString, std::unique_ptr<MMarker>, NoCaseLess>;

    MMarkerManager() = default;
    ~MMarkerManager() override;
    MMarkerManager(const MMarkerManager&) = delete;
    MMarkerManager& operator=(const MMarkerManager&) = delete;

    // No effect: markers are not shown.
    void AddEntityMarker(const cString& name, SEntity* entity) {}
    void AddPositionMarker(const cString& name, const cVector3& position) {}
    // Deletes the named marker of the entity; once the entity has no marker left the manager lets
    // go of it. The entry and the slot are made when missing.
    void RemoveEntityMarker(const cString& name, SEntity* entity);
    void RemovePositionMarker(const cString& name, const cVector3& position);

    // The frame's marker step: every marker's update, entity markers first.
    void Update(float dt);

    // A linked entity is going: its markers go with it.
    void OnSubjectDeleted(cLinkHandle* subject) override;

    // Hands a marker to the entity's slot (the add operations do not; for the marker kinds that
    // will), linking the entity.
    void PutEntityMarker(const cString& name, SEntity* entity, std::unique_ptr<MMarker> marker);
    const std::map<SEntity*, MarkerSlots>& EntityMarkers() const { return entityMarkers; }
    const std::map<cVector3, MarkerSlots, PositionLess>& PositionMarkers() const { return positionMarkers; }

private:
    std::map<SEntity*, MarkerSlots> entityMarkers;
    std::map<cVector3, MarkerSlots, PositionLess> positionMarkers;
};
