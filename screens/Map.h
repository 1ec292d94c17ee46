#pragma once
// Minimal: it keeps what scripts set and read of the map (the cursor and its pin, the zoom level,
// the highlighted units and the units with forced arrows); it lacks the map's 3-D scene and
// layouts, so nothing is drawn and the map has no nodes to show or hide.
//
// The in-game tactical map (screen 76) of the in-game view.
#include "core/math/Vector3.h"
#include "screens/Interface.h"

#include <cstdint>
#include <map>
#include <memory>
#include <vector>

class SEntity;
class cClearingEntityLink;

class GIMap : public GInterface {
public:
    static constexpr int32_t GIID_MAP = 76;

    GIMap();
    ~GIMap() override;

    // The screen of the running scene's in-game view, made on the first request; null without a
    // running scene.
    static GIMap* Get();

    // The world point under the cursor (y 0); a pinned cursor stays on its point.
    cVector3 CursorPosition() const;
    void ForceCursor(const cVector3& point);
    void ReleaseCursor() { cursorForced = false; }
    bool CursorForced() const { return cursorForced; }

    void SetHighlight(SEntity* unit, bool on);
    bool IsHighlighted(const SEntity* unit) const;

    // The units the map always draws arrows for, kept by id through a link that lets go of a
    // removed unit: a removed unit drops out, and its id given to a new unit does not bring it in.
    void SetForcedArrows(SEntity* unit, bool on);
    bool HasForcedArrows(const SEntity* unit) const;
    // The live units of the set, by id; entries whose unit is gone are dropped on the way.
    std::vector<SEntity*> ForcedArrowUnits();

    // The map scene's node of that name (none without the scene).
    bool NodeVisible(const char* name) const { return false; }

    cVector3 cursor;
    int32_t zoomLevel = 0;

private:
    bool cursorForced = false;
    cVector3 forcedCursor;
    std::map<uint16_t, bool> highlights;
    std::map<uint16_t, std::unique_ptr<cClearingEntityLink>> forcedArrowUnits;
};
