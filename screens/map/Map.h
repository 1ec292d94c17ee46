#pragma once
// The in-game tactical map (screen 76) of the in-game view: the playfield from above in a small 3-D
// scene of its own, the layouts "GUI_map" and "GUI_classicons" over it, one marker per shown unit,
// a cursor that the player pans, zooms about and snaps to units with the stick, and the filters.
// It gives no orders: every frame it publishes the world point under its cursor to the in-game view,
// and the screens that give orders take that point as their target.
//
// The map watches the units it shows through links: a unit that goes away takes its marker with it.
#include "core/link/LinkObserver.h"
#include "core/math/Matrix4.h"
#include "core/math/Vector3.h"
#include "render/Simple3dSceneHandler.h"
#include "screens/Interface.h"
#include "screens/map/MapGeometry.h"
#include "screens/map/MapModelInstance.h"
#include "screens/map/MapModelTables.h"
#include "screens/map/MapShapeLines.h"
#include "screens/map/MapTerrain.h"
#include "screens/map/MapUnitMarker.h"

#include <array>
#include <cstdint>
#include <map>
#include <memory>
#include <vector>

class SEntity;
class cClearingEntityLink;
class cGuiElement;
class cGuiLayer;
class c3dObject;
class MObjective;
class MObjectives;
class MPingList;

// The map's scene with the zoom state its shaders read.
class MapScene : public Simple3dSceneHandler {
public:
    // 1 - (1 - (smooth - 1) / 2)^3: how far the smooth level has come from the widest view.
    float zoomWeight = 0.0f;
    // |2 remaining / duration - 1|^3 while a zoom runs.
    float zoomPulse = 0.0f;
    bool zoomingIn = false;
    bool zoomingOut = false;
    float viewWidth = 48000.0f;
    float viewHeight = 36000.0f;
};

class GIMap : public GInterface, public MapScene, public cLinkObserver {
public:
    static constexpr int32_t GIID_MAP = 76;
    static constexpr int32_t kFilterCount = 5;
    // The text keys of the five filters.
    static const char* const kFilterTexts[kFilterCount];

    GIMap();
    ~GIMap() override;

    // The screen of the running scene's in-game view, made on the first request; null without a
    // running scene.
    static GIMap* Get();

    bool HidesLayersBelow() const override { return true; }
    void Create() override;
    void Update(float time) override;
    void CollectElements(std::vector<cGuiElement*>& out) override;

    // --- Script rows ---
    // The world point under the cursor (y 0); a forced cursor stays on its point.
    cVector3 CursorPosition() const;
    void ForceCursorPos(const cVector3& point);
    void ClearForcedCursorPos() { cursorForced = false; }
    bool CursorForced() const { return cursorForced; }
    // The unit-highlight table of MapUnitHighlight.
    void SetUnitHighlight(SEntity* unit, bool on);
    bool IsHighlighted(const SEntity* unit) const;
    // The units the map always draws arrows for, kept by id through a link that lets go of a
    // removed unit: a removed unit drops out, and its id given to a new unit does not bring it in.
    void SetForcedArrows(SEntity* unit, bool on);
    bool HasForcedArrows(const SEntity* unit) const;
    // The live units of the set, by id; entries whose unit is gone are dropped on the way.
    std::vector<SEntity*> ForcedArrowUnits();
    // Opacity of the terrain nodes whose name (after its first ":") is name, without case.
    void HideNodeByName(const char* name, bool visible);
    // Whether a terrain node of that name is shown (false when the map holds none).
    bool NodeVisible(const char* name) const;
    // Whether the map's scene holds a shown node of exactly that name (any case), at any depth.
    bool SceneNodeVisible(const char* name) const { return MapTerrain::SceneNodeVisible(GetScene(), name); }
    // Shows or hides the named node of the map's scene and its twin in the island's copy.
    void SetSceneNodeVisible(const char* name, bool visible) {
        MapTerrain::SetSceneNodeVisible(GetScene(), name, visible);
    }
    // The rule of HideNodeByName: "Island1:Palm" and "Palm" match "palm", "Palm2" does not.
    static bool NodeNameMatches(const char* nodeName, const char* name) {
        return MapTerrain::NodeNameMatches(nodeName, name);
    }
    const MapTerrain& Terrain() const { return terrain; }

