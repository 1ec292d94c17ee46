// Every change of length takes a buffer of exactly the new size from the memory manager and gives
// the old one back with its own size; there is never spare capacity, so the length is all a
// release needs to know. Two primitives do the buffer work: Resize (the caller fills the new
// characters) and Rebuild (joins pieces of text, which may come from the old buffer, into the new
// one before the old one is released). Everything else is built on them.
#include "core/String.h"

#include "core/MemoryManager.h"

#include <algorithm>
#include <cstdio>
#include <cstdlib>
#include <cstring>
#include <strings.h>

namespace {

const char kEmptyText[] = "";

char* AllocChars(int32_t length) {
    return static_cast<char*>(GetMemoryManager()->Alloc(length + 1));
}

void FreeChars(char* text, int32_t length) {
    FreeManagedBlock(text, length + 1);
}

// The character 0 is never part of a set, although strchr would find the set's terminator.
bool InSet(const char* set, char c) {
    return c != '\0' && std::strchr(set, c) != nullptr;
}

int32_t TextLength(const char* text) {
    return static_cast<int32_t>(std::strlen(text));
}

struct cIntText {
    explicit cIntText(int32_t value) : length(std::snprintf(digits, sizeof(digits), "%d", value)) {}
    explicit cIntText(uint32_t value) : length(std::snprintf(digits, sizeof(digits), "%u", value)) {}
    std::string_view View() const { return {digits, static_cast<size_t>(length)}; }
    char digits[16];
    int length;
};

} // namespace

cString::cString(const char* text) {
    if (text) Rebuild({text});
}

cString::cString(char character) {
    Rebuild({std::string_view(&character, 1)});
}

cString::cString(const cString& other) {
    Rebuild({other.View()});
}

cString::cString(cString&& other) noexcept : length(other.length), text(other.text) {
    other.length = 0;
    other.text = nullptr;
}

cString& cString::operator=(const cString& other) {
    Assign(other);
    return *this;
}

cString& cString::operator=(cString&& other) noexcept {
    if (this != &other) {
        Release();
        length = other.length;
        text = other.text;
        other.length = 0;
        other.text = nullptr;
    }
    return *this;
}

cString cString::FromInt(int32_t value) {
    cString result;
    result.Rebuild({cIntText(value).View()});
    return result;
}

cString cString::FromUnsigned(uint32_t value) {
    cString result;
    result.Rebuild({cIntText(value).View()});
    return result;
}

cString cString::FromWide(const char16_t* wide) {
    cString result;
    if (!wide) return result;
    int32_t n = 0;
    while (wide[n] != 0)
        ++n;
    if (!result.Resize(n, false)) return result;
    for (int32_t i = 0; i < n; ++i)
        result.text[i] = static_cast<char>(wide[i] & 0xFF);
    return result;
}

bool cString::ResizeFill(int32_t n, char fill) {
    int32_t old = length;
    if (!Resize(n, true)) return false;
    if (n > old) std::memset(text + old, fill, static_cast<size_t>(n - old));
    return true;
}

int32_t cString::ToInt() const {
    // atoi's reading, without its undefined result for numbers out of range: they saturate.
    long value = std::strtol(CStr(), nullptr, 10);
    return static_cast<int32_t>(std::clamp<long>(value, INT32_MIN, INT32_MAX));
}

void cString::Release() {
    if (text) FreeChars(text, length);
    text = nullptr;
    length = 0;
}

bool cString::Resize(int32_t n, bool keep) {
    if (n == length) return true;
    if (n < 0 || n == INT32_MAX) return false;
    if (n == 0) {
        Release();
        return true;
    }
    char* fresh = AllocChars(n);
    if (!fresh) return false;
    if (keep && text) std::memcpy(fresh, text, static_cast<size_t>(std::min(length, n)));
    Release();
    fresh[n] = '\0';
    text = fresh;
    length = n;
    return true;
}

bool cString::Rebuild(std::initializer_list<std::string_view> pieces) {
    int64_t total = 0;
    for (std::string_view piece : pieces)
        total += static_cast<int64_t>(piece.size());
    if (total >= INT32_MAX) return false;
    const int32_t n = static_cast<int32_t>(total);
    char* fresh = nullptr;
    if (n > 0) {
        fresh = AllocChars(n);
        if (!fresh) return false;
        char* out = fresh;
        for (std::string_view piece : pieces) {
            if (piece.empty()) continue;
            std::memcpy(out, piece.data(), piece.size());
            out += piece.size();
        }
        *out = '\0';
    }
    Release();
    text = fresh;
    length = n;
    return true;
}

bool cString::Holds(const char* p) const {
    const auto at = reinterpret_cast<uintptr_t>(p);
    const auto begin = reinterpret_cast<uintptr_t>(text);
    return text && at >= begin && at <= begin + static_cast<uintptr_t>(length);
}

void cString::Assign(const cString& other) {
    if (&other == this) return;
    if (other.length == length) {
        if (length > 0) std::memcpy(text, other.text, static_cast<size_t>(length));
        return;
    }
    Rebuild({other.View()});
}

