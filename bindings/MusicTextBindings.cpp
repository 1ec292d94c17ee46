// Script functions that steer the music (a host's clients play the same level) and add the
// mission's localised text files.
#include "bindings/BindingFrame.h"
#include "gui/text/LocText.h"
#include "media/MusicManager.h"
#include "net/MultiPlayer.h"
#include "net/messages/SessionMsgs.h"
#include "world/GameWorld.h"

SCRIPT_BINDING(Music_Control_SetLevel) {
    const int32_t level = f.Integer(0);
    if (cMusicManager* music = cMusicManager::Instance()) music->RequestMusic(level);
    // The message holds the nine levels; another number names no track here either.
    if (g_World && g_World->session.Mode() == MMultiPlayer::kModeHost && level >= 0 && level < cMusicManager::kLevels) {
        MMusicControlSetLevelMsg message;
        message.level = static_cast<uint32_t>(level);
        g_World->session.SendToAll(message);
    }
    return 0;
}

SCRIPT_BINDING(Music_Control_Suspend) {
    const bool suspend = f.Bool(0);
    if (cMusicManager* music = cMusicManager::Instance()) music->SetChannelSuspended(0, suspend);
    return 0;
}

SCRIPT_BINDING(MusicFade) {
    const float target = f.Number(0);
    if (cMusicManager* music = cMusicManager::Instance()) music->FadeTo(target);
    return 0;
}

SCRIPT_BINDING(AddLockitPathToSelection) {
    const cString name = f.String(0);
    if (cLocText* texts = cLocText::Instance()) texts->AddTextFile(name);
    return 0;
}

SCRIPT_BINDING(LoadSelectedPaths) {
    if (cLocText* texts = cLocText::Instance()) texts->Load(false);
    return 0;
}
