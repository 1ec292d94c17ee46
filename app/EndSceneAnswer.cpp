#include "app/EndSceneAnswer.h"

#include "app/Checkpoint.h"
#include "app/Game.h"

namespace {

constexpr int32_t kAnswerLeave = 1;
constexpr int32_t kAnswerStoreAndLeave = 3;

} // namespace

void OnEndSceneAnswer(int32_t answer) {
    if (!g_Game) return;
    g_Game->EndScene(false);
    if (answer == kAnswerStoreAndLeave) GetCheckpointSave()->Write();
    if (answer == kAnswerStoreAndLeave || answer == kAnswerLeave) g_Game->RequestState(GGame::kStateReloadScene);
}
