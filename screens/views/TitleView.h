#pragma once
// The title view of state 2 ("press start"): the game's title over the front end's background and a
// blinking "press any key" line. A new press on any input device, or the switch "skipTitle", asks
// the online layer to sign the player in and queues the loading of the front end (state 4) once.
#include "screens/View.h"

#include <memory>

class cGuiLayer;
class cGuiElement;

class GVTitle : public GView {
public:
    // The blinking line is shown for the first part of each period and hidden for the rest.
    static constexpr float kBlinkPeriod = 1.2f;
    static constexpr float kBlinkShown = 0.8f;

    GVTitle() = default;
    // Takes the title's layout down.
    ~GVTitle() override;

    // Loads the layout "_Title", shows it over the front end's background and notes whether a key
    // is held already, so that it does not count as a press.
    void Init() override;
    void Update(float time) override;
    bool HasRequestedFrontEnd() const { return requested; }
    // Whether the "press any key" line is shown in this part of its blink.
    bool IsPromptShown() const { return promptShown; }
    cGuiLayer* Root() const { return root; }

private:
    void ShowPrompt(bool shown);

    bool pressedBefore = false;
    bool requested = false;
    bool promptShown = true;
    float blinkTime = 0.0f;
    cGuiLayer* root = nullptr;
    cGuiElement* prompt = nullptr;
};

extern std::unique_ptr<GVTitle> g_TitleView;
// The title is passed over: the front end loads at once (the switch "skipTitle").
extern bool g_SkipTitle;
