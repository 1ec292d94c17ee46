#pragma once
// The head-up display of a commanded ship or submarine (screen 69): the ship's instruments, its
// damage, the repair cross, the edge flashes of hits seen through the binoculars and the shock of
// hits while aiming. It reads the ship every frame and changes it only through messages.
#include "core/RefCounted.h"
#include "environment/EffectDef.h"
#include "gui/elements/DigitDisplay.h"
#include "screens/Interface.h"
#include "screens/hud/EntityListener.h"
#include "screens/hud/FovScale.h"
#include "screens/hud/HitDirectionIndicator.h"
#include "screens/hud/HitShock.h"
#include "screens/hud/LaunchFollow.h"
#include "screens/hud/RepairPanel.h"

#include <array>
#include <cstdint>
#include <memory>
#include <vector>

class cGuiElement;
class cGuiIcon;
class cGuiLayer;
class cGuiSection;
class cSoundResource;
struct cVector3;
class MShip;
class SEntity;

class GIShipCommon : public GInterface {
public:
    static constexpr int32_t GIID_SHIPCOMMON = 69;
    // The repair key, and the order cross's open state that blocks it.
    static constexpr int32_t kRepairAction = 239;
    // Launches the ship's unit; held a second it hands the controls over to it.
    static constexpr int32_t kLaunchAction = 152;
    // The aim key: hits shake the view only while it is held.
    static constexpr int32_t kAimAction = 153;
    // The effect library's ids the screen holds; the third is the hit effect.
    static constexpr int32_t kEffectIds[4] = {1, 2, 3, 4};

    GIShipCommon();
    ~GIShipCommon() override;

    void Create() override;
    void BuildGui() override;
    void Update(float dt) override;
    void CollectElements(std::vector<cGuiElement*>& out) override;

    // The controlled unit changed (the in-game view calls it); any entity may come, only ships
    // show.
    void SetShip(SEntity* ship);
    MShip* Ship() const;
    // A ship that took the follow order: the relation icon flies from the middle to its place.
    void StartRelationAnimation();
    void RefreshShipInfo();
    void UpdateRelationIcon();
    // The end of the repair cross's fade, also asked by the pause screen: a panel that was still
    // open applies its selection directly.
    void ClosePanel() { repair.ClosePanel(); }
    bool IsRepairActive() const { return repair.IsOpen() || repair.IsClosing(); }

    // Whether the order cross has the input (the repair key then does nothing); the in-game view
    // keeps it current.
    bool orderCrossOpen = false;

    cRepairPanel repair;
    cLaunchFollow launch;
    cHitDirectionIndicator hitIndicator;
    cHitShock shock;
    // A hit on the ship from the attacker's world position: the edge it came from flashes.
    void ReportHit(const cVector3& attackerPosition);
    // The hit shock's tuning from the ship tables.
    static cHitShock::sTuning ShockTuning();
    // The field-of-view scale the shock has put on the game camera (1: none).
    float FovScale() const { return fovScale.Value(); }
    cEffectDef* Effect(int32_t index) const { return effects[static_cast<size_t>(index)].Get(); }
    // The three counters while shown (null otherwise).
    const cDigitDisplay* SpeedDisplay() const { return speedDisplay.get(); }
    const cDigitDisplay* TorpedoDisplay() const { return torpedoDisplay.get(); }
    const cDigitDisplay* ReconDisplay() const { return reconDisplay.get(); }

    // What a frame reads of the screen's elements; null when the layout lacks them.
    cGuiIcon* StickIcon() const { return stickIcon; }
    cGuiIcon* RudderIcon() const { return dirIcon; }
    cGuiIcon* RelationIcon() const { return relationIcon; }
    cGuiSection* DamageCircle(int32_t i) const { return damageCircles[static_cast<size_t>(i)]; }
    cGuiElement* PriorityMarkElement(int32_t i) const { return priorityMarks[static_cast<size_t>(i)]; }
    int32_t ShownPriorityMark() const { return priorityMark; }

protected:
    void OnShow() override;
    void OnHide() override;

private:
    void WireRepairPanel();
    sRepairFrame ReadRepairFrame(MShip& ship, float dt) const;
    void UpdateRelationFlight(float dt);
    void UpdateDamage(MShip& ship, float dt);
    void UpdateLaunch(MShip& ship, float dt);
    void SetCircle(int32_t index, float fraction, bool shown);
    void UpdateShock(float dt);
    static void ShowDisplay(cDigitDisplay* display, bool shown);

    cEntityListener shipLink;
    cGuiLayer* shipLayout = nullptr;
    cGuiLayer* repairLayout = nullptr;
    cGuiLayer* effectsLayout = nullptr;
    cGuiLayer* damageLayout = nullptr;
    cGuiIcon* stickIcon = nullptr;
    cGuiIcon* dirIcon = nullptr;
    cGuiIcon* reconIcon = nullptr;
    cGuiIcon* torpedoIcon = nullptr;
    cGuiIcon* relationIcon = nullptr;
    std::array<cGuiIcon*, 2> speedDigits{};
    std::array<cGuiIcon*, 2> reconDigits{};
    std::array<cGuiIcon*, 2> torpedoDigits{};
    std::unique_ptr<cDigitDisplay> speedDisplay;
    std::unique_ptr<cDigitDisplay> reconDisplay;
    std::unique_ptr<cDigitDisplay> torpedoDisplay;
    std::array<cRefPtr<cEffectDef>, 4> effects;
    // Held for the screen's life, never played.
    cRefPtr<cSoundResource> unavailableBank;
    cFovScale fovScale;
    std::array<cGuiElement*, 5> damageIcons{};
    std::array<cGuiElement*, 4> priorityMarks{};
    std::array<cGuiSection*, 4> damageCircles{};
    std::array<float, 3> relationHome{};
    float relationFlight = 0.0f;
    bool relationFlying = false;
    uint16_t relationShipId = 0;
    // The held ship as the last frame saw it: its id and whether it followed a leader.
    uint16_t relationSeenId = 0;
    bool relationWasFollowing = false;
    bool hasPlanes = false;
    bool hasTroops = false;
    bool hasBombPlatforms = false;
    bool hasTorpedoes = false;
    bool shipChanged = false;
    int32_t priorityMark = -1;
};
