#pragma once
// The subtitle pane of the messages screen: the elements of "textbox_main_Group" and the state of
// the dialogue step whose timed lines it shows.
#include <array>
#include <cstdint>

class RadioMessage;
class cGuiElement;

struct GSubtitlePane {
    cGuiElement* groupElement = nullptr;
    cGuiElement* frameElement = nullptr;
    cGuiElement* textElement = nullptr;
    // Runs down between steps; the pane is cleared when it reaches 0.
    float fadeTimer = 0.0f;
    // The line's colour (red, green, blue, alpha): the speaker's, with the fading alpha.
    std::array<float, 4> colour{1.0f, 1.0f, 1.0f, 1.0f};
    // The step has subtitle lines to show.
    bool active = false;
    const RadioMessage* step = nullptr;
    // The next line to end.
    uint32_t lineIndex = 0;
    // The world time at which the step's lines started.
    float startTime = 0.0f;
    int32_t speechChannel = -1;
};
