#pragma once
// The support-manager screen (78): the player spends command points on reinforcements from his
// party's spawn groups (the team modes) or launches ships and squadrons from his own airfields,
// carriers and shipyards. Three levels: the units in the field or the selected base's slots (0),
// the sources (1) and the classes a source offers with their equipment (2), drawn on two
// half-wheels of four positions with a minimap of the sources below and an info panel naming the
// highlighted thing. While closed the info panel stays as a small command-point indicator.
#include "ai/SupportScreenLink.h"
#include "core/RefCounted.h"
#include "core/String.h"
#include "media/SoundResource.h"
#include "screens/Interface.h"
#include "screens/hud/SupportMinimap.h"
#include "units/buildings/SpawnGroups.h"
#include "world/scene/SceneMarkers.h"

#include <array>
#include <cstdint>
#include <map>
#include <vector>

class MVehicleClass;
struct ShipyardSlot;
class SEntity;
class cGuiElement;
class cGuiIcon;
class cGuiLayer;
class cGuiText;

class GISupportManager : public GInterface, public cSupportScreenLink {
public:
    static constexpr int32_t GIID_SUPPORTMANAGER = 78;
    static constexpr int32_t kUnitLevel = 0;
    static constexpr int32_t kSpawnPointLevel = 1;
    static constexpr int32_t kItemLevel = 2;
    // The input actions the open screen reads.
    static constexpr int32_t kToUnitLevel = 280;
    static constexpr int32_t kBackFromUnits = 281;
    static constexpr int32_t kPrevious = 282;
    static constexpr int32_t kNext = 283;
    static constexpr int32_t kEquipment = 278;
    static constexpr int32_t kBack = 75;
    static constexpr int32_t kConfirm = 255;
    static constexpr int32_t kToSources = 256;
    static constexpr int32_t kRecall = 258;
    static constexpr int32_t kJump = 257;
    // The player's key that opens and closes the screen (the in-game view reads it).
    static constexpr int32_t kToggle = 279;

    // The sounds, in the order of kSoundFiles.
    enum Sound : int32_t {
        kUnavailable,
        kSpawnPointToUnit,
        kChangeWeapon,
        kUnitToUnit,
        kLaunchUnit,
        kLeftRight,
        kOpen,
        kClose,
        kSoundCount
    };
    static const char* const kSoundFiles[kSoundCount];

    // A spawn group with its minimap marker (none until the layout exists).
    struct MarkedGroup {
        SpawnGroup group;
        cGuiElement* marker = nullptr;
    };
    // An entry of the unit wheel: a unit in the field (its squadron for a plane) or a reinforcement
    // still to come.
    struct UnitItem {
        MVehicleClass* vehicleClass = nullptr;
        int32_t equipment = -1;
        bool isUnit = false;
        uint16_t entityId = 0;
    };
    // What the player chose last at a spawn point.
    struct ClassMemory {
        MVehicleClass* lastClass = nullptr;
        std::map<MVehicleClass*, int32_t> equipment;
    };

    GISupportManager();
    ~GISupportManager() override;

    // Registers the screen, loads its layouts and sounds, fits the minimap to the scene's map area
    // and collects the scene's spawn groups.
    void Create() override;
    void BuildGui() override;
    void Update(float time) override;
    void CollectElements(std::vector<cGuiElement*>& out) override;

    // --- Sources and lists ---
    void RebuildBaseList();
    void EnableBase(SEntity* base);
    void DisableBase(SEntity* base);
    void SelectCurrentSpawnSource();
    bool RebuildClassLists();
    void CollectSpawnPointClasses();
    void RebuildUnitList();
    void RefreshSpawnGroups();
    void RefreshSourceWheel();
    void AnimateRingChange(float dt);
    int32_t GetSelectedClassStock();
    MVehicleClass* GetClassAt() const;
    MVehicleClass* GetStockClassAt() const;
    static int32_t GetBaseIconFrame(const SEntity* base);
    float GetFocusHealth();
    void SelectFirstLaunchableSlot();

