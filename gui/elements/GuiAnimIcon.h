#pragma once
// An icon whose states are the frames of a flip-book animation, stepped at a fixed rate on the
// application clock, forwards or backwards, once or in a loop.
#include "core/pool/PoolAllocator.h"
#include "gui/elements/GuiIcon.h"

#include <cstdint>

class cGuiAnimIcon : public cGuiIcon, public cPooledObject<cGuiAnimIcon, 4> {
public:
    using cPooledObject<cGuiAnimIcon, 4>::operator new;
    using cPooledObject<cGuiAnimIcon, 4>::operator delete;

    cGuiAnimIcon() : cGuiIcon(kGuiAnimIcon) {}
    cGuiAnimIcon(const cGuiAnimIcon& other) = default;
    cGuiElement* Copy() const override { return new cGuiAnimIcon(*this); }

    void ReadProperties(const cScriptValue& table, int32_t depth) override;
    void WriteProperties(cGuiPropertyWriter& out) const override;
    // One frame step when a frame interval of the application clock has passed since the last.
    void Update(float dt) override;
    // A backward animation starts on its last frame.
    void Build() override;

    virtual void SetForward(bool value) { forward = value; }
    virtual void SetLoop(bool value) { loop = value; }
    virtual void SetFPS(float value) { fps = value; }
    void SetPlaying(bool value) { playing = value; }

    float GetFPS() const { return fps; }
    bool IsPlaying() const { return playing; }
    bool IsLoop() const { return loop; }
    bool IsForward() const { return forward; }

private:
    float fps = 30.0f;
    // Milliseconds of the application clock.
    int64_t lastStep = 0;
    bool playing = true;
    bool loop = true;
    bool forward = true;
};
