#pragma once
// One stream of ambient traffic: the path it follows and which stretch of it, whether it loops,
// how its vehicles or soldiers stand in rows and columns, how fast they move and how much they
// scatter, which classes appear with which weights and (for soldiers) which animations they play.
#include "core/String.h"

#include <cstdint>
#include <map>
#include <strings.h>

class CPropTree;
class PathBase;

struct TrafficParams {
    // Animation names are ordered and compared without case.
    struct cNoCaseLess {
        bool operator()(const cString& a, const cString& b) const { return strcasecmp(a.CStr(), b.CStr()) < 0; }
    };

    // Reads the keys from a property tree; missing keys take the reader's defaults. The path is not
    // touched. Template names are looked up in the enumerations "LandVehicleclasses", then
    // "SoldierTypes"; a name in neither is skipped.
    void ReadProperties(const CPropTree& node);

    // Not owned.
    PathBase* path = nullptr;
    int32_t startPt = 0;
    int32_t endPt = 0;
    bool cyclic = false;
    int32_t rowCount = 0;
    int32_t columns = 0;
    float rowGap = 0.0f;
    float columnGap = 0.0f;
    float HP = 0.0f;
    float speed = 0.0f;
    float randomFactor = 0.0f;
    float rowDev = 0.0f;
    float columnDev = 0.0f;
    std::map<int32_t, float> templates;
    std::map<cString, float, cNoCaseLess> anims;
};
