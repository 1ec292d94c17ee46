#include "app/GameScoringContext.h"

#include "app/Game.h"
#include "app/PlayerProfile.h"
#include "online/SessionManager.h"
#include "screens/multiplayer/MultiGameLobby.h"

cString GGameScoringContext::MissionName() const {
    return game.missionKey;
}

bool GGameScoringContext::IsOnlineSessionKindZero() const {
    const CSessionManager* manager = CSessionManager::Instance();
    return manager && manager->GetMode() == 0;
}

bool GGameScoringContext::IsRankedMatch() const {
    const CSessionManager* manager = CSessionManager::Instance();
    return manager && manager->IsRankedMatch();
}

int32_t GGameScoringContext::GetProfileAward(const cString& code) const {
    return game.Profile().GetAward(code);
}

int32_t GGameScoringContext::GetRankEntry() {
    return game.Profile().GetRankEntry();
}

void GGameScoringContext::StoreAchievement(const cString& code, int32_t value) {
    game.Profile().RaiseAward(code, value);
}

MScoreFiles& GGameScoringContext::ScoreFiles() {
    return game.Profile().Scores();
}

bool GGameScoringContext::NotEnoughPlayers() const {
    return game.notEnoughPlayersSeen;
}

int32_t GGameScoringContext::FirstMatchSetting() const {
    return GIMultiGameLobby::Settings().values[kSettingPlayerCount];
}

void GGameScoringContext::MatchPlayersKnown() {
    if (CSessionManager* manager = CSessionManager::Instance()) manager->RebuildPlayerList();
}

void GGameScoringContext::ScoresChanged() {
    if (CSessionManager* manager = CSessionManager::Instance()) manager->playerListFresh = false;
}
