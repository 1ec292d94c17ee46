#include "files/EntryIndex.h"

#include "files/AsciiCase.h"

#include <strings.h>

namespace {

std::string_view View(const cString& s) {
    return {s.CStr(), static_cast<size_t>(s.Length())};
}

} // namespace

size_t cEntryIndex::sNoCaseHash::operator()(std::string_view name) const {
    // FNV-1a over the lower-cased bytes.
    uint64_t hash = 14695981039346656037ull;
    for (char c : name)
        hash = (hash ^ static_cast<uint8_t>(files_ascii::LowerAscii(c))) * 1099511628211ull;
    return static_cast<size_t>(hash);
}

bool cEntryIndex::sNoCaseEqual::operator()(std::string_view a, std::string_view b) const {
    return a.size() == b.size() && strncasecmp(a.data(), b.data(), a.size()) == 0;
}

void cEntryIndex::Add(const cString& name, int32_t index) {
    names.emplace(std::string(View(name)), index);
}

int32_t cEntryIndex::Find(const cString& name) const {
    auto it = names.find(View(name));
    return it == names.end() ? -1 : it->second;
}
