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

cGameLibraryHost& GameLibraryHost() {
    static cGameLibraryHost host;
    return host;
}
