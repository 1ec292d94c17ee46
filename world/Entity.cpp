#include "world/Entity.h"

#include <algorithm>
#include <array>

namespace {

std::array<std::vector<SEntity*>, SEntity::kTypeCodeCount>& TypeLists() {
    static std::array<std::vector<SEntity*>, SEntity::kTypeCodeCount> lists;
    return lists;
}

} // namespace

SEntity::~SEntity() {
    LeaveTypeList();
}

void SEntity::JoinTypeList() {
    if (listedCode >= 0 || typeCode < 0 || typeCode >= kTypeCodeCount) return;
    TypeLists()[static_cast<size_t>(typeCode)].push_back(this);
    listedCode = typeCode;
}

void SEntity::LeaveTypeList() {
    if (listedCode < 0) return;
    std::vector<SEntity*>& list = TypeLists()[static_cast<size_t>(listedCode)];
    list.erase(std::remove(list.begin(), list.end(), this), list.end());
    listedCode = -1;
}

const std::vector<SEntity*>& SEntity::TypeList(int32_t code) {
    static const std::vector<SEntity*> none;
    if (code < 0 || code >= kTypeCodeCount) return none;
    return TypeLists()[static_cast<size_t>(code)];
}