    // --- Choices and the target ---
    void RecallEquipmentForClass(MVehicleClass* vehicleClass);
    void SelectRememberedClass();
    // The class the wheel opens on: the remembered one while the list still offers it (its place
    // in the list becomes the wheel's, the highlight at most position 3), else the list's first
    // with the wheel's place left as it was. Null for an empty list.
    static MVehicleClass* ChooseRememberedClass(const std::vector<MVehicleClass*>& list, const ClassMemory& memory,
                                                int32_t& index, int32_t& slot);
    void RecallBasePosition();
    void RecallBaseEquipment();
    void SetTarget(SEntity* entity);
    SEntity* Target() const;
    // The first orders of units a purchase brought: towards the watched target, then the watch ends.
    void OnUnitsSpawned(const std::vector<SEntity*>& units);

    // --- What the support manager and the spawn ban ask of the screen ---
    void OnPurchaseSpawned(const std::vector<SEntity*>& units) override { OnUnitsSpawned(units); }
    // The ban sets and clears both of the screen's flags together.
    void SetSpawnBanned(bool value) override { suppressed = banned = value; }
    bool IsOpen() const override { return shouldBeVisible; }
    // The screen's own close: the player gets the controlled unit's interface back.
    void Close() override;
    // The close the back key and the view's toggle ask for: the screen goes at once (it has no
    // closing animation, so it is never found closing).
    void RequestClose();
    bool IsClosing() const { return false; }
    enum class FirstOrder { kNone, kMoveTo, kAttackMove };
    // The order a new unit of unitParty (a fighter or not) gets for a target of targetParty.
    static FirstOrder FirstOrderFor(int32_t targetParty, int32_t targetType, int32_t unitParty, bool unitIsFighter);

    // --- Wheels and the minimap ---
    void BuildWheelItems();
    void FillSourceWheelWithBases();
    void FillSourceWheelWithClasses();
    void RefreshUnitWheel();
    void SetItemAlpha(cGuiElement* item, float alpha);
    // A step past either end of the source wheel's four positions turns its items by one position
    // over a quarter second: direction true lets position 3 go and brings a new item in at
    // position 0, false the other way round. A running scroll takes no second one.
    void BeginSourceWheelScroll(bool direction);
    void StepSourceWheelScroll(float dt);
    // Ends a running scroll at once (the screen hides).
    void FinishSourceWheelScroll();
    bool IsSourceWheelScrolling() const { return sourceScrolling; }
    float SourceScrollProgress() const { return sourceScrollProgress; }
    cGuiElement* LeavingSourceItem() const { return leavingSource; }
    cGuiElement* SourceItem(int32_t k) const { return sourceItems[static_cast<size_t>(k & 3)]; }
    // The unit wheel's scroll: direction true lets position 0 go and brings a new item in at
    // position 3, false the other way round.
    void BeginUnitWheelScroll(bool direction);
    void StepUnitWheelScroll(float dt);
    void FinishUnitWheelScroll();
    bool IsUnitWheelScrolling() const { return unitScrolling; }
    float UnitScrollProgress() const { return unitScrollProgress; }
    cGuiElement* LeavingUnitItem() const { return leavingUnit; }
    cGuiElement* UnitItemElement(int32_t k) const { return unitItemElements[static_cast<size_t>(k & 3)]; }
    cGuiElement* UnitHighlight(int32_t k) const { return unitHighlights[static_cast<size_t>(k & 3)]; }
    // A unit that left the wheel (spawn-point mode) leaves a gap: its item goes, the later ones
    // close up over a second while a new item fades in at position 3, and the highlight follows
    // the unit it stood on, or the one before (at position 0 the one after) when that unit went.
    // Only the first gone unit opens a gap; one found gone while a gap closes is dropped.
    void CheckUnitWheelRemovals();
    void ApplyUnitWheelGap();
    void StepUnitWheelGap(float dt);
    // Closes a gap at once (the screen hides or its ring is rebuilt or lent).
    void FinishUnitWheelGap();
    bool IsUnitWheelGapClosing() const { return gapClosing; }
    float UnitWheelGapProgress() const { return gapProgress; }
    int32_t RemovedUnitPosition() const { return removedPosition; }
    // The network id shown at each unit-wheel position (-1 a reinforcement still to come, 0 none),
    // as the last refresh in spawn-point mode left them.
    const std::array<int32_t, 4>& VisibleUnitIds() const { return visibleUnitIds; }
    const std::array<bool, 4>& LandingFlags() const { return landingFlags; }
    void ClearEquipmentItems();
    // The circles appear one after another: each fades in at four per second once the one before
    // it is half shown.
    void BuildEquipmentItems(MVehicleClass* vehicleClass);
    void FadeInEquipmentItems(float dt);
    bool IsEquipmentFadingIn() const { return equipmentFadeIn; }
    const std::vector<float>& EquipmentAlphas() const { return equipmentAlphas; }
    void HighlightEquipment(MVehicleClass* vehicleClass);
    void WorldToMinimap(float x, float y, float z, float& u, float& v) const;
    // The big picture's state of each class, added on the class's first showing.
    void CachePicture(MVehicleClass* vehicleClass);
    void ShowClassPicture(MVehicleClass* vehicleClass);

