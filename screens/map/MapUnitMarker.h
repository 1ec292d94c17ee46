#pragma once
// One unit on the tactical map: where it stands on the map this frame, its side colour, the GUI
// elements the map attaches to it (the highlight icon, the radio flash, the information popup and
// its icon rows) and the popup's size animation. The marker owns its elements: clearing or deleting
// it deletes them.
#include "core/RefCounted.h"
#include "core/math/Vector3.h"
#include "scene/ModelResource.h"
#include "world/PowerupManager.h"

#include <array>
#include <cstdint>
#include <memory>
#include <vector>

class MapModelInstance;
class MapModelTables;
class SEntity;
class c3dNode;
class c3dObject;
class cGuiElement;
class cMaterial;
class cScene;
class cTexture;

class MapUnitMarker {
public:
    // Popup states: 0 none, 1 waiting, 2 growing, 3 filling, 4 shown, 5 closing, 6 cleared next.
    static constexpr int32_t kPopupParts = 11;

    // Without tables or a scene (the map's rules alone) the marker has no models. shadowFade is the
    // float the map scene animates; the models' "cShadowFade" reads it. The side texture is the one
    // the local party's knowledge of the unit gives.
    explicit MapUnitMarker(SEntity* unit, const MapModelTables* tables = nullptr, cScene* scene = nullptr,
                           float* shadowFade = nullptr, int32_t localParty = 0);
    virtual ~MapUnitMarker();
    MapUnitMarker(const MapUnitMarker&) = delete;
    MapUnitMarker& operator=(const MapUnitMarker&) = delete;

    SEntity* Unit() const { return unit; }

    // Deletes every icon list's elements and the popup parts 1 to 10; without keepFirstPart also
    // part 0, and the popup returns to state 0.
    void ClearElements(bool keepFirstPart);
    // Shrinks the popup to nothing from its current size, then clears it.
    void StartRemoval(float now);
    // Sizes and fades popup part 0; true once the size animation has ended.
    bool AnimatePopupSize(bool closing, float now);
    // The corner that turns the popup from the unit towards the map centre (world x and z).
    int32_t ChooseCorner(float centreX, float centreZ) const;
    // The side-texture index: the party (0 us, 1 jap, 2 neutral), 2 for a unit the local party does
    // not know.
    static int32_t SideIndex(int32_t party, int32_t reconLevel);

    // Texture slot 0 of both "mapmodel" materials: the side texture of the current side index.
    void RefreshSideTexture();
    // The colour of both "mapmodel" materials.
    void SetModelColour(const float rgba[4]);

    // Deletes an owned element (null is fine) and clears the pointer.
    static void DeleteOwned(cGuiElement*& element);
    // Deletes the elements of an owned list and empties it.
    static void DeleteList(std::vector<cGuiElement*>& list);
    // The frame of failure icon k (flooding, burning, device failure, special): k when its flag is
    // set, k + 5 when not; a submarine's special icon shows 4 and 9.
    static int32_t FailureFrame(int32_t k, bool set, bool submarine);

    SEntity* unit;
    // The models: the main one and, for some kinds, a low-detail one shown at the widest levels.
    cRefPtr<cModelInstance> mainInstance;
    c3dNode* mainRoot = nullptr;
    c3dObject* mainObject = nullptr;
    cMaterial* mainMaterial = nullptr;
    cRefPtr<cModelInstance> lowInstance;
    c3dNode* lowRoot = nullptr;
    c3dObject* lowObject = nullptr;
    cMaterial* lowMaterial = nullptr;
    // A ship's second subset: the bow wave, its "cAlpha" bound to alpha.
    cMaterial* alphaMaterial = nullptr;
    float alpha = 0.0f;
    // The row of side textures (us, jap, neutral) the unit's kind takes; -1 for none.
    int32_t sideRow = -1;
    const MapModelTables* tables = nullptr;
    bool torpedoLook = false;
    // The unit's world point (x, z) and map point (x, y) this frame and whether it lies inside the
    // visible map.
    float worldX = 0.0f;
    float worldZ = 0.0f;
    float mapX = 0.0f;
    float mapY = 0.0f;
    bool onScreen = false;
    bool wasOnScreen = false;
    bool seen = false;
    bool presentAtZoomStart = false;
    bool known = false;
    int32_t sideIndex = 2;
    // The colour the marker's models take, from the map's unit colours.
    float colour[4] = {1.0f, 1.0f, 1.0f, 1.0f};
    // The opacity of its models (the zoom cross-fade).
    float dissolve = 1.0f;

