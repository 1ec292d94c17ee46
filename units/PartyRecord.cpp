#include "units/PartyRecord.h"

namespace {

std::array<MPartyRecord, 3>& Records() {
    static std::array<MPartyRecord, 3> records;
    return records;
}

} // namespace

void MPartyRecord::AddUnit(int32_t list, SEntity* unit) {
    if (list < 0 || list >= kListCount || !unit) return;
    lists[list].push_back(std::make_unique<cClearingEntityLink>(unit));
}

std::vector<SEntity*> MPartyRecord::Units(int32_t list) const {
    std::vector<SEntity*> units;
    if (list < 0 || list >= kListCount) return units;
    for (const std::unique_ptr<cClearingEntityLink>& link : lists[list])
        if (SEntity* unit = link->Target()) units.push_back(unit);
    return units;
}

void MPartyRecord::Clear() {
    for (auto& list : lists)
        list.clear();
}

MPartyRecord* GetPartyRecord(int32_t party) {
    if (party < 0 || party > 2) return nullptr;
    return &Records()[static_cast<size_t>(party)];
}

void ClearPartyRecords() {
    for (MPartyRecord& record : Records())
        record.Clear();
}
