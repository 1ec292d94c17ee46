#pragma once
// The plane kinds. A kind adds no fields to MPlane: it sets the entity's type code and the plane's
// category, answers its kind tests and its category constant, and joins the world's list of its
// kind beside the lists every plane joins. The recon kinds "MSmallReconPlane" and
// "MLargeReconPlane" are also recon planes (20) to every kind test.
#include "units/air/Plane.h"
#include "units/classes/VehicleClass.h"

#include <memory>

class MPlaneBomber : public MPlane {
public:
    explicit MPlaneBomber(bool lowRange = true, int32_t wantedId = 0);
    const char* GetClassName() const override { return "MPlaneBomber"; }
    int32_t CategoryAnswer() const override { return 7; }
};

class MPlaneTorpedoBomber : public MPlane {
public:
    explicit MPlaneTorpedoBomber(bool lowRange = true, int32_t wantedId = 0);
    const char* GetClassName() const override { return "MPlaneTorpedoBomber"; }
    int32_t CategoryAnswer() const override { return 9; }
};

class MPlaneDiveBomber : public MPlane {
public:
    explicit MPlaneDiveBomber(bool lowRange = true, int32_t wantedId = 0);
    const char* GetClassName() const override { return "MPlaneDiveBomber"; }
    int32_t CategoryAnswer() const override { return 8; }
};

class MPlaneFighter : public MPlane {
public:
    explicit MPlaneFighter(bool lowRange = true, int32_t wantedId = 0);
    const char* GetClassName() const override { return "MPlaneFighter"; }
    int32_t CategoryAnswer() const override { return 10; }
};

class MPlaneKamikaze : public MPlane {
public:
    explicit MPlaneKamikaze(bool lowRange = true, int32_t wantedId = 0);
    const char* GetClassName() const override { return "MPlaneKamikaze"; }
    int32_t CategoryAnswer() const override { return 12; }
};

class MReconPlane : public MPlane {
public:
    explicit MReconPlane(bool lowRange = true, int32_t wantedId = 0);
    const char* GetClassName() const override { return "MReconPlane"; }
    bool IsType(int32_t code) const override { return code == 20 || MPlane::IsType(code); }
    int32_t CategoryAnswer() const override { return 11; }
};

class MSmallReconPlane : public MReconPlane {
public:
    explicit MSmallReconPlane(bool lowRange = true, int32_t wantedId = 0);
    const char* GetClassName() const override { return "MSmallReconPlane"; }
};

class MLargeReconPlane : public MReconPlane {
public:
    explicit MLargeReconPlane(bool lowRange = true, int32_t wantedId = 0);
    const char* GetClassName() const override { return "MLargeReconPlane"; }
};

// A new plane of the kind (a plain MPlane for a kind that is no plane kind).
std::unique_ptr<MPlane> CreatePlaneOfKind(VehicleKind kind, int32_t wantedId);
