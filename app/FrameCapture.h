#pragma once
// The numbering of continuous screen capture: while capture is on, every presented frame is also
// saved as "<base><folder>/scr<frame>.png", each series in a new numbered folder (0000, 0001 ...)
// that does not exist yet. The base path is empty, so the folders lie in the current folder.
// One set of these values lives for the whole process: capture stays on across scene changes.
#include "core/String.h"

#include <cstdint>

class cFrameCapture {
public:
    // Folder numbers run from 0000 to this; a series that finds no free number is not started.
    static constexpr int32_t kLastFolder = 9999;

    static cFrameCapture& Get();

    // Inverts the capture flag; turning it on starts a new folder (and turns capture off again
    // when no folder can be made). Returns the new flag.
    bool Toggle();
    // Makes the next free numbered folder and restarts the frame numbers there. Numbers whose
    // folder exists are passed over; false (capture stays off) when the numbers run out or the
    // folder cannot be made for another reason.
    bool StartFolder();
    // The file name of the next captured frame; the frame number then grows by one.
    cString NextFileName();

    bool IsOn() const { return on; }
    int32_t FolderNumber() const { return folderNumber; }
    int32_t FrameNumber() const { return frameNumber; }
    void SetBasePath(const cString& path) { basePath = path; }
    // Back to the state at process start (tests).
    void Reset();

private:
    cString basePath;
    int32_t folderNumber = -1;
    int32_t frameNumber = 0;
    bool on = false;
};
