#include "camera/FreeCamera.h"

namespace {

cMatrix4& StoredFrame() {
    static cMatrix4 frame;
    return frame;
}

} // namespace

void FreeCamera::SetStartFrame(const cMatrix4& frame) {
    StoredFrame() = frame;
}

const cMatrix4& FreeCamera::StartFrame() {
    return StoredFrame();
}
