#pragma once
// A layout's sound effect: plays when the element is shown, stops when it is hidden, and hides the
// element once the sound has finished. It draws nothing.
#include "core/RefCounted.h"
#include "core/String.h"
#include "core/pool/PoolAllocator.h"
#include "gui/core/GuiElement.h"
#include "media/SoundObject.h"
#include "media/SoundResource.h"

#include <cstdint>

class cGuiSound : public cGuiElement, public cPooledObject<cGuiSound, 16> {
    DECLARE_CLASS_INFO()

public:
    using cPooledObject<cGuiSound, 16>::operator new;
    using cPooledObject<cGuiSound, 16>::operator delete;

    cGuiSound() : cGuiElement(kGuiSound) {}
    // Shares the source's sound and what plays; the names start empty.
    cGuiSound(const cGuiSound& other)
        : cGuiElement(other), cPooledObject<cGuiSound, 16>(), resource(other.resource), playing(other.playing),
          channelGroup(other.channelGroup) {}
    ~cGuiSound() override;
    cGuiElement* Copy() const override { return new cGuiSound(*this); }

    void ReadProperties(const cScriptValue& table, int32_t depth) override;
    void WriteProperties(cGuiPropertyWriter& out) const override;
    // Hiding stops the sound; showing plays it unless it plays already.
    void SetVisible(bool shown) override;
    // Hides the element once its sound is done; nothing else (no children, no tracks).
    void Update(float dt) override;

    cSoundResource* GetResource() const { return resource.Get(); }
    cSoundObject* GetPlaying() const { return playing.Get(); }
    int32_t GetChannelGroup() const { return channelGroup; }
    const cString& GetSoundEfx() const { return soundEfx; }
    const cString& GetCategory() const { return category; }

private:
    void StopSound();

    cRefPtr<cSoundResource> resource;
    cRefPtr<cSoundObject> playing;
    int32_t channelGroup = 0;
    cString soundEfx;
    cString category;
};
