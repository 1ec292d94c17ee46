#pragma once
// Minimal: the scene file path, whether the file exists, the multiplayer player entries and the
// player settings, the cloud areas and the lighting block; it lacks the rest of what is read from the scene file (stage
// scripts, environment, generators).
//
// The record of one scene of a mission's scene list: the scene file and the parameters read from it.
#include "core/String.h"

#include <array>
#include <cstdint>

class WorldParams {
public:
    WorldParams() = default;
    virtual ~WorldParams() = default;
    WorldParams(const WorldParams&) = delete;
    WorldParams& operator=(const WorldParams&) = delete;

    cString path;
    // The scene file was found when the record was made.
    bool exists = true;
    int32_t index = -1;

    // One player of the scene's "MultiPlay" table ("Player1" to "Player8").
    struct sPlayerEntry {
        int32_t party = 0;
        int32_t race = 0;
    };
    std::array<sPlayerEntry, 8> players{};
    // "MaxPlayerNum": how many of the entries are used.
    int32_t maxPlayerNum = 8;
    // "CompetitiveModeParty": the party of every slot in competitive mode.
    int32_t competitiveModeParty = 0;

    // One box of the sky with its decorative clouds (the "Cloud" table's "Area00" to "Area04").
    struct sCloudArea {
        float boxMin[3] = {0.0f, 0.0f, 0.0f};
        float boxMax[3] = {0.0f, 0.0f, 0.0f};
        int32_t count = 0;
        // Weights of the small, medium and big clouds.
        float weights[3] = {0.0f, 0.0f, 0.0f};
    };
    static constexpr int32_t kMaxCloudAreas = 5;
    int32_t cloudAreaCount = 0;
    std::array<sCloudArea, kMaxCloudAreas> cloudAreas{};
    // Creates the clouds of every area through the scene loader, none overlapping another of its area.
    void PlaceClouds();

    // The scene's "Lights" table. Colours are R, G, B and a luminance L (the sun colour: A).
    struct sWorldLights {
        float ambient[4];
        float underwaterAmbient[4];
        // Left, right, top, bottom, front, back.
        float ambientCube[6][4];
        float sun[4];
        float underwaterSun[4];
        float specular[4];
        float unused;
        float sunLuminance;
        float specularLuminance;
        float horizontalAngle;
        float verticalAngle;
        // The defaults of a scene without "Lights".
        void Reset();
    };
    sWorldLights lights = MakeDefaultLights();

private:
    static sWorldLights MakeDefaultLights() {
        sWorldLights block{};
        block.Reset();
        return block;
    }
};
