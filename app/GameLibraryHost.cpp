#include "app/GameLibraryHost.h"

#include "app/Game.h"
#include "net/PlayerRecord.h"
#include "world/GameWorld.h"

bool cGameLibraryHost::IsAnyUnlocked(const cString& names) const {
    return g_Game && g_Game->Profile().IsAnyUnlocked(names);
}

int32_t cGameLibraryHost::NoseArtChoice(int32_t side) const {
    if (!g_Game) return 1;
    const MPlayerProfile& profile = g_Game->Profile();
    return side != 0 ? profile.JapanNoseArt : profile.AlliedNoseArt;
}

int32_t cGameLibraryHost::LocalPlayerSide() const {
    const PlayerRecord* record = g_World ? g_World->LocalPlayerRecord() : nullptr;
    return record && record->party != 0 ? 1 : 0;
}

int32_t cGameLibraryHost::AchievementCount(const cString& name) const {
    if (!g_Game) return 0;
    const auto& awards = g_Game->Profile().awards;
    const auto found = awards.find(name);
    return found == awards.end() ? 0 : found->second;
}

void cGameLibraryHost::SetNoseArtChoice(int32_t side, int32_t id) {
    if (!g_Game) return;
    MPlayerProfile& profile = g_Game->Profile();
    (side != 0 ? profile.JapanNoseArt : profile.AlliedNoseArt) = id;
}

int32_t cGameLibraryHost::Difficulty() const {
    return g_Game ? g_Game->Profile().difficulty : 1;
}

void cGameLibraryHost::SetDifficulty(int32_t difficulty) {
    if (!g_Game) return;
    MPlayerProfile& profile = g_Game->Profile();
    profile.difficulty = difficulty;
    profile.selectedDifficulty = difficulty;
}

cGameLibraryHost& GameLibraryHost() {
    static cGameLibraryHost host;
    return host;
}
