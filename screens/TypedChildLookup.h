#pragma once
// A layout's direct child by name, as the element class the caller expects.
#include "core/classes/Root.h"
#include "gui/core/GuiElement.h"

namespace typed_child {

// The parent's child of that name when it is a T; null without a parent, a child or a match.
template <class T> T* FindIn(cGuiElement* parent, const char* name) {
    return parent ? ClassCast<T>(parent->FindChild(name)) : nullptr;
}

} // namespace typed_child
