#pragma once
// A horizontal bar showing a value from 0 to 1: an icon drawn from its left edge to the value's
// fraction of its width, its texture cut at the same fraction rather than stretched.
#include "core/pool/PoolAllocator.h"
#include "gui/elements/GuiIcon.h"

class cGuiProgressbar : public cGuiIcon, public cPooledObject<cGuiProgressbar, 64> {
    DECLARE_CLASS_INFO()

public:
    using cPooledObject<cGuiProgressbar, 64>::operator new;
    using cPooledObject<cGuiProgressbar, 64>::operator delete;

    cGuiProgressbar() : cGuiIcon(kGuiProgbar) {}
    cGuiProgressbar(const cGuiProgressbar& other) = default;
    cGuiElement* Copy() const override { return new cGuiProgressbar(*this); }

    // The icon's keys, then "DefaultValue", which the value takes without drawing it.
    void ReadProperties(const cScriptValue& table, int32_t depth) override;
    void WriteProperties(cGuiPropertyWriter& out) const override;
    // Shows the whole bar.
    void Build() override;

    // Draws the bar to the value's fraction (clamped to 0..1; the value itself is kept as given).
    // An unchanged value does nothing.
    virtual void SetValue(float v);
    virtual float GetValue() const { return value; }
    float GetDefaultValue() const { return defaultValue; }

private:
    float value = 1.0f;
    float defaultValue = 1.0f;
};
