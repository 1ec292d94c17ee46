#pragma once
// The game's application object. Init builds the engine in one fixed order (file system and
// mounts, search folders, window object, switches, renderer, options, sound, window, online and
// network services, shaders, input, the graphics managers, texts and fonts), then creates and
// starts the game object; Frame is what the window's message loop calls once per frame; the
// inherited Deinit takes the managers down again.
#include "app/HardwareInfo.h"
#include "app/VornApp.h"
#include "core/String.h"

#include <cstdint>
#include <optional>

class cSceneDressingHook;

class cSkeletonAppTessmark : public VornApp {
public:
    cSkeletonAppTessmark() = default;
    // Frees the held-object list; the objects themselves were released by Deinit.
    ~cSkeletonAppTessmark() override = default;

    // window: handed on to the window (0 from the entry point); commandLine: the switches
    // ("cachedload" from the entry point). Returns the scene-dressing hook it creates last, or null
    // when start-up cannot go on: the window or its drawing device could not be made (FailureText
    // tells which). Deinit runs in either case.
    cSceneDressingHook* Init(int32_t window, const cString& commandLine);
    // Ticks the clock, runs the game's frame with the frame time, ends the message loop when the
    // game quits, completes the file system's overlapped reads and advances the model loading.
    void Frame() override;
    cScriptContext* GetScriptContext() override;

    // The steps of Init, callable on their own.
    // Sets the switch state from the words of the command-line text.
    void ParseSwitches(const cString& commandLine);
    void SetupSearchPaths();
    // Mounts every ".mpkg" patch archive of the root folder not yet mounted, at 1,000 or, for
    // names beginning with "patch", at 1,000 plus the number that follows.
    void MountPatches();
    // Mounts the verified content packages "ContentPackage/00000001.msar" to "...0000000f.msar".
    // Nothing in the program calls it.
    void MountContentPackages();
    void PreloadShaders();
    void LoadFonts();
    // Compares the stored description of the machine with the machine and reports a change;
    // defaults the player accepts wait for ApplyAcceptedHardwareDefaults.
    void CheckHardwareChange();
    // Carries accepted hardware defaults into the options just read and writes them back.
    void ApplyAcceptedHardwareDefaults();

    // Why Init stopped, or null.
    const char* FailureText() const { return failureText; }
    // The frame time handed to the game by the last Frame, in seconds.
    float LastFrameTime() const { return lastFrameTime; }

    // "memlimit" sets it and "nomemlimit" clears it; copied into the game object.
    bool memoryLimit = false;

private:
    int32_t windowArgument = 0;
    // Init's copy of the command-line text, freed before the game starts.
    cString commandLineCopy;
    const char* failureText = nullptr;
    float lastFrameTime = 0.0f;
    // The defaults of the detected machine's tier when the player accepted them.
    std::optional<cHardwareInfo::sDefaultSettings> acceptedHardwareDefaults;
};

// The priority at which MountPatches mounts the patch archive of that file name.
int32_t PatchPriority(const cString& fileName);
