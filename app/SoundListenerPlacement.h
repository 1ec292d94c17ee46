#pragma once
// Hands the current view to the sound system as the 3-D listener: while a scene runs the in-game
// view chooses it; otherwise the camera entity that moves the game camera, with its velocity, when
// there is one, else the origin with no rotation. The draw runs it every frame; the end of a
// cut-scene runs it once, so that the mission's first sounds are heard from the new view.
void PlaceSoundListener();
