#pragma once
// The edge flashes of the ship and plane HUDs: a hit from outside the view lights the screen edge
// on the side it came from (top, bottom, left or right) and the flash fades out over a quarter of
// a second or so. While inactive every flash is cleared.
#include <array>
#include <cstddef>
#include <cstdint>

class cGuiElement;
struct cMatrix4;
struct cVector3;

class cHitDirectionIndicator {
public:
    enum Edge : int32_t { kTop = 0, kBottom = 1, kLeft = 2, kRight = 3 };

    void Enable() { active = true; }
    void Disable() { active = false; }
    bool IsActive() const { return active; }
    // Stores the four flash elements and hides them.
    void SetElements(cGuiElement* top, cGuiElement* bottom, cGuiElement* left, cGuiElement* right);
    void Flash(int32_t edge);
    // A hit from the world point, seen by a camera with that world matrix and field of view
    // (radians): flashes the edge the point lies beyond; a point inside the view flashes nothing.
    // Returns the edge flashed, or -1.
    int32_t ReportHit(const cVector3& point, const cMatrix4& cameraWorld, float fov);
    // Fades the flashes: an inactive indicator clears them first.
    void Update(float dt);
    float Intensity(int32_t edge) const { return intensity[static_cast<size_t>(edge)]; }

private:
    std::array<cGuiElement*, 4> elements{};
    std::array<float, 4> intensity{};
    bool active = true;
};
