#pragma once
// The player's options that the layers below the application read: whether distances are shown in
// miles, whether the camera shakes, whether drops run down the lens in rain and spray, the
// controller compatibility flag the input setup hands its scripts, and the sticks' swap and
// inversion flags that scripts read and set. The options object (MOptions,
// app/) is made of these values and registers its own, so a change there is seen here at once;
// while none is registered the readers see the defaults.
struct sPlayerSettings {
    bool imperial = true;
    bool cameraShake = true;
    bool waterDrops = true;
    bool XboxCompatibilityMode = false;
    bool swapSticks = true;
    bool invertCameraY = false;
    bool invertPlaneY = false;
    bool swapMapSticks = true;
    // The player may fly a plane from its cockpit (the plane HUD's view key); off keeps the chase view.
    bool CockpitMode = true;
    // The four stick flags as they were before the last change by a script.
    bool previousSwapSticks = true;
    bool previousInvertCameraY = false;
    bool previousInvertPlaneY = false;
    bool previousSwapMapSticks = true;

    // The registered settings, or the defaults.
    static const sPlayerSettings& Current();
    // Registers settings (null: back to the defaults); the caller keeps them alive meanwhile.
    static void SetCurrent(sPlayerSettings* settings);

    // Keeps the four stick flags as the previous copy and sets the three (the caller then stores the
    // options); nothing while no settings are registered.
    static void SetInputModifiers(bool swap, bool invertCamera, bool invertPlane);
    // The four stick flags := the previous copy (a declined save).
    static void RestorePreviousInputModifiers();
};