    // --- Coordinates ---
    float WorldToMapX(float x) const { return (x - centreX) / viewWidth + 0.5f; }
    float WorldToMapY(float z) const { return (centreZ - z) / viewHeight + 0.5f; }
    float MapToWorldX(float mx) const { return (mx - 0.5f) * viewWidth + centreX; }
    float MapToWorldY(float my) const { return (0.5f - my) * viewHeight + centreZ; }
    bool IsOutsidePlayfield(const cVector3& point, float margin) const;
    void ClampToPlayfield(float& x, float& z) const;

    // --- Markers ---
    MapUnitMarker* FindMarker(const SEntity* unit) const;
    // The first marker of a shipyard or airfield whose first live attached unit is entity.
    MapUnitMarker* FindBaseMarkerOfOwner(const SEntity* entity) const;
    void RefreshMarkerTexture(SEntity* unit);
    // A linked unit goes away: its marker goes with it.
    void OnMarkerSubjectGone(SEntity* unit);
    void OnSubjectDeleted(cLinkHandle* subject) override;
    size_t MarkerCount() const { return markers.size(); }
    // Moves the highlight from the unit in previousSlot to the unit in unitSlot (kind 0 hover,
    // otherwise target) and stores the new unit in previousSlot.
    void SetHighlight(SEntity*& unitSlot, SEntity*& previousSlot, int32_t kind);
    void ClearHighlight();
    // Starts the radio flash on a unit's marker, or remembers the ping while the map is hidden.
    void RadioPing(SEntity* unit, SEntity* fallback, bool longFlash);
    void PlacePopup(MapUnitMarker& marker);
    bool FitPopup(MapUnitMarker& marker);
    void GetEdgeArrow(const cVector3& worldPoint, cVector3& mapPoint, float& angle) const;
    // The unit under the cursor (a vehicle, or a squadron's leading plane); sets the hovered unit.
    SEntity* PickUnitNearCursor(bool skipControlledGroup);
    void SnapCursorByStick();
    // The select click: a hovered unit the local player may take, other than the controlled one,
    // becomes the selection, and the command handler's pending order of the same click is dropped.
    void SelectOnClick(bool clicked);
    bool IsShownAtZoom(SEntity* unit) const;
    // The frame (0 to 2) of the bow waves at a game time: six frames a second.
    static int32_t BowWaveFrame(float gameTime);
    const MapModelTables& ModelTables() const { return modelTables; }
    // The first matching rule of IsShownAtZoom for a unit of that type at level L.
    static bool ShownAtZoomRule(const SEntity& unit, int32_t level, bool objective, bool formationFollower,
                                int32_t detection);
    void UpdateUnitMarkers();
    MapUnitMarker* TouchMarker(SEntity* entity);
    void UpdateMarker(MapUnitMarker& marker);
    // A marker's models over its unit at the marker size, their dissolve, colour and bow wave.
    void PlaceModels(MapUnitMarker& marker);
    // What a marker's colour depends on, and the colour it gives from the map's unit colours (us,
    // usAI, jap, japAI, neutral, selected, target, usTarget, japTarget, dead): the controlled unit
    // selected, a lost one dead, an unknown or neutral one neutral, a base whose inferior failure
    // is on neutral, the local party's units by whether the player may take them, the others by
    // side; a command building being taken blinks with the pulse towards the capturing side's.
    struct sMarkerColourFacts {
        bool controlled = false;
        bool alive = true;
        bool known = true;
        int32_t party = 2;
        int32_t localParty = 0;
        bool selectable = false;
        // A command building's capture value on the map (signed) and its capturing side.
        float capture = 0.0f;
        int32_t capturingSide = 2;
        // An airfield or shipyard whose "InferiorFailure" is on.
        bool baseFailed = false;
    };
    using ColourTable = std::array<std::array<float, 4>, 10>;
    static void MarkerColour(const sMarkerColourFacts& facts, const ColourTable& colours, float pulse, float out[4]);
    // The extra elements the active filter gives a marker (health bars, a command building's
    // capture and content icons, power-up icons, failure icons) at its map point; the other
    // filters' elements go.
    void UpdateFilterExtras(MapUnitMarker& marker);
    // The arrow from a formation follower standing at p to its leader: made wide and strong for a
    // new leader, easing to 50 wide and 0.2 alpha; gone without a leader.
    void UpdateLeaderArrow(MapUnitMarker& marker, const cVector3& p);

