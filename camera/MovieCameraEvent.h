#pragma once
// What a camera record waits for on its parent entity: the parent losing its first child, going
// away, being killed or sinking below a depth. When it comes the event calls its script function
// once.
#include "net/messages/MovieCameraPosition.h"
#include "world/entity/EntityLink4.h"

#include <memory>
#include <string>

class cMovieCameraHost;
class SEntity;

class cMovieCameraEvent : public MovieCameraEvent {
public:
    enum class Kind { NoParent, NoEntity, Killed, Sunk };

    // The kind a script's "type" names (without case); null for any other text.
    static std::unique_ptr<cMovieCameraEvent> Create(const char* type, SEntity* entity, cMovieCameraHost* host);

    cMovieCameraEvent(Kind kind, SEntity* entity, cMovieCameraHost* host);
    bool Check() override;
    void Fire() override;

    Kind kind;
    std::string function;
    float depth = -10.0f;
    bool fired = false;

private:
    cEntityLink4 entity{true};
    cMovieCameraHost* host;
};
