#pragma once
// One unit on the tactical map: where it stands on the map this frame, its side colour, the GUI
// elements the map attaches to it (the highlight icon, the radio flash, the information popup and
// its icon rows) and the popup's size animation. The marker owns its elements: clearing or deleting
// it deletes them.
#include "core/math/Vector3.h"

#include <array>
#include <cstdint>
#include <vector>

class SEntity;
class cGuiElement;

class MapUnitMarker {
public:
    // Popup states: 0 none, 1 waiting, 2 growing, 3 filling, 4 shown, 5 closing, 6 cleared next.
    static constexpr int32_t kPopupParts = 11;

    explicit MapUnitMarker(SEntity* unit);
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

    // Deletes an owned element (null is fine) and clears the pointer.
    static void DeleteOwned(cGuiElement*& element);

    SEntity* unit;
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
    // The objective marker's own spin angle.
    float spinAngle = 0.0f;

    bool HasPingFlash() const;
    void DeletePingFlash();
};
