#include "core/StringArray.h"

#include <cstdlib>
#include <new>
#include <utility>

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

void cStringArray::Add(const cString& s) {
    // s may be one of this array's own strings, which growing moves away.
    cString copy(s);
    if (count == capacity && !Reserve(capacity == 0 ? 1 : 2 * capacity)) return;
    new (&data[count]) cString(std::move(copy));
    ++count;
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
