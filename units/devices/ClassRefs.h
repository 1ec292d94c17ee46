#pragma once
// Reference helpers for class descriptors and other counted objects, and the integer formatting
// that builds the release statements of the class registries.
#include "core/RefCounted.h"

#include <cstddef>
#include <cstdint>

// A new handle to object with a reference of its own; null stays null.
template <class T> T* CopyRef(T* object) {
    if (object) object->AddRef();
    return object;
}

// Drops the handle's reference (destroying the object at zero) and clears the handle.
template <class T> void DropRef(T*& handle) {
    ReleaseRef(handle);
}
template <class T> void DropClassRef(T*& handle) {
    ReleaseRef(handle);
}

// Points the handle at object: a reference to the new one, the old one released; the object the
// handle holds already changes nothing.
template <class T> void SetClassRef(T*& handle, T* object) {
    SetRef(handle, object);
}

// Formats value with a printf format that takes one int into buffer (size bytes, always ended);
// the length written, or -1 when the format fails or the text does not fit.
int32_t FormatInt(char* buffer, size_t size, const char* format, int32_t value);
