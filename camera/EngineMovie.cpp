#include "camera/EngineMovie.h"

#include "camera/EngineMovieCameraAnimation.h"
#include "camera/EngineMovieHost.h"
#include "core/DebugLog.h"
#include "core/text/LexerBase.h"
#include "core/text/TextLexer.h"
#include "files/FileRef.h"
#include "files/FileSystem.h"
#include "world/GameWorld.h"
#include "world/entity/Entity.h"
#include "world/entity/WorldOperator.h"

#include <cctype>
#include <cstring>
#include <string>
#include <strings.h>

namespace {

// After every keyword comes one token of any kind (":" as written).
void SkipSeparator(cTextLexer& lexer) {
    lexer.NextToken();
    lexer.Accept();
}

cString ReadText(cTextLexer& lexer) {
    cString value(lexer.NextToken());
    lexer.Accept();
    return value;
}

// An empty token is left for the next item and the field stays empty.
cString ReadNonEmptyText(cTextLexer& lexer) {
    bool ok = false;
    const char* token = lexer.ReadNonEmpty(ok);
    return ok ? cString(token) : cString();
}

float ReadNumber(cTextLexer& lexer) {
    bool ok = false;
    const float value = lexer.ReadFloat(ok);
    return ok ? value : 0.0f;
}

cVector3 ReadVector(cTextLexer& lexer) {
    cVector3 v;
    v.x = ReadNumber(lexer);
    v.y = ReadNumber(lexer);
    v.z = ReadNumber(lexer);
    return v;
}

float ReadEntry(cTextLexer& lexer, const char* keyword) {
    lexer.TryExpect(keyword);
    SkipSeparator(lexer);
    return ReadNumber(lexer);
}

} // namespace

EngineMovie::EngineMovie(cEngineMovieHost* host) : host(host) {
    EngineMovieActionKind::FillTable();
}

EngineMovie::~EngineMovie() {
    Unload();
}

void EngineMovie::Load(const cString& file) {
    path = file;
    cFileSystem* fs = GetFileSystem();
    cString found = file;
    if (!fs || !fs->FindFile(found)) {
        state = kStateFailed;
        return;
    }
    cFileRef ref(found, kLexerOpenMode);
    cTextLexer lexer(ref.Get(), kSeparators, found);
    Read(lexer);
    DebugPrintf("EngineMovie::Load %s: %d animations, %d actions", file.CStr(), static_cast<int>(animations.size()),
                ActionCount());
}

void EngineMovie::Read(cTextLexer& lexer) {
    lexer.TryExpect("Animations");
    lexer.TryExpect("{");
    Clear();
    movieLength = ReadEntry(lexer, "Movielen");
    lexer.TryExpect("AspectR");
    SkipSeparator(lexer);
    aspectRatio = ReadText(lexer);
    while (lexer.PeekIs("Animation"))
        ReadAnimation(lexer);
    lexer.TryExpect("}");
    // Rewind resets every animation, which resolves its names.
    Rewind();
}

void EngineMovie::ReadAnimation(cTextLexer& lexer) {
    lexer.TryExpect("Animation");
    lexer.TryExpect("{");
    lexer.TryExpect("Entitypath");
    SkipSeparator(lexer);
    const cString entityPath = ReadText(lexer);
    std::unique_ptr<EngineMovieAnimation> animation = CreateAnimation(entityPath);
    animation->SetEntityPath(entityPath);
    // Gathered in file order and sorted once: a sorted insertion per element would cost the square
    // of a long curve's length.
    EngineMovieAnimation::PointList points;
    lexer.TryExpect("PointList");
    lexer.TryExpect("{");
    while (lexer.PeekIs("Point"))
        ReadPoint(lexer, points);
    lexer.TryExpect("}");
    animation->SetPoints(std::move(points));
    EngineMovieAnimation::ActionList actions;
    lexer.TryExpect("ActionList");
    lexer.TryExpect("{");
    while (lexer.PeekIs("Action"))
        ReadAction(lexer, actions);
    lexer.TryExpect("}");
    lexer.TryExpect("}");
    animation->SetActions(std::move(actions));
    animations.push_back(std::move(animation));
}

