#pragma once
// The idle-camera screen: what a player of a session without a unit sees, with the command
// handler and the target information. Its camera flies the scene's idle-camera shots for the game
// mode and the player's side (`IdleCameraPairs`): each shot glides from its first point to its
// second in kShotSeconds, easing in and out, looking down a little along its way, and the next
// shot follows, round and round. The next-unit keys (N, the pad's Right) and the fire key (the
// left mouse button, the pad's RB) go on to the next shot, the previous-unit keys (B, the pad's
// Left) back to the one before. A small caption names the screen and its keys. Without shots the
// camera stays where the view's camera was.
#include "core/math/Matrix4.h"
#include "screens/Interface.h"
#include "world/IdleCameraPairs.h"

#include <cstdint>
#include <vector>

class cGuiLayer;
class cGuiText;

class GIIdleCamera : public GInterface {
public:
    // Our number in the live screen table (no other screen holds it).
    static constexpr int32_t GIID_IDLECAMERA = 44;
    // The keys it reads: next unit and fire for the next shot, previous unit for the one before.
    static constexpr int32_t kNextShot = 140;
    static constexpr int32_t kNextShotClick = 193;
    static constexpr int32_t kPreviousShot = 141;
    // The time of a shot and how far the camera looks down along its way (radians).
    static constexpr float kShotSeconds = 14.0f;
    static constexpr float kLookDown = 0.2f;

    GIIdleCamera() : GInterface(GIID_IDLECAMERA) {}
    ~GIIdleCamera() override;
    GIIdleCamera(const GIIdleCamera&) = delete;
    GIIdleCamera& operator=(const GIIdleCamera&) = delete;

    // Loads "GUI_idlecamera" (kept as state alone without a GUI).
    void Create() override;
    void CollectElements(std::vector<cGuiElement*>& out) override;
    // While shown: the keys, then the camera's step along the shot.
    void Update(float time) override;
    // The frame's step with the keys' presses (true: pressed this frame).
    void Step(float time, bool next, bool previous);

    // The shots to fly from the first; the current scene's for the game mode and the local
    // player's side are taken when the screen is shown.
    void SetShots(std::vector<IdleCameraPairs::sPair> list);
    const std::vector<IdleCameraPairs::sPair>& Shots() const { return shots; }
    int32_t ShotIndex() const { return shot; }
    float ShotTime() const { return shotTime; }
    // Whether the camera flies a shot, and where it stands.
    bool HasShot() const { return !shots.empty(); }
    const cMatrix4& Frame() const { return frame; }
    // The camera t seconds into the shot: along the way from its first point to its second with an
    // eased start and end, heading along the way and looking down by kLookDown.
    static cMatrix4 ShotFrame(const IdleCameraPairs::sPair& pair, float t);

protected:
    void OnShow() override;
    void OnHide() override;

private:
    void StartShot(int32_t index);

    std::vector<IdleCameraPairs::sPair> shots;
    int32_t shot = 0;
    float shotTime = 0.0f;
    cMatrix4 frame;
    cGuiLayer* root = nullptr;
};
