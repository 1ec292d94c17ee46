#pragma once
// The limbo screen of the in-game view: the player waits there for a unit after losing the one it
// controlled. A small box at the top of the view says why the unit went (destroyed, landed, sold
// ...) and what comes next: the next-unit keys take the next unit the player may command, or
// there is none left. It registers with the units' sale while the view exists.
#include "core/String.h"
#include "screens/Interface.h"
#include "units/net/LimboView.h"

#include <cstdint>

class GVInGame;
class cGuiElement;
class cGuiLayer;
class cGuiText;

class GILimbo final : public GInterface, public cLimboView {
public:
    // Our number in the live screen table (no other screen holds it).
    static constexpr int32_t GIID_LIMBO = 50;
    // The actions that take the next unit out of limbo: the limbo key and the selector's four.
    static constexpr int32_t kNextUnitActions[] = {225, 140, 141, 142, 143};

    explicit GILimbo(GVInGame& view);
    ~GILimbo() override;
    GILimbo(const GILimbo&) = delete;
    GILimbo& operator=(const GILimbo&) = delete;

    // Registers the screen and loads "GUI_limbo" (kept as state alone without a GUI).
    void Create() override;
    void CollectElements(std::vector<cGuiElement*>& out) override;
    // While shown: the next-unit input, then the texts of this frame.
    void Update(float time) override;

    // The reason of the removal the screen shows (a kill reason; 3: sold); 0 until one is set.
    void SetReason(int32_t value) { reason = value; }
    int32_t Reason() const { return reason; }
    // The reason, then limbo (no entity) when the view has carried out its last request; a view
    // still switching keeps the switch it was asked for.
    void EnterLimbo(int32_t value) override;
    // The controlled unit has left the scene with the removal reason. The free and the movie
    // cameras keep the view; otherwise the screen takes the reason, the view asks for limbo when it
    // has carried out its last request, and a pending request is carried out now.
    void OnControlledUnitRemoved(int32_t value);

    // The text key that names a reason: the globals' "KillReasonMessages" entry of its kind
    // ("kill.harm", "kill.sold" ...), "kill.other" for a reason without one.
    static cString ReasonKey(int32_t reason);
    // With no unit controlled (and not while the scene is being set up): a press of one of the
    // next-unit actions this frame rebuilds the selection, which takes the next unit the player
    // may command. True when it ran.
    bool CheckNextUnitInput();
    // The two lines of the box as the last update set them (text keys).
    const cString& ReasonText() const { return reasonText; }
    const cString& HintText() const { return hintText; }
    cGuiText* ReasonLine() const { return reasonLine; }
    cGuiText* HintLine() const { return hintLine; }

protected:
    void OnShow() override;
    // The reason goes with the screen: the next loss sets its own.
    void OnHide() override;

private:
    void RefreshTexts();

    GVInGame& view;
    int32_t reason = 0;
    cGuiLayer* root = nullptr;
    cGuiText* reasonLine = nullptr;
    cGuiText* hintLine = nullptr;
    cString reasonText;
    cString hintText;
};
