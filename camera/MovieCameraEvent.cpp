#include "camera/MovieCameraEvent.h"

#include "camera/MovieCameraHost.h"
#include "world/entity/Entity.h"

#include <strings.h>

std::unique_ptr<cMovieCameraEvent> cMovieCameraEvent::Create(const char* type, SEntity* entity,
                                                             cMovieCameraHost* host) {
    if (!type) return nullptr;
    static constexpr struct {
        const char* name;
        Kind kind;
    } kKinds[] = {
        {"noparent", Kind::NoParent}, {"noentity", Kind::NoEntity}, {"killed", Kind::Killed}, {"sunk", Kind::Sunk}};
    for (const auto& entry : kKinds)
        if (strcasecmp(type, entry.name) == 0) return std::make_unique<cMovieCameraEvent>(entry.kind, entity, host);
    return nullptr;
}

cMovieCameraEvent::cMovieCameraEvent(Kind kind, SEntity* target, cMovieCameraHost* host) : kind(kind), host(host) {
    entity.SetTarget(target);
}

bool cMovieCameraEvent::Check() {
    if (fired) return false;
    SEntity* e = entity.Target();
    const bool dead = !e || e->deadMeat || e->killed;
    switch (kind) {
    case Kind::NoParent:
        return e && !e->GetChildAt(0);
    case Kind::NoEntity:
        return !e;
    case Kind::Killed:
        return dead;
    case Kind::Sunk:
        return dead || e->GetWorldPosition().y < depth;
    }
    return false;
}

void cMovieCameraEvent::Fire() {
    fired = true;
    if (!function.empty() && host) host->CallScript(function, nullptr);
}
