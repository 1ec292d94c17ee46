#pragma once
// "stop": the ship stops on its heading, avoiding land and ships until it has lost its way; in the
// playfield's border zone it sails for the world's zero point instead.
#include "ai/ship/NavigatorCommand.h"

class StopCommand : public NavigatorCommand {
public:
    // Below this forward speed (m/s) the ship has stopped.
    static constexpr float kStoppedSpeed = 0.4f;

    using NavigatorCommand::NavigatorCommand;

    void OnEnter() override { stopping = true; }
    void Update(float accumulatedTime) override;
    const UnitOrderType* GetOrderType() const override;

    bool stopping = false;
};
