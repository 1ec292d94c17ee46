#pragma once
// The power-up display (79): the power-ups the local player can fire on one ring and the permanent
// power-ups of his side on the other, both on the support manager's radial frame. The player
// browses both rings, reads the selected power-up's name, description and picture and fires the
// selected ready one. The display has no frame of its own: while open it borrows the support
// manager's layout "GUI_support_full" (its slot groups, picture panel, arrows and sounds) and gives
// them back when it closes; its own layout "GUI_powerups_info" holds the name tile and, while the
// display is closed, the small indicator that power-ups are held.
#include "core/String.h"
#include "core/StringNoCaseMap.h"
#include "screens/Interface.h"
#include "screens/map/PowerUpSelectionListener.h"
#include "screens/map/PowerUpSelector.h"
#include "world/PowerupManager.h"

#include <array>
#include <cstdint>
#include <map>
#include <vector>

class GISupportManager;
class cGuiElement;
class cGuiText;

class GIPowerUps : public GInterface, public GPowerUpSelectionListener {
public:
    static constexpr int32_t GIID_POWERUPS = 79;
    static constexpr int32_t kToSideRing = 280;
    static constexpr int32_t kToReadyRing = 281;
    static constexpr int32_t kPrevious = 282;
    static constexpr int32_t kNext = 283;
    static constexpr int32_t kFire = 255;
    // The player's key that opens and closes the display (the in-game view reads it).
    static constexpr int32_t kToggle = 277;
    // The sides' target-kind bits of a class's filter and the icons that stand for them.
    enum TargetIcon { kShipIcon, kSubmarineIcon, kPlaneIcon, kCommandIcon, kTargetIconCount };
    using Ring = std::array<cGuiElement*, GPowerUpSelector::kSlots>;

    GIPowerUps();
    ~GIPowerUps() override;

    // The support-manager screen whose layout the display borrows (the in-game view's).
    void SetSupportManager(GISupportManager* screen) { supportManager = screen; }
    GISupportManager* SupportManager() const { return supportManager; }

    void Create() override;
    void BuildGui() override;
    void Update(float dt) override;
    void CollectElements(std::vector<cGuiElement*>& out) override;
    void OnSelectionChanged(int32_t selectedIndex) override { Refresh(); }

    // Reads both lists from the power-up manager again and hands the ready one to the selector.
    void Refresh();
    bool IsAnimating() const { return selector.turning || sideTurning; }
    // The indicator while the display is closed.
    void UpdateInfoPanel();
    void HideInfoPanel();

    // --- The rings ---
    void TakeOverRingElements();
    void LayoutSideRing();
    void SnapshotSideList();
    void StartSideRingRotation();
    void AnimateSideRingRotation(float dt);
    void UpdateSideRingFade(float dt);
    void UpdateSideRing();
    void UpdateReadyFade(float dt);
    // The side ring's step of a press; false when refused (the list's length n).
    struct SideStep {
        bool allowed = false;
        int32_t first = 0;
        int32_t slot = 0;
        int32_t selected = 0;
        bool turns = false;
        bool direction = false;
    };
    static SideStep SidePrevious(int32_t n, int32_t first, int32_t slot, int32_t selected);
    static SideStep SideNext(int32_t n, int32_t first, int32_t slot, int32_t selected);

    // --- The panel ---
    // The name of the class for the local side, shown on the tile (which grows to the widest name).
    void ShowName(const MPowerupClass* powerupClass);
    // The description, picture or target icons of the selected power-up.
    void ShowDetail(const MPowerupClass* powerupClass);
    // Which of the four target icons a filter shows (a set bit hides its icon).
    static std::array<bool, kTargetIconCount> TargetIconsShown(int32_t filter);
    // The local player's side record (0 allied, 1 the other side).
    static int32_t LocalSide();
    // The entries of the manager's list as the rings show them.
    static std::vector<const MPowerupClass*> ReadyClasses(const MPowerupDisplayList& lists);
    // The ready ring's slot icons, the elements a turn leaves and the support manager's arrows.
    cGuiElement* ReadySlotIcon(int32_t k) const { return readySlotIcon[static_cast<size_t>(k & 3)]; }
    cGuiElement* ReadyHighlight(int32_t k) const { return readyHighlight[static_cast<size_t>(k & 3)]; }
    cGuiElement* ReadyCooldownSection(int32_t k) const { return readyCooldownSection[static_cast<size_t>(k & 3)]; }
    cGuiElement* SideSlotIcon(int32_t k) const { return sideSlotIcon[static_cast<size_t>(k & 3)]; }
    cGuiElement* SideHighlight(int32_t k) const { return sideHighlight[static_cast<size_t>(k & 3)]; }
    cGuiElement* InfoRoot() const { return infoRoot; }
    cGuiElement* PowerUpGroup() const { return powerUpGroup; }
    cGuiElement* RadarIcon() const { return radarIcon; }
    cGuiElement* TargetIconElement(int32_t k) const { return targetIcons[static_cast<size_t>(k & 3)]; }
    cGuiText* NameText() const { return nameText; }
    const std::vector<MPowerupDisplayList::Entry>& ReadyList() const { return readyList; }
    const std::vector<MOwnedPowerup*>& SideList() const { return sideList; }

