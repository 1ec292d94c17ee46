#pragma once
// One stream of ambient traffic: the path it follows and which stretch of it, whether it loops,
// how its vehicles or soldiers stand in rows and columns, how fast they move and how much they
// scatter, which classes appear with which weights and (for soldiers) which animations they play.
// A value: the scene's traffic items, a ship class's deck traffic and every traffic group keep
// their own copy.
#include "core/String.h"
#include "core/StringNoCaseMap.h"

#include <cstdint>
#include <map>

class CPropTree;
class PathBase;
class cScriptValue;

struct TrafficParams {
    // A default record: null path, zero in every number, empty maps; owners read or fill it.
    TrafficParams() = default;
    TrafficParams(const TrafficParams& other) { CopyFrom(other); }
    TrafficParams& operator=(const TrafficParams& other) {
        CopyFrom(other);
        return *this;
    }

    // The start values of a scene's "traffic" item: both ends unset (-1), one column, rows 40 and
    // columns 10 apart, speed 5.
    static TrafficParams SceneDefaults();

    // Every field, the maps element by element.
    void CopyFrom(const TrafficParams& other);

    // Reads the keys from a property tree; missing keys take the reader's defaults. The path is not
    // touched. A template name is looked up in the enumeration "LandVehicleclasses" (its vehicle
    // class is loaded), else in "SoldierTypes" (its soldier class is looked up); a name in neither,
    // and a value of the wrong kind (text for a number, a fraction for an integer), is skipped with
    // a log line.
    void ReadProperties(const CPropTree& node);
    // The script table as a property tree, read as above.
    void ReadScript(const cScriptValue& table);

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
    // Class id (of "LandVehicleclasses" or "SoldierTypes") to weight.
    std::map<int32_t, float> templates;
    // Animation names are ordered and compared without case.
    cStringNoCaseMap<float> anims;
};

// The enumerations the templates are named in.
inline constexpr const char* kLandVehicleEnum = "LandVehicleclasses";
inline constexpr const char* kSoldierTypeEnum = "SoldierTypes";
// The name of the id in the enumeration; null when the enumeration or the id is missing.
const char* TrafficEnumName(const char* enumeration, int32_t id);
