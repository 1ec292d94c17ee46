#include "app/FrameCapture.h"

#include "platform/file/SysFolder.h"

#include <cerrno>
#include <cstdio>

namespace {
// The folder name is limited like the buffer it was formatted into.
constexpr size_t kMaxFolderName = 511;
} // namespace

cFrameCapture& cFrameCapture::Get() {
    static cFrameCapture capture;
    return capture;
}

bool cFrameCapture::Toggle() {
    on = !on;
    if (on && !StartFolder()) on = false;
    return on;
}

bool cFrameCapture::StartFolder() {
    char name[kMaxFolderName + 1];
    while (folderNumber < kLastFolder) {
        ++folderNumber;
        std::snprintf(name, sizeof(name), "%s%04d", basePath.CStr(), folderNumber);
        const int result = platform::MakeFolder(name);
        if (result == 0) {
            frameNumber = 0;
            return true;
        }
        // Only a folder of that number may be passed over; any other failure would repeat for
        // every number.
        if (result != EEXIST) return false;
    }
    return false;
}

cString cFrameCapture::NextFileName() {
    char name[kMaxFolderName + 16];
    std::snprintf(name, sizeof(name), "%s%04d/scr%04d.png", basePath.CStr(), folderNumber, frameNumber);
    ++frameNumber;
    return cString(name);
}

void cFrameCapture::Reset() {
    basePath = cString();
    folderNumber = -1;
    frameNumber = 0;
    on = false;
}
