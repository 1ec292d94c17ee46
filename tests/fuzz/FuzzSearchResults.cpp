// Reads the input as the service's buffer of session search results.
#include "online/SearchResults.h"

#include <cstddef>
#include <cstdint>

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size) {
    const std::vector<SearchResultEntry> entries = ParseSearchResults(data, size);
    if (entries.size() > static_cast<size_t>(kMaxSearchResults)) __builtin_trap();
    for (const SearchResultEntry& e : entries)
        if (e.hostName[kHostNameUnits] != 0 || e.settings[6] != e.settings[7]) __builtin_trap();
    return 0;
}