    // --- Range and zone overlays ---
    // One range of a unit's row: kind 0 or 1 a circle, 2 a circle or (with the arc flag) a sector.
    struct sRangeEntry {
        int32_t kind = 0;
        bool arc = false;
        float range = 0.0f;
        float arcAngle = 0.0f;
    };
    // A zone quad and the values its material reads (bound by address: records never move).
    struct sZoneQuad {
        c3dObject* object = nullptr;
        float landRadiusSquared = 0.0f;
        float landOuterRadiusSquared = 0.0f;
        float captureRadiusSquared = 0.0f;
        float captureOuterRadiusSquared = 0.0f;
        float position[2] = {0.0f, 0.0f};
    };
    // The ranges the map draws for a unit: its guns' reach (artillery, anti-aircraft, torpedoes) and
    // a command building's capture range. False for a unit without a vehicle class.
    static bool GetRangeRow(SEntity& unit, std::vector<sRangeEntry>& row);
    // The unit's heading as the sectors turn: 0 along +z, RotationY(-heading) turns +z to its bow.
    static float OverlayHeading(SEntity& unit);
    // The colour a range shape of that draw priority is drawn in: the inner shapes' (5, 9, 13)
    // rims carry their range's colour, every other shape is clear.
    static void RangeTint(int32_t priority, float (&colour)[4]);
    void AddRangeCircle(const cMatrix4& placement, float scale, int32_t priority);
    void AddRangeCone(const cMatrix4& placement, float heading, float scale, float border, float borderBase,
                      float theta, int32_t priority);
    void AddZoneQuad(float scale, float x, float z, float height, float landRadius, float captureRadius,
                     float ringWidth);
    void DrawUnitOverlay(SEntity* unit, bool zonesOnly);
    // --- Order lines ---
    // The frame's next shape of the pool (made when the pool is used up); the ones after the last
    // used are hidden by HideUnusedShapes, which starts the next frame's count.
    MapShapeLines* NextShape();
    void HideUnusedShapes();
    const std::vector<std::unique_ptr<MapShapeLines>>& ShapePool() const { return shapes; }
    int32_t LastShapeUsed() const { return lastShape; }
    // The arrows of a unit's orders: its launch target, attack target and queued orders.
    void DrawOrderLines(SEntity* unit);
    // The style of a unit's lines, or -1 when it shows none: forced units, bases and units leading
    // themselves with an owner slot, and in a session the local party's units show theirs.
    static int32_t OrderLineStyle(bool forced, bool baseLike, bool follower, int32_t ownerSlot, int32_t secondOwnerSlot,
                                  bool session, bool localParty, bool commandedByPlayer, int32_t localSlot);
    // An in-game menu holds the input: the lines are drawn out of view.
    bool menuInput = false;
    // The pools' used counts to 0 (before a frame's overlays), and after them every pooled object
    // shown when it was used this frame and hidden when not.
    void BeginOverlays();
    void EndOverlays();
    const std::vector<c3dObject*>& CirclePool() const { return circles; }
    const std::vector<c3dObject*>& ConePool() const { return cones; }
    const std::vector<std::unique_ptr<sZoneQuad>>& ZoneQuadPool() const { return zoneQuads; }
    int32_t CirclesUsed() const { return circlesUsed; }
    int32_t ConesUsed() const { return conesUsed; }
    int32_t ZoneQuadsUsed() const { return zoneQuadsUsed; }
    // The environment's range multipliers: every range, and the sectors' ranges once more.
    float rangeMultiplier = 1.0f;
    float arcRangeMultiplier = 1.0f;
    // The map's scene, made when it first opens (a test builds it with a renderer).
    void EnsureScene();

