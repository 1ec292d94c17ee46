#include "screens/FpsDisplay.h"

#include "gui/core/GuiLayer.h"
#include "gui/core/GuiManager.h"
#include "gui/text/GuiText.h"

#include <chrono>
#include <cmath>

GIFpsDisplay::GIFpsDisplay()
    : GIFpsDisplay([] {
          return std::chrono::duration<double>(std::chrono::steady_clock::now().time_since_epoch()).count();
      }) {}

GIFpsDisplay::~GIFpsDisplay() {
    // The manager may have gone first at shut-down; then the layer went with it.
    if (cGuiManager* gui = cGuiManager::Instance(); gui && layer && gui->FindLayer("FpsDisplay") == layer)
        layer->SetVisible(false);
}

void GIFpsDisplay::Create() {
    GInterface::Create();
    layer = GetGuiManager()->GetScreen("FpsDisplay", true, false);
    layer->SetVisible(true);
    key = cString("globals.fps|.: 0");
    if (cGuiText* text = GetText()) text->SetText(key, true);
    Show();
}

cGuiText* GIFpsDisplay::GetText() const {
    return layer ? ClassCast<cGuiText>(layer->FindChild("Fps_Text")) : nullptr;
}

void GIFpsDisplay::Update(float) {
    const double now = clock();
    // The first frame opens the window: the time before it (loading, the menus before this
    // screen) was no drawing at this rate.
    if (windowStart < 0.0) {
        windowStart = now;
        return;
    }
    ++frames;
    const double elapsed = now - windowStart;
    if (elapsed < kWindow) return;
    rate = static_cast<int32_t>(std::lround(static_cast<double>(frames) / elapsed));
    frames = 0;
    windowStart = now;
    key = cString("globals.fps|.: ");
    key.AppendInt(rate);
    if (cGuiText* text = GetText()) text->SetText(key, true);
}
