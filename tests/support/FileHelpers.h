#pragma once
// Small helpers of the file tests: holding a new file's reference, files over test bytes and reading
// files as text.
#include "core/RefCounted.h"
#include "files/File.h"
#include "files/MemoryFile.h"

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

// A memory file over a copy of bytes.
inline cRefPtr<cFile> MemoryOf(const std::string& bytes) {
    return Adopt<cFile>(MemoryFileFromBytes(bytes.data(), static_cast<int32_t>(bytes.size())));
}

// The little-endian bytes of a 32-bit value, as the files store it.
inline std::string Le32(uint32_t v) {
    return {static_cast<char>(v), static_cast<char>(v >> 8), static_cast<char>(v >> 16), static_cast<char>(v >> 24)};
}

inline std::vector<std::string> Texts(const std::vector<cString>& names) {
    std::vector<std::string> texts;
    for (const cString& name : names)
        texts.push_back(name.CStr());
    return texts;
}
