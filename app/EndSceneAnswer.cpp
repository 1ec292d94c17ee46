#include "app/EndSceneAnswer.h"

#include "app/Checkpoint.h"
#include "app/Game.h"

namespace {

constexpr int32_t kAnswerRestart = 1;
constexpr int32_t kAnswerRestartAfresh = 3;

} // namespace

void OnEndSceneAnswer(int32_t answer) {
    if (!g_Game) return;
    g_Game->EndScene(false);
    // A restart without the checkpoint forgets it first, so the reloaded scene starts afresh.
    if (answer == kAnswerRestartAfresh) GetCheckpointSave()->Clear(g_Game->Profile());
    if (answer == kAnswerRestartAfresh || answer == kAnswerRestart) g_Game->RequestState(GGame::kStateReloadScene);
}