    // --- What the power-up display borrows: the ring's slot groups, icons and highlights (ring 0
    // the sources' half-wheel, 1 the units'), the slot template. ReleaseRing forgets the ring
    // without deleting it: the display deletes what it holds when it closes, and BuildWheelItems
    // makes a new ring.
    using Ring = std::array<cGuiElement*, 4>;
    Ring SlotGroups(int32_t ring) const { return ring == 0 ? sourceItems : unitItemElements; }
    Ring SlotIcons(int32_t ring) const { return ring == 0 ? sourceIcons : unitIcons; }
    Ring SlotHighlights(int32_t ring) const { return ring == 0 ? sourceHighlights : unitHighlights; }
    cGuiElement* ItemTemplate() const { return itemTemplate; }
    void ReleaseRing();
    void PlaceMinimapFrame();

    // --- Levels, purchase, info panel ---
    void EnterItemLevel();
    void EnterSpawnPointLevel();
    void Purchase();
    void UpdateInfoPanel();
    bool IsSupportAvailable();
    void UpdateSupportIndicator();
    // Takes the indicator off the picture (the cut-scene's bars); the next indicator update while the
    // screen is closed decides again whether it shows.
    void HideIndicator();
    void LayoutInfoPanel();
    void PlaySound(Sound sound);
    // MT_AIRBASE_CHANGESLOTSTATUS to the base; a slot, status or player beyond its bits is not sent.
    static bool PostSlotStatus(SEntity* base, int32_t slot, int32_t status, SEntity* target, int32_t player);
    // The next (or previous) occupied build slot after from, among the first four; from when none.
    static int32_t NextOccupiedBuildSlot(const std::vector<ShipyardSlot>& slots, int32_t from, bool next);

    // The update's checks of the chosen spawn group at the item level: when it changed owner, or
    // its yard or airfield failed for the classes offered, the screen goes back to the sources.
    void CheckCurrentGroup();
    // Action 258 at the unit level: a plane in the field is called home (or, already heading home,
    // has its orders cleared); a queued air-base slot is cancelled.
    void Recall();
    // The order that calls a plane or squadron home: "returntobase" unless it is already returning
    // or landing, then "clearorders". Whether it was the call home.
    static bool OrderHome(SEntity* unit);

    bool IsAtSpawnPointLevel() const { return level == kSpawnPointLevel; }
    bool IsAtItemLevel() const { return level == kItemLevel; }
    void SetSuppressed(bool value) { suppressed = value; }
    bool IsSuppressed() const { return suppressed; }
    void SetBanned(bool value) { banned = value; }
    bool IsBanned() const { return banned; }
    void SetOverlayClosed(bool value) { overlayClosed = value; }
    bool IsOverlayClosed() const { return overlayClosed; }
    void SetMaxLaunchSquadron(int32_t n) { maxLaunchSquadron = n; }
    int32_t MaxLaunchSquadron() const { return maxLaunchSquadron; }
    const std::vector<uint16_t>& DisabledBases() const { return disabledBases; }
    const std::vector<uint16_t>& Bases() const { return bases; }
    const std::vector<MarkedGroup>& OwnSpawnGroups() const { return ownSpawnGroups; }
    const std::vector<MVehicleClass*>& ClassList() const { return classList; }
    const std::vector<MVehicleClass*>& StockClassList() const { return stockClassList; }
    const std::vector<UnitItem>& UnitItems() const { return unitItems; }
    SEntity* CurrentBase() const;
    int32_t State() const { return state; }
    Sound LastSound() const { return lastSound; }
    int32_t SoundsPlayed() const { return soundsPlayed; }
    cGuiLayer* Root() const { return root; }
    cGuiLayer* InfoPanelRoot() const { return infoRoot; }

