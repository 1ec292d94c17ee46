#pragma once
// The plane-spawn screen: shown while the player's plane cannot be flown yet (it waits in the
// hangar, stands locked on the deck or rides the lift). A small box at the top of the view names the
// plane it offers and says how to go on: Left and Right (the pad's left and right) choose another
// plane of the squadron that waits as well, Enter (the pad's A) launches the offered one, which
// then leads the squadron. The view switches to the plane HUD by itself once the plane can be
// flown. The unit panel shows the offered plane in place of the selection, and the warnings
// panel says "wait" while the screen is up.
//
// The pad's Left and Right also step the unit selector: while the screen has another plane to
// offer it keeps those presses for itself (the selector, updated after it, leaves a press the
// screen took), and with no other plane they go on to the selector as before.
#include "core/String.h"
#include "screens/Interface.h"
#include "world/entity/ClearingEntityLink.h"

#include <cstdint>
#include <memory>

class GIWarnings;
class SEntity;
class cGuiElement;
class cGuiLayer;
class cGuiText;

class GIPlaneSpawn : public GInterface {
public:
    // Our number in the live screen table (no other screen holds it).
    static constexpr int32_t GIID_PLANESPAWN = 63;
    // The actions it reads: the next and the previous waiting plane, the launch.
    static constexpr int32_t kNext = 280;
    static constexpr int32_t kPrevious = 281;
    static constexpr int32_t kLaunch = 255;

    explicit GIPlaneSpawn(GIWarnings* warnings = nullptr) : GInterface(GIID_PLANESPAWN), warnings(warnings) {}
    ~GIPlaneSpawn() override;
    GIPlaneSpawn(const GIPlaneSpawn&) = delete;
    GIPlaneSpawn& operator=(const GIPlaneSpawn&) = delete;

    // A plane cannot be flown while it is out of the player's hands: in the hangar, locked on the
    // deck or on the lift (the base brings it to the runway or into the air). Anything that is no
    // plane can be flown as far as this screen cares.
    static bool CanBeFlown(SEntity* entity);

    // Loads "GUI_planespawn" (kept as state alone without a GUI).
    void Create() override;
    void CollectElements(std::vector<cGuiElement*>& out) override;
    // While shown: the choice and launch input, then the texts of this frame.
    void Update(float time) override;

    // The plane the screen offers (none when it went away).
    SEntity* OfferedPlane() const { return offered ? offered->Target() : nullptr; }
    void SetOfferedPlane(SEntity* plane);
    // Offers the next (step 1) or previous (step -1) plane of the offered plane's squadron that
    // cannot be flown yet, in the squadron's order and round; false when there is no other.
    bool Choose(int32_t step);
    // The offered plane leaves the hangar through its squadron's home base and leads the squadron.
    // A plane already on the deck or the lift is on its way (nothing to do); a plane in the hangar
    // without a base to bring it out stays. True when the base took the plane.
    bool Launch();

    // Whether this frame's update took a press of Left or Right to choose a plane: the unit
    // selector leaves its own inputs of the same press alone then.
    bool TookChoicePress() const { return choicePressTaken; }

    // The two lines of the box as the last update set them (the plane's name, a text key).
    const cString& PlaneText() const { return planeText; }
    const cString& HintText() const { return hintText; }
    cGuiText* PlaneLine() const { return planeLine; }
    cGuiText* HintLine() const { return hintLine; }

protected:
    // The warnings panel says "wait" while the screen is up.
    void OnShow() override;
    void OnHide() override;

private:
    void RefreshTexts();

    GIWarnings* warnings;
    std::unique_ptr<cClearingEntityLink> offered;
    cGuiLayer* root = nullptr;
    cGuiText* planeLine = nullptr;
    cGuiText* hintLine = nullptr;
    cString planeText;
    cString hintText;
    bool choicePressTaken = false;
};
