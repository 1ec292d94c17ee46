#pragma once
// The screens that stay in view while an overlay moves the others aside (ShiftScreens): each list
// holds the overlay's own screens and those drawn over everything (cursor, dialog box, frame rate,
// console).
#include <cstdint>
#include <vector>

// The pause overlay and the game's menu mode: the menus, the option pages, the dialog, the help
// line, the backgrounds, the loading and title screens and the points sheet.
const std::vector<int32_t>& PauseOverlayScreens();
// A pausing hint's reduced interface: the hint panel alone.
const std::vector<int32_t>& HintOverlayScreens();
// The cut-scene screens: the three movie-camera screens with the please-wait box, the messages,
// the dialog box, the submarine's periscope and the scene-start screen.
const std::vector<int32_t>& CutSceneScreens();
