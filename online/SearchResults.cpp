#include "online/SearchResults.h"

#include "online/ByteReader.h"

#include <algorithm>

namespace {

struct sProperty {
    uint32_t id = 0;
    uint8_t kind = 0;
    uint64_t value = 0;
};

// The value of the integer property id in the result, 0 when it is missing.
uint64_t Value(const std::vector<sProperty>& properties, uint32_t id) {
    for (const sProperty& p : properties)
        if (p.id == id && p.kind != kPropertyKindText) return p.value;
    return 0;
}

int32_t Int(const std::vector<sProperty>& properties, uint32_t id) {
    return static_cast<int32_t>(static_cast<uint32_t>(Value(properties, id)));
}

// Game mode (setting 2) from the mode flags, in this order; without one it is the map size.
int32_t GameMode(const std::vector<sProperty>& properties) {
    int32_t mode = 0;
    if (Int(properties, kPropertyDuel) == 1)
        mode = 4;
    else if (Int(properties, kPropertySiege) == 1)
        mode = 6;
    else if (Int(properties, kPropertyEscort) == 1)
        mode = 5;
    else if (Int(properties, kPropertyCompetitive) == 1)
        mode = 7;
    else if (Int(properties, kPropertyIslandCapture) == 1)
        mode = 0;
    return mode == 0 ? Int(properties, kPropertyMapSize) : mode;
}

bool ReadResult(cByteReader& reader, SearchResultEntry* entry) {
    if (!reader.Bytes(entry->sessionId.data(), entry->sessionId.size()) ||
        !reader.Bytes(entry->hostAddress.bytes.data(), entry->hostAddress.bytes.size()) ||
        !reader.Bytes(entry->key.data(), entry->key.size()))
        return false;
    for (uint32_t& slots : entry->slotCounts)
        if (!reader.U32(&slots)) return false;
    uint32_t propertyCount = 0;
    if (!reader.U32(&propertyCount)) return false;
    // Every property takes at least 9 bytes: a count beyond what is left cannot be true.
    if (propertyCount > reader.Left() / 9) return false;
    std::vector<sProperty> properties;
    for (uint32_t i = 0; i < propertyCount; ++i) {
        sProperty p;
        if (!reader.U32(&p.id) || !reader.U8(&p.kind)) return false;
        if (p.kind == kPropertyKindInt32) {
            uint32_t value = 0;
            if (!reader.U32(&value)) return false;
            p.value = value;
        } else if (p.kind == kPropertyKindInt64) {
            if (!reader.U64(&p.value)) return false;
        } else if (p.kind == kPropertyKindText) {
            uint32_t units = 0;
            if (!reader.U32(&units) || units > reader.Left() / 2) return false;
            std::vector<uint8_t> text(static_cast<size_t>(units) * 2);
            if (!reader.Bytes(text.data(), text.size())) return false;
            const uint32_t kept = std::min<uint32_t>(units, kHostNameUnits);
            entry->hostName.fill(0);
            for (uint32_t u = 0; u < kept; ++u)
                entry->hostName[u] = static_cast<char16_t>(text[2 * u] | text[2 * u + 1] << 8);
        } else {
            return false;
        }
        properties.push_back(p);
    }
    uint64_t total = 0;
    for (uint32_t slots : entry->slotCounts)
        total += slots;
    entry->maxPlayers = static_cast<int32_t>(std::min<uint64_t>(total, INT32_MAX));
    entry->mapIndex = Int(properties, kPropertyMap);
    entry->maxRank = Int(properties, kPropertyMaxRank);
    entry->minRank = Int(properties, kPropertyMinRank);
    entry->dropRateA = Int(properties, kPropertyDropRateA);
    entry->dropRateB = Int(properties, kPropertyDropRateB);
    entry->requiredContent = Value(properties, kPropertyRequiredContent);
    entry->sessionNumber = Value(properties, kPropertySessionNumber);
    entry->extraValue = Value(properties, kPropertyExtraValue);
    std::array<int32_t, kLobbySettingCount>& s = entry->settings;
    s[1] = entry->mapIndex;
    s[2] = GameMode(properties);
    s[3] = Int(properties, kPropertyMapSize);
    s[4] = Int(properties, kPropertyUnitType);
    s[5] = Int(properties, kPropertyResourceLimit);
    // One value serves both time limits.
    s[6] = s[7] = Int(properties, kPropertyTimeLimit);
    s[8] = Int(properties, kPropertyPointLimit);
    s[9] = Int(properties, kPropertyRoundLimit);
    s[10] = Int(properties, kPropertyEnablePowerups);
    s[11] = Int(properties, kPropertyEnableMap);
    s[12] = Int(properties, kPropertyReloadPayload);
    return true;
}

} // namespace

std::vector<SearchResultEntry> ParseSearchResults(const uint8_t* buffer, size_t size) {
    return ParseSearchResults(buffer, size, nullptr);
}

std::vector<SearchResultEntry> ParseSearchResults(const uint8_t* buffer, size_t size, size_t* used) {
    std::vector<SearchResultEntry> entries;
    if (used) *used = 0;
    if (!buffer) return entries;
    cByteReader reader(buffer, size);
    uint32_t count = 0;
    if (!reader.U32(&count)) return entries;
    count = std::min<uint32_t>(count, kMaxSearchResults);
    for (uint32_t i = 0; i < count; ++i) {
        SearchResultEntry entry;
        if (!ReadResult(reader, &entry)) break;
        entries.push_back(entry);
        if (used) *used = reader.Used();
    }
    return entries;
}
