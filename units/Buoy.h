#pragma once
// A buoy (type 60) of a "BuoyClass" class: its model floats where its creator puts it.
#include "units/SceneObject.h"

class MBuoyClass;

class SBuoy : public MSceneObject {
public:
    static constexpr int32_t kTypeCode = 60;

    explicit SBuoy(MBuoyClass* buoyClass);

    bool IsType(int32_t code) const override { return code == kTypeCode || MSceneObject::IsType(code); }
};
