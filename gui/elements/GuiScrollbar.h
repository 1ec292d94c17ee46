#pragma once
// A scroll bar assembled from icon children: a back arrow, a forward arrow, a background and a
// slider. It holds a value within a range and places the slider along the track to show where the
// value lies; its owner sets the range and the value, and the children report their own mouse
// events like any element.
#include "core/pool/PoolAllocator.h"
#include "gui/core/GuiElement.h"

class cGuiScrollbar : public cGuiElement, public cPooledObject<cGuiScrollbar, 16> {
    DECLARE_CLASS_INFO()

public:
    using cPooledObject<cGuiScrollbar, 16>::operator new;
    using cPooledObject<cGuiScrollbar, 16>::operator delete;

    static constexpr int32_t kVertical = 0;
    static constexpr int32_t kHorizontal = 1;

    cGuiScrollbar() : cGuiElement(kGuiScrollbar) {}
    cGuiScrollbar(const cGuiScrollbar& other) = default;
    cGuiElement* Copy() const override { return new cGuiScrollbar(*this); }

    void ReadProperties(const cScriptValue& table, int32_t depth) override;
    void WriteProperties(cGuiPropertyWriter& out) const override;
    void Init() override {}
    // A loaded bar starts at its minimum.
    void Build() override;
    // Places the children along the track.
    virtual void Layout();

    void SetValue(float v);
    void SetMinValue(float v);
    void SetMaxValue(float v);
    float GetValue() const { return value; }
    float GetMinValue() const { return minValue; }
    float GetMaxValue() const { return maxValue; }
    int32_t GetOrientation() const { return orientation; }

private:
    float value = 0.0f;
    float minValue = 0.0f;
    float maxValue = 0.0f;
    int32_t orientation = kHorizontal;
};
