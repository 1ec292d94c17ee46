#pragma once
// The unit selector (screen 68): it alone changes the controlled unit during play. It keeps the
// local player's selectable units in a main list, and the members of the controlled unit's
// formation in a second list, steps through them on the next and previous inputs and asks the
// in-game view for the unit view of the unit it makes the controlled one. Its panel names the
// unit, its side, health and order, and the weapon in hand: a plane's guns or, in the plane HUD's
// ordnance mode, its ordnance with the count; another unit the weapon group the gun control aims
// (a ship's torpedoes with the count it can still fire). A new weapon text flashes up; over the
// map it is hidden.
#include "core/link/LinkObserver.h"
#include "screens/Interface.h"
#include "screens/hud/UnitPanel.h"

#include <cstdint>
#include <memory>
#include <string>
#include <vector>

class GVInGame;
class SEntity;
class cClearingEntityLink;
class cGuiElement;
class cGuiIcon;
class cGuiLayer;
class cGuiText;

// Whether the player (0-7) may take control of the entity. With allowOthers a spectating player
// may also take a unit of the own party that somebody plays, when the world admits spectators.
bool IsUnitSelectableForPlayer(SEntity* entity, int32_t player, bool allowOthers);
// The same for the local player.
bool IsUnitSelectable(SEntity* entity, bool allowOthers);
// Whether markers draw the entity as the player's own: in a session the own party, in single play
// a unit the player may take.
bool IsUnitSelectableOrOwnSide(SEntity* entity);

class GISelector : public GInterface, public cLinkObserver {
public:
    static constexpr int32_t GIID_SELECTOR = 68;
    // The inputs: next and previous unit, previous and next formation member.
    static constexpr int32_t kNextUnit = 140;
    static constexpr int32_t kPreviousUnit = 141;
    static constexpr int32_t kPreviousMember = 142;
    static constexpr int32_t kNextMember = 143;
    // Pilot's and gunner's position of a squadron's leading plane.
    static constexpr int32_t kCrewToggle = 223;
    // The weapon text's flash: it starts at this alpha and is at full alpha after the time.
    static constexpr float kWeaponFlashAlpha = 0.2f;
    static constexpr float kWeaponFlashSeconds = 0.4f;

    // An entry of one of the two lists; index -1 is no entry.
    struct sPosition {
        bool inFormation = false;
        int32_t index = -1;
        bool operator==(const sPosition&) const = default;
    };

    // The view the selector switches; it outlives the selector.
    explicit GISelector(GVInGame& view);
    ~GISelector() override;

    // Registers the screen with its state cleared and builds its layouts.
    void Create() override;
    // Loads "GUI_powerups", "GUI_unit" and "GUI_selector" and finds the panel's elements.
    void BuildGui() override;
    // The three layouts' roots: selector, unit, power-ups.
    void CollectElements(std::vector<cGuiElement*>& out) override;
    // The selection steps of a shown selector; a hidden one waits.
    void Update(float time) override;

    SEntity* GetControlledUnit() const;
    // Makes the unit (when the local player may take it; else none) the controlled unit.
    void SetControlledUnit(SEntity* unit);
    // Controls the unit and shows its view; an unselectable unit changes nothing.
    void SetSelectedUnit(SEntity* unit);
    // Rebuilds the lists and controls the selected entry (none: limbo or the idle camera).
    void ApplySelection();
    // Steps to the next unit of the main list and controls it.
    void SelectNextUnit();
    // Asks the view for the controlled unit's unit view.
    void EnterUnitView();
    // A session's hand-over: a controlled unit the local player may no longer take is replaced.
    void CheckControlledUnit();
    // The game's per-frame spectator watch: the local player spectates while it has no own
    // selectable unit (a spectator that gets one takes it); the notice shows while it spectates
    // (when the world allows spectators); one other player's flag is brought up to date a frame,
    // in turn.
    void UpdateSpectating(cGuiElement* spectatorNotice);
    // A session's selection of a unit by its network id (0: none): it is taken once the unit
    // exists and is active and alive, looked for again at each update until then.
    void SetPendingNetId(int32_t id) { pendingNetId = id & 0xFFFF; }
    int32_t PendingNetId() const { return pendingNetId; }
    void SetCrewToggleState(int32_t state) { crewToggleState = state; }
    int32_t CrewToggleState() const { return crewToggleState; }
    // The crew input of this frame (true: newly pressed): a squadron whose gunners are forced takes
    // the gunner's view by itself; nothing for carriers, airfields, shipyards or over the map.
    void HandleCrewToggle(bool pressed);
    // Between the pilot's and the gunner's view of the controlled squadron's leading plane (a bomber
    // or large reconnaissance plane goes to the gunner, a gunner whose squadron allows it to the
    // pilot), and back to the interface shown before.
    void ToggleCrewPosition();
    // Told by the view of each switch: remembered while the crew position is the first one.
    void OnInterfaceSelected(int32_t id, SEntity* entity);
    int32_t LastInterfaceId() const { return lastInterfaceId; }
    SEntity* LastInterfaceEntity() const;

    // Steps the position by the four inputs' presses (true: pressed this frame).
    void HandleSelectionInput(bool next, bool previous, bool previousMember, bool nextMember);
    // Fills both lists from the world's entities and applies a changed selection.
    void RebuildUnitLists();
    void ValidateSelection();
    // The main list's entry a selection starts from: in a duel the first unit of the duel's class,
    // else the first.
    int32_t FirstChoice() const;

