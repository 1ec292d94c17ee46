#pragma once
// A container whose rectangle clips everything drawn below it: the elements inside pass its centre,
// half size and border to their materials ("cClip", "cClipCenter", "cClipBorder", "cAspectRatio").
// It draws nothing itself.
#include "core/pool/PoolAllocator.h"
#include "gui/core/GuiElement.h"

class cGuiClipBox : public cGuiElement, public cPooledObject<cGuiClipBox, 16> {
    DECLARE_CLASS_INFO()

public:
    using cPooledObject<cGuiClipBox, 16>::operator new;
    using cPooledObject<cGuiClipBox, 16>::operator delete;

    cGuiClipBox() : cGuiElement(kGuiClipBox) {}
    cGuiClipBox(const cGuiClipBox& other) = default;
    cGuiElement* Copy() const override { return new cGuiClipBox(*this); }

    void ReadProperties(const cScriptValue& table, int32_t depth) override;
    void WriteProperties(cGuiPropertyWriter& out) const override;
    // Computes the clip rectangle from the box's absolute place, size and pivot.
    void OnLayoutRefreshed() override;

    float clipCenter[2] = {0.0f, 0.0f};
    float halfSize[2] = {0.0f, 0.0f};
    float border[2] = {0.0f, 0.0f};
    float borderWidth[2] = {0.1f, 0.1f};
    // (half width, half height, border x, border y), the value of "cClipBorder".
    cVector4 ClipBorder() const { return {halfSize[0], halfSize[1], border[0], border[1]}; }
    // Whether a point of GUI space lies inside the clip rectangle.
    bool Contains(float x, float y) const {
        return x >= clipCenter[0] - halfSize[0] && x <= clipCenter[0] + halfSize[0] &&
               y >= clipCenter[1] - halfSize[1] && y <= clipCenter[1] + halfSize[1];
    }
};