void cString::AssignText(const char* source) {
    if (!source) {
        Release();
        return;
    }
    const int32_t n = TextLength(source);
    if (n == length) {
        // Same length: the buffer stays, and memmove copes with a source inside it.
        if (n > 0) std::memmove(text, source, static_cast<size_t>(n));
        return;
    }
    Rebuild({std::string_view(source, static_cast<size_t>(n))});
}

void cString::Append(const cString& other) {
    if (other.length > 0) Rebuild({View(), other.View()});
}

void cString::AppendInt(int32_t value) {
    Rebuild({View(), cIntText(value).View()});
}

cString cString::Concat(const cString& other) const {
    cString result;
    result.Rebuild({View(), other.View()});
    return result;
}

cString cString::ConcatInt(int32_t value) const {
    cString result;
    result.Rebuild({View(), cIntText(value).View()});
    return result;
}

bool cString::EqualsNoCase(const char* other) const {
    if (length == 0) return !other || other[0] == '\0';
    return other && strcasecmp(text, other) == 0;
}

bool cString::EqualsNoCaseStr(const cString& other) const {
    if (length != other.length) return false;
    return length == 0 || strcasecmp(text, other.text) == 0;
}

bool cString::CompareNoCase(const cString& other) const {
    return strcasecmp(CStr(), other.CStr()) != 0;
}

void cString::ToLower() {
    for (int32_t i = 0; i < length; ++i) {
        if (text[i] >= 'A' && text[i] <= 'Z') text[i] = static_cast<char>(text[i] - 'A' + 'a');
    }
}

cString cString::Mid(int32_t start, int32_t count) const {
    int64_t from = start;
    int64_t wanted = count;
    if (from < 0) {
        wanted += from;
        from = 0;
    } else if (from > length) {
        from = length;
    }
    cString result;
    if (length == 0 || from >= length || wanted <= 0) return result;
    wanted = std::min<int64_t>(wanted, length - from);
    result.Rebuild({View().substr(static_cast<size_t>(from), static_cast<size_t>(wanted))});
    return result;
}

void cString::Erase(int32_t start, int32_t count) {
    if (start < 0 || start >= length || count <= 0) return;
    const int32_t removed = std::min(count, length - start);
    Rebuild({View().substr(0, static_cast<size_t>(start)), View().substr(static_cast<size_t>(start + removed))});
}

void cString::TrimLeft(const char* set) {
    if (!set || set[0] == '\0') return;
    int32_t first = 0;
    while (first < length && InSet(set, text[first]))
        ++first;
    if (first > 0) Rebuild({View().substr(static_cast<size_t>(first))});
}

void cString::TrimRight(const char* set) {
    if (!set || set[0] == '\0' || length == 0) return;
    int32_t last = length - 1;
    while (last >= 1 && InSet(set, text[last]))
        --last;
    if (last < length - 1) Rebuild({View().substr(0, static_cast<size_t>(last + 1))});
}

bool cString::MatchesAt(const char* prefix, int32_t pos) const {
    if (!text || !prefix || pos < 0 || pos > length) return false;
    return View().substr(static_cast<size_t>(pos)).starts_with(prefix);
}

int32_t cString::FindLastOf(const char* set, int32_t pos) const {
    if (!text || !set || pos < 0) return -1;
    for (int32_t i = std::min(pos, length - 1); i >= 0; --i) {
        if (InSet(set, text[i])) return i;
    }
    return -1;
}

int32_t cString::FindLast(const char* sub, int32_t limit) const {
    if (!text || !sub || sub[0] == '\0') return -1;
    const std::string_view find(sub);
    const int64_t end = std::min<int64_t>(limit, length);
    if (end < static_cast<int64_t>(find.size())) return -1;
    for (int64_t pos = end - static_cast<int64_t>(find.size()); pos >= 0; --pos) {
        if (View().substr(static_cast<size_t>(pos), find.size()) == find) return static_cast<int32_t>(pos);
    }
    return -1;
}

int32_t cString::Replace(const char* from, const char* to, int32_t n) {
    if (!text || !from || from[0] == '\0') return -1;
    // Each replacement frees the old buffer, so texts that point into it are copied first.
    cString fromCopy;
    cString toCopy;
    if (Holds(from)) {
        fromCopy.AssignText(from);
        from = fromCopy.CStr();
    }
    if (Holds(to)) {
        toCopy.AssignText(to);
        to = toCopy.CStr();
    }
    const std::string_view find(from);
    const std::string_view with(to ? to : kEmptyText);
    size_t pos = View().find(find);
    while (pos != std::string_view::npos) {
        if (!Rebuild({View().substr(0, pos), with, View().substr(pos + find.size())})) return -1;
        pos = View().find(find, pos + with.size());
        if (n > 0 && --n == 0) break;
    }
    return pos == std::string_view::npos ? -1 : static_cast<int32_t>(pos);
}

const char* cString::CStr() const {
    return text ? text : kEmptyText;
}

void RemoveNoCase(std::list<cString>& list, const cString& s) {
    // s may be one of the entries, which the erasing would destroy mid-way.
    const cString key(s);
    list.remove_if([&key](const cString& entry) { return entry.EqualsNoCaseStr(key); });
}
