// The in-engine cut-scene: its clock and lifecycle, its text reader and writer, the animations'
// curves and placement, the camera animation's field of view and shakes, and the actions. The
// entities live in a real world operator (the name look-up walks it); what the actions ask of the
// game goes to a recording host.
#include "camera/EngineMovie.h"

#include "app/Game.h"
#include "camera/EngineMovieCameraAnimation.h"
#include "camera/EngineMovieHost.h"
#include "core/math/Scalar.h"
#include "core/text/TextLexer.h"
#include "core/text/TextWriter.h"
#include "scene/Camera.h"
#include "world/GameWorld.h"
#include "world/entity/Entity.h"
#include "world/entity/WorldOperator.h"

#include <gtest/gtest.h>

#include <cmath>
#include <limits>
#include <set>
#include <string>
#include <vector>

namespace {

class RecordingHost : public cEngineMovieHost {
public:
    void OnMovieFinish() override { ++finishes; }
    cCamera* SceneCamera() override { return camera; }
    void PostCommand(SEntity&, const char* order, SEntity* target) override {
        calls.push_back(std::string("command ") + order);
        commandTarget = target;
    }
    void PostLaunch(SEntity&, float direction) override {
        calls.push_back("launch");
        launchDirection = direction;
    }
    void NamedEvent(SEntity&, const char* event) override { calls.push_back(event); }
    void ForceRelease(SEntity&) override { calls.push_back("release"); }
    void SetGunFireMode(SEntity&, int8_t mode) override { calls.push_back("gunfire " + std::to_string(mode)); }
    void SetPeriscopeRaised(SEntity&, bool raised) override {
        calls.push_back(raised ? "periscope out" : "periscope in");
    }
    void SetFireTarget(SEntity&, SEntity*) override { calls.push_back("fire target"); }
    uint32_t* WeaponHoldMask(SEntity&) override { return &mask; }
    void SetTargetOnly(SEntity&, bool on) override { calls.push_back(on ? "target only" : "every enemy"); }
    void FireDevices(SEntity&, int32_t kind, int32_t platform) override {
        calls.push_back("fire " + std::to_string(kind) + " " + std::to_string(platform));
    }
    void SetDepthLevel(SEntity&, int32_t level) override { calls.push_back("depth " + std::to_string(level)); }
    void SetGearMode(SEntity&, int32_t mode) override { calls.push_back("gear " + std::to_string(mode)); }
    void SetWingTipTrail(SEntity&, bool on) override { calls.push_back(on ? "wingtip on" : "wingtip off"); }
    void SetUnitHidden(SEntity&, bool hidden) override { unitHidden = hidden; }
    void* StartEffect(SEntity&, const char* name) override {
        calls.push_back(std::string("effect ") + name);
        return this;
    }
    void UpdateEffect(void*, float step) override { effectSteps.push_back(step); }
    void StopEffect(void*) override { calls.push_back("effect stop"); }

    int32_t finishes = 0;
    cCamera* camera = nullptr;
    std::vector<std::string> calls;
    std::vector<float> effectSteps;
    SEntity* commandTarget = nullptr;
    float launchDirection = -1.0f;
    uint32_t mask = 0x5A;
    bool unitHidden = false;
};

// An entity that answers a chosen set of type codes.
class TypedEntity : public SEntity {
public:
    explicit TypedEntity(std::set<int32_t> codes) : codes(std::move(codes)) {}
    bool IsType(int32_t code) const override { return code == 0 || codes.count(code) != 0; }

private:
    std::set<int32_t> codes;
};

class EngineMovieFixture : public ::testing::Test {
protected:
    EngineMovieFixture() { world.worldObjects = std::make_unique<WorldOperator>(); }

    // A world entity of the name at the position (the world owns it).
    SEntity* Add(const char* name, std::set<int32_t> codes = {}, cVector3 at = {}) {
        auto* entity = new TypedEntity(std::move(codes));
        entity->SetName(name);
        cMatrix4 frame;
        frame.m[3][0] = at.x;
        frame.m[3][1] = at.y;
        frame.m[3][2] = at.z;
        entity->AddToScene(nullptr, world.worldObjects.get(), frame);
        entity->active = true;
        return entity;
    }
    void Read(const std::string& text) {
        cTextLexer lexer(text.c_str(), static_cast<int32_t>(text.size()), EngineMovie::kSeparators);
        movie.Read(lexer);
    }

