#pragma once
// Controller vibration. Effects go to the game controllers the device manager assigned to the
// player; each controller lets its effects run down with the frame time and drives each motor with
// its strongest effect. Effects are named by handles unique across controllers (1 upward, 0 never:
// it stands for no effect). A process-wide switch turns the motors off; effects still run down.
#include "media/VibrationEffect.h"

#include <cstdint>
#include <memory>

class cGameController;

// Gives the effect to the controller at that index of the assigned list and answers its handle;
// without such a controller the effect is destroyed and the answer is 0.
int32_t AddVibrationEffect(int32_t controllerIndex, std::unique_ptr<cVibrationEffect> effect);
void RemoveVibrationEffect(int32_t handle);
bool IsVibrationEffectAlive(int32_t handle);
// Runs every assigned controller's effects down by the frame time and drives the motors.
void UpdateVibration(float time);
// Destroys every effect and lowers every motor to 0.
void ClearVibration();
void SetVibrationEnabled(bool enabled);
bool IsVibrationEnabled();
// The player's vibration-off option: whatever stopped the motors for a while (a pause, the
// please-wait box) turns them back on only without it. Setting it does not touch the motors.
void SetVibrationOff(bool off);
bool IsVibrationOff();
// Turns the motors back on unless the player's option keeps them off.
void RestoreVibration();
// One controller's update (also run with time 0 when its effects are cleared).
void UpdateControllerVibration(cGameController& controller, float time);
