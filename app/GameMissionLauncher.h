#pragma once
// The game's side of the front end's missions: a mission chosen in the mission tree loads through
// the game object's state machine, and the loading screen draws its frames while the load blocks
// the frame.
#include "screens/MissionTree.h"

class cGameMissionLauncher : public cMissionLauncher {
public:
    // The mission's name, its scene alone in the list, then the mission start's requests 6 and 10.
    // Nothing while a request waits or outside the front end (a second press in the same frame).
    void StartMission(const sMissionRecord& mission) override;
};

// Hands the process's launcher to the mission tree (made on first use).
void InstallGameMissionLauncher();

// Draws and presents a frame of the loading screen in the middle of a load; the frame that runs the
// load is begun again for the rest of its steps.
void DrawLoadingFrame();
