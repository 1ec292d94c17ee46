#pragma once
// The plain container: draws nothing and holds other elements, so that a layout can place, show,
// hide and colour them together.
#include "core/pool/PoolAllocator.h"
#include "gui/core/GuiElement.h"

class cGuiGroup : public cGuiElement, public cPooledObject<cGuiGroup, 32> {
    DECLARE_CLASS_INFO()

public:
    using cPooledObject<cGuiGroup, 32>::operator new;
    using cPooledObject<cGuiGroup, 32>::operator delete;

    cGuiGroup() : cGuiElement(kGuiGroup) {}
    cGuiGroup(const cGuiGroup& other) = default;
    cGuiElement* Copy() const override { return new cGuiGroup(*this); }
};
