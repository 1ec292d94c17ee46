#pragma once
// Minimal: opens and closes the precache's file block; it lacks the three lists of what the missions
// use, which the weapons code fills.
//
// The in-game precache: loads what every mission needs once, inside the file block "IngamePrecache".
void RunIngamePrecache();
