#include "core/WString.h"

#include "core/MemoryManager.h"

#include <algorithm>
#include <cstring>

namespace {

const char16_t kEmptyWideText[] = u"";

// Beyond this length the buffer size no longer fits the memory manager's 32-bit sizes.
constexpr int32_t kMaxLength = INT32_MAX / 2 - 1;

int32_t BufferSize(int32_t length) {
    return 2 * length + 2;
}

} // namespace

cWString::cWString(const cWString& other) {
    *this = other;
}

cWString::cWString(cWString&& other) noexcept : length(other.length), text(other.text) {
    other.length = 0;
    other.text = nullptr;
}

cWString& cWString::operator=(const cWString& other) {
    if (&other != this && Resize(other.length, false) && length > 0) {
        std::memcpy(text, other.text, sizeof(char16_t) * static_cast<size_t>(length));
    }
    return *this;
}

cWString& cWString::operator=(cWString&& other) noexcept {
    if (this != &other) {
        Release();
        length = other.length;
        text = other.text;
        other.length = 0;
        other.text = nullptr;
    }
    return *this;
}

cWString cWString::FromText(const char* text) {
    cWString result;
    if (!text) return result;
    const size_t n = std::strlen(text);
    if (n > static_cast<size_t>(kMaxLength) || !result.Resize(static_cast<int32_t>(n), false)) return result;
    for (size_t i = 0; i < n; ++i)
        result.text[i] = static_cast<char16_t>(static_cast<unsigned char>(text[i]));
    return result;
}

void cWString::Release() {
    if (text) FreeManagedBlock(text, BufferSize(length));
    text = nullptr;
    length = 0;
}

bool cWString::Resize(int32_t n, bool keep) {
    if (n == length) return true;
    if (n < 0 || n > kMaxLength) return false;
    if (n == 0) {
        Release();
        return true;
    }
    auto* fresh = static_cast<char16_t*>(GetMemoryManager()->Alloc(BufferSize(n)));
    if (!fresh) return false;
    if (keep && text) std::memcpy(fresh, text, sizeof(char16_t) * static_cast<size_t>(std::min(length, n)));
    Release();
    fresh[n] = u'\0';
    text = fresh;
    length = n;
    return true;
}

const char16_t* cWString::CStr() const {
    return text ? text : kEmptyWideText;
}

void cWString::Append(const cWString& other) {
    if (other.length == 0) return;
    // The other may be this string itself: its characters are copied from a stable source.
    const cWString source = &other == this ? cWString(other) : cWString();
    const cWString& from = &other == this ? source : other;
    const int32_t old = length;
    if (from.length > kMaxLength - old || !Resize(old + from.length, true)) return;
    std::memcpy(text + old, from.text, sizeof(char16_t) * static_cast<size_t>(from.length));
}

cWString cWString::Concat(const cWString& other) const {
    cWString result(*this);
    result.Append(other);
    return result;
}