void EngineMovie::ReadPoint(cTextLexer& lexer, EngineMovieAnimation::PointList& points) {
    lexer.TryExpect("Point");
    lexer.TryExpect("{");
    lexer.TryExpect("PointType");
    SkipSeparator(lexer);
    bool ok = false;
    int32_t type = lexer.ReadInt(ok);
    if (!ok) type = 0;
    const float time = ReadEntry(lexer, "ActivateTime");
    lexer.TryExpect("Comment");
    SkipSeparator(lexer);
    const cString comment = ReadText(lexer);
    lexer.TryExpect("PointPos");
    SkipSeparator(lexer);
    const cVector3 position = ReadVector(lexer);
    float alpha = 0.0f;
    if (lexer.TryExpect("Alpha")) {
        SkipSeparator(lexer);
        alpha = ReadNumber(lexer);
    }
    lexer.TryExpect("InTangent");
    SkipSeparator(lexer);
    const cVector3 inTangent = ReadVector(lexer);
    lexer.TryExpect("OutTangent");
    SkipSeparator(lexer);
    const cVector3 outTangent = ReadVector(lexer);
    lexer.TryExpect("}");
    points.emplace_back(type, time, comment, position, alpha, inTangent, outTangent);
}

void EngineMovie::ReadAction(cTextLexer& lexer, EngineMovieAnimation::ActionList& actions) {
    lexer.TryExpect("Action");
    lexer.TryExpect("{");
    lexer.TryExpect("Type");
    SkipSeparator(lexer);
    const cString type = ReadText(lexer);
    const int32_t kind = EngineMovieActionKind::Find(type.CStr());
    if (kind < 0 || kind == EngineMovieActionKind::kPlaceholder) {
        // No action class: the block is passed over to its closing brace.
        while (true) {
            const char* token = lexer.NextToken();
            if (token[0] == 0 && lexer.AtEnd()) return;
            const bool closing = strcmp(token, "}") == 0;
            lexer.Accept();
            if (closing) return;
        }
    }
    const float time = ReadEntry(lexer, "ActivateTime");
    lexer.TryExpect("Comment");
    SkipSeparator(lexer);
    const cString comment = ReadText(lexer);
    std::unique_ptr<EngineMovieAction> action = CreateAction(kind, time, comment);
    const EngineMovieActionKind& info = EngineMovieActionKind::Table()[static_cast<size_t>(kind)];
    if (info.ReferPathUsed) {
        lexer.TryExpect("ReferPath");
        SkipSeparator(lexer);
        action->ReferPath = ReadNonEmptyText(lexer);
    }
    if (info.EnumUsed) {
        lexer.TryExpect("Enum");
        SkipSeparator(lexer);
        action->Enum = ReadNonEmptyText(lexer);
    }
    if (info.Num1Used) action->Num1 = ReadEntry(lexer, "Num1");
    if (info.Num2Used) action->Num2 = ReadEntry(lexer, "Num2");
    if (info.Num3Used) action->Num3 = ReadEntry(lexer, "Num3");
    if (info.OffsetUsed) {
        action->OffsetX = ReadEntry(lexer, "OffsetX");
        action->OffsetY = ReadEntry(lexer, "OffsetY");
        action->OffsetZ = ReadEntry(lexer, "OffsetZ");
    }
    lexer.TryExpect("}");
    if (action) actions.push_back(std::move(action));
}

void EngineMovie::Clear() {
    for (auto& animation : animations)
        animation->StopActions();
    animations.clear();
    movieLength = 1.0f;
    time = 0.5f;
}

std::unique_ptr<EngineMovieAnimation> EngineMovie::CreateAnimation(const cString& entityPath) {
    if (strcmp(entityPath.CStr(), EngineMovieCameraAnimation::kPositionName) == 0)
        return std::make_unique<EngineMovieCameraAnimation>(*this);
    return std::make_unique<EngineMovieAnimation>(*this);
}

std::unique_ptr<EngineMovieAction> EngineMovie::CreateAction(int32_t kind, float at, const cString& comment) {
    std::unique_ptr<EngineMovieAction> action = EngineMovieAction::Create(kind, at);
    if (action) action->Comment = comment;
    return action;
}

void EngineMovie::Start() {
    state = kStatePlaying;
    if (host) {
        host->SetPause(false, false, true);
        host->OnMovieStart();
    }
}

