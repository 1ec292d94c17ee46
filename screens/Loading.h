#pragma once
// The loading screen (screen 89), shown in a named mode while the front end or a mission loads: the
// front end's picture, the mission's loading text and a bar from 0 to 1. The loading jobs report
// their sections through the loading-progress hook (world/LoadingProgress.h): the scene file's
// entities (step 2), their initialisation (step 3), the in-game precache (step 1) and the radio
// messages (step 4). Each section fills its own stretch of the bar, and the screen is drawn again
// whenever its bar has moved by a step, since a load blocks the frame it runs in.
#include "core/Singleton.h"
#include "core/String.h"
#include "screens/Interface.h"

#include <vector>

class cGuiLayer;
class cGuiElement;
class cGuiText;

class GILoading : public cSingleton<GILoading>, public GInterface {
public:
    // The bar's stretch of each reported section, by step count.
    struct sSection {
        float start;
        float end;
    };
    // The bar is drawn again once it has moved this far since it was last drawn.
    static constexpr float kRedrawStep = 0.01f;
    // ... and never more often than this (milliseconds of real time).
    static constexpr int32_t kRedrawIntervalMs = 40;

    // While the screen exists, the loading jobs of the world and the units report to it.
    GILoading();
    ~GILoading() override;

    void Create() override;
    void CollectElements(std::vector<cGuiElement*>& out) override;

    // Shows the screen in a mode ("GILoading::SLM_LOAD_FRONTEND" ...) with an empty bar and draws
    // its first frame.
    void ShowMode(const char* mode);
    // The bar keeps the largest fraction it was given.
    void Progress(float fraction);
    float Fraction() const { return fraction; }
    // Puts the bar below any fraction (-1); a quick match does it before each join it tries.
    void ResetProgress() { fraction = -1.0f; }
    // A step of a longer loading job: the step count and the fraction (0 to 1) within the step;
    // moves the bar within the section's stretch and answers the count.
    int32_t ProgressStep(int32_t count, float stepFraction);
    int32_t StepCount() const { return stepCount; }
    float StepFraction() const { return stepFraction; }
    const cString& Mode() const { return mode; }
    int32_t TimesShown() const { return timesShown; }
    // The stretch of a section; {0, 0} for a step count without one.
    static sSection SectionOf(int32_t count);

    // The mission's data the screen shows: its loading text (a text key; empty for the general
    // "Loading") and the side's flag (-1 none). Kept until it is set again.
    void SetMissionData(const cString& loadingTextKey, int32_t side);
    // The same with the map's hints for the side (text keys): each showing shows the next of them
    // under the loading text; none hides the hint line.
    void SetMissionData(const cString& loadingTextKey, int32_t side, std::vector<cString> newHints);
    const cString& LoadingText() const { return loadingText; }
    // The hint the screen shows now; empty for none.
    cString ShownHint() const;
    cGuiLayer* Root() const { return root; }

    // What draws a frame at once while a load blocks the frame (the game's; null: nothing is
    // drawn between the frames).
    using DrawHook = void (*)();
    void SetDrawHook(DrawHook hook) { drawHook = hook; }
    // Frames the screen had drawn since it was shown.
    int32_t FramesDrawn() const { return framesDrawn; }

private:
    void ShowOnElements();
    void DrawIfMoved();

    cString mode;
    DrawHook drawHook = nullptr;
    cString loadingText;
    int32_t side = -1;
    std::vector<cString> hints;
    cGuiText* hintText = nullptr;
    float fraction = 0.0f;
    float drawnFraction = 0.0f;
    int64_t drawnAt = 0;
    int32_t framesDrawn = 0;
    int32_t timesShown = 0;
    int32_t stepCount = 0;
    float stepFraction = 0.0f;
    cGuiLayer* root = nullptr;
    cGuiText* text = nullptr;
    cGuiElement* bar = nullptr;
};

GILoading* GetLoadingScreen();
// Whether the loading screen is up now.
bool IsLoadingScreenShown();
