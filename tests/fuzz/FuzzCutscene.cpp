// Reads the input as a cut-scene file, plays it through to its end and writes every animation
// back: whatever the numbers, names and kinds, reading must end, and nothing may crash or run away.
#include "camera/EngineMovie.h"
#include "camera/EngineMovieCameraAnimation.h"
#include "core/text/TextLexer.h"
#include "core/text/TextWriter.h"
#include "world/entity/Entity.h"

#include <cstddef>
#include <cstdint>

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size) {
    if (size > 65536) return 0;
    EngineMovie movie;
    cTextLexer lexer(reinterpret_cast<const char*>(data), static_cast<int32_t>(size), EngineMovie::kSeparators);
    movie.Read(lexer);
    movie.Start();
    for (int32_t frame = 0; frame < 60 && movie.State() == EngineMovie::kStatePlaying; ++frame)
        movie.Advance(0.25f);
    movie.SetTime(movie.MovieLength() * 0.5f);
    // Without a world no name resolves: the curves, the actions and the shakes are run by hand on a
    // bare entity.
    SEntity actor;
    for (const auto& animation : movie.Animations()) {
        for (const auto& action : animation->GetActions())
            action->Execute(movie, actor);
        for (float t : {-1.0f, 0.0f, 0.5f, 3.0f, 1e6f}) {
            (void)animation->EvaluatePosition(t, false);
            (void)animation->EvaluatePosition(t, true);
            if (animation->IsCamera()) {
                auto& camera = static_cast<EngineMovieCameraAnimation&>(*animation);
                (void)camera.GetFov(t);
                (void)EngineMovieShakeList::Sum(camera.PositionShakes, t);
                (void)EngineMovieShakeList::Sum(camera.LookAtShakes, t);
            }
        }
    }
    cTextMemoryWriter out;
    out.Begin();
    for (const auto& animation : movie.Animations())
        animation->Save(out);
    return 0;
}
