#include "units/PartyRecon.h"

#include <array>
#include <memory>

namespace {

std::array<std::unique_ptr<PartyRecon>, 3> g_records;

} // namespace

PartyRecon& GetPartyRecon(int32_t party) {
    const int32_t index = party >= 0 && party < 3 ? party : 2;
    if (!g_records[index]) g_records[index] = std::make_unique<PartyRecon>(index);
    return *g_records[index];
}

void DeleteAllPartyRecon() {
    for (auto& record : g_records)
        record.reset();
}
