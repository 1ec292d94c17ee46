#include "core/classes/Root.h"

const cClassInfo& cRoot::GetClassInfo() {
    static constinit cClassInfo record;
    record.Init("cRoot", nullptr);
    return record;
}

[[maybe_unused]] static const bool g_rootInfoFilled = (cRoot::GetClassInfo(), true);
