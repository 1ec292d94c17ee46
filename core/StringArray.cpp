#include "core/StringArray.h"

#include <algorithm>
#include <cstdlib>
#include <cstring>
#include <new>
#include <string>
#include <utility>

#include <strings.h>

cStringArray::cStringArray(const cStringArray& other) {
    Assign(other);
}

cStringArray::cStringArray(cStringArray&& other) noexcept
    : data(std::exchange(other.data, nullptr)), count(std::exchange(other.count, 0)),
      capacity(std::exchange(other.capacity, 0)) {}

cStringArray& cStringArray::operator=(const cStringArray& other) {
    Assign(other);
    return *this;
}

cStringArray& cStringArray::operator=(cStringArray&& other) noexcept {
    if (this != &other) {
        Resize(0);
        std::free(data);
        data = std::exchange(other.data, nullptr);
        count = std::exchange(other.count, 0);
        capacity = std::exchange(other.capacity, 0);
    }
    return *this;
}

cStringArray::~cStringArray() {
    Destroy();
}

bool cStringArray::Reserve(int32_t n) {
    if (n < 1) n = 1;
    if (capacity >= n) return true;
    auto* fresh = static_cast<cString*>(std::malloc(sizeof(cString) * static_cast<size_t>(n)));
    if (!fresh) return false;
    // Moving hands each buffer over as it is; the old strings are left empty.
    for (int32_t i = 0; i < count; ++i) {
        new (&fresh[i]) cString(std::move(data[i]));
        data[i].~cString();
    }
    std::free(data);
    data = fresh;
    capacity = n;
    return true;
}

int32_t cStringArray::Add(const cString& s) {
    // s may be one of this array's own strings, which growing moves away.
    cString copy(s);
    if (count == capacity && !Reserve(capacity == 0 ? 1 : 2 * capacity)) return count;
    new (&data[count]) cString(std::move(copy));
    return ++count;
}

int32_t cStringArray::AddText(const char* text) {
    return Add(cString(text ? text : ""));
}

int32_t cStringArray::Insert(const cString& s, int32_t index) {
    if (index < 0) index = 0;
    if (index > count) index = count;
    cString copy(s);
    if (count == capacity && !Reserve(capacity == 0 ? 1 : 2 * capacity)) return index;
    new (&data[count]) cString();
    for (int32_t i = count; i > index; --i)
        data[i] = std::move(data[i - 1]);
    data[index] = std::move(copy);
    ++count;
    return index;
}

int32_t cStringArray::Find(const char* text, bool ignoreCase) const {
    const char* wanted = text ? text : "";
    for (int32_t i = 0; i < count; ++i) {
        const char* item = data[i].CStr() ? data[i].CStr() : "";
        if ((ignoreCase ? strcasecmp(item, wanted) : std::strcmp(item, wanted)) == 0) return i;
    }
    return -1;
}

void cStringArray::Sort(bool byteOrder) {
    std::sort(data, data + count, [byteOrder](const cString& a, const cString& b) {
        const char* x = a.CStr() ? a.CStr() : "";
        const char* y = b.CStr() ? b.CStr() : "";
        return (byteOrder ? std::strcmp(x, y) : strcasecmp(x, y)) < 0;
    });
}

cString cStringArray::Join() const {
    std::string joined;
    for (int32_t i = 0; i < count; ++i) {
        if (i > 0) joined.push_back('\n');
        joined.append(data[i].CStr(), static_cast<size_t>(data[i].Length()));
    }
    return cString(joined.c_str());
}

void cStringArray::SetFromText(const char* text) {
    Clear();
    if (!text) return;
    const char* start = text;
    while (*start) {
        const char* end = std::strchr(start, '\n');
        if (!end) {
            Add(cString(std::string(start).c_str()));
            return;
        }
        Add(cString(std::string(start, static_cast<size_t>(end - start)).c_str()));
        start = end + 1;
    }
}

void cStringArray::Resize(int32_t n) {
    if (n < 0) n = 0;
    if (n > capacity && !Reserve(n)) return;
    while (count > n)
        data[--count].~cString();
    while (count < n)
        new (&data[count++]) cString();
}

void cStringArray::Destroy() {
    Resize(0);
    std::free(data);
    data = nullptr;
    capacity = 0;
}

void cStringArray::Assign(const cStringArray& other) {
    if (&other == this) return;
    Resize(0);
    Reserve(other.count);
    for (int32_t i = 0; i < other.count; ++i)
        Add(other.data[i]);
}

void cStringArray::RemoveAtSwap(int32_t i) {
    if (i < 0 || i >= count) return;
    if (i != count - 1) data[i] = data[count - 1];
    data[--count].~cString();
}

void Split(const cString& s, char separator, cStringArray& out) {
    // s may be one of out's own strings, which growing out moves away.
    const cString source(s);
    const char* text = source.CStr();
    const int32_t length = source.Length();
    int32_t i = 0;
    while (i < length) {
        while (i < length && text[i] == separator)
            ++i;
        const int32_t start = i;
        while (i < length && text[i] != separator)
            ++i;
        if (i > start) out.Add(source.Mid(start, i - start));
    }
}
