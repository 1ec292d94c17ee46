#pragma once
// An in-engine cut-scene of a mission, played from the text file beside the scene file (its name
// with ".ema"): named scene entities follow key-point curves and fire timed actions, and the scene
// camera follows its two markers, for MovieLength seconds of the cut-scene clock. When the clock
// reaches the end, or the player skips it, Finish ends it and the game runs the part of the mission
// start that waited for it.
#include "camera/EngineMovieAnimation.h"
#include "core/String.h"

#include <array>
#include <cstdint>
#include <map>
#include <memory>
#include <string>
#include <unordered_map>
#include <vector>

class cEngineMovieHost;
class cTextLexer;
class SEntity;

class EngineMovie {
public:
    enum : int32_t {
        kStateNone = 0,
        kStatePlaying = 1,
        kStateHalfSpeed = 2,
        kStatePaused = 3,
        kStateEnd = 4,
        kStateFailed = 5,
    };
    static constexpr int32_t kHistory = 20;
    // A frame longer than this (a stall) counts as kStallStep.
    static constexpr float kMaxStep = 1.0f;
    static constexpr float kStallStep = 0.01f;

    // What the actions keep about an entity beside the entity itself.
    struct EntityFlags {
        // The animation does not place the entity while set (aDont_Move).
        bool stay = false;
        // Degrees; 0 for none (pTakeOffHack).
        float takeOffAngle = 0.0f;
        bool hidden = false;
        // A ship turns toward its next key point (sMoveToPoint).
        bool moveToPoint = false;
    };

    // Fills the action-kind table when it is empty. The host may be null (nothing outside the
    // cut-scene is touched then).
    explicit EngineMovie(cEngineMovieHost* host = nullptr);
    virtual ~EngineMovie();
    EngineMovie(const EngineMovie&) = delete;
    EngineMovie& operator=(const EngineMovie&) = delete;

    // Reads the file; State 5 when the file system does not find it. Logs the count of animations
    // and actions read.
    void Load(const cString& path);
    // Reads a cut-scene from a lexer made with kSeparators.
    void Read(cTextLexer& lexer);
    void Clear();
    std::unique_ptr<EngineMovieAnimation> CreateAnimation(const cString& entityPath);
    std::unique_ptr<EngineMovieAction> CreateAction(int32_t kind, float time, const cString& comment);
    void Start();
    void Advance(float dt);
    void Finish();
    void Unload();
    void UpdateAll();
    void Rewind();
    void SetTime(float t);
    void PlayHalfSpeed();
    void Pause();
    EngineMovieAnimation* FindAnimation(const SEntity* entity) const;
    EngineMovieAnimation* FindCameraAnimation() const;
    // The first entity of the world whose name equals name without regard to case, or null.
    SEntity* FindEntityByName(const cString& name) const;

    int32_t State() const { return state; }
    float Time() const { return time; }
    float MovieLength() const { return movieLength; }
    const cString& AspectRatio() const { return aspectRatio; }
    const cString& Path() const { return path; }
    const std::vector<std::unique_ptr<EngineMovieAnimation>>& Animations() const { return animations; }
    int32_t ActionCount() const;
    cEngineMovieHost* Host() const { return host; }
    EntityFlags& FlagsOf(const SEntity& entity) { return entityFlags[&entity]; }
    const EntityFlags* FindFlags(const SEntity& entity) const;

    // The separators of the cut-scene text.
    static constexpr const char* kSeparators = ";{}=:(,)";

private:
    void ReadAnimation(cTextLexer& lexer);
    void ReadPoint(cTextLexer& lexer, EngineMovieAnimation::PointList& points);
    void ReadAction(cTextLexer& lexer, EngineMovieAnimation::ActionList& actions);

    // While one lives, FindEntityByName answers from an index of the world's names made once, in
    // place of a walk of the world per name (a pass that resolves every animation and action).
    class cEntityNameIndex {
    public:
        explicit cEntityNameIndex(EngineMovie& movie);
        ~cEntityNameIndex();
        cEntityNameIndex(const cEntityNameIndex&) = delete;
        cEntityNameIndex& operator=(const cEntityNameIndex&) = delete;

    private:
        EngineMovie& movie;
        std::unordered_map<std::string, SEntity*> names;
        bool owner = false;
    };

    cEngineMovieHost* host;
    cString path;
    float movieLength = 15.0f;
    float time = 0.0f;
    std::array<float, kHistory> frameTimeHistory{};
    cString aspectRatio;
    int32_t state = kStateNone;
    std::vector<std::unique_ptr<EngineMovieAnimation>> animations;
    std::map<const SEntity*, EntityFlags> entityFlags;
    const std::unordered_map<std::string, SEntity*>* nameIndex = nullptr;
};
