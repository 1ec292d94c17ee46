#pragma once
// The player's options that the layers below the application read: whether distances are shown in
// miles, whether the camera shakes, whether drops run down the lens in rain and spray, and the
// controller compatibility flag the input setup hands its scripts. The options object (MOptions,
// app/) is made of these values and registers its own, so a change there is seen here at once;
// while none is registered the readers see the defaults.
struct sPlayerSettings {
    bool imperial = true;
    bool cameraShake = true;
    bool waterDrops = true;
    bool XboxCompatibilityMode = false;

    // The registered settings, or the defaults.
    static const sPlayerSettings& Current();
    // Registers settings (null: back to the defaults); the caller keeps them alive meanwhile.
    static void SetCurrent(const sPlayerSettings* settings);
};
