#include "camera/MovieCameraModifiers.h"

#include "camera/MovieCameraAngles.h"
#include "camera/MovieCameraHost.h"
#include "camera/MovieCameraNew.h"
#include "camera/MovieCameraPositionList.h"
#include "camera/MovieCameraUnitCameras.h"
#include "world/entity/Entity.h"
#include "world/entity/EntityLink4.h"

#include <algorithm>
#include <cmath>

namespace {

constexpr float kPi = 3.14159265f;
constexpr float kMinPitch = 0.01f;
constexpr float kMaxPitch = 3.1315928f;
// The input block's places of the orbit's sticks and buttons.
constexpr int32_t kTurnAxis = 2;
constexpr int32_t kPitchAxis = 3;
constexpr int32_t kZoomAxis = 4;
constexpr int32_t kPreviousButton = 0;
constexpr int32_t kNextButton = 1;
// How far ahead of a game camera its paired target record looks.
constexpr float kGameCameraLookDistance = 200.0f;

// The unit camera of a game-camera modifier. The camera is held through a clearing link: the
// cameras of bases are children of their base and go with it.
class cUnitCameraHolder : public MovieCameraInternalCamera {
public:
    explicit cUnitCameraHolder(MCameraEntity* camera) { link.SetTarget(camera); }
    ~cUnitCameraHolder() override {
        if (SEntity* camera = link.Target()) delete camera;
    }
    MCameraEntity* Camera() const { return static_cast<MCameraEntity*>(link.Target()); }

private:
    cEntityLink4 link{true};
};

SEntity* LinkedEntity(const std::unique_ptr<cLinkObserver>& link) {
    auto* entity = dynamic_cast<cEntityLink4*>(link.get());
    return entity ? entity->Target() : nullptr;
}

// The record's parent, a mounted group standing for the unit that carries it.
SEntity* ViewedParent(const MovieCameraPosition& record) {
    SEntity* parent = MovieCameraPositionList::Parent(record);
    if (parent && parent->IsType(EntityType::kPlaneSquadron) && parent->GetAncestor(1)) parent = parent->GetAncestor(1);
    return parent;
}

// The direction of a point in the parent's frame: heading about its up axis from its forward axis,
// pitch positive below its horizon.
float HeadingTo(const cVector3& p) {
    return std::atan2(p.x, p.z);
}
float PitchTo(const cVector3& p) {
    return -std::atan2(p.y, std::sqrt(p.x * p.x + p.z * p.z));
}

cVector3 InParentFrame(SEntity& parent, const cVector3& world) {
    cVector3 local;
    TransformPoint(local, world, parent.GetInverseWorldMatrix());
    return local;
}

// A key's value: below 10,000 an angle; from it on the direction of the referenced entity (0 when
// it is gone, out of range or the record has no parent).
float ResolveKeyValue(float value, const std::vector<std::unique_ptr<cLinkObserver>>& references, SEntity* parent,
                      bool pitch) {
    if (value < GameCameraModifier::kReferenceBase) return value;
    const auto n = static_cast<int64_t>(value - (GameCameraModifier::kReferenceBase - 0.1f));
    if (n < 0 || n >= static_cast<int64_t>(references.size()) || !parent) return 0.0f;
    SEntity* entity = LinkedEntity(references[static_cast<size_t>(n)]);
    if (!entity) return 0.0f;
    const cVector3 p = InParentFrame(*parent, entity->GetWorldPosition());
    return pitch ? PitchTo(p) : HeadingTo(p);
}

float GameCameraKeyValue(const std::vector<MovieCameraKey>& keys,
                         const std::vector<std::unique_ptr<cLinkObserver>>& references, SEntity* parent, bool pitch,
                         float t, float blend) {
    std::vector<MovieCameraKey> resolved = keys;
    for (MovieCameraKey& key : resolved)
        key.value = ResolveKeyValue(key.value, references, parent, pitch);
    return MovieCameraKeyValue(resolved, t, 0.0f, blend, true);
}

MCameraEntity* InternalCamera(const GameCameraModifier& modifier) {
    const auto* holder = dynamic_cast<const cUnitCameraHolder*>(modifier.internalCamera.get());
    return holder ? holder->Camera() : nullptr;
}

void ActivateGameCamera(MovieCameraPosition& record, GameCameraModifier& game, MovieCameraNew& camera) {
    game.lastTime = 0.0f;
    cMovieCameraUnitCameras* units = camera.UnitCameras();
    SEntity* parent = ViewedParent(record);
    if (game.internalCamera || !parent || !units) return;
    if (MCameraEntity* made = units->Create(*parent, game.firstPerson))
        game.internalCamera = std::make_unique<cUnitCameraHolder>(made);
}

void EvaluateGameCamera(MovieCameraPosition& record, GameCameraModifier& game, MovieCameraNew& camera, float t) {
    // The unit camera smooths its own motion.
    record.smoothTime = 0.0f;
    const float dt = t - game.lastTime;
    MCameraEntity* internal = InternalCamera(game);
    cMovieCameraUnitCameras* units = camera.UnitCameras();
    SEntity* parent = ViewedParent(record);
    if (!(dt > 0.0f) || !internal || !units || !parent) return;
    // Wire order of the blends: rho, theta; of the keys: theta, rho.
    float pitch = GameCameraKeyValue(game.keys[0], game.thetaReferences, parent, true, t, game.blends[1]);
    float heading = GameCameraKeyValue(game.keys[1], game.rhoReferences, parent, false, t, game.blends[0]);
    SEntity* target = LinkedEntity(game.targetEntity);
    if (!game.keys[0].empty() || !game.keys[1].empty() || target) {
        const bool plane = parent->IsType(EntityType::kPlane);
        if (target && game.firstPerson && plane) {
            const cVector3 p = InParentFrame(*parent, target->GetWorldPosition());
            heading = HeadingTo(p);
            pitch = PitchTo(p);
        }
        units->Aim(*internal, *parent, game.firstPerson, heading, pitch);
    }
    if (game.firstPerson && parent->IsType(EntityType::kPlane)) units->Seat(*internal, *parent);
    internal->UpdateFrame(dt);
    const cMatrix4 m = units->WorldMatrix(*internal);
    record.evaluatedMatrix = m;
    record.evaluatedMatrixValid = true;
    record.evaluatedPosition = m.Translation();
    record.evaluatedUp = m.Axis(1);
    if (MovieCameraPosition* paired = record.pairedRecord) {
        // Its target record looks where the unit camera looks.
        paired->followsGameCamera = true;
        paired->upVector = m.Axis(1);
        paired->evaluatedUp = m.Axis(1);
        paired->position = m.Translation() + m.Axis(2) * kGameCameraLookDistance;
        paired->evaluatedPosition = paired->position;
    }
    game.lastTime = t;
}

// The stick's response: gentle near the centre, full at the stop.
float Response(float c) {
    return c >= 0.0f ? 1.0f - (1.0f - c) * (1.0f - c) : -(1.0f - (1.0f + c) * (1.0f + c));
}

float WrapAngle(float a) {
    while (a > kPi)
        a -= 2.0f * kPi;
    while (a <= -kPi)
        a += 2.0f * kPi;
    return a;
}

void DeckPositionsOf(MovieCameraPosition& record, MovieCameraNew& camera, std::vector<sMovieCameraDeck>& out) {
    SEntity* parent = MovieCameraPositionList::Parent(record);
    if (parent && camera.Host()) camera.Host()->DeckPositions(parent, out);
}

void EvaluateGoAround(MovieCameraPosition& record, const MovieCameraModifier& modifier, float t) {
    // Wire order of the blends: radius, rho, theta; of the keys: radius, theta, rho, zoom, pattern.
    const float r = MovieCameraKeyValue(modifier.keys[0], t, 100.0f, modifier.blends[0], true);
    const float theta = MovieCameraKeyValue(modifier.keys[1], t, 0.0f, modifier.blends[2], true);
    const float rho = MovieCameraKeyValue(modifier.keys[2], t, 0.0f, modifier.blends[1], true);
    record.evaluatedPosition = record.position + cVector3{-r * std::sin(rho) * std::cos(theta), r * std::sin(theta),
                                                          r * std::cos(rho) * std::cos(theta)};
    if (!modifier.keys[3].empty()) record.evaluatedZoom = MovieCameraKeyValue(modifier.keys[3], t, 1.0f, 0.0f, false);
    if (!modifier.keys[4].empty()) record.patternRate = MovieCameraKeyValue(modifier.keys[4], t, 1.0f, 0.0f, false);
}

void ActivateOrbit(MovieCameraPosition& record, OrbitInputModifier& orbit, MovieCameraNew& camera) {
    cMatrix4 start = camera.StartMatrix();
    if (SEntity* parent = MovieCameraPositionList::Parent(record)) {
        cMatrix4 local;
        start.Multiply(parent->GetInverseWorldMatrix(), local);
        start = local;
    }
    const cVector3 d = start.Translation() - record.position;
    orbit.distance = d.Length();
    if (orbit.distance < 0.00001f) {
        orbit.pitch = 0.0f;
        orbit.heading = 0.0f;
    } else {
        const cVector3 n = d * (1.0f / orbit.distance);
        orbit.pitch = n.y > 1.0f ? 0.0f : n.y < -1.0f ? kPi : std::acos(n.y);
        orbit.heading = std::atan2(n.x, n.z);
    }
    std::vector<sMovieCameraDeck> decks;
    DeckPositionsOf(record, camera, decks);
    orbit.deckCount = static_cast<int32_t>(decks.size());
}

void UpdateOrbit(MovieCameraPosition& record, OrbitInputModifier& orbit, MovieCameraNew& camera, float localTime) {
    const sMovieCameraInputBlock& input = camera.inputBlock;
    const float dt = orbit.lastTime >= 0.0f ? localTime - orbit.lastTime : 0.0f;
    orbit.heading += Response(input.axes[kTurnAxis]) * dt * orbit.headingSpeed;
    orbit.pitch =
        std::clamp(orbit.pitch + Response(input.axes[kPitchAxis]) * dt * orbit.pitchSpeed, kMinPitch, kMaxPitch);
    orbit.distance -= Response(input.axes[kZoomAxis]) * dt * orbit.distanceSpeed;
    if (orbit.deckCount > 0) {
        if (input.Pressed(kNextButton)) ++orbit.deckIndex;
        if (input.Pressed(kPreviousButton)) --orbit.deckIndex;
        if (orbit.deckIndex < -1) orbit.deckIndex = orbit.deckCount - 1;
        if (orbit.deckIndex >= orbit.deckCount) orbit.deckIndex = -1;
    }
    std::vector<sMovieCameraDeck> decks;
    if (orbit.deckIndex >= 0) DeckPositionsOf(record, camera, decks);
    if (orbit.deckIndex < 0 || orbit.deckIndex >= static_cast<int32_t>(decks.size())) {
        record.position = cVector3{};
        record.transformType = 1;
        orbit.heading = WrapAngle(orbit.heading);
        orbit.pitch = WrapAngle(orbit.pitch);
        const float d = orbit.distance;
        record.evaluatedPosition =
            cVector3{std::sin(orbit.heading) * std::sin(orbit.pitch) * d, std::cos(orbit.pitch) * d,
                     std::sin(orbit.pitch) * std::cos(orbit.heading) * d};
    } else {
        const cMatrix4& deck = decks[static_cast<size_t>(orbit.deckIndex)].frame;
        record.transformType = 3;
        record.position = deck.Translation();
        record.upVector = deck.Axis(1);
    }
    orbit.lastTime = localTime;
}

} // namespace

