#pragma once
// Minimal: the loading screen's mode, progress, last progress step and shown state; it draws nothing and lacks the
// refresh thread that draws it while a mission loads.
//
// The loading screen (screen 89), shown in a named mode while the front end or a mission loads.
#include "core/Singleton.h"
#include "core/String.h"
#include "screens/Interface.h"

class GILoading : public cSingleton<GILoading>, public GInterface {
public:
    // While the screen exists, the loading jobs of the world and the units report to it.
    GILoading();
    ~GILoading() override;

    // Shows the screen in a mode ("GILoading::SLM_LOAD_FRONTEND" ...) with an empty bar and draws
    // its first frame.
    void ShowMode(const char* mode);
    // The bar keeps the largest fraction it was given.
    void Progress(float fraction);
    float Fraction() const { return fraction; }
    // A step of a longer loading job: the step count and the fraction (0 to 1) within the step;
    // answers the count.
    int32_t ProgressStep(int32_t count, float stepFraction);
    int32_t StepCount() const { return stepCount; }
    float StepFraction() const { return stepFraction; }
    const cString& Mode() const { return mode; }
    int32_t TimesShown() const { return timesShown; }

private:
    cString mode;
    float fraction = 0.0f;
    int32_t timesShown = 0;
    int32_t stepCount = 0;
    float stepFraction = 0.0f;
};

GILoading* GetLoadingScreen();
