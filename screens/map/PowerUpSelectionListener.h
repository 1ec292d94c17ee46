#pragma once
// Told by the power-up display's ready ring when its selection moved.
#include <cstdint>

class GPowerUpSelectionListener {
public:
    virtual ~GPowerUpSelectionListener() = default;
    virtual void OnSelectionChanged(int32_t selectedIndex) = 0;
};
