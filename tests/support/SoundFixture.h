#pragma once
// A sound system on the loopback output over a temporary data folder: the setup file and the
// banks a test writes are what the system reads.
#include "support/TestPaths.h"
#include "files/FileSystemX86.h"
#include "media/SoundContainer.h"
#include "media/SoundSystemFmod.h"
#include "support/SoundBankBytes.h"
#include "support/TempFolder.h"
#include "support/Tools.h"

#include <gtest/gtest.h>

#include <cmath>
#include <fstream>
#include <memory>
#include <sstream>
#include <string>
#include <vector>

// A setup with the categories the game looks up, three listeners and routed sound types.
inline const char* kTestSoundSetup = R"(
SoundDistance1 = 100
SoundDistance2 = 200
SoundDistance3 = 300
SoundDistance4 = 400
PlayerSoundBoost = 2
Channelgroups = {
    Near = { Volume = 1.0, DSP = { { Type = "lowpass" }, { Type = "Unknown" } } },
    Far = { Volume = 0.5 },
    Hall = { DSP = { { Type = "SFXREVERB", Room = -500 } } },
    System = { DSP = { { Type = "compressor", Attack = 20 } } },
}
Listeners = { "Cockpit", "Underwater", "Air" }
Categories = {
    { Name = "InGameGUI" }, { Name = "InPauseGUI" }, { Name = "3DEffect", Volume = 0.5 }, { Name = "Warnings" },
    { Name = "Sonar" }, { Name = "GUITestSpeech" }, { Name = "GUIMusic" },
}
SoundTypes = {
    engine = { Air = "Near", Cockpit = "Near", Underwater = "Near" },
    engine_dist1 = { Air = "Near" },
    engine_dist2 = { Air = "Far" },
    engine_dist3 = { Air = "Far", Nowhere = "Near" },
}
)";

class cSoundFixture {
public:
    explicit cSoundFixture(const char* setup = kTestSoundSetup, bool noSound = false)
        : files(std::make_unique<cFileSystemX86>()) {
        files->Mount(folder.Path().c_str(), ".", 0, true, -1);
        if (setup) folder.Write("sound/soundsetup.lua", setup);
        folder.Write("sound/gui/error.fsb", SineBank(880.0, 0.25, 0.2, false));
        system = new cSoundSystemFmod(noSound);
    }
    ~cSoundFixture() {
        delete system;
        delete cSoundContainer::Instance();
    }
    cSoundFixture(const cSoundFixture&) = delete;
    cSoundFixture& operator=(const cSoundFixture&) = delete;

    // The demo's own sound data: its setup file, and the banks and events our bank builder makes;
    // the system is made again over them. False when the builder failed.
    bool UseDemoData() {
        delete system;
        system = nullptr;
        delete cSoundContainer::Instance();
        std::ifstream setup(std::string(VARDECK_SOURCE_DIR) + "/data/sound/soundsetup.lua");
        std::stringstream setupText;
        setupText << setup.rdbuf();
        folder.Write("sound/soundsetup.lua", setupText.str());
        const bool built = RunIn(folder.Path(), std::string(kPythonTool) + " '" + VARDECK_SOURCE_DIR +
                                                    "/tools/sound/make-sound-banks.py' .");
        system = new cSoundSystemFmod(false);
        return built && !setupText.str().empty();
    }

    void Write(const std::string& name, const std::string& bytes) const { folder.Write(name, bytes); }
    std::string Read(const std::string& name) const { return folder.Read(name); }
    cRefPtr<cSoundResource> Find(const char* name) const { return cSoundContainer::Instance()->Find(name); }
    // Runs the system's step with the listener at height y (x and z 0).
    void Step(float dt, float y = 10.0f, cVector3 velocity = {}) const {
        cMatrix4 transform;
        transform.m[3][1] = y;
        system->Step(dt, transform, velocity);
    }

    // The RMS of a quarter second of the loopback output, after the mixer's gain ramps have settled.
    double OutputRms() const {
        platform::cSoundLibrary* library = system->Library();
        std::vector<float> out;
        library->RenderFrames(4096, nullptr);
        library->RenderFrames(library->OutputRate() / 4, &out);
        double sum = 0.0;
        for (float v : out)
            sum += static_cast<double>(v) * v;
        return std::sqrt(sum / static_cast<double>(out.size()));
    }

    cTempFolder folder;
    std::unique_ptr<cFileSystemX86> files;
    cSoundSystemFmod* system = nullptr;
};