    // --- Objective markers ---
    // A spinning marker over each open objective's targets (primary and secondary models), made
    // afresh every frame; the one highlighted in the objectives overlay spins twice as fast.
    struct sObjectiveMarker {
        std::unique_ptr<MapModelInstance> model;
        bool primary = false;
        MapUnitMarker* unitMarker = nullptr;
        SEntity* entity = nullptr;
        cVector3 point;
        bool highlighted = false;
        float alpha = 1.0f;
        // Where it was placed this frame and its angle.
        cVector3 placed;
        float angle = 0.0f;
    };
    void UpdateObjectiveMarkers(float dt);
    void ClearObjectiveMarkers() { objectiveMarkers.clear(); }
    const std::vector<sObjectiveMarker>& ObjectiveMarkers() const { return objectiveMarkers; }
    float spinNormal = 0.0f;
    float spinHighlighted = 0.0f;
    // The local player's objectives (the game gives them with the scene); the overlay's selection
    // is the highlighted objective.
    MObjectives* objectives = nullptr;
    const MObjective* highlightedObjective = nullptr;

    // --- Selection ripples ---
    // The controlled unit changed since its marker last rippled.
    bool controlledChanged = false;
    SEntity* lastControlled = nullptr;
    void UpdateRipples(MapUnitMarker& marker, const cVector3& p, float now);

    // --- Player labels (a session's) ---
    // The player slot (0-7) whose name the unit's marker carries, or -1: the slot of the unit that
    // controls the marked one (a squadron's leading plane, a plane only when it leads its squadron),
    // when a human other than the local player holds it and the local party knows the unit.
    static int32_t LabelledPlayer(SEntity* unit, bool known, int32_t localPlayer);
    // The label's colour: the controlling side's when the local player has a slot, else white.
    static std::array<float, 4> LabelColour(int32_t controllingParty, bool localHasSlot, const ColourTable& colours);
    // Names the player who commands the marked unit beside it, with a talking icon while the
    // player speaks to the local player's team.
    void UpdatePlayerLabel(MapUnitMarker& marker);
    cGuiElement* playerNameTemplate = nullptr;
    cGuiElement* playerTalkingTemplate = nullptr;

    // --- Small helpers ---
    void PulseStep(float frameTime) { map_geometry::PulseStep(pulse, pulseRising, frameTime); }
    float MarkerSizeForLevel() const;
    static void GridSize(int32_t n, int32_t& cols, int32_t& rows);
    // Zoom input: in (v < 0) below level 3, out (v > 0) above the first level.
    void Zoom(bool in);
    // One step of a running zoom: every animated value moves dt / remaining of the way.
    void StepZoomAnimation(float dt);
    void RenderScene();
    // The map ping of this frame in a session: 2 (defend) on action 267, else 1 (attack) on 266;
    // 0 outside a session or while action 265 is held.
    static int32_t PingKind(bool session, bool hold, bool attack, bool defend);
    // The pointer goes where the cursor is while the map is the lowest visible layer and either its
    // own layer is on top or layer 3 holds a screen that points on the map (the open objectives
    // overlay under a forced cursor, the support manager, the power-ups), and not while paused.
    static bool PointerFollowsCursor(int32_t lowestLayer, int32_t topLayer, bool forcedCursorOverlay,
                                     bool supportVisible, bool powerupVisible, bool paused);
    // The pointer's shape: 1 over a unit, else 2 where the controlled ship may not sail (an avoid
    // zone of its class's first zone set), else 0.
    static int32_t CursorShape(bool hovered, bool inAvoidZone);
    int32_t cursorShape = 0;
    // The map-time timer of a session: it runs down from 1 s, and once below 0 a report is due and
    // it starts again from 1 s.
    static bool MapTimeReportDue(float& timer, float dt);
    float mapTimeTimer = 1.0f;
    // Whether the map holds its request to damp the world's sounds.
    bool WorldDamped() const { return worldDamped; }
    // The scene's map pings, which the map's ping keys add to.
    void SetPingList(MPingList* list) { pingList = list; }