void EngineMovie::Advance(float dt) {
    if (dt > kMaxStep) dt = kStallStep;
    if (state == kStateNone || state == kStatePaused) return;
    if (state == kStateHalfSpeed) dt *= 0.5f;
    float sum = dt;
    for (float past : frameTimeHistory)
        sum += past;
    const float step = sum / static_cast<float>(kHistory + 1);
    for (int32_t i = 0; i + 1 < kHistory; ++i)
        frameTimeHistory[static_cast<size_t>(i)] = frameTimeHistory[static_cast<size_t>(i + 1)];
    frameTimeHistory[kHistory - 1] = dt;
    time += step;
    if (time >= movieLength)
        Finish();
    else
        UpdateAll();
}

void EngineMovie::Finish() {
    time = movieLength;
    state = kStateEnd;
    DebugPrintf("EngineMovie::Finish");
    if (host) host->OnMovieFinish();
}

void EngineMovie::Unload() {
    for (auto& animation : animations)
        animation->StopActions();
    animations.clear();
    if (host) host->OnMovieUnload();
    aspectRatio = cString();
}

void EngineMovie::UpdateAll() {
    // An action may look animations up while the list is walked; the list itself does not change.
    for (size_t i = 0; i < animations.size(); ++i)
        animations[i]->Update(time);
}

void EngineMovie::Rewind() {
    {
        // One index of the world's names serves every name of every animation.
        cEntityNameIndex index(*this);
        for (auto& animation : animations)
            animation->Reset();
    }
    time = 0.0f;
    frameTimeHistory.fill(0.0f);
    UpdateAll();
}

void EngineMovie::SetTime(float t) {
    time = t;
    UpdateAll();
}

void EngineMovie::PlayHalfSpeed() {
    state = kStateHalfSpeed;
    if (host) host->SetPause(false, false, true);
}

void EngineMovie::Pause() {
    state = kStatePaused;
    if (host) host->SetPause(true, false, true);
}

EngineMovieAnimation* EngineMovie::FindAnimation(const SEntity* entity) const {
    for (const auto& animation : animations)
        if (animation->Entity == entity) return animation.get();
    return nullptr;
}

EngineMovieAnimation* EngineMovie::FindCameraAnimation() const {
    for (const auto& animation : animations)
        if (strcasecmp(animation->EntityPath.CStr(), EngineMovieCameraAnimation::kPositionName) == 0)
            return animation.get();
    return nullptr;
}

namespace {

std::string FoldedName(const char* name) {
    std::string folded(name ? name : "");
    for (char& c : folded)
        c = static_cast<char>(std::tolower(static_cast<unsigned char>(c)));
    return folded;
}

} // namespace

EngineMovie::cEntityNameIndex::cEntityNameIndex(EngineMovie& movie) : movie(movie) {
    const WorldOperator* world = g_World ? g_World->worldObjects.get() : nullptr;
    if (!world || movie.nameIndex) return;
    for (SEntity* entity = world->FirstEntity(); entity; entity = entity->nextInWorld) {
        if (entity->detached) continue;
        // The first entity of a name in world order is the one a walk would find.
        if (const char* own = entity->GetName()) names.emplace(FoldedName(own), entity);
    }
    movie.nameIndex = &names;
    owner = true;
}

EngineMovie::cEntityNameIndex::~cEntityNameIndex() {
    if (owner) movie.nameIndex = nullptr;
}

SEntity* EngineMovie::FindEntityByName(const cString& name) const {
    if (nameIndex) {
        auto found = nameIndex->find(FoldedName(name.CStr()));
        return found == nameIndex->end() ? nullptr : found->second;
    }
    const WorldOperator* world = g_World ? g_World->worldObjects.get() : nullptr;
    if (!world) return nullptr;
    for (SEntity* entity = world->FirstEntity(); entity; entity = entity->nextInWorld) {
        if (entity->detached) continue;
        const char* own = entity->GetName();
        if (own && strcasecmp(own, name.CStr()) == 0) return entity;
    }
    return nullptr;
}

int32_t EngineMovie::ActionCount() const {
    int32_t count = 0;
    for (const auto& animation : animations)
        count += static_cast<int32_t>(animation->GetActions().size());
    return count;
}

const EngineMovie::EntityFlags* EngineMovie::FindFlags(const SEntity& entity) const {
    auto it = entityFlags.find(&entity);
    return it == entityFlags.end() ? nullptr : &it->second;
}
