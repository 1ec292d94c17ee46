// Script functions that point at parts of the screen: whether a GUI element is shown, its raw
// text, its highlight, the units the map always draws direction arrows for, and the fades of the
// picture and the sound.
#include "bindings/BindingFrame.h"
#include "gui/core/GuiLayer.h"
#include "gui/core/GuiManager.h"
#include "gui/text/GuiText.h"
#include "media/SoundSystem.h"
#include "net/MultiPlayer.h"
#include "net/messages/SessionMsgs.h"
#include "screens/map/Map.h"
#include "screens/Messages.h"
#include "screens/views/InGameView.h"
#include "units/markers/MarkerManager.h"
#include "world/GameWorld.h"
#include "world/Globals.h"

#include <cmath>
#include <string>

namespace {

// The element a dotted path names: the first segment a loaded screen (its name compared without
// case), each following one a direct child of the element before it. Null when any is missing.
cGuiElement* ResolveGuiPath(const char* path) {
    cGuiManager* gui = cGuiManager::Instance();
    if (!gui || !path) return nullptr;
    const std::string text = std::string(path) + ".";
    size_t dot = text.find('.');
    cGuiElement* element = gui->FindLayer(cString(text.substr(0, dot).c_str()));
    while (element && dot + 1 < text.size()) {
        const size_t next = text.find('.', dot + 1);
        element = element->FindChild(text.substr(dot + 1, next - dot - 1).c_str());
        dot = next;
    }
    return element;
}

} // namespace

SCRIPT_BINDING(IsGUIActive) {
    const cGuiElement* element = ResolveGuiPath(f.Text(0));
    f.PushBool(element && element->IsShown());
    return 1;
}

SCRIPT_BINDING(SetGUIHighlight) {
    cGuiElement* element = ResolveGuiPath(f.Text(0));
    MMarkerManager* markers = GetMarkerManager();
    if (!element || !markers) return 0;
    const bool on = f.Bool(1);
    const bool recursive = f.Count() >= 3 && f.Bool(2);
    const bool third = f.Count() >= 4 && f.Bool(3);
    if (on)
        markers->AddGuiHighlight(element, recursive, third);
    else
        markers->RemoveGuiHighlight(element);
    return 0;
}

SCRIPT_BINDING(GetRawText) {
    // An unknown path answers nil rather than reading through no element.
    const cGuiElement* element = ResolveGuiPath(f.Text(0));
    if (!element) {
        f.PushNil();
        return 1;
    }
    const auto* text = dynamic_cast<const cGuiText*>(element);
    f.PushString(text ? text->GetTextKey() : cString());
    return 1;
}

SCRIPT_BINDING(ForceArrows) {
    // No entity: nothing to keep.
    SEntity* unit = f.OptionalEntity(0);
    const bool on = f.Bool(1);
    if (GIMap* map = unit ? GIMap::Get() : nullptr) map->SetForcedArrows(unit, on);
    return 0;
}

// --- Fades ---

namespace {

GIMessages* MessagesScreen() {
    return g_InGameView ? g_InGameView->messages.get() : nullptr;
}

float DefaultFadeTime() {
    const MGlobals* globals = GetGlobals();
    return globals ? globals->blackoutDefaultTime : 0.0f;
}

} // namespace

SCRIPT_BINDING(Blackout) {
    const bool on = f.Bool(0);
    const cString callback = f.Count() >= 2 ? f.String(1) : cString();
    float time = DefaultFadeTime();
    if (f.Count() >= 3) {
        // true: at once; false: the default time; anything else a number of seconds.
        if (f.At(2).IsBool())
            time = f.Bool(2) ? 0.0f : time;
        else
            time = f.Number(2);
    }
    float level = f.Count() >= 4 ? f.Number(3) : 1.0f;
    if (!on) level = 0.0f;
    // The screen sends a host's blackout to its clients.
    if (GIMessages* messages = MessagesScreen()) messages->StartBlackout(level, time, callback);
    return 0;
}

SCRIPT_BINDING(SoundFade) {
    const float target = f.Number(0);
    const cString callback = f.Count() >= 2 ? f.String(1) : cString();
    float duration = f.Count() >= 3 ? f.Number(2) : DefaultFadeTime();
    if (duration < 0.01f) duration = 0.01f;
    const cSoundSystem* sound = cSoundSystem::Instance();
    GIMessages* messages = MessagesScreen();
    if (!messages) return 0;
    const float current = sound ? sound->sceneFade : messages->soundFade.level;
    messages->StartSoundFade(target, std::fabs(current - target) / duration, callback);
    return 0;
}
