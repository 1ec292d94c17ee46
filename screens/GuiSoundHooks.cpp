#include "screens/GuiSoundHooks.h"

#include "gui/elements/GuiListbox.h"
#include "media/GuiSoundPlayer.h"

void InstallGuiSoundCallbacks() {
    // The player may be gone when a list box reports (the game object deletes it before the GUI),
    // so the hook asks for it each time rather than keeping it.
    cGuiListbox::SetFeedbackCallback([](bool moved, bool accepted) {
        if (cGuiSoundPlayer* player = cGuiSoundPlayer::Instance()) player->OnElementEvent(moved, accepted);
    });
}