    std::array<float, 3> tipFramePosition{};
    int32_t mode = 0;
    GPowerUpSelector selector{this};
    cStringNoCaseMap<int32_t> readyIconIndex;
    std::map<int32_t, const MPowerupClass*> readyClassByIndex;
    cStringNoCaseMap<int32_t> sideIconIndex;
    std::map<int32_t, const MPowerupClass*> sideClassByIndex;
    std::vector<int32_t> sideSnapshot, sidePrevious;
    bool sideListChanged = false;
    float sideFadeTimer = 0.0f;
    int32_t sideFirst = 0, sideSlot = 0, sideSelected = 0;
    bool sideTurnDirection = false;
    bool sideTurning = false;
    float sideTurnProgress = 0.0f;
    bool sideRelayoutPending = false;
    bool firstFrame = false;
    int32_t readyCountSeen = 0;
    float readyFadeTimer = 0.0f;
    bool readyFading = false;
    bool slideActive = false;
    float slideProgress = 0.0f;
    float tileWidth = 0.0f, tileHeight = 0.0f;
    float nameWidth = 0.0f;
    // Sounds asked for, for the tests of the rings (the support manager plays them).
    int32_t selectionSounds = 0;
    int32_t fired = 0;

    // An element of the support manager's layout by name (null without one).
    cGuiElement* SupportElement(const char* name) const;

private:
    friend class GPowerUpSelector;
    void OnShow() override;
    void OnHide() override;
    // The clone of the slot template for a turn's entering slot, its icon with the pictures of the
    // ring's classes and its highlight.
    struct Clone {
        cGuiElement* group = nullptr;
        cGuiElement* icon = nullptr;
        cGuiElement* highlight = nullptr;
    };
    Clone CloneSlot(const std::map<int32_t, const MPowerupClass*>& pictures, int32_t state);
    void AddPictures(const std::vector<const MPowerupClass*>& classes, Ring& icons, cStringNoCaseMap<int32_t>& index,
                     std::map<int32_t, const MPowerupClass*>& byIndex);
    void PlaySelectionSound();
    void PlaySound(int32_t sound);
    void PlaceInfoRoot(float shift);
    bool HiddenByScreenFilter() const;
    bool FireRequested() const;
    void DeleteHeldGroups();
    void SetArrows(const char* first, const char* second, bool shown);

    GISupportManager* supportManager = nullptr;
    cGuiElement* supportRoot = nullptr;
    Ring readySlotGroup{}, readyCooldownSection{}, readySlotIcon{};
    Ring sideSlotGroup{}, sideSlotIcon{};
    Ring readyHighlight{}, sideHighlight{};
    std::array<cGuiElement*, 2> sideArrows{};
    cGuiElement* infoRoot = nullptr;
    cString infoLayerName;
    cGuiElement* newGroup = nullptr;
    cGuiElement* powerUpGroup = nullptr;
    cGuiElement* radarIcon = nullptr;
    cGuiElement* colorIcon = nullptr;
    std::array<cGuiElement*, kTargetIconCount> targetIcons{};
    cGuiText* nameText = nullptr;
    cGuiElement* rightCircleIcon = nullptr;
    cGuiElement* emptyCircleIcon = nullptr;
    cGuiElement* tileIcon = nullptr;
    std::array<float, 3> infoRootPosition{};
    std::array<float, 3> rightCapPosition{};
    std::vector<MPowerupDisplayList::Entry> readyList;
    std::vector<MOwnedPowerup*> sideList;
    // The elements a turn of each ring leaves, deleted when the turn ends.
    cGuiElement* readyLeavingGroup = nullptr;
    cGuiElement* readyLeavingIcon = nullptr;
    cGuiElement* sideLeavingGroup = nullptr;
    cGuiElement* sideLeavingIcon = nullptr;
    cGuiElement* sideLeavingHighlight = nullptr;
};