    // 1 while the screen is busy with a request; the game's pause input waits for it.
    int32_t state = 0;
    int32_t level = kSpawnPointLevel;
    int32_t returnLevel = kSpawnPointLevel;
    int32_t sourceIndex = 0, sourceSlot = 0;
    int32_t itemIndex = 0, itemSlot = 0;
    int32_t unitIndex = 0, unitSlot = 0, firstVisibleSlot = 0;
    int32_t stockFirst = 0, stockPosition = 0;
    int32_t equipment = 0;
    int32_t unitSubLevel = 0;
    int32_t unitCount = 0;
    // Backward turns the unit wheel still has to make to stand at its first entry again.
    int32_t returnCount = 0;
    bool keepShown = false;
    bool noUnit = false;
    bool noPurchaseYet = false;
    bool closedWithoutUnit = false;
    float purchaseLockTimer = 0.0f;
    float scrollBlink = 0.35f;
    bool blinkPhase = true;
    bool blinkFalling = true;
    bool openAnimating = false;
    float openProgress = 0.0f;
    bool ringChangeRunning = false;
    float ringChangeTimer = 0.0f;
    bool skipRingAnimation = false;
    int32_t lastGroupCount = 0;
    // The first spawn point of the group the last update showed (0 before any): another one at
    // the item level means the group under the player changed.
    uint16_t groupCopyPoint = 0;
    MVehicleClass* selectedClass = nullptr;
    MVehicleClass* selectedPlaneClass = nullptr;
    uint16_t selectedUnitId = 0;
    GSupportMinimap::Corners mapCorners;
    std::map<uint16_t, ClassMemory> spawnPointMemories;
    ClassMemory currentMemory;
    std::map<uint16_t, std::map<MVehicleClass*, int32_t>> equipmentByBase;
    std::map<uint16_t, int32_t> rememberedPositions;
    std::map<int32_t, int32_t> pictureStates;
    // The stock of the current spawn group's points: the class, its count and its stock level, and
    // the point that offers it.
    struct Offered {
        SpawnPoint::sStock stock;
        uint16_t pointId = 0;
    };
    std::vector<Offered> offered;

private:
    cGuiElement* Find(const char* name) const;
    void ShowFrame(cGuiElement* icon, int32_t frame);
    // A new, transparent unit item at a position of the wheel, turned to angle.
    void EnterUnitItem(size_t position, float angle);
    void SetName(const char* text, bool translate);
    void SetResourceText(const cString& text);
    // The dark bar alone at the points free (the red and light bars hidden).
    void ShowFreePointsBar();
    void SetSourceName();
    cString SourceName() const;
    int32_t FreeSlots();
    float FreePoints() const;
    float Capacity() const;
    int32_t LocalSlot() const;
    int32_t LocalParty() const;
    // A launch from an own base counts for the support awards in single play: 15 for planes, 6 for
    // ships.
    void CountSupportCall(bool plane) const;
    static constexpr int32_t kPlaneSupportCall = 15;
    static constexpr int32_t kShipSupportCall = 6;
    int32_t GameMode() const;
    void ShowPayloadGroup(bool payload);
    // The backward turns a new unit on the wheel asks for, one after another.
    void TurnUnitWheelBack(float dt);
    // Shows the arrows of a wheel that holds more entries than its positions, while it rests.
    void ShowScrollArrows();
    void HandleInput();
    void StepSource(bool next);
    void StepItem(bool next);
    void StepUnit(bool next);
    void CycleEquipment();
    void ShowItemChoice(MVehicleClass* vehicleClass, bool atAirBase);
    void Confirm(bool held);
    void Jump();
    void ShowPermanentHint();
    const SpawnGroup* CurrentGroup() const;
    static uint16_t FirstPointId(const SpawnGroup* group);
    void ReturnToSources();
    void PurchaseAtSpawnGroup();
    void LaunchAtShipyard(SEntity* shipyard);
    void LaunchAtAirBase(SEntity* base);
    void DeleteMarkers();
    void OnShow() override;
    void OnHide() override;

