#include "units/air/PlaneKinds.h"

MPlaneBomber::MPlaneBomber(bool lowRange, int32_t wantedId) : MPlane(lowRange, wantedId) {
    SetKind(16, 7);
}

MPlaneTorpedoBomber::MPlaneTorpedoBomber(bool lowRange, int32_t wantedId) : MPlane(lowRange, wantedId) {
    SetKind(17, 9);
}

MPlaneDiveBomber::MPlaneDiveBomber(bool lowRange, int32_t wantedId) : MPlane(lowRange, wantedId) {
    SetKind(18, 8);
}

MPlaneFighter::MPlaneFighter(bool lowRange, int32_t wantedId) : MPlane(lowRange, wantedId) {
    SetKind(19, 10);
}

MPlaneKamikaze::MPlaneKamikaze(bool lowRange, int32_t wantedId) : MPlane(lowRange, wantedId) {
    SetKind(23, 12);
}

MReconPlane::MReconPlane(bool lowRange, int32_t wantedId) : MPlane(lowRange, wantedId) {
    SetKind(20, 11);
}

MSmallReconPlane::MSmallReconPlane(bool lowRange, int32_t wantedId) : MReconPlane(lowRange, wantedId) {
    SetKind(21, 11);
}

MLargeReconPlane::MLargeReconPlane(bool lowRange, int32_t wantedId) : MReconPlane(lowRange, wantedId) {
    SetKind(22, 11);
}

std::unique_ptr<MPlane> CreatePlaneOfKind(VehicleKind kind, int32_t wantedId) {
    switch (kind) {
    case VehicleKind::LevelBomber:
        return std::make_unique<MPlaneBomber>(true, wantedId);
    case VehicleKind::TorpedoBomber:
        return std::make_unique<MPlaneTorpedoBomber>(true, wantedId);
    case VehicleKind::DiveBomber:
        return std::make_unique<MPlaneDiveBomber>(true, wantedId);
    case VehicleKind::Fighter:
        return std::make_unique<MPlaneFighter>(true, wantedId);
    case VehicleKind::Kamikaze:
        return std::make_unique<MPlaneKamikaze>(true, wantedId);
    case VehicleKind::ReconPlane:
        return std::make_unique<MReconPlane>(true, wantedId);
    case VehicleKind::SmallReconPlane:
        return std::make_unique<MSmallReconPlane>(true, wantedId);
    case VehicleKind::LargeReconPlane:
        return std::make_unique<MLargeReconPlane>(true, wantedId);
    default:
        return std::make_unique<MPlane>(true, wantedId);
    }
}
