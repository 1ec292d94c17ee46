#pragma once
// Minimal: the unit and power-up pictures of the libraries' catalogue, read from the unit and
// power-up library files, for the icons of other screens; it lacks the libraries screen itself
// (its pages, carousel, unit viewer and model queue), the tutorial, movie and nose-art libraries,
// the unlock collection of the order of battle and the group names.
//
// The libraries screen of the front end and its catalogue of units and power-ups.
#include "core/String.h"

#include <array>
#include <cstdint>
#include <vector>

class cGuiIcon;
class cScriptValue;

// One item of a library page.
struct LibraryEntry {
    // The item's picture (a GUI texture name) and its UV rectangle.
    cString image;
    std::array<float, 4> imageUV{0.0f, 0.0f, 1.0f, 1.0f};
    cString icon;
    std::array<float, 4> iconUV{0.0f, 0.0f, 1.0f, 1.0f};
    // The title key (units) or the item name (power-ups).
    cString name;
    int32_t group = 0;
    bool listed = true;
    bool locked = false;
    // The unit class id of a unit entry.
    int32_t id = 0;
    cString text3;
};

class GIAchievements {
public:
    static constexpr const char* kUnitLibrary = "Scripts\\datatables\\UnitLib.lua";
    static constexpr const char* kPowerUpLibrary = "Scripts\\datatables\\PowerUpLib.lua";
    static constexpr int32_t kUnitGroups = 5;
    static constexpr int32_t kPowerUpGroups = 3;
    // At most this many items of a group are read.
    static constexpr int32_t kMaxItems = 1024;

    // Reads the unit library ("UnitLib": groups 1 to 5 of items with "Name", "VehicleClass" and
    // "GUITextureBackGround" under "fe/units/") and the power-up library ("PowerupClasses": groups
    // 1 to 3 of items with "name" and "GUITextureBackGround"), each in a private script state. A
    // missing or failing file leaves its list empty.
    void LoadUnitLibrary(const char* file = kUnitLibrary);
    void LoadPowerUpLibrary(const char* file = kPowerUpLibrary);
    // The same from the files' tables.
    void ReadUnitLibrary(const cScriptValue& table);
    void ReadPowerUpLibrary(const cScriptValue& table);

    // The first unit entry of the class, or null.
    const LibraryEntry* FindUnitEntry(int32_t classId) const;
    // The first power-up entry of the name (without regard to case), or null.
    const LibraryEntry* FindPowerUpEntry(const cString& name) const;
    // Visual state 0 of the icon shows the class's or the power-up's picture; nothing without an
    // entry or an icon.
    void SetUnitImage(int32_t classId, cGuiIcon* icon) const;
    void SetPowerUpImage(const cString& name, cGuiIcon* icon) const;

    const std::vector<LibraryEntry>& UnitEntries() const { return unitEntries; }
    const std::vector<LibraryEntry>& PowerUpEntries() const { return powerUpEntries; }

private:
    std::vector<LibraryEntry> unitEntries;
    std::vector<LibraryEntry> powerUpEntries;
};
