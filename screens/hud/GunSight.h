#pragma once
// The gun sight on the screen (the layout "GUI_guncontrol"): the crosshair at the screen's centre,
// the hit and kill marks round it, and the lines of the weapon and its state, the range, the locked
// target and the message of a destroyed unit. The layout is loaded when the sight is first shown and
// goes with the sight: the front end after a mission must not keep the sight of its last unit.
#include <cstdint>
#include <string>

class cGuiLayer;

class cGunSight {
public:
    cGunSight() = default;
    cGunSight(const cGunSight&) = delete;
    cGunSight& operator=(const cGunSight&) = delete;
    ~cGunSight();

    struct sView {
        // Text keys (the text tables' "|" joins); empty hides the line.
        std::string weapon;
        std::string range;
        std::string target;
        std::string message;
        // cHitMarker::Mark.
        int32_t mark = 0;
        bool crosshair = false;
    };
    void Show(const sView& view);
    void Hide();
    // The sight's layer, once loaded (the menus hide it with the other screens of play).
    cGuiLayer* LoadedLayer() const;

private:
    cGuiLayer* Layer();
    cGuiLayer* layer = nullptr;
    bool shown = false;
};
