#pragma once
// A button: an element whose children draw it; the direct child named by "Label", when it is a
// text element, is coloured by the button's disabled state as the button loads.
#include "core/String.h"
#include "core/pool/PoolAllocator.h"
#include "gui/core/GuiElement.h"

class cGuiText;

class cGuiButton : public cGuiElement, public cPooledObject<cGuiButton, 64> {
public:
    using cPooledObject<cGuiButton, 64>::operator new;
    using cPooledObject<cGuiButton, 64>::operator delete;

    cGuiButton() : cGuiElement(kGuiButton) {}
    // The label is found again among the copy's own children.
    cGuiButton(const cGuiButton& other)
        : cGuiElement(other), cPooledObject<cGuiButton, 64>(), labelName(other.labelName) {}
    cGuiElement* Copy() const override { return new cGuiButton(*this); }

    void ReadProperties(const cScriptValue& table, int32_t depth) override;
    void WriteProperties(cGuiPropertyWriter& out) const override;
    const cString& GetLabelName() const { return labelName; }
    // The label text element, or null (a label of another kind is left alone).
    cGuiText* GetLabel() const { return label; }

private:
    cString labelName;
    cGuiText* label = nullptr;
};
