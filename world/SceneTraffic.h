#pragma once
// What the world asks of the scene's ambient traffic, whose manager stands with the units: the
// scene loader hands it the scene file's "traffic" section and asks for the groups once the scene
// is read, a rebuild of the scene drops the debris, and the landing points run or let go of their
// paths. The units implement it (TrafficManager); the game makes one per scene (manager slot 11).
#include <cstdint>

class cLexerBase;
class PathBase;
struct LandingLane;

class cSceneTraffic {
public:
    virtual ~cSceneTraffic() = default;

    // The list of the scene's traffic records is emptied when a scene's body begins and filled by
    // the "traffic" section (the lexer stands after its keyword; false for a damaged section).
    virtual void ClearSceneSection() = 0;
    virtual bool ReadSceneSection(cLexerBase& lexer) = 0;
    // Once the scene is read: a group for every record that has none yet.
    virtual void BuildSceneTraffic() = 0;
    // The debris bursts go (a rebuild of the scene's entities).
    virtual void ClearDebrisItems() = 0;
    // The playfield's border zones were laid out again.
    virtual void RefreshBorderBuoys() {}

    // --- Landing points ---
    // A lane's path (its enemy path without one) runs again; the flag 0 lets the lane's landing
    // troops go.
    virtual void RestartPath(const PathBase* path, int32_t flag) = 0;
    // The lane of the path lost its landing ship.
    virtual void DetachPath(const PathBase* path) = 0;
    // The lane owes its landing troops one more wave: of attackers with a flag other than 0, else
    // of defenders.
    virtual void CountLanding(LandingLane* lane, int32_t flag) = 0;
};