    const std::vector<SEntity*>& MainList() const { return mainList; }
    const std::vector<SEntity*>& FormationList() const { return formationList; }
    sPosition Position() const { return position; }
    void SetPosition(sPosition value) { position = value; }
    bool SelectionChanged() const { return selectionChanged; }

    // Queues the notice of an award code that was granted for the first time.
    void ShowAward(const char* code);
    const cUnitPanel& Panel() const { return panel; }
    // The panel's unit of this frame (the controlled unit, else the selected entry) with its name,
    // the weapon text and the order icon's frame; the side flag shown (true: party 0's).
    SEntity* ShownUnit() const { return shownUnit; }
    const std::string& WeaponText() const { return weaponText; }
    int32_t CommandFrame() const { return commandFrame; }
    bool OwnSideFlag() const { return ownSideFlag; }
    // The panel of this frame: the shown unit, its weapon text, order and health.
    void UpdateUnitPanel();
    // Hides the weapon text (a HUD screen that takes its place).
    void HideWeaponInfo();
    // Clones the power-up icons (and the timed ones' circles) of what acts on the controlled unit.
    void RebuildPowerupIcons();
    const std::vector<cGuiElement*>& PowerupIcons() const { return powerupIcons; }
    const std::vector<cGuiElement*>& PowerupCircles() const { return powerupCircles; }
    // The payload icon's frame of this frame (3: none).
    int32_t PayloadFrame() const { return payloadFrame; }
    // The panel's elements (null when the layouts lack them).
    cGuiText* UnitNameText() const { return unitName; }
    cGuiText* WeaponInfoText() const { return weaponInfo; }
    cGuiIcon* HealthyBar() const { return hpHealthyBar; }
    cGuiIcon* DamageBar() const { return hpDamageBar; }
    cGuiIcon* CommandIcon() const { return commandIcon; }
    cGuiIcon* PayloadIcon() const { return payloadIcon; }
    cGuiIcon* FlagIcon(bool ownSide) const { return ownSide ? flagUs : flagJp; }
    cGuiIcon* MedalIcon() const { return medalIcon; }
    cGuiText* MedalText() const { return medalText; }

    // The removal of the controlled unit leaves no unit controlled.
    void OnSubjectDeleted(cLinkHandle* subject) override;

protected:
    void OnShow() override;
    void OnHide() override;

private:
    SEntity* GetSelectedEntry() const;
    // Takes the unit of pendingNetId once it is there.
    void ApplyPendingNetId();
    // The next player whose spectating flag the watch brings up to date.
    int32_t spectatorTurn = 0;
    // The weapon text of the shown unit.
    std::string ShownWeaponText(SEntity* unit) const;
    // Writes the weapon text; a changed unit or text flashes it up.
    void ShowWeaponText(SEntity* unit, const std::string& text);
    // The weapon text comes up from a dim alpha to full within the flash's time.
    void FlashWeaponInfo();
    // Shows the notice the panel took from its queue.
    void ShowAwardNotice();
    void ShowPanelHealth();
    sPosition FindInMainList(SEntity* unit) const;
    sPosition FindInFormationList(SEntity* unit) const;
    // The view to limbo (or from limbo to the idle camera in a session) when it is settled.
    void LeaveUnitView(bool idleFromLimbo);
    void ReleaseControlled();

    GVInGame& view;
    std::vector<SEntity*> mainList;
    std::vector<SEntity*> formationList;
    sPosition position;
    bool selectionChanged = false;
    int32_t pendingNetId = 0;
    int32_t crewToggleState = 0;
    int32_t lastInterfaceId = 0;
    std::unique_ptr<cClearingEntityLink> lastInterfaceEntity;
    // The unit the selector holds a link to: the controlled unit it made.
    SEntity* linked = nullptr;

    cUnitPanel panel;
    // Only compared with the next frame's unit, never followed.
    SEntity* shownUnit = nullptr;
    std::string weaponText;
    int32_t commandFrame = 0;
    int32_t payloadFrame = 3;
    bool ownSideFlag = false;

    // The layouts and their elements.
    cGuiLayer* selectorRoot = nullptr;
    cGuiLayer* unitRoot = nullptr;
    cGuiLayer* powerupRoot = nullptr;
    cGuiElement* unitsGroup = nullptr;
    cGuiElement* closedUnitHud = nullptr;
    cGuiText* unitName = nullptr;
    cGuiText* weaponInfo = nullptr;
    cGuiIcon* payloadIcon = nullptr;
    cGuiIcon* medalIcon = nullptr;
    cGuiText* medalText = nullptr;
    cGuiIcon* flagJp = nullptr;
    cGuiIcon* flagUs = nullptr;
    cGuiIcon* hpDamageBar = nullptr;
    cGuiIcon* hpHealthyBar = nullptr;
    cGuiIcon* commandIcon = nullptr;
    cGuiElement* powerupIconTemplate = nullptr;
    cGuiElement* powerupCircleTemplate = nullptr;
    // The clones of the last rebuild.
    std::vector<cGuiElement*> powerupIcons;
    std::vector<cGuiElement*> powerupCircles;
    // Only compared with the shown unit, never followed.
    SEntity* lastShownUnit = nullptr;
    std::string lastWeaponText;
    int32_t gameMode = 0;
    int32_t powerupRefreshCountdown = 0;
};
