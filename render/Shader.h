#pragma once
// Minimal: a named, reference-counted shader object; it lacks the compiled programs and their
// constant tables.
//
// A shader loaded by the renderer; its holders keep it alive with references.
#include "core/RefCounted.h"
#include "core/String.h"

class cShader : public cRefCounted {
public:
    explicit cShader(const cString& name) : name(name) {}

    const cString& Name() const { return name; }

private:
    cString name;
};
