#pragma once
// The marker manager of a scene (the game's manager slot 12): named markers on entities and on
// world positions, as the objectives ask for them, and the GUI elements that scripts make pulse.
// Markers are never shown: adding one has no effect, so the update and the removals find none; the
// maps and their clean-up are kept so that callers see the same (absent) behaviour. A deleted
// entity takes its markers with it.
//
// A highlighted element pulses with p = |cos(2 (t - start))|, t the game time and start the moment
// the last highlight was switched on, so every highlight pulses in one phase: a plain highlight
// sets the element's highlight strength (its pulse value) to 0.28 p, a recursive one does the same
// to the element and every descendant, a tinted one sets the colour's alpha to 0.75 p + 0.25. The
// sets hold the elements without owning them: whoever unloads a highlighted element switches its
// highlight off first.
#include "core/String.h"
#include "core/link/LinkObserver.h"
#include "core/math/Vector3.h"

#include <map>
#include <memory>
#include <set>
#include <vector>

class SEntity;
class cGuiElement;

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

    // The highlight strength of a plain highlight at the top of its pulse.
    static constexpr float kHighlightStrength = 0.28f;

    // The newest manager is the scene's (GetMarkerManager) until it goes.
    MMarkerManager();
    // Switches every highlight off first, so that the elements are left as they were.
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

    // The frame's marker step: every marker's update, entity markers first, then the pulse of
    // every highlight.
    void Update(float dt);

    // Switches the element's highlight on (recursive before tinted before plain; adding twice keeps
    // one entry) and restarts the common phase.
    void AddGuiHighlight(cGuiElement* element, bool recursive, bool tinted);
    // Switches off every highlight of the element and restores its strength and alpha.
    void RemoveGuiHighlight(cGuiElement* element);
    const std::set<cGuiElement*>& GuiHighlights() const { return guiHighlights; }
    const std::set<cGuiElement*>& RecursiveGuiHighlights() const { return recursiveGuiHighlights; }
    const std::set<cGuiElement*>& TintedGuiHighlights() const { return tintedGuiHighlights; }

    // The game time at which the last highlight was switched on (one phase for every manager and
    // for the screens that pulse elements themselves).
    static float HighlightStart();
    static void SetHighlightStart(float time);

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
    std::set<cGuiElement*> guiHighlights;
    std::set<cGuiElement*> recursiveGuiHighlights;
    std::set<cGuiElement*> tintedGuiHighlights;
};

// The running scene's manager, or null.
MMarkerManager* GetMarkerManager();

// The pulse effect on one element, also used by screens directly: tinted sets the colour's alpha to
// (pulse ? 0.75 p + 0.25 : 1) x alpha and nothing else; otherwise the highlight strength becomes
// 0.28 p (0 without pulse), for every descendant too when recursive (alpha is not used then).
void ApplyGuiHighlight(cGuiElement* element, bool pulse, bool recursive, bool tinted, float alpha);
// Appends the element and then all its descendants, level by level, each element's children in
// their order.
void CollectGuiDescendants(cGuiElement* element, std::vector<cGuiElement*>& out);
