#include "scene/anim/AnimGroupTable.h"

#include <algorithm>

bool cAnimGroupTable::sNoCaseLess::operator()(const std::string& a, const std::string& b) const {
    const auto lower = [](unsigned char c) { return c >= 'A' && c <= 'Z' ? c + ('a' - 'A') : c; };
    return std::lexicographical_compare(a.begin(), a.end(), b.begin(), b.end(),
                                        [&](char x, char y) { return lower(x) < lower(y); });
}

int32_t cAnimGroupTable::Find(const cString& name) const {
    auto it = groups.find(std::string(name.CStr(), static_cast<size_t>(name.Length())));
    return it == groups.end() ? -1 : it->second;
}

int32_t cAnimGroupTable::Add(const cString& name) {
    auto [it, added] = groups.try_emplace(std::string(name.CStr(), static_cast<size_t>(name.Length())),
                                          static_cast<int32_t>(groups.size()));
    return it->second;
}

void cAnimGroupTable::SetLength(int32_t index, float value) {
    if (index < 0) return;
    if (lengths.size() < static_cast<size_t>(index) + 1) lengths.resize(static_cast<size_t>(index) + 1, 0.0f);
    float& entry = lengths[static_cast<size_t>(index)];
    entry = std::max(entry, value);
}

float cAnimGroupTable::GetLength(int32_t index) const {
    return index >= 0 && static_cast<size_t>(index) < lengths.size() ? lengths[static_cast<size_t>(index)] : 0.0f;
}
