#pragma once
// The motion of a position record's modifier: the key-framed orbit around the record's base
// ("goaround"), the view of the parent's own unit camera ("gamecamera", "fpscamera") and the orbit
// the player steers with the sticks. They write the record's evaluated placement, zoom and
// smoothing time.
#include "net/messages/MovieCameraPosition.h"

#include <vector>

class MCameraEntity;
class MovieCameraNew;

// The key list's value at time t: before the first key the default, past the last the last key's
// value; between two keys the weight (1 - blend) E(d) + blend d, or d itself without easing.
float MovieCameraKeyValue(const std::vector<MovieCameraKey>& keys, float t, float defaultValue, float blend,
                          bool eased);

// When the record starts.
void ActivateModifier(MovieCameraPosition& record, MovieCameraNew& camera, float lookAhead);
// Once a frame with the record's local time and the camera's input.
void UpdateModifier(MovieCameraPosition& record, MovieCameraNew& camera, float localTime);
// The placement at local time plus look-ahead.
void EvaluateModifier(MovieCameraPosition& record, MovieCameraNew& camera, float localTime, float lookAhead);
// The world step.
void StepModifier(MovieCameraModifier& modifier, float dt);
// The unit camera a game-camera modifier drives, or null (not owned).
MCameraEntity* InternalCameraOf(const MovieCameraModifier* modifier);
