#pragma once
// The gun sight on the screen (the layout "GUI_guncontrol"): the crosshair at the screen's centre,
// the hit and kill marks round it, and the lines of the weapon and its state, the range, the locked
// target and the message of a destroyed unit. The layout is loaded when the sight is first shown.
#include <cstdint>
#include <string>

class cGuiLayer;

class cGunSight {
public:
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

private:
    cGuiLayer* Layer();
    cGuiLayer* layer = nullptr;
    bool shown = false;
};
