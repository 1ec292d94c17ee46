#pragma once
// Minimal: only the type code and the unit camera that the first camera record drives; the
// position lists, their playback, the editor and the records' modifiers are not there yet.
//
// The scripted movie camera (type 84). Unit cameras that take the view over from it take their
// state from the unit camera it currently drives.
#include "camera/CameraEntity.h"

class MovieCameraNew : public MCameraEntity {
public:
    static constexpr int32_t kMovieTypeCode = 84;

    MovieCameraNew() { SetTypeCode(kMovieTypeCode); }

    bool IsType(int32_t code) const override { return code == kMovieTypeCode || MCameraEntity::IsType(code); }

    // The unit camera that the first camera record drives, or null (not owned).
    MCameraEntity* GetFirstInternalCamera() const { return internalCamera; }
    void SetFirstInternalCamera(MCameraEntity* camera) { internalCamera = camera; }

private:
    MCameraEntity* internalCamera = nullptr;
};
