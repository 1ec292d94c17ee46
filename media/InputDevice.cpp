#include "media/InputDevice.h"

void cInputDevice::SetCooperativeLevel(uint32_t flags) {
    cooperativeLevel = flags;
    needsAcquire = true;
}

void cInputDevice::SetMotorSpeeds(float low, float high) {
    lowMotor = low;
    highMotor = high;
}
