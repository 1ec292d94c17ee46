#include "camera/MovieCameraLog.h"

#include <atomic>
#include <cstdio>

namespace {

// Whether this run has written its separator line yet.
std::atomic<bool> separatorWritten{false};

} // namespace

void AppendMovieCameraLog(const std::string& text) {
    std::FILE* file = std::fopen("moviecamera.log", "at");
    if (!file) return;
    if (!separatorWritten.exchange(true)) std::fputs("********\n", file);
    std::fwrite(text.data(), 1, text.size(), file);
    std::fputc('\n', file);
    std::fclose(file);
}

void ResetMovieCameraLogRun() {
    separatorWritten = false;
}
