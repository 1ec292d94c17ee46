#include "core/Util.h"

#include "platform/locale/SysLocale.h"

#include <cmath>

const char* SalesRegionOfTerritory(const char* territory) {
    if (StrCmpNoCaseNull(territory, "US") == 0 || StrCmpNoCaseNull(territory, "CA") == 0) return "USA";
    if (StrCmpNoCaseNull(territory, "JP") == 0) return "JAP";
    return "EU";
}

const char* GetSalesRegion() {
    return SalesRegionOfTerritory(platform::SysGetUserTerritory().c_str());
}

float RoundToNearest(float x) {
    float f = std::floor(x);
    return std::fabs(x - f) > 0.5f ? f + 1.0f : f;
}