    // --- State read by tests and the other screens ---
    int32_t GetZoom() const { return zoomLevel; }
    int32_t FirstZoomLevel() const { return firstZoomLevel; }
    const sMapZoomTable& ZoomTable() const { return zoomTable; }
    const sMapPlayfield& Playfield() const { return playfield; }
    // Sets the playfield and builds the zoom table for it (Create does this from the world).
    void SetPlayfield(const sMapPlayfield& field);
    int32_t FilterIndex() const { return filterIndex; }
    // The filter action: the next filter, its text shown from now.
    void CycleFilter(float now);
    // The filter panel: its five items and the frame on the active one laid along it, hidden while
    // the objectives overlay is open; the filter's name fading and centred in its own panel.
    void UpdateFilterPanel(float now);
    // Centres the filter's name in its panel (the text's width in reference pixels).
    void CentreFilterText();
    const std::array<cGuiElement*, kFilterCount + 1>& FilterWidgets() const { return filterWidgets; }
    float FilterAlpha(float now) const { return map_geometry::FilterTextAlpha(now, filterChangedAt, true); }
    SEntity* HoveredUnit() const { return hoveredUnit; }
    bool wideScreen = false;
    float centreX = 0.0f;
    float centreZ = 0.0f;
    float cursorX = 0.0f;
    float cursorZ = 0.0f;
    float pulse = 1.0f;
    bool pulseRising = false;
    // The zoom animation's time left and the duration of one zoom ("MapZoomTime").
    float zoomRemaining = 0.0f;
    float zoomTime = 0.5f;
    float globalScale = 1.0f;
    float unitIconScale = 1.0f;
    float levelFactor = 1.0f;
    float markerSize = 1.0f;
    float oldLevelWeight = 0.0f;
    float newLevelWeight = 1.0f;
    float startLevel = 0.0f;

private:
    struct sZoomAnimation {
        float startWidth = 0.0f, startHeight = 0.0f, targetWidth = 0.0f, targetHeight = 0.0f;
        float targetX = 0.0f, targetZ = 0.0f;
        float iconScale = 0.0f, targetIconScale = 0.0f;
        float levelFactor = 0.0f, targetLevelFactor = 0.0f;
        float markerSize = 0.0f, targetMarkerSize = 0.0f;
    };
    void OnShow() override;
    void OnHide() override;
    void FindTemplates();
    void BuildScene();
    void ApplyCursorLimits(bool centreMoved);
    // The objectives overlay is shown and open: it takes the stick and the pan keys.
    static bool ObjectivesOverlayOpen();
    bool CursorInShipAvoidZone() const;
    // A session's map time: the local record's map usage grows; a client reports it.
    void UpdateMapTime(float dt);
    void ReleaseWorldDamping();
    bool worldDamped = false;
    void UpdateHighlights();
    void UpdatePopup(MapUnitMarker& marker, float now);
    // Popup state 4: the rows under the name (distance, failures, power-ups, health or capture).
    void FillPopup(MapUnitMarker& marker, float now);
    cGuiElement* MakeHidden(cGuiElement* templ) const;
    float PupWidth() const;
    int32_t PowerUpCount(MapUnitMarker& marker, bool forMarker, cGuiElement* templ, float now);
    void DeleteMarker(std::map<SEntity*, std::unique_ptr<MapUnitMarker>>::iterator it);
    float IconScale(int32_t level) const;
    float Now() const;
    cGuiElement* CloneTemplate(cGuiElement* templ) const;
    bool IsControlled(const SEntity* unit) const;

