#pragma once
// Minimal: made and deleted with the scene and stepped by the frame; the markers, their models and
// the GUI highlights are not there yet.
//
// The marker manager of a scene (the game's manager slot 12): named markers on entities and
// positions, and the highlights of GUI elements.
class MMarkerManager {
public:
    MMarkerManager() = default;
    virtual ~MMarkerManager() = default;
    MMarkerManager(const MMarkerManager&) = delete;
    MMarkerManager& operator=(const MMarkerManager&) = delete;

    void Update(float dt) { time += dt; }
    float Time() const { return time; }

private:
    float time = 0.0f;
};
