#include "screens/FpsDisplay.h"

#include "gui/core/GuiLayer.h"
#include "gui/core/GuiManager.h"
#include "gui/text/GuiText.h"

#include <cmath>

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

void GIFpsDisplay::Update(float time) {
    ++frames;
    elapsed += time;
    if (elapsed < kWindow) return;
    rate = static_cast<int32_t>(std::lround(static_cast<float>(frames) / elapsed));
    frames = 0;
    elapsed = 0.0f;
    key = cString("globals.fps|.: ");
    key.AppendInt(rate);
    if (cGuiText* text = GetText()) text->SetText(key, true);
}