    sMapPlayfield playfield;
    sMapZoomTable zoomTable;
    int32_t zoomLevel = 0;
    int32_t firstZoomLevel = 0;
    sZoomAnimation anim;
    bool created = false;

    cGuiLayer* mapRoot = nullptr;
    cGuiLayer* classIconsRoot = nullptr;
    cGuiElement* allGroup = nullptr;
    // Templates, by the names of "GUI_map".
    cGuiElement* selectIcon = nullptr;
    cGuiElement* targetIcon = nullptr;
    cGuiElement* radioIcon = nullptr;
    cGuiElement* popupFrame = nullptr;
    cGuiElement* nameText = nullptr;
    cGuiElement* pupTemplate = nullptr;
    cGuiElement* filterPanel = nullptr;
    cGuiElement* filterText = nullptr;
    cGuiElement* filterItemTemplate = nullptr;
    cGuiElement* filterTextPanel = nullptr;
    cGuiElement* missionHighlight = nullptr;
    // The five filter items and the frame on the active one, made on first use (owned).
    std::array<cGuiElement*, kFilterCount + 1> filterWidgets{};
    cGuiElement* classIcon = nullptr;
    cGuiElement* actunitIcon = nullptr;
    cGuiElement* warningTemplate = nullptr;
    cGuiElement* healthTemplate = nullptr;
    cGuiElement* health2Template = nullptr;
    cGuiElement* japCapture = nullptr;
    cGuiElement* usCapture = nullptr;
    cGuiElement* distanceA = nullptr;
    cGuiElement* distanceB = nullptr;
    cGuiElement* cornerIcon = nullptr;

    std::map<SEntity*, std::unique_ptr<MapUnitMarker>> markers;
    bool markerSetChanged = false;
    SEntity* hoveredUnit = nullptr;
    SEntity* lastHovered = nullptr;
    SEntity* lastTarget = nullptr;
    SEntity* pendingHover = nullptr;
    SEntity* followedUnit = nullptr;
    SEntity* lastSnapped = nullptr;
    bool stickSnap = false;
    // A ping that came while the map was hidden: its unit and time.
    SEntity* pendingPing = nullptr;
    float pendingPingTime = 0.0f;

    int32_t filterIndex = 0;
    float filterChangedAt = 0.0f;
    MPingList* pingList = nullptr;
    // The globals' unit colours, read at the start of each marker pass.
    void ReadUnitColours();
    ColourTable unitColours{};
    bool unitColoursRead = false;

    bool cursorForced = false;
    cVector3 forcedCursor;
    std::map<uint16_t, bool> highlights;
    std::map<uint16_t, std::unique_ptr<cClearingEntityLink>> forcedArrowUnits;
    // Pooled overlays: reused every frame, a copy of the first appended when all are in use.
    c3dObject* NextPooled(std::vector<c3dObject*>& pool, int32_t& used, bool cone);
    std::vector<sRangeEntry> rangeRowScratch;
    std::vector<c3dObject*> circles;
    std::vector<c3dObject*> cones;
    std::vector<std::unique_ptr<sZoneQuad>> zoneQuads;
    int32_t circlesUsed = 0;
    int32_t conesUsed = 0;
    int32_t zoneQuadsUsed = 0;
    // The opening of the first sector made: every later one is its copy.
    float coneAngle = 0.0f;
    void ReleaseOverlays(bool keepZoneQuads);
    std::vector<sObjectiveMarker> objectiveMarkers;
    std::vector<std::unique_ptr<MapShapeLines>> shapes;
    int32_t lastShape = -1;
    std::vector<cVector3> pathScratch;
    // The map's models and textures, loaded with the scene.
    MapModelTables modelTables;
    // The islands the map draws and the world's terrain groups it holds while open.
    MapTerrain terrain;
};
