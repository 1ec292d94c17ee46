#include "screens/hud/ScoreDisplay.h"

#include "gui/core/GuiLayer.h"
#include "gui/core/GuiManager.h"

GIScoreDisplay::~GIScoreDisplay() {
    // The manager may have gone first at shut-down; its layers went with it.
    cGuiManager* gui = cGuiManager::Instance();
    if (gui && root && gui->FindLayer(root->GetLayerName()) == root) gui->DeleteElement(root);
}

void GIScoreDisplay::Create() {
    GInterface::Create();
    if (cGuiManager* gui = cGuiManager::Instance(); gui && !root) root = gui->GetScreen("GUI_spectator", true, false);
    Show();
}

void GIScoreDisplay::CollectElements(std::vector<cGuiElement*>& out) {
    out.push_back(root);
}

void GIScoreDisplay::OnShow() {
    scoreText = root ? root->FindChild("Score_Text") : nullptr;
    spectatorText = root ? root->FindChild("Spectator_Text") : nullptr;
    if (spectatorText) spectatorText->SetVisible(false);
}
