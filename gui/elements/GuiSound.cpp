#include "gui/elements/GuiSound.h"

#include "gui/core/GuiPropertyWriter.h"
#include "media/SoundContainer.h"
#include "media/SoundSystem.h"
#include "script/ScriptValue.h"

DEFINE_CLASS_INFO(cGuiSound, cGuiElement, "cGuiSound")

cGuiSound::~cGuiSound() {
    StopSound();
}

void cGuiSound::StopSound() {
    if (!playing) return;
    playing->Stop(false);
    playing.Reset();
}

void cGuiSound::ReadProperties(const cScriptValue& table, int32_t depth) {
    cGuiElement::ReadProperties(table, depth);
    // Each name is kept when the table lacks it.
    const cString oldEfx = soundEfx;
    const cString oldCategory = category;
    table.Field("SoundEfx").ToStringOr(soundEfx, oldEfx.CStr());
    table.Field("Category").ToStringOr(category, oldCategory.CStr());
    resource.Reset();
    if (cSoundContainer* container = cSoundContainer::Instance(); container && soundEfx.Length() > 0)
        resource = container->Find(soundEfx);
    const cSoundSystem* system = cSoundSystem::Instance();
    channelGroup = system ? system->FindCategory(category) : -1;
}

void cGuiSound::WriteProperties(cGuiPropertyWriter& out) const {
    cGuiElement::WriteProperties(out);
    if (soundEfx.Length() > 0) out.String("SoundEfx", soundEfx.CStr());
    if (category.Length() > 0) out.String("Category", category.CStr());
}

void cGuiSound::SetVisible(bool shown) {
    cGuiElement::SetVisible(shown);
    if (!shown) {
        StopSound();
        return;
    }
    if (playing || !resource) return;
    cSoundSystem* system = cSoundSystem::Instance();
    if (!system) return;
    playing = system->Play(resource.Get(), channelGroup, system->FindSoundType("Normal"), false);
}

void cGuiSound::Update(float) {
    if (playing && playing->IsFinished()) SetVisible(false);
}
