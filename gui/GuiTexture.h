#pragma once
// Minimal: a named handle; lacks the atlas item or texture file it stands for.
//
// A texture of the GUI: an item of the texture atlases or a texture file, shared by reference
// counting among the elements and classes that show it.
#include "core/RefCounted.h"
#include "core/String.h"

class cGuiTexture : public cRefCounted {
public:
    explicit cGuiTexture(const cString& name) : name(name) {}
    const cString& Name() const { return name; }

private:
    cString name;
};
