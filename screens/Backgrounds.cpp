#include "screens/Backgrounds.h"

#include "core/LockGuard.h"
#include "core/SingletonRegistry.h"
#include "gui/core/GuiLayer.h"
#include "gui/core/GuiManager.h"
#include "gui/elements/GuiIcon.h"
#include "gui/text/GuiText.h"

GIBackgrounds::~GIBackgrounds() {
    cGuiManager* gui = cGuiManager::Instance();
    if (gui && root && gui->FindLayer("_Backgrounds") == root) gui->DeleteElement(root);
}

void GIBackgrounds::Create() {
    GInterface::Create();
    cGuiManager* gui = cGuiManager::Instance();
    if (root || !gui) return;
    root = gui->GetScreen("_Backgrounds", true, false);
    root->SetVisible(false);
    picture = root->FindChild("Picture_Icon");
    frameBox = root->FindChild("Menu_FrameBox");
    titleBar = root->FindChild("TitleBar_FrameBox");
    titleText = titleBar ? ClassCast<cGuiText>(titleBar->FindChild("Title_Text")) : nullptr;
    flag = titleBar ? titleBar->FindChild("Flag_Icon") : nullptr;
    Apply();
}

void GIBackgrounds::CollectElements(std::vector<cGuiElement*>& out) {
    out.push_back(root);
}

void GIBackgrounds::LoadSet(int32_t set, bool releaseOthers) {
    // The pictures of the front end's set are the layout's own; they are loaded with it.
    loadedSet = set;
    Apply();
}

void GIBackgrounds::SelectSet(int32_t set) {
    LoadSet(set, true);
}

void GIBackgrounds::Select(int32_t newBackground, int32_t newFrame, int32_t newTitleFrame, const cString& newTitle) {
    background = newBackground;
    frame = newFrame;
    titleFrame = newTitleFrame;
    if (newTitle.Length() > 0) title = newTitle;
    // (-1, -1, -1, nothing) clears the screen, its title too.
    if (newBackground < 0 && newFrame < 0 && newTitleFrame < 0 && newTitle.Length() == 0) title = cString();
    Apply();
}

void GIBackgrounds::SetTitleText(const cString& text) {
    title = text;
    Apply();
}

void GIBackgrounds::SetFlagIcon(int32_t side) {
    flagSide = side;
    Apply();
}

bool GIBackgrounds::IsPictureShown() const {
    return loadedSet == kFrontEndSet && background >= 0;
}

bool GIBackgrounds::IsFrameShown() const {
    return loadedSet == kFrontEndSet && frame >= 0;
}

bool GIBackgrounds::IsTitleBarShown() const {
    return loadedSet == kFrontEndSet && titleFrame >= 0;
}

void GIBackgrounds::Apply() {
    if (auto* icon = ClassCast<cGuiIcon>(picture)) {
        if (IsPictureShown() && background < icon->GetStateCount()) icon->ApplyState(background);
        picture->SetVisible(IsPictureShown() && background < icon->GetStateCount());
    }
    if (frameBox) frameBox->SetVisible(IsFrameShown());
    if (titleBar) titleBar->SetVisible(IsTitleBarShown());
    if (titleText) titleText->SetText(title, true);
    if (auto* icon = ClassCast<cGuiIcon>(flag)) {
        const bool shown = flagSide >= 0 && flagSide < icon->GetStateCount();
        if (shown) icon->ApplyState(flagSide);
        // One flag picture for both sides, in the side's colour (as the lobby's rows show them).
        if (flagSide == 0) icon->SetColor(0.45f, 0.65f, 1.0f, 1.0f);
        if (flagSide == 1) icon->SetColor(1.0f, 0.4f, 0.35f, 1.0f);
        flag->SetVisible(shown);
    }
}

GIBackgrounds* GetBackgroundsScreen() {
    GIBackgrounds* screen = GIBackgrounds::GetOrCreate();
    screen->Create();
    return screen;
}

void DestroyBackgroundsScreen() {
    if (!GIBackgrounds::Instance()) return;
    cLockGuard guard(GetSingletonRegistry()->Lock());
    // The singleton base takes the screen off the registry.
    delete GIBackgrounds::Instance();
}
