#pragma once
// Vegetation for tests: a data folder on a fresh file system with a renderer on the scripted
// device and the foliage manager, flat terrains to put plants on, and placement files, either
// written by the island tool's placement writer or built byte by byte (hostile ones too).
#include "environment/terrain/Terrain.h"
#include "environment/vegetation/FoliageManager.h"
#include "files/FileSystemX86.h"
#include "support/ScriptedRenderer.h"
#include "support/TempFolder.h"
#include "support/TerrainFiles.h"
#include "tools/island/FoliagePlacementWriter.h"
#include "tools/model/DemoModels.h"

#include <gtest/gtest.h>

#include <string>

class cFoliageFixture : public ::testing::Test {
protected:
    cFoliageFixture() {
        auto* files = new cFileSystemX86; // owned by the singleton registry
        files->Mount(cString(folder.Path().c_str()), cString("."), 0, true, -1);
        manager = new cFoliageManager; // owned by the singleton registry
        manager->SetEnabled(true);
        manager->SetRenderClip(2000.0f);
        manager->SetLowResDistance(500.0f);
    }

    // A terrain of width x height nodes of flat ground at height 10 under a group node, not
    // attached to the foliage yet. Its bounds run from (0, 0) to (300 width, 300 height).
    cRefPtr<cTerrain> FlatTerrain(const char* mapName, int32_t width = 2, int32_t height = 2) {
        cRefPtr<cTerrain> terrain;
        terrain.Attach(new cTerrain(nullptr, cString(mapName)));
        terrain->SetGridSize(width, height);
        for (int32_t row = 0; row < height; ++row)
            for (int32_t column = 0; column < width; ++column)
                TerrainFiles::SetNode(*terrain, column, row, [](int32_t, int32_t) { return 10.0f; });
        return terrain;
    }

    // A placement writer over the terrain's bounds.
    static island::cFoliagePlacementWriter Writer(const cTerrain& terrain, uint32_t unitsPerItem,
                                                  uint32_t leafItems = 4) {
        cBoundingBox bounds;
        terrain.GetBounds(bounds);
        return island::cFoliagePlacementWriter(bounds, unitsPerItem, leafItems);
    }

    // Six vertices of 48 bytes, the first float the bush's x.
    static std::string BushBytes(float x) {
        std::string bytes;
        for (int32_t v = 0; v < 6; ++v) {
            island::cFoliagePlacementWriter::PutF32(bytes, x);
            bytes.append(44, '\0');
        }
        return bytes;
    }
    // One 32-byte instance record.
    static std::string TreeBytes(float x) {
        std::string bytes(4, '\xff');
        island::cFoliagePlacementWriter::PutF32(bytes, x);
        bytes.append(24, '\0');
        return bytes;
    }

    void WriteBushes(const std::string& map, const std::string& bytes) {
        folder.Write("terrain/" + map + "_bushes_pc.dat", bytes);
    }
    void WriteTrees(const std::string& map, const std::string& bytes) {
        folder.Write("terrain/" + map + "_trees_pc.dat", bytes);
    }
    // The demo tree model under a name below "models/".
    void WriteTreeModel(const std::string& name) {
        const std::vector<uint8_t> bytes = BuildDemoTree();
        folder.Write(name, std::string(bytes.begin(), bytes.end()));
    }

    cTempFolder folder;
    cScriptedRenderer s;
    cFoliageManager* manager = nullptr;
};
