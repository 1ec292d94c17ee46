#include "camera/FreeCamera.h"

namespace {

cMatrix4& StoredFrame() {
    static cMatrix4 frame;
    return frame;
}

bool& StoredFrameSet() {
    static bool set = false;
    return set;
}

} // namespace

void FreeCamera::SetStartFrame(const cMatrix4& frame) {
    StoredFrame() = frame;
    StoredFrameSet() = true;
}

const cMatrix4& FreeCamera::StartFrame() {
    return StoredFrame();
}

bool FreeCamera::HasStartFrame() {
    return StoredFrameSet();
}

void FreeCamera::ClearStartFrame() {
    StoredFrame() = cMatrix4();
    StoredFrameSet() = false;
}
