#pragma once
// The record behind every page of the libraries screen, and the pictures other screens take from it.
#include "core/String.h"

#include <array>
#include <cstdint>
#include <vector>

// One item of a library page (what each field holds for each kind: see the loaders).
struct LibraryEntry {
    // The item's picture (background) and icon (foreground), GUI texture names, with their UV
    // rectangles (left u, top v, right u, bottom v).
    cString image;
    std::array<float, 4> imageUV{0.0f, 0.0f, 1.0f, 1.0f};
    cString icon;
    std::array<float, 4> iconUV{0.0f, 0.0f, 1.0f, 1.0f};
    // The title key (units, tutorials) or the item name (power-ups).
    cString name;
    // A tutorial's movie file; a movie's unlock names.
    cString extra;
    // A tutorial's script command.
    cString command;
    // The group within the page; a nose art's side (0 American, 1 Japanese).
    int32_t group = 0;
    bool listed = false;
    bool locked = false;
    // The unit can be chosen (the unit-choice page).
    bool available = false;
    // A unit's class id, a tutorial's index or a nose art's table index.
    int32_t id = 0;
    // A unit's four description lines; text3 is also a power-up's or a tutorial's description and
    // a movie's text key.
    cString text1;
    cString text2;
    cString text3;
    cString text4;
};

using LibraryEntryList = std::vector<LibraryEntry>;
