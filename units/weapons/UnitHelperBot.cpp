#include "units/weapons/UnitHelperBot.h"

#include "units/Vehicle.h"

MUnitHelperBot::MUnitHelperBot(MVehicle* owner) : MBot(nullptr), unit(owner) {
    AttachToHost(owner);
}
