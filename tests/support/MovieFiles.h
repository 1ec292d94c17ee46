#pragma once
// Movies for the tests, made by the ffmpeg program: solid-colour pictures in FFV1 (lossless, so
// every pixel decodes to the colour written) with a sine sound track in 16-bit PCM, in Matroska,
// under the ".bik" names the game uses.
#include "support/Tools.h"

#include <cstdint>
#include <fstream>
#include <string>
#include <vector>

// Writes folder + name: one picture of width x height per colour (0xRRGGBB) at rate frames a
// second, with a sine of the given frequency (0: no sound) at 22,050 Hz lasting the movie, its
// pictures stored in pixelFormat (FFmpeg's name; bgr0 keeps every colour exact). False when ffmpeg
// is missing or failed.
inline bool MakeColourMovie(const std::string& folder, const std::string& name, int width, int height,
                            const std::vector<uint32_t>& colours, int rate, int frequency = 440,
                            const char* pixelFormat = "bgr0") {
    if (!HasTool(kFfmpegTool)) return false;
    {
        std::ofstream raw(folder + name + ".raw", std::ios::binary);
        for (uint32_t colour : colours) {
            const char pixel[4] = {static_cast<char>(colour & 0xff), static_cast<char>(colour >> 8 & 0xff),
                                   static_cast<char>(colour >> 16 & 0xff), static_cast<char>(0xff)};
            for (int i = 0; i < width * height; ++i)
                raw.write(pixel, 4);
        }
    }
    const std::string size = std::to_string(width) + "x" + std::to_string(height);
    const double seconds = static_cast<double>(colours.size()) / rate;
    std::string command = std::string(kFfmpegTool) + " -v error -y -f rawvideo -pix_fmt bgra -s " + size + " -r " +
                          std::to_string(rate) + " -i '" + name + ".raw'";
    if (frequency > 0)
        command += " -f lavfi -i 'sine=frequency=" + std::to_string(frequency) +
                   ":sample_rate=22050:duration=" + std::to_string(seconds) + "' -c:a pcm_s16le";
    command += " -c:v ffv1 -pix_fmt " + std::string(pixelFormat) + " -f matroska '" + name + "' && rm -f '" + name + ".raw'";
    return RunIn(folder, command);
}
