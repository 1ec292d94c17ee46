#pragma once
// The interface sounds of the GUI elements: every list box reports its highlight moves and accepts
// to the interface sound player, which raises its select or start request for the frame. The game
// object installs the hook once at start-up, after the player has found its sounds.
void InstallGuiSoundCallbacks();
