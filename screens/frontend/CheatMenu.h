#pragma once
// The developer cheat menu (screen 82): made once while the front end loads, it registers under
// its id, turns the bounding-volume debug switch off, loads its layout "_CheatMenu" and keeps the
// layout shown for as long as it lives. It offers no entries and takes no input: what the player
// sees of it is what the layout makes visible.
#include "screens/Interface.h"
#include "screens/TextList.h"

#include <vector>

class cGuiLayer;

class GICheatMenu : public GInterface {
public:
    static constexpr const char* kLayout = "_CheatMenu";

    GICheatMenu() : GInterface(GIID_CHEATMENU) {}
    ~GICheatMenu() override = default;

    bool ManagesOwnVisibility() const override { return true; }
    void Create() override;
    // Carries out the menu's own request to be shown (the screen pass leaves screens that decide
    // their own visibility alone).
    void Update(float time) override;
    void CollectElements(std::vector<cGuiElement*>& out) override;

    cGuiLayer* Root() const { return root; }
    const GTextList& List() const { return list; }

private:
    cGuiLayer* root = nullptr;
    // Nothing fills it: the menu has no entries.
    GTextList list;
};
