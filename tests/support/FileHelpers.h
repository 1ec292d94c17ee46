#pragma once
// Small helpers of the file tests: holding a new file's reference and reading files as text.
#include "core/RefCounted.h"
#include "files/File.h"

#include <string>
#include <vector>

// Takes over the reference of a newly created object.
template <class T> cRefPtr<T> Adopt(T* object) {
    cRefPtr<T> held;
    held.Attach(object);
    return held;
}

// The rest of the file, zero bytes included.
inline std::string ContentOf(cFile* file) {
    const cString text = file->ReadToEnd();
    return std::string(text.CStr(), static_cast<size_t>(text.Length()));
}

inline std::vector<std::string> Texts(const std::vector<cString>& names) {
    std::vector<std::string> texts;
    for (const cString& name : names)
        texts.push_back(name.CStr());
    return texts;
}
