#pragma once
// The script function a movie-camera move calls when it ends, with the values it was given. A
// script names it after a mode's cut and time; the camera keeps it until the move arrives, so the
// values are copies (tables included), not references into the script's stack.
#include "script/ScriptValueArray.h"

#include <string>
#include <utility>

struct sMovieCameraCallback {
    sMovieCameraCallback() = default;
    // A callback without values, as the network and the camera's own moves give.
    sMovieCameraCallback(std::string name) : name(std::move(name)) {}
    sMovieCameraCallback(const char* name) : name(name ? name : "") {}
    sMovieCameraCallback(std::string name, cScriptValueArray arguments)
        : name(std::move(name)), arguments(std::move(arguments)) {}

    std::string name;
    cScriptValueArray arguments;
};