    cGuiLayer* root = nullptr;
    cGuiLayer* infoRoot = nullptr;
    cGuiElement* itemTemplate = nullptr;
    std::array<cGuiElement*, 4> sourceItems{}, sourceIcons{}, sourceHighlights{}, sourceNumbers{};
    std::array<cGuiElement*, 4> unitItemElements{}, unitIcons{}, unitHighlights{};
    std::vector<cGuiElement*> equipmentCircles;
    // The opacity of each circle's highlight, ring and icon during the fade-in.
    std::vector<float> equipmentAlphas;
    bool equipmentFadeIn = false;
    cGuiElement* circleFull = nullptr;
    cGuiElement* circleLeft = nullptr;
    cGuiElement* circleRight = nullptr;
    cGuiElement* bigPicture = nullptr;
    cGuiElement* withoutPayload = nullptr;
    cGuiElement* payloadGroup = nullptr;
    cGuiElement* payloadIcon = nullptr;
    cGuiText* unitName = nullptr;
    cGuiText* resourceText = nullptr;
    cGuiElement* redBar = nullptr;
    cGuiElement* lightBar = nullptr;
    cGuiElement* darkBar = nullptr;
    cGuiElement* nameFrame = nullptr;
    cGuiElement* supportIcon = nullptr;
    cGuiElement* mapGroup = nullptr;
    cGuiElement* minimapPicture = nullptr;
    cGuiElement* minimapFrame = nullptr;
    cGuiElement* tipFrame = nullptr;
    cGuiElement* markerTemplate = nullptr;
    cGuiElement* unitMarker = nullptr;
    bool sourceScrolling = false;
    bool scrollDirection = false;
    float sourceScrollProgress = 0.0f;
    cGuiElement* leavingSource = nullptr;
    cGuiElement* leavingSourceIcon = nullptr;
    bool unitScrolling = false;
    bool unitScrollDirection = false;
    float unitScrollProgress = 0.0f;
    cGuiElement* leavingUnit = nullptr;
    cGuiElement* leavingUnitIcon = nullptr;
    std::array<int32_t, 4> visibleUnitIds{};
    std::array<bool, 4> landingFlags{};
    int32_t removedPosition = 0;
    float gapProgress = 0.0f;
    bool gapClosing = false;
    // The gap opened in this frame: the wheel's refresh runs once more to show the closed-up items.
    bool gapCloseFirst = false;
    float barWidth = 0.0f;
    float savedFrameWidth = 0.0f, savedFrameHeight = 0.0f;
    float lastTextWidth = 0.0f;

    bool suppressed = false;
    bool banned = false;
    bool overlayClosed = false;
    int32_t maxLaunchSquadron = 3;
    bool availableCached = false;
    int32_t availableKey = -1;

    std::vector<uint16_t> bases;
    std::vector<uint16_t> disabledBases;
    std::map<uint16_t, cGuiElement*> baseMarkers;
    std::vector<MarkedGroup> allSpawnGroups;
    std::vector<MarkedGroup> ownSpawnGroups;
    float markerDepth = -12.0f;
    std::vector<MVehicleClass*> classList, stockClassList, previousClassList, previousStockClassList;
    std::vector<UnitItem> unitItems;
    std::vector<uint16_t> presentUnits;
    size_t lastPendingCount = 0;
    size_t lastItemCount = 0;
    uint16_t targetId = 0;

    std::array<cRefPtr<cSoundResource>, kSoundCount> sounds;
    int32_t soundCategory = -2;
    Sound lastSound = kSoundCount;
    int32_t soundsPlayed = 0;
};