    GameWorld world;
    RecordingHost host;
    EngineMovie movie{&host};
};

std::string Point(float time, const char* pos, const char* extra = "", const char* comment = "") {
    return "Point { PointType: 1 ActivateTime: " + std::to_string(time) + " Comment: \"" + comment +
           "\" PointPos: " + pos + extra + " InTangent: " + pos + " OutTangent: " + pos + " }\n";
}

std::string Animation(const char* path, const std::string& points, const std::string& actions = "") {
    return std::string("Animation { Entitypath: \"") + path + "\" PointList { " + points + "} ActionList { " + actions +
           "} }\n";
}

std::string Movie(float length, const std::string& body) {
    return "Animations { Movielen: " + std::to_string(length) + " AspectR: \"16:9\"\n" + body + "}\n";
}

const EngineMovieAnimation& Only(const EngineMovie& movie) {
    return *movie.Animations().at(0);
}

// --- Lifecycle and clock ---

TEST(EngineMovieFile, TheMovieFileSitsBesideTheSceneFileAndAMissingOneFails) {
    EXPECT_STREQ(GGame::MovieFileOf(cString("Scripts\\missions\\USN\\07_Harbor.scn")).CStr(),
                 "Scripts\\missions\\USN\\07_Harbor.ema");
    EXPECT_STREQ(GGame::MovieFileOf(cString("a.b/demo")).CStr(), "a.ema");
    EXPECT_STREQ(GGame::MovieFileOf(cString("demo")).CStr(), "demo.ema");
    EngineMovie movie;
    movie.Load(cString("no/such/movie.ema"));
    EXPECT_EQ(movie.State(), EngineMovie::kStateFailed);
    EXPECT_EQ(movie.MovieLength(), 15.0f);
}

TEST_F(EngineMovieFixture, TheClockRampsOverTwentyFramesAndStallsCountAsAHundredth) {
    Read(Movie(100.0f, ""));
    EXPECT_EQ(movie.Time(), 0.0f);
    // Not started: the clock does not run.
    movie.Advance(0.05f);
    EXPECT_EQ(movie.Time(), 0.0f);
    movie.Start();
    EXPECT_EQ(movie.State(), EngineMovie::kStatePlaying);
    float expected = 0.0f;
    for (int32_t k = 1; k <= 22; ++k) {
        movie.Advance(0.05f);
        expected += 0.05f * static_cast<float>(std::min(k, 21)) / 21.0f;
        ASSERT_NEAR(movie.Time(), expected, 1e-5f) << "frame " << k;
    }
    // A stall: the oldest 0.05 leaves the history and 0.01 enters it.
    movie.Advance(5.0f);
    expected += (20 * 0.05f + 0.01f) / 21.0f;
    EXPECT_NEAR(movie.Time(), expected, 1e-5f);
    movie.Pause();
    movie.Advance(0.05f);
    EXPECT_NEAR(movie.Time(), expected, 1e-5f);
}

TEST_F(EngineMovieFixture, HalfSpeedFeedsTheHalfStepIntoTheHistory) {
    Read(Movie(100.0f, ""));
    movie.PlayHalfSpeed();
    EXPECT_EQ(movie.State(), EngineMovie::kStateHalfSpeed);
    movie.Advance(0.1f);
    EXPECT_NEAR(movie.Time(), 0.05f / 21.0f, 1e-7f);
    movie.Advance(0.1f);
    EXPECT_NEAR(movie.Time(), 0.05f / 21.0f + 0.1f / 21.0f, 1e-7f);
}

TEST_F(EngineMovieFixture, ALengthOfZeroEndsAtTheFirstAdvanceWithoutMovingAnything) {
    SEntity* boat = Add("boat");
    Read(Movie(0.0f, Animation("boat", Point(0.0f, "0 0 0") + Point(1.0f, "100 0 0"))));
    const cVector3 before = boat->GetWorldPosition();
    movie.Start();
    movie.Advance(0.5f);
    EXPECT_EQ(movie.State(), EngineMovie::kStateEnd);
    EXPECT_EQ(movie.Time(), 0.0f);
    EXPECT_EQ(host.finishes, 1);
    EXPECT_EQ(boat->GetWorldPosition(), before);
}

TEST_F(EngineMovieFixture, TheKindTableIsFilledOnceAndTheCameraIsFoundInAnyCase) {
    EXPECT_FALSE(EngineMovieActionKind::FillTable());
    EngineMovie second;
    const auto& table = EngineMovieActionKind::Table();
    ASSERT_EQ(table.size(), 32u);
    EXPECT_STREQ(table[24].Name, "cCameraShake");
    EXPECT_STREQ(table[24].EnumChoices, "CameraPos|LookAtPos|CameraAndLookAt");
    EXPECT_TRUE(table[1].ReferPathUsed && table[1].Num1Used && table[1].OffsetUsed && !table[1].EnumUsed);
    EXPECT_STREQ(table[15].Num3Label, "V.Angle");
    EXPECT_STREQ(table[4].Name, "");
    EXPECT_EQ(EngineMovieActionKind::Find("CFOV_NOW"), 22);
    EXPECT_EQ(EngineMovieActionKind::Find("nothing"), -1);

    Read(Movie(5.0f, Animation("cameraposition 01", "")));
    EXPECT_FALSE(Only(movie).IsCamera());
    EXPECT_EQ(movie.FindCameraAnimation(), movie.Animations()[0].get());
    Read(Movie(5.0f, Animation("CameraPosition 01", "")));
    EXPECT_TRUE(Only(movie).IsCamera());
}

// --- The text format ---

struct ReadCase {
    const char* name;
    std::string text;
    int32_t animations;
    int32_t actions;
};

TEST_F(EngineMovieFixture, TheReaderIsPositionalAndSkipsBlocksOfNoKind) {
    const std::string fov = "Action { Type: cFOV ActivateTime: 1 Comment: \"\" Num1: 50 }\n";
    const ReadCase cases[] = {
        {"equals for colon",
         "Animations { Movielen = 5 AspectR = x Animation { Entitypath = \"a b\" PointList { } "
         "ActionList { } } }",
         1, 0},
        {"extra Num2 ends the action list",
         Movie(5.0f,
               Animation("a", "", "Action { Type: cFOV ActivateTime: 1 Comment: \"\" Num1: 50 Num2: 3 }\n" + fov) +
                   Animation("b", "")),
         1, 1},
        {"empty ReferPath ends the action list",
         Movie(5.0f, Animation("a", "",
                               "Action { Type: sSetTarget ActivateTime: 1 Comment: \"\" ReferPath : \"\" }\n" + fov) +
                         Animation("b", "")),
         1, 1},
        {"16:9 unquoted reads no animation", "Animations { Movielen: 5 AspectR: 16:9 " + Animation("a", "") + "}", 0,
         0},
        {"comments",
         Movie(5.0f, "// a note\n" + Animation("a", Point(0, "0 0 0") + "/* between */" + Point(1, "1 0 0"), fov)), 1,
         1},
        {"unknown kinds and kind 4 are skipped",
         Movie(5.0f, Animation("a", "",
                               "Action { Type: pNoSuchThing ActivateTime: 1 Comment: \"x\" Num1: 2 }\n"
                               "Action { Type: \"\" ActivateTime: 1 Comment: \"x\" }\n" +
                                   fov)),
         1, 1},
    };
    for (const ReadCase& c : cases) {
        Read(c.text);
        EXPECT_EQ(static_cast<int32_t>(movie.Animations().size()), c.animations) << c.name;
        EXPECT_EQ(movie.ActionCount(), c.actions) << c.name;
    }
    Read(cases[0].text);
    EXPECT_STREQ(Only(movie).EntityPath.CStr(), "a b");
    EXPECT_EQ(movie.MovieLength(), 5.0f);
    Read(cases[3].text);
    EXPECT_STREQ(movie.AspectRatio().CStr(), "16");
}

TEST_F(EngineMovieFixture, PointsReadAlphaWhenPresentAndKeepTheOrderOfEqualTimes) {
    Read(Movie(5.0f, Animation("a", Point(2, "2 0 0", " alpha: 30", "late") + Point(1, "1 0 0", "", "first") +
                                        Point(1, "1 1 0", " Alpha: -15", "second"))));
    const auto& points = Only(movie).GetPoints();
    ASSERT_EQ(points.size(), 3u);
    std::vector<std::string> comments;
    std::vector<float> alphas;
    for (const EngineMoviePoint& point : points) {
        comments.push_back(point.Comment.CStr());
        alphas.push_back(point.Alpha);
    }
    EXPECT_EQ(comments, (std::vector<std::string>{"first", "second", "late"}));
    EXPECT_EQ(alphas, (std::vector<float>{0.0f, -15.0f, 30.0f}));
}

TEST_F(EngineMovieFixture, ListsReadOutOfOrderSortByTimeWithEqualTimesInFileOrderAndNamesResolveOnce) {
    // The reader sorts each list once: a point or action keeps its place among equal times.
    SEntity* gone = Add("BOAT");
    gone->detached = true;
    SEntity* boat = Add("Boat");
    Add("boat");
    SEntity* target = Add("Target");
    auto action = [](const char* time, const char* comment) {
        return std::string("Action { Type: cFOV ActivateTime: ") + time + " Comment: \"" + comment +
               "\" Num1: 50 }\n";
    };
    Read(Movie(5.0f, Animation("boat",
                               Point(2, "2 0 0", "", "c") + Point(0, "0 0 0", "", "a1") + Point(1, "1 0 0", "", "b1") +
                                   Point(1, "1 1 0", "", "b2") + Point(0, "0 1 0", "", "a2"),
                               action("3", "late") + action("1", "one") +
                                   "Action { Type: sSetTarget ActivateTime: 1 Comment: \"two\" ReferPath: \"TARGET\" "
                                   "}\n" +
                                   action("0", "first"))));
    const EngineMovieAnimation& animation = Only(movie);
    std::vector<std::string> points;
    for (const EngineMoviePoint& point : animation.GetPoints())
        points.push_back(point.Comment.CStr());
    EXPECT_EQ(points, (std::vector<std::string>{"a1", "a2", "b1", "b2", "c"}));
    std::vector<std::string> actions;
    for (const auto& each : animation.GetActions())
        actions.push_back(each->Comment.CStr());
    EXPECT_EQ(actions, (std::vector<std::string>{"first", "one", "two", "late"}));
    // The point before t is the last of equal times; before every point, the first.
    const struct {
        float t;
        const char* comment;
    } before[] = {{-1.0f, "a1"}, {0.0f, "a2"}, {0.5f, "a2"}, {1.0f, "b2"}, {1.5f, "b2"}, {2.0f, "c"}, {9.0f, "c"}};
    for (const auto& b : before)
        EXPECT_STREQ(animation.FindPointBefore(b.t)->Comment.CStr(), b.comment) << b.t;
    // Names resolve as the walk of the world would: the first attached entity of the name in any case.
    EXPECT_EQ(animation.Entity, boat);
    EXPECT_EQ(animation.GetActions()[2]->Target, target);
}

TEST_F(EngineMovieFixture, LongListsOfFewTimesKeepFileOrderAmongEqualTimesReadOrAddedOneByOne) {
    // Forty elements over three times, far from time order: past the length at which a sort that
    // is not stable still happens to keep equal elements in place.
    constexpr int kCount = 40;
    auto timeOf = [](int i) { return static_cast<float>((i * 7 + i / 5) % 3); };
    std::string points;
    std::string actions;
    for (int i = 0; i < kCount; ++i) {
        const std::string tag = std::to_string(i);
        points += Point(timeOf(i), "0 0 0", "", tag.c_str());
        actions += "Action { Type: cFOV ActivateTime: " + std::to_string(timeOf(i)) + " Comment: \"" + tag +
                   "\" Num1: 50 }\n";
    }
    Read(Movie(5.0f, Animation("boat", points, actions)));
    // Expected: every index of time 0 in file order, then time 1, then time 2.
    std::vector<std::string> expected;
    for (float time : {0.0f, 1.0f, 2.0f})
        for (int i = 0; i < kCount; ++i)
            if (timeOf(i) == time) expected.push_back(std::to_string(i));
    std::vector<std::string> readPoints;
    for (const EngineMoviePoint& point : Only(movie).GetPoints())
        readPoints.push_back(point.Comment.CStr());
    std::vector<std::string> readActions;
    for (const auto& action : Only(movie).GetActions())
        readActions.push_back(action->Comment.CStr());
    EXPECT_EQ(readPoints, expected);
    EXPECT_EQ(readActions, expected);

    // The one-by-one forms keep the same order.
    EngineMovieAnimation added(movie);
    for (int i = 0; i < kCount; ++i) {
        added.AddPoint(EngineMoviePoint(1, timeOf(i), cString(std::to_string(i).c_str()), {}, 0.0f, {}, {}));
        std::unique_ptr<EngineMovieAction> action = EngineMovieAction::Create(EngineMovieActionKind::Find("cFOV"), timeOf(i));
        ASSERT_NE(action, nullptr);
        action->Comment = cString(std::to_string(i).c_str());
        added.AddAction(std::move(action));
    }
    std::vector<std::string> addedPoints;
    for (const EngineMoviePoint& point : added.GetPoints())
        addedPoints.push_back(point.Comment.CStr());
    std::vector<std::string> addedActions;
    for (const auto& action : added.GetActions())
        addedActions.push_back(action->Comment.CStr());
    EXPECT_EQ(addedPoints, expected);
    EXPECT_EQ(addedActions, expected);
}

TEST_F(EngineMovieFixture, SavedBlocksReadBackToTheSameAnimations) {
    const std::string text = Movie(
        12.5f, Animation("CameraPosition 01", Point(0, "1 2 3", " Alpha: 10", "start") + Point(4, "-5 6.5 7"),
                         "Action { Type: cCameraShake ActivateTime: 2 Comment: \"shake it\" Enum: CameraPos "
                         "Num1: 0.5 OffsetX: 1 OffsetY: 2 OffsetZ: 3 }\n"
                         "Action { Type: cSetParent ActivateTime: 1 Comment: \"\" ReferPath: \"ship one\" Num1: 2 "
                         "OffsetX: 0 OffsetY: 5 OffsetZ: 0 }\n") +
                   Animation("ship", Point(0, "0 0 0"),
                             "Action { Type: uSetDepth ActivateTime: 3 Comment: \"\" "
                             "Enum: Maxdepth }\n"));
    Read(text);
    cTextMemoryWriter out;
    out.Begin();
    out.PrintLine("Animations {");
    out.SetIndentLevel(1);
    out.Print("Movielen: ");
    out.PrintFloat(movie.MovieLength());
    out.PutControl(0);
    out.PrintLine("AspectR: \"16:9\"");
    for (const auto& animation : movie.Animations())
        animation->Save(out);
    out.SetIndentLevel(0);
    out.PrintLine("}");
    const std::string saved = out.GetText().get();
    EXPECT_NE(saved.find("\r\n    Entitypath: \"CameraPosition 01\"\r\n"), std::string::npos) << saved;
    EXPECT_NE(saved.find("        OffsetY : 5.0000\r\n"), std::string::npos) << saved;

    EngineMovie again;
    cTextLexer lexer(saved.c_str(), static_cast<int32_t>(saved.size()), EngineMovie::kSeparators);
    again.Read(lexer);
    ASSERT_EQ(again.Animations().size(), movie.Animations().size());
    EXPECT_EQ(again.MovieLength(), 12.5f);
    for (size_t i = 0; i < movie.Animations().size(); ++i) {
        const EngineMovieAnimation& a = *movie.Animations()[i];
        const EngineMovieAnimation& b = *again.Animations()[i];
        EXPECT_STREQ(a.EntityPath.CStr(), b.EntityPath.CStr());
        EXPECT_EQ(a.IsCamera(), b.IsCamera());
        ASSERT_EQ(a.GetPoints().size(), b.GetPoints().size());
        for (auto p = a.GetPoints().begin(), q = b.GetPoints().begin(); p != a.GetPoints().end(); ++p, ++q) {
            EXPECT_EQ(p->ActivateTime, q->ActivateTime);
            EXPECT_EQ(p->PointPos, q->PointPos);
            EXPECT_EQ(p->Alpha, q->Alpha);
            EXPECT_EQ(p->OutTangent, q->OutTangent);
            EXPECT_STREQ(p->Comment.CStr(), q->Comment.CStr());
        }
        ASSERT_EQ(a.GetActions().size(), b.GetActions().size());
        for (auto p = a.GetActions().begin(), q = b.GetActions().begin(); p != a.GetActions().end(); ++p, ++q) {
            EXPECT_EQ((*p)->Kind, (*q)->Kind);
            EXPECT_EQ((*p)->ActivateTime, (*q)->ActivateTime);
            EXPECT_STREQ((*p)->ReferPath.CStr(), (*q)->ReferPath.CStr());
            EXPECT_STREQ((*p)->Enum.CStr(), (*q)->Enum.CStr());
            EXPECT_STREQ((*p)->Comment.CStr(), (*q)->Comment.CStr());
            EXPECT_EQ((*p)->Num1, (*q)->Num1);
            EXPECT_EQ((*p)->Offset(), (*q)->Offset());
        }
    }
    // The actions are kept in time order: the attach (1 s) before the shake (2 s).
    EXPECT_EQ(movie.Animations()[0]->GetActions().front()->Kind, kActSetParent);
    EXPECT_EQ(movie.Animations()[0]->GetActions().front()->Offset(), (cVector3{0.0f, 5.0f, 0.0f}));
}

// --- Curves and placement ---

TEST_F(EngineMovieFixture, PointsSortByTimeAndTheCurveIsHermiteWithCatmullRomRoll) {
    EngineMovieAnimation animation(movie);
    for (float time : {0.0f, 2.0f, 1.0f, 1.0f})
        animation.AddPoint(EngineMoviePoint(cVector3{time, animation.GetPoints().size() * 1.0f, 0.0f}, time));
    std::vector<cVector3> order;
    for (const EngineMoviePoint& point : animation.GetPoints())
        order.push_back(point.PointPos);
    EXPECT_EQ(order, (std::vector<cVector3>{{0, 0, 0}, {1, 2, 0}, {1, 3, 0}, {2, 1, 0}}));
    // A point made from a position has both tangents (50, 0, 50).
    const EngineMoviePoint made(cVector3{1.0f, 2.0f, 3.0f}, 0.0f);
    EXPECT_EQ(made.PointPos - made.InTangent, (cVector3{50.0f, 0.0f, 50.0f}));
    EXPECT_EQ(made.PointPos - made.OutTangent, (cVector3{50.0f, 0.0f, 50.0f}));

    // Zero tangents: halfway between (0, 0, 0) and (10, 0, 0) is (5, 0, 0).
    EngineMovieAnimation line(movie);
    line.AddPoint(EngineMoviePoint(1, 0.0f, cString(), {0, 0, 0}, 0.0f, {0, 0, 0}, {0, 0, 0}));
    line.AddPoint(EngineMoviePoint(1, 1.0f, cString(), {10, 0, 0}, 90.0f, {10, 0, 0}, {10, 0, 0}));
    line.AddPoint(EngineMoviePoint(1, 2.0f, cString(), {20, 0, 0}, 90.0f, {20, 0, 0}, {20, 0, 0}));
    const cVector3 half = line.EvaluatePosition(0.5f, false);
    EXPECT_NEAR(half.x, 5.0f, 1e-5f);
    // Rolls 0, 0, 90, 90 at s = 0.5 give a quarter turn's half: pi / 4.
    EXPECT_NEAR(line.Roll, kPi / 4.0f, 1e-5f);
    // The roll before the segment counts against its start: rolls 90, 0, 0, 0 halfway between the
    // second and third points give 0.5 (-90 s + 180 s^2 - 90 s^3) degrees = -90 / 16 degrees.
    EngineMovieAnimation rolled(movie);
    for (int i = 0; i < 4; ++i)
        rolled.AddPoint(EngineMoviePoint(1, static_cast<float>(i), cString(), {0, 0, 0}, i == 0 ? 90.0f : 0.0f,
                                         {0, 0, 0}, {0, 0, 0}));
    rolled.EvaluatePosition(1.5f, false);
    EXPECT_NEAR(rolled.Roll, -kPi / 32.0f, 1e-5f);
    // With the default handles the tangents (50, 0, 50) bend the curve off the line: at s = 0.25
    // x = h01 10 + (h10 + h11) (-50)... worked from the Hermite weights.
    EngineMovieAnimation bent(movie);
    bent.AddPoint(EngineMoviePoint(cVector3{0, 0, 0}, 0.0f));
    bent.AddPoint(EngineMoviePoint(cVector3{10, 0, 0}, 1.0f));
    const float s = 0.25f;
    const float h01 = 3 * s * s - 2 * s * s * s;
    const float h10 = s * s * s - 2 * s * s + s;
    const float h11 = s * s * s - s * s;
    const cVector3 at = bent.EvaluatePosition(s, false);
    EXPECT_NEAR(at.x, h01 * 10.0f + (h10 + h11) * 50.0f, 1e-4f);
    EXPECT_NEAR(at.z, (h10 + h11) * 50.0f, 1e-4f);
    // Before the first point the curve holds it; after the last, the last.
    EngineMovieAnimation late(movie);
    late.AddPoint(EngineMoviePoint(cVector3{3, 0, 0}, 2.0f));
    late.AddPoint(EngineMoviePoint(cVector3{9, 0, 0}, 4.0f));
    EXPECT_EQ(late.EvaluatePosition(1.0f, false), (cVector3{3, 0, 0}));
    EXPECT_EQ(late.EvaluatePosition(5.0f, false), (cVector3{9, 0, 0}));
}

TEST_F(EngineMovieFixture, TheEntityStopsAtTheCurvePositionATenthBeforeTheEndAndActionsFireOnlyAfterTheirTime) {
    SEntity* plane = Add("plane");
    Read(Movie(20.0f, Animation("plane", Point(0, "0 0 0") + Point(10, "100 0 0"),
                                "Action { Type: sUseCatapult ActivateTime: 0 Comment: \"\" Num1: 90 }\n"
                                "Action { Type: cBlackOut ActivateTime: 9.85 Comment: \"\" Num1: 1 Num2: 1 }\n"
                                "Action { Type: sUseCatapult ActivateTime: 9.9 Comment: \"\" Num1: 0 }\n")));
    // Read rewinds: the update at 0 does not pass the action at 0.
    EXPECT_TRUE(host.calls.empty());
    movie.SetTime(0.001f);
    ASSERT_EQ(host.calls, (std::vector<std::string>{"launch"}));
    EXPECT_FLOAT_EQ(host.launchDirection, kPi / 2.0f);
    movie.SetTime(15.0f);
    // Linear with zero tangents: x = 100 (3 s^2 - 2 s^3) at s = 0.99.
    const float s = 0.99f;
    EXPECT_NEAR(plane->GetWorldPosition().x, 100.0f * (3 * s * s - 2 * s * s * s), 1e-3f);
    // The clock was held at 9.9: the launch at 9.9 never fires.
    EXPECT_EQ(host.calls.size(), 1u);
    EXPECT_FLOAT_EQ(host.launchDirection, kPi / 2.0f);
}

TEST_F(EngineMovieFixture, TheFirstUpdateFacesTheWayOfTravelAndTheTakeOffAngleSetsThePitch) {
    SEntity* plane = Add("plane");
    // Straight along (0.6, 0, 0.8).
    Read(Movie(20.0f, Animation("plane", Point(0, "0 0 0") + Point(10, "60 0 80"))));
    movie.SetTime(5.0f);
    cVector3 forward = plane->localMatrix.Axis(2);
    EXPECT_NEAR(forward.x / forward.z, 0.75f, 1e-4f);
    EXPECT_NEAR(forward.y, 0.0f, 1e-5f);
    movie.FlagsOf(*plane).takeOffAngle = 45.0f;
    movie.SetTime(5.1f);
    forward = plane->localMatrix.Axis(2);
    // y = tan 45 / |(0.6, 0.8)| = 1, so the forward row is (0.6, 1, 0.8) made unit length.
    EXPECT_NEAR(forward.y / std::sqrt(forward.x * forward.x + forward.z * forward.z), 1.0f, 1e-4f);
    // While it stays, the entity is not placed.
    const cVector3 held = plane->GetWorldPosition();
    movie.FlagsOf(*plane).stay = true;
    movie.SetTime(8.0f);
    EXPECT_EQ(plane->GetWorldPosition(), held);
}

// --- The camera ---

TEST_F(EngineMovieFixture, TheFieldOfViewFollowsItsKeys) {
    const std::string camera = Point(0, "0 0 0") + Point(20, "0 0 10");
    Read(Movie(20.0f, Animation("CameraPosition 01", camera,
                                "Action { Type: cFOV ActivateTime: 5 Comment: \"\" Num1: 60 }\n")));
    const auto& animation = static_cast<const EngineMovieCameraAnimation&>(Only(movie));
    auto ease = [](float s) { return 0.5f * s + 1.5f * s * s - s * s * s; };
    const float s3 = (3.0f - 0.01f) / 4.99f;
    const float s10 = (10.0f - 5.0f) / 14.99f;
    const struct {
        float t;
        float degrees;
    } keys[] = {{0.01f, 35.0f}, {3.0f, 35.0f + 25.0f * ease(s3)}, {10.0f, 60.0f - 25.0f * ease(s10)}, {19.985f, 35.0f}};
    for (const auto& key : keys)
        EXPECT_NEAR(animation.GetFov(key.t), key.degrees, 1e-3f) << key.t;

    Read(Movie(20.0f, Animation("CameraPosition 01", camera,
                                "Action { Type: cFOV_Now ActivateTime: 4 Comment: \"\" Num1: 20 }\n")));
    const auto& now = static_cast<const EngineMovieCameraAnimation&>(Only(movie));
    EXPECT_EQ(now.GetFov(3.9f), 35.0f);
    EXPECT_NEAR(now.GetFov(4.0001f), 20.0f, 1e-3f);
    EXPECT_GT(now.GetFov(8.0f), 20.0f);
    Read(Movie(20.0f, Animation("CameraPosition 01", camera)));
    EXPECT_EQ(static_cast<const EngineMovieCameraAnimation&>(Only(movie)).GetFov(10.0f), 35.0f);
}

TEST_F(EngineMovieFixture, TheCameraSitsOnItsMarkerLooksAtTheOtherAndUses35DegreesUnlessPlaying) {
    cRefPtr<cCamera> camera;
    camera.Attach(new cCamera(cString("view")));
    host.camera = camera.Get();
    SEntity* marker = Add("CameraPosition 01");
    Add("CameraLookat 01", {}, {0.0f, 10.0f, 100.0f});
    Read(Movie(20.0f, Animation("CameraPosition 01", Point(0, "0 10 0") + Point(20, "0 10 10"),
                                "Action { Type: cFOV ActivateTime: 5 Comment: \"\" Num1: 60 }\n")));
    movie.SetTime(5.0f);
    EXPECT_NEAR(camera->GetFov(), 35.0f * kPi / 180.0f, 1e-5f);
    movie.Start();
    movie.SetTime(5.0f);
    EXPECT_NEAR(camera->GetFov(), 60.0f * kPi / 180.0f, 1e-3f);
    // The view carries the eye (the marker on its curve) to the origin and looks down +z at the
    // look-at marker.
    const cMatrix4& view = camera->GetViewMatrix();
    const cVector3 eye = marker->GetWorldPosition();
    EXPECT_NEAR(eye.z, 10.0f * (3 * 0.0625f - 2 * 0.015625f), 1e-4f);
    for (int c = 0; c < 3; ++c) {
        const float v = eye.x * view.m[0][c] + eye.y * view.m[1][c] + eye.z * view.m[2][c] + view.m[3][c];
        EXPECT_NEAR(v, 0.0f, 1e-3f) << c;
    }
    EXPECT_NEAR(view.m[2][2], 1.0f, 1e-3f);
    // Unrolled, the view's up axis is the world's.
    EXPECT_NEAR(view.m[1][1], 1.0f, 1e-3f);
    // At half speed the curve still sets the view; paused, the view has 35 degrees.
    movie.PlayHalfSpeed();
    movie.SetTime(5.0f);
    EXPECT_NEAR(camera->GetFov(), 60.0f * kPi / 180.0f, 1e-3f);
    movie.Pause();
    movie.SetTime(5.0f);
    EXPECT_NEAR(camera->GetFov(), 35.0f * kPi / 180.0f, 1e-5f);
}

// The animation's roll turns the camera about its view: rolled 90 degrees, up = (sin 90, cos 90,
// 0) = +x, so the view's up axis is the world's x.
TEST_F(EngineMovieFixture, TheRollOfTheCameraAnimationTurnsTheViewsUp) {
    cRefPtr<cCamera> camera;
    camera.Attach(new cCamera(cString("view")));
    host.camera = camera.Get();
    Add("CameraPosition 01");
    Add("CameraLookat 01", {}, {0.0f, 10.0f, 100.0f});
    Read(Movie(20.0f, Animation("CameraPosition 01",
                                Point(0, "0 10 0", " Alpha: 90") + Point(20, "0 10 10", " Alpha: 90"))));
    movie.SetTime(5.0f);
    const cMatrix4& view = camera->GetViewMatrix();
    EXPECT_NEAR(view.m[0][1], 1.0f, 1e-3f);
    EXPECT_NEAR(view.m[1][1], 0.0f, 1e-3f);
    EXPECT_NEAR(view.m[2][2], 1.0f, 1e-3f);
}

TEST(EngineMovieShakes, DuplicatesAreDroppedALaterShakeEndsTheLastAndSmallAmplitudesAreSilent) {
    EngineMovieShakes shakes;
    EngineMovieShakeList::Add(shakes, 1.0f, {0.2f, 0.2f, 0.2f}, 0.5f);
    EngineMovieShakeList::Add(shakes, 1.05f, {0.2f, 0.2f, 0.25f}, 0.55f);
    ASSERT_EQ(shakes.size(), 1u);
    EXPECT_FALSE(shakes.front().Silent);
    EXPECT_EQ(shakes.front().EndTime, 1.0f + EngineMovieShake::kOpenEnd);
    EngineMovieShakeList::Add(shakes, 3.0f, {0.1f, 0.1f, 0.1f}, 0.5f);
    ASSERT_EQ(shakes.size(), 2u);
    EXPECT_EQ(shakes.front().EndTime, 3.0f);
    EXPECT_TRUE(shakes.back().Silent);
    EXPECT_EQ(shakes.back().Amplitude, cVector3{});
    // Added earlier than the last: inserted before it, nothing ended.
    EngineMovieShakeList::Add(shakes, 2.0f, {1.0f, 0.0f, 0.0f}, 0.5f);
    EXPECT_EQ(std::next(shakes.begin())->StartTime, 2.0f);
    EXPECT_EQ(std::next(shakes.begin())->EndTime, 2.0f + EngineMovieShake::kOpenEnd);
    // A second shake of the same start goes after the first; a start that is not a number adds none.
    EngineMovieShakeList::Add(shakes, 2.0f, {0.0f, 1.0f, 0.0f}, 0.5f);
    EngineMovieShakeList::Add(shakes, std::nanf(""), {1.0f, 1.0f, 1.0f}, 0.5f);
    ASSERT_EQ(shakes.size(), 4u);
    EXPECT_EQ(shakes[1].Amplitude.x, 1.0f);
    EXPECT_EQ(shakes[2].StartTime, 2.0f);
    EXPECT_EQ(shakes[2].Amplitude.y, 1.0f);
    EXPECT_EQ(shakes[3].StartTime, 3.0f);
    // A spacing of 0 cannot be interpolated: silent.
    EngineMovieShake still;
    still.Init(0.0f, {5.0f, 5.0f, 5.0f}, 0.0f);
    EXPECT_TRUE(still.Silent);
    EXPECT_EQ(still.Evaluate(3.0f), cVector3{});
}

TEST(EngineMovieShakes, OffsetsStayWithinTheAmplitudeAndFadeInOverHalfASecond) {
    EngineMovieShakes shakes;
    EngineMovieShakeList::Add(shakes, 1.0f, {2.0f, 1.0f, 0.5f}, 0.3f);
    EXPECT_EQ(EngineMovieShakeList::Sum(shakes, 0.5f), cVector3{});
    EXPECT_EQ(EngineMovieShakeList::Sum(shakes, 1.0f), cVector3{});
    // A quarter second in, the shake weighs a half.
    const cVector3 faded = EngineMovieShakeList::Sum(shakes, 1.25f);
    const cVector3 whole = shakes.front().Evaluate(1.25f);
    EXPECT_NEAR(faded.x, whole.x * 0.5f, 1e-6f);
    EXPECT_NEAR(faded.y, whole.y * 0.5f, 1e-6f);
    // A silent shake from 70 s ends it: it fades out over the half second after.
    EngineMovieShakeList::Add(shakes, 70.0f, {}, 0.3f);
    EXPECT_GT(EngineMovieShakeList::Sum(shakes, 70.25f).LengthSquared(), 0.0f);
    EXPECT_EQ(EngineMovieShakeList::Sum(shakes, 70.6f), cVector3{});
    for (float t = 1.0f; t < 60.0f; t += 0.37f) {
        const cVector3 full = shakes.front().Evaluate(t);
        ASSERT_LE(std::fabs(full.x), 2.0f);
        ASSERT_LE(std::fabs(full.y), 1.0f);
        ASSERT_LE(std::fabs(full.z), 0.5f);
    }
    // Far ahead the keys are drawn again around the clock, and stay in order.
    shakes.front().Evaluate(500.0f);
    for (int k = 1; k < EngineMovieShake::kKeyCount; ++k)
        EXPECT_LT(shakes.front().Keys[k - 1].time, shakes.front().Keys[k].time);
    EXPECT_LE(shakes.front().Keys[0].time, 499.0f);
    EXPECT_GE(shakes.front().Keys[4].time, 499.0f);
}

// Between two keys the offset runs from the one to the other (a quarter of the way: three
// quarters of the first and one of the second); a shake in full swing weighs 1, not twice its age.
TEST(EngineMovieShakes, OffsetsRunFromKeyToKeyAndAFullShakeWeighsOne) {
    EngineMovieShakes shakes;
    EngineMovieShakeList::Add(shakes, 1.0f, {2.0f, 1.0f, 0.5f}, 0.8f);
    EngineMovieShake& shake = shakes.front();
    const EngineMovieShake::Key k1 = shake.Keys[1];
    const EngineMovieShake::Key k2 = shake.Keys[2];
    const cVector3 quarter = shake.Evaluate(1.0f + k1.time + 0.25f * (k2.time - k1.time));
    const cVector3 expected = k1.offset * 0.75f + k2.offset * 0.25f;
    EXPECT_NEAR(quarter.x, expected.x, 1e-4f);
    EXPECT_NEAR(quarter.y, expected.y, 1e-4f);
    EXPECT_NEAR(quarter.z, expected.z, 1e-4f);
    // At its start the shake is at its first key, which is no offset.
    EXPECT_EQ(shake.Evaluate(1.0f), cVector3{});
    // Between keys 3 and 4 (at least 0.7 s in: weight 2 d, held at 1) the sum is the shake itself.
    const float t = 1.0f + 0.5f * (shake.Keys[3].time + shake.Keys[4].time);
    const cVector3 sum = EngineMovieShakeList::Sum(shakes, t);
    const cVector3 alone = shake.Evaluate(t);
    EXPECT_NEAR(sum.x, alone.x, 1e-6f);
    EXPECT_NEAR(sum.y, alone.y, 1e-6f);
    EXPECT_GT(alone.LengthSquared(), 0.0f);
}

// --- Actions ---

TEST_F(EngineMovieFixture, ActionsApplyOnlyToTheirKindOfEntity) {
    const struct {
        const char* action;
        std::set<int32_t> codes;
        std::vector<std::string> calls;
    } cases[] = {
        {"Type: cFOV ActivateTime: 0 Comment: \"\" Num1: 50", {}, {}},
        {"Type: cFOV_Now ActivateTime: 0 Comment: \"\" Num1: 50", {}, {}},
        {"Type: sForceArtilleryAngle ActivateTime: 0 Comment: \"\" Num1: 1 Num2: 2", {}, {}},
        {"Type: pSetGunFire ActivateTime: 0 Comment: \"\" Enum: HoldFire", {15}, {"gunfire -1"}},
        {"Type: pSetGunFire ActivateTime: 0 Comment: \"\" Enum: OPENFIRE", {24}, {"gunfire 1"}},
        {"Type: pSetGunFire ActivateTime: 0 Comment: \"\" Enum: OpenFire", {6}, {}},
        {"Type: pEngineFailure ActivateTime: 0 Comment: \"\" Enum: Kill", {15}, {"explosion_delayed"}},
        {"Type: pEngineFailure ActivateTime: 0 Comment: \"\" Enum: Kill", {6}, {}},
        {"Type: pForceRelease ActivateTime: 0 Comment: \"\"", {8}, {}},
        {"Type: uTogglePeriscope ActivateTime: 0 Comment: \"\" Enum: Out", {8}, {"periscope out"}},
        {"Type: uTogglePeriscope ActivateTime: 0 Comment: \"\" Enum: Out", {15}, {}},
        {"Type: pSetGear ActivateTime: 0 Comment: \"\" Enum: Up", {15}, {"gear 2"}},
        {"Type: pSetGear ActivateTime: 0 Comment: \"\" Enum: Up", {8}, {}},
        {"Type: pWingTipEffect ActivateTime: 0 Comment: \"\" Enum: on", {15}, {"wingtip on"}},
        {"Type: pWingTipEffect ActivateTime: 0 Comment: \"\" Enum: on", {5}, {}},
        {"Type: uSetDepth ActivateTime: 0 Comment: \"\" Enum: Periscope", {8}, {"depth 1"}},
        {"Type: uSetDepth ActivateTime: 0 Comment: \"\" Enum: Deep", {8}, {}},
        {"Type: uForceTorpedo ActivateTime: 0 Comment: \"\" Num1: 3", {}, {"fire 11 0"}},
        {"Type: sForceAAFlak ActivateTime: 0 Comment: \"\" Num1: 3", {}, {"fire 17 3"}},
        {"Type: aSetGunFireTargetOnly ActivateTime: 0 Comment: \"\" Enum: targetonly", {5}, {"target only"}},
        {"Type: aSetGunFireTargetOnly ActivateTime: 0 Comment: \"\" Enum: AllEnemy", {5}, {"every enemy"}},
        {"Type: aSetGunFireTargetOnly ActivateTime: 0 Comment: \"\" Enum: TargetOnly", {15}, {}},
        {"Type: sSetTarget ActivateTime: 0 Comment: \"\" ReferPath: target", {6}, {"command attackmove"}},
        {"Type: sSetTarget ActivateTime: 0 Comment: \"\" ReferPath: target", {15}, {"command settarget"}},
        {"Type: sSetTarget ActivateTime: 0 Comment: \"\" ReferPath: nobody", {6}, {}},
    };
    SEntity* target = Add("target");
    for (const auto& c : cases) {
        SEntity* actor = Add("actor", c.codes);
        host.calls.clear();
        Read(Movie(5.0f, Animation("actor", "", std::string("Action { ") + c.action + " }\n")));
        movie.SetTime(0.5f);
        EXPECT_EQ(host.calls, c.calls) << c.action;
        actor->SetName("used");
    }
    EXPECT_EQ(host.commandTarget, target);
}

TEST_F(EngineMovieFixture, GunFireMasksEffectsAndFlagsFollowTheirEnum) {
    SEntity* unit = Add("unit", {5, 6});
    auto run = [&](const std::string& actions) {
        host.calls.clear();
        host.effectSteps.clear();
        Read(Movie(5.0f, Animation("unit", "", actions)));
        movie.SetTime(1.0f);
    };
    run("Action { Type: aSetGunFireEnabled ActivateTime: 0.1 Comment: \"\" Enum: All }\n"
        "Action { Type: aSetGunFireDisabled ActivateTime: 0.2 Comment: \"\" Enum: DC }\n");
    EXPECT_EQ(host.mask, 8);
    run("Action { Type: aSetGunFireDisabled ActivateTime: 0.1 Comment: \"\" Enum: Artillery }\n"
        "Action { Type: aSetGunFireEnabled ActivateTime: 0.2 Comment: \"\" Enum: dc }\n"
        "Action { Type: aSetGunFireEnabled ActivateTime: 0.3 Comment: \"\" Enum: Everything }\n"
        "Action { Type: aSetGunFireEnabled ActivateTime: 0.4 Comment: \"\" Enum: Torpedo }\n");
    // Enabling a weapon that is not held leaves it free.
    EXPECT_EQ(host.mask, 2);

    const struct {
        float startTime;
        std::vector<float> steps;
    } effects[] = {{0.5f, {0.2f, 0.2f, 0.1f}}, {0.0f, {}}, {-3.0f, {}}, {std::nanf(""), {}}};
    for (const auto& e : effects) {
        run("Action { Type: aParticleEffect ActivateTime: 0.1 Comment: \"\" Enum: DemoSmoke Num1: " +
            std::to_string(e.startTime) + " OffsetX: 0 OffsetY: 0 OffsetZ: 0 }\n");
        ASSERT_EQ(host.effectSteps.size(), e.steps.size()) << e.startTime;
        for (size_t i = 0; i < e.steps.size(); ++i)
            EXPECT_NEAR(host.effectSteps[i], e.steps[i], 1e-6f);
    }
    run("Action { Type: aParticleEffect ActivateTime: 0.1 Comment: \"\" Enum: DemoSmoke Num1: inf OffsetX: 0 "
        "OffsetY: 0 OffsetZ: 0 }\n");
    EXPECT_EQ(host.effectSteps.size(), 300u);
    // Reading anew stopped the effect of the cut-scene before.
    EXPECT_EQ(host.calls, (std::vector<std::string>{"effect stop", "effect DemoSmoke"}));
    movie.Unload();
    EXPECT_EQ(host.calls.back(), "effect stop");

    run("Action { Type: aHideEntity ActivateTime: 0.1 Comment: \"\" Enum: Hide }\n"
        "Action { Type: sMoveToPoint ActivateTime: 0.1 Comment: \"\" Enum: Enable }\n"
        "Action { Type: aDont_Move ActivateTime: 0.1 Comment: \"\" Enum: Move }\n");
    const EngineMovie::EntityFlags* flags = movie.FindFlags(*unit);
    ASSERT_NE(flags, nullptr);
    EXPECT_TRUE(flags->hidden);
    EXPECT_TRUE(flags->moveToPoint);
    EXPECT_FALSE(flags->stay);
}

TEST_F(EngineMovieFixture, CameraShakeActionsFeedTheCameraAnimationsLists) {
    Add("CameraPosition 01");
    Read(Movie(5.0f, Animation("CameraPosition 01", "",
                               "Action { Type: cCameraShake ActivateTime: 1 Comment: \"\" Enum: CameraAndLookAt "
                               "Num1: -2 OffsetX: 1 OffsetY: 1 OffsetZ: 1 }\n"
                               "Action { Type: cCameraShake ActivateTime: 1.5 Comment: \"\" Enum: LookAtPos "
                               "Num1: 0.5 OffsetX: 1 OffsetY: 0 OffsetZ: 0 }\n")));
    movie.SetTime(2.0f);
    const auto& camera = static_cast<const EngineMovieCameraAnimation&>(Only(movie));
    ASSERT_EQ(camera.PositionShakes.size(), 1u);
    ASSERT_EQ(camera.LookAtShakes.size(), 2u);
    EXPECT_EQ(camera.PositionShakes.front().KeySpacing, 0.0f);
    EXPECT_EQ(camera.LookAtShakes.front().EndTime, 1.5f);
    // A rewind fires them again; the duplicates are not added.
    movie.Rewind();
    movie.SetTime(2.0f);
    EXPECT_EQ(camera.LookAtShakes.size(), 2u);
}

TEST_F(EngineMovieFixture, AnAttachedEntityRidesItsParentAndADetachReturnsItToItsCurve) {
    SEntity* carrier = Add("carrier");
    SEntity* plane = Add("plane");
    Read(Movie(30.0f, Animation("carrier", Point(0, "0 0 0") + Point(20, "200 0 0")) +
                          Animation("plane", Point(0, "0 50 0") + Point(20, "0 50 200"),
                                    "Action { Type: cSetParent ActivateTime: 1 Comment: \"\" ReferPath: carrier "
                                    "Num1: 2 OffsetX: 0 OffsetY: 10 OffsetZ: 0 }\n"
                                    "Action { Type: cUnParent ActivateTime: 8 Comment: \"\" Num1: 2 }\n")));
    EngineMovieAnimation& ride = *movie.Animations()[1];
    for (float t = 0.0f; t <= 6.0f; t += 0.05f)
        movie.SetTime(t);
    ASSERT_EQ(ride.AttachMode, EngineMovieAnimation::kAttached);
    EXPECT_EQ(ride.Parent, movie.Animations()[0].get());
    const cVector3 on = plane->GetWorldPosition() - carrier->GetWorldPosition();
    EXPECT_NEAR(on.y, 10.0f, 1e-3f);
    EXPECT_NEAR(on.x, 0.0f, 1e-3f);
    for (float t = 6.0f; t <= 12.0f; t += 0.05f)
        movie.SetTime(t);
    EXPECT_EQ(ride.AttachMode, EngineMovieAnimation::kOwnCurve);
    EXPECT_EQ(ride.Parent, nullptr);
    EXPECT_NEAR(plane->GetWorldPosition().x, 0.0f, 1e-3f);
    EXPECT_NEAR(plane->GetWorldPosition().y, 50.0f, 1e-3f);
}

} // namespace
