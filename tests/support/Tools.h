#pragma once
// Running the real tools that make test fixtures (ImageMagick, Python, Info-ZIP). Tools are called
// by their Debian paths: other programs of the same name may come first on the search path.
#include <string>
#include <unistd.h>

inline constexpr const char* kConvertTool = "/usr/bin/convert";
inline constexpr const char* kPythonTool = "/usr/bin/python3";
inline constexpr const char* kZipTool = "/usr/bin/zip";
inline constexpr const char* kSoxTool = "/usr/bin/sox";
inline constexpr const char* kFfmpegTool = "/usr/bin/ffmpeg";

inline bool HasTool(const char* path) {
    return ::access(path, X_OK) == 0;
}

// Runs a shell command in folder; true when it exits with 0.
inline bool RunIn(const std::string& folder, const std::string& command) {
    return std::system(("cd '" + folder + "' && " + command + " >/dev/null 2>&1").c_str()) == 0;
}
