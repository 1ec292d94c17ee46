#include "media/GameController.h"

bool cGameController::AnyDown() const {
    for (int32_t key = 0; key <= 89; ++key)
        if (IsDown(key)) return true;
    return false;
}

bool cGameController::AnyButtonDown() const {
    for (int32_t key = 0; key <= 59; ++key)
        if (IsDown(key)) return true;
    return false;
}
