#include "screens/views/LogoPlayer.h"

#include "world/GameWorld.h"
#include "screens/Fmv.h"
#include "script/ScriptContext.h"
#include "script/ScriptValue.h"
#include "units/IngamePrecache.h"

std::unique_ptr<GVLogoPlayer> g_LogoPlayer;

void GVLogoPlayer::Init() {
    movies.clear();
    next = 0;
    cScriptContext loader;
    if (!loader.Open(cScriptContext::kMaskBase, kDataScriptLimits)) return;
    loader.RunFileAll(cString(kLogosFile), false);
    {
        cScriptValue list = loader.Globals().Field("Logos");
        if (list.IsTable()) {
            for (int32_t i = 1;; ++i) {
                cScriptValue entry = list.Index(i);
                if (!entry.IsString()) break;
                movies.emplace_back(entry.ToString());
            }
        }
    }
    loader.Close();
}

void GVLogoPlayer::Update(float time) {
    if (finished) return;
    if (g_MovieScreen && g_MovieScreen->IsPlaying()) return;
    if (next < movies.size()) {
        if (g_MovieScreen) {
            g_MovieScreen->Play(movies[next], 0.0f);
            g_MovieScreen->Show();
        }
        ++next;
        return;
    }
    if (g_MovieScreen) g_MovieScreen->Hide();
    finished = true;
    if (!GetGameFlow()) return;
    GetGameFlow()->OnInitOnce(true);
    GetGameFlow()->OnInitTitle();
    RunIngamePrecache();
}
