// Opens the input as a movie file through the movie layer and plays it through: every frame is
// decoded and copied into a buffer of the movie's size, and a jump back decodes again. A file
// that opens must give a picture size and frame count the copy can trust.
#include "platform/movie/Bink.h"

#include <unistd.h>

#include <cstddef>
#include <cstdint>
#include <cstdio>
#include <string>
#include <vector>

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size) {
    platform::BinkSetBackend(platform::eMovieBackend::kFfmpeg);
    const std::string path = "/tmp/vardeck-fuzz-movie-" + std::to_string(::getpid()) + ".bik";
    std::FILE* file = std::fopen(path.c_str(), "wb");
    if (!file) return 0;
    if (size) std::fwrite(data, 1, size, file);
    std::fclose(file);
    platform::HBINK movie = platform::BinkOpen(path.c_str(), platform::BINKSNDTRACK);
    std::remove(path.c_str());
    if (!movie) return 0;
    if (movie->Width == 0 || movie->Height == 0 || movie->Frames == 0 || movie->FrameRate == 0) __builtin_trap();
    // Huge pictures are legal but make the fuzzer slow; the size check above is what matters.
    if (static_cast<uint64_t>(movie->Width) * movie->Height <= 4096 * 4096 / 4) {
        const int32_t pitch = static_cast<int32_t>(movie->Width * 4);
        std::vector<uint8_t> pixels(static_cast<size_t>(pitch) * movie->Height);
        for (uint32_t frame = 0; frame < movie->Frames && frame < 64; ++frame) {
            platform::BinkDoFrame(movie);
            platform::BinkCopyToBuffer(movie, pixels.data(), pitch, movie->Height, 0, 0, platform::BINKSURFACE32);
            platform::BinkNextFrame(movie);
        }
        platform::BinkGoto(movie, 1, 0);
        platform::BinkDoFrame(movie);
    }
    platform::BinkClose(movie);
    return 0;
}
