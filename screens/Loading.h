#pragma once
// Minimal: the loading screen's mode, progress and shown state; it draws nothing and lacks the
// refresh thread that draws it while a mission loads.
//
// The loading screen (screen 89), shown in a named mode while the front end or a mission loads.
#include "core/Singleton.h"
#include "core/String.h"
#include "screens/Interface.h"

class GILoading : public cSingleton<GILoading>, public GInterface {
public:
    GILoading() : GInterface(GIID_LOADING) {}
    ~GILoading() override = default;

    // Shows the screen in a mode ("GILoading::SLM_LOAD_FRONTEND" ...) with an empty bar and draws
    // its first frame.
    void ShowMode(const char* mode);
    // The bar keeps the largest fraction it was given.
    void Progress(float fraction);
    float Fraction() const { return fraction; }
    const cString& Mode() const { return mode; }
    int32_t TimesShown() const { return timesShown; }

private:
    cString mode;
    float fraction = 0.0f;
    int32_t timesShown = 0;
};

GILoading* GetLoadingScreen();