    cGuiElement* highlightIcon = nullptr;
    // A session's label with the commanding player's name, and its talking icon (owned).
    cGuiElement* playerLabel = nullptr;
    cGuiElement* talkingIcon = nullptr;
    int32_t highlightKind = 0;
    std::array<cGuiElement*, kPopupParts> popupParts{};
    // Popup size animation, in GUI pixels of the 960-wide frame and game-time seconds.
    float targetSize[2] = {0.0f, 0.0f};
    float currentSize[2] = {0.0f, 0.0f};
    float startSize[2] = {0.0f, 0.0f};
    float endTime = 0.0f;
    float startTime = 0.0f;
    int32_t popupState = 0;
    int32_t anchor = 0;
    int32_t corner = 0;
    // The radio flash: seven elements and the ping's time.
    std::array<cGuiElement*, 7> pingFlash{};
    float pingTime = 0.0f;
    std::vector<cGuiElement*> popupPowerUps;
    std::vector<cGuiElement*> markerPowerUps;
    std::vector<cGuiElement*> captureIcons;
    std::vector<cGuiElement*> contentIcons;
    std::vector<cGuiElement*> healthBars;
    std::vector<cGuiElement*> failureIcons;
    SEntity* formationLeader = nullptr;
    SEntity* lastLeader = nullptr;
    // The arrow to the formation leader, its width and alpha.
    std::unique_ptr<MapModelInstance> leaderArrow;
    float leaderArrowWidth = 50.0f;
    // The objective marker's own spin angle.
    float spinAngle = 0.0f;

    bool HasPingFlash() const;
    void DeletePingFlash();

    // What a popup and the failures filter show of a ship: flooding and burning past 0.9, a gun
    // out of action, and a submarine at depth level 2; all false for other units.
    struct sDamageFlags {
        bool flooding = false;
        bool burning = false;
        bool deviceFailure = false;
        bool special = false;
        bool Any() const { return flooding || burning || deviceFailure || special; }
        bool Get(int32_t k) const { return k == 0 ? flooding : k == 1 ? burning : k == 2 ? deviceFailure : special; }
    };
    sDamageFlags GetDamageFlags() const;
    // The popup's failure row is shown (set when it opens and every update).
    bool failureFlag = false;
    std::vector<cGuiElement*> popupFailures;
    // The class icon's frame and whether the unit was known when it was chosen.
    int32_t shownIconFrame = 0;
    bool iconKnown = false;
    // Rebuilds one list of power-up icons (the popup's, or the marker's for the power-up filter)
    // from the power-ups of the local team that apply to the unit, at most once a second; without
    // a template only counts them. Returns the count.
    int32_t BuildPowerUpIcons(cGuiElement* templ, bool forMarker, float now, int32_t localSide);
    float powerUpRefresh[2] = {0.0f, 0.0f};
    // A command building keeps one capture icon (a hidden copy of the template, state 1); returns 1
    // when it has one, 0 for other units or without a template.
    int32_t EnsureCaptureIcon(cGuiElement* templ);
    // The icons of the unit classes a command building's spawn points offer the local party now,
    // one per class icon frame in ascending order (a hidden copy of the template showing the
    // frame); returns their number, 0 for other units. Without a template only counts them.
    int32_t BuildContentIcons(cGuiElement* templ, int32_t localParty);
    MPowerupDisplayList powerUpScratch;
    std::vector<MOwnedPowerup*> applying;
    // The three selection ripples of the controlled unit's marker and the time they started.
    std::array<cGuiElement*, 3> ripples{};
    float rippleStart = 0.0f;
};

// The health a marker shows: a squadron's leading plane's, an airfield's hangars' mean (0 while it
// dies or without hangars), else the unit's own; 0 for none.
float GetMarkerHealth(SEntity* unit);