float MovieCameraKeyValue(const std::vector<MovieCameraKey>& keys, float t, float defaultValue, float blend,
                          bool eased) {
    float previousTime = 0.0f;
    float previousValue = defaultValue;
    for (const MovieCameraKey& key : keys) {
        if (key.time <= t) {
            previousTime = key.time;
            previousValue = key.value;
            continue;
        }
        const float d = (t - previousTime) / (key.time - previousTime);
        const float w = eased ? (1.0f - blend) * EaseInOut(d) + blend * d : d;
        return (1.0f - w) * previousValue + w * key.value;
    }
    return previousValue;
}

void ActivateModifier(MovieCameraPosition& record, MovieCameraNew& camera, float lookAhead) {
    if (auto* orbit = dynamic_cast<OrbitInputModifier*>(record.modifier.get())) ActivateOrbit(record, *orbit, camera);
    if (auto* game = dynamic_cast<GameCameraModifier*>(record.modifier.get()))
        ActivateGameCamera(record, *game, camera);
}

void UpdateModifier(MovieCameraPosition& record, MovieCameraNew& camera, float localTime) {
    if (auto* orbit = dynamic_cast<OrbitInputModifier*>(record.modifier.get()))
        UpdateOrbit(record, *orbit, camera, localTime);
}

void EvaluateModifier(MovieCameraPosition& record, MovieCameraNew& camera, float localTime, float lookAhead) {
    MovieCameraModifier* modifier = record.modifier.get();
    if (!modifier) return;
    if (modifier->GetKind() == MovieCameraModifier::kGoAround)
        EvaluateGoAround(record, *modifier, std::max(0.0f, localTime + lookAhead));
    if (auto* game = dynamic_cast<GameCameraModifier*>(modifier))
        EvaluateGameCamera(record, *game, camera, localTime + lookAhead);
}

void StepModifier(MovieCameraModifier& modifier, float dt) {
    if (auto* orbit = dynamic_cast<OrbitInputModifier*>(&modifier))
        orbit->distanceSpeed = std::clamp(std::fabs(orbit->distance) * 1.4f, 5.0f, 300.0f);
    if (auto* game = dynamic_cast<GameCameraModifier*>(&modifier))
        if (MCameraEntity* internal = InternalCamera(*game)) internal->UpdateFrame(dt);
}

MCameraEntity* InternalCameraOf(const MovieCameraModifier* modifier) {
    const auto* game = dynamic_cast<const GameCameraModifier*>(modifier);
    return game ? InternalCamera(*game) : nullptr;
}
