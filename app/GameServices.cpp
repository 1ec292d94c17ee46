// Small services of the game object that other parts of the game ask for.
#include "app/Game.h"

#include "world/GameModes.h"
#include "screens/views/InGameView.h"

#include <string_view>

namespace {

// The campaign folders, searched in this order; the first found names the campaign.
struct sCampaignFolder {
    const char* folder;
    int32_t campaign;
};
constexpr sCampaignFolder kCampaignFolders[] = {
    {"/IJN/", 1}, {"/ijn/", 1}, {"/Multi/", 4},           {"/multi/", 4},
    {"/USN/", 2}, {"/usn/", 2}, {"/TrainingGrounds/", 3}, {"/traininggrounds/", 3},
};
constexpr int32_t kSupportManagerBusy = 1;

} // namespace

int32_t GGame::GetCampaign() const {
    if (!world.currentScene) return 0;
    const std::string_view path(world.currentScene->path.CStr(), static_cast<size_t>(world.currentScene->path.Length()));
    for (const sCampaignFolder& entry : kCampaignFolders)
        if (path.find(entry.folder) != std::string_view::npos) return entry.campaign;
    return 0;
}

bool GGame::IsModeScreenBusy() const {
    const int32_t mode = GetGameMode();
    if (mode < kGameModeDuel || mode > kGameModeCompetitive) return false;
    if (!g_InGameView || !g_InGameView->supportManager) return false;
    const GISupportManager& screen = *g_InGameView->supportManager;
    return screen.ShouldBeVisible() && screen.State() == kSupportManagerBusy;
}
