#include "screens/Letterbox.h"

#include "core/math/Vector3.h"
#include "gui/core/GuiElement.h"
#include "gui/core/GuiLayer.h"
#include "gui/core/GuiManager.h"
#include "render/PostProcessPipeline.h"

void GLetterbox::Create() {
    opening = closing = false;
    if (cGuiManager* gui = cGuiManager::Instance()) root = gui->GetScreen("GUI_movie", true, false);
    upBar = root ? root->FindChild("up_Icon") : nullptr;
    downBar = root ? root->FindChild("down_Icon") : nullptr;
    barTarget = IsGuiWideScreen() ? 0.14f : 0.18f;
}

void GLetterbox::Show() {
    closing = false;
    opening = true;
    if (barHeight < 0.0f) barHeight = 0.0f;
}

void GLetterbox::Hide() {
    opening = false;
    closing = true;
    if (barHeight > barTarget) barHeight = barTarget;
}

void GLetterbox::ShowAtOnce() {
    barHeight = barTarget;
    closing = false;
    opening = true;
}

void GLetterbox::Step(float frameTime) {
    if (opening) {
        barHeight += frameTime * kOpenSpeed;
        if (barHeight > barTarget) {
            barHeight = barTarget;
            opening = false;
        }
    } else if (closing) {
        barHeight -= frameTime * kCloseSpeed;
        if (barHeight < 0.0f) {
            barHeight = kClosedHeight;
            closing = false;
        }
    }
    const bool shown = barHeight > 0.0f;
    for (cGuiElement* bar : {upBar, downBar})
        if (bar) bar->SetVisible(shown);
    if (upBar) upBar->SetAbsolutePosition({-1.0f, barHeight, -20.0f});
    if (downBar) downBar->SetAbsolutePosition({-1.0f, 1.0f - barHeight, -20.0f});
    // Two screens keep bars: only the one whose bars show (or have just gone) sets the picture's.
    if (shown || drawn)
        if (cPostProcessPipeline* pipeline = cPostProcessPipeline::Instance())
            pipeline->SetOldFilmAmount(shown ? barHeight : 0.0f);
    drawn = shown;
}

void GLetterbox::ClearPictureLetterbox() {
    if (cPostProcessPipeline* pipeline = cPostProcessPipeline::Instance()) pipeline->SetOldFilmAmount(0.0f);
}
