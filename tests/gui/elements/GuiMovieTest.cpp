#include "gui/elements/GuiMovie.h"

#include "core/SingletonRegistry.h"
#include "core/window/Win32Window.h"
#include "gui/core/GuiLayer.h"
#include "gui/core/GuiManager.h"
#include "gui/core/GuiMesh.h"
#include "gui/text/GuiText.h"
#include "gui/text/LocText.h"
#include "media/MoviePlayer.h"
#include "media/MovieSettings.h"
#include "platform/movie/Bink.h"
#include "platform/window/null/NullWindowSystem.h"
#include "render/Material.h"
#include "render/resources/Texture2D.h"
#include "scene/3dObject.h"
#include "support/DebugLogCapture.h"
#include "support/DemoFile.h"
#include "support/ScriptFolder.h"
#include "support/ScriptedRenderer.h"
#include "support/SyntheticMovieClock.h"

#include <gtest/gtest.h>

#include <string>
#include <vector>

using namespace platform;

namespace {

struct cTestWindow : cWin32Window {
    using cWindowBase::ApplySize;
};

// A layout whose movie plays a synthetic movie (25 frames a second, 50 frames) on a clock the test
// moves; the subtitle text elements sit beside the movie under the layer.
class GuiMovieTest : public ::testing::Test {
protected:
    GuiMovieTest() {
        folder.Write("movies/intro.bik", "synthetic");
        GetMoviePlayer()->subtitles = true;
        texts.SetEntry("sub.one", u"One");
    }
    ~GuiMovieTest() override {
        DestroyGuiManager();
    }

    cGuiMovie* Load(const std::string& subtitles, const char* movieName = "movies/intro.bik") {
        if (!subtitles.empty()) folder.Write("movies/intro.qks", subtitles);
        folder.Write("interface/Movies.lua", std::string(R"(
            GuiScreen = {
                Intro_Movie = { Pos = { 0.1, 0.2, 0 }, Size = { 0.5, 0.4 }, Pivot = { 0.5, 0.5 }, MovieName = ")") +
                                                 movieName + R"(" },
                SubtitlesNormal_Text = { Size = { 0.8, 0.1 } },
                SubtitlesWideScreen_Text = { Size = { 0.9, 0.1 } },
            })");
        layer = GetGuiManager()->GetScreen("Movies");
        return layer ? ClassCast<cGuiMovie>(layer->FindChild("Intro_Movie")) : nullptr;
    }
    cGuiText* Subtitles() const {
        return ClassCast<cGuiText>(
            layer->FindChild(IsGuiWideScreen() ? "SubtitlesWideScreen_Text" : "SubtitlesNormal_Text"));
    }
    // The subtitles as they stand when the movie is at frame (movie time frame x 0.04 s).
    static void At(cGuiMovie* movie, uint32_t frame) {
        movie->GetPlayer()->GetMovie()->FrameNum = frame;
        movie->UpdateSubtitles();
    }

    cSyntheticMovieClock clock;
    cScriptedRenderer gl;
    cScriptFolder folder;
    cTestWindow window;
    cLocText texts;
    cGuiLayer* layer = nullptr;
};

constexpr const char* kLines = R"(
    subtitles = {
        { "sub.one", 0.2, 0.4 },
        { "sub.two", 0.32, 0.6, true },
        { "sub.english", 0.64, 0.8, false, true },
        { "sub.backwards", 0.92, 0.88 },
        { "sub.last", "1.0", 1.2 },
    }
)";

TEST_F(GuiMovieTest, SubtitleLinesShowFromStartToEndInclusiveAndInFileOrder) {
    cGuiMovie* movie = Load(kLines);
    ASSERT_NE(movie, nullptr);
    ASSERT_EQ(movie->Play(), 1);
    ASSERT_TRUE(movie->HasSubtitles());
    ASSERT_EQ(movie->GetSubtitleText(), Subtitles());
    ASSERT_EQ(movie->GetSubtitleLines().size(), 5u);
    EXPECT_FLOAT_EQ(movie->GetSubtitleLines()[4].start, 1.0f) << "a numeric string reads as a number";
    // frame: the movie time is frame x 0.04 s.
    const struct {
        uint32_t frame;
        const char* key;
        uint32_t current;
    } steps[] = {
        {4, "", 0},         // 0.16: before the first line
        {5, "sub.one", 0},  // 0.20: shown at its start
        {8, "sub.one", 0},  // 0.32: the second line has started but waits for the first
        {10, "sub.one", 0}, // 0.40: still shown at its end
        {11, "sub.two", 1}, // 0.44: cleared past its end, and the next shows in the same update
        {15, "sub.two", 1}, // 0.60
        {16, "sub.english", 2},
        {21, "", 3},        // 0.84: the English line is over; the backwards line waits for its start
        {23, "", 4},        // 0.92: the backwards line, ended before it started, is skipped unseen
        {25, "sub.last", 4},
        {31, "", 5},
        {40, "", 5},
    };
    for (const auto& step : steps) {
        At(movie, step.frame);
        EXPECT_STREQ(Subtitles()->GetTextKey().CStr(), step.key) << step.frame;
        EXPECT_EQ(movie->GetCurrentSubtitle(), step.current) << step.frame;
    }
    EXPECT_EQ(Subtitles()->GetWideText(), u"");
}

TEST_F(GuiMovieTest, TheSubtitleOptionAndTheEnglishRuleDecideWhichLinesShow) {
    cGuiMovie* movie = Load(R"(
        subtitles = {
            { "sub.plain", 0, 1 },
            { "sub.always", 1.04, 2, true },
            { "sub.foreign", 2.04, 3, true, true },
        })");
    ASSERT_NE(movie, nullptr);
    const struct {
        bool option;
        const char* language;
        const char* shown[3];
    } cases[] = {
        {true, "french", {"sub.plain", "sub.always", "sub.foreign"}},
        {false, "french", {"", "sub.always", "sub.foreign"}},
        {true, "EnGlIsH", {"sub.plain", "sub.always", ""}},
        {false, "english", {"", "sub.always", ""}},
    };
    for (const auto& c : cases) {
        GetMoviePlayer()->subtitles = c.option;
        texts.SetLanguage(cString(c.language));
        ASSERT_EQ(movie->Play(), 1);
        for (uint32_t line = 0; line < 3; ++line) {
            At(movie, 1 + 26 * line);
            EXPECT_STREQ(Subtitles()->GetTextKey().CStr(), c.shown[line]) << c.option << c.language << line;
        }
    }
}

TEST_F(GuiMovieTest, ExtraTitlesArePlacedOverTheMovieAndFadeInAndOut) {
    cGuiMovie* movie = Load(R"(
        extratitles = {
            { 0.25, 0.5, "title.one", 1.0, 4.0, true, 0.5 },
            { 1, 1, "title.two" },
        })");
    ASSERT_NE(movie, nullptr);
    const size_t before = layer->Children().size();
    ASSERT_EQ(movie->Play(), 1);
    const auto& titles = movie->GetExtraTitles();
    ASSERT_EQ(titles.size(), 2u);
    EXPECT_EQ(layer->Children().size(), before + 2);
    cGuiText* one = titles[0].element;
    ASSERT_NE(one, nullptr);
    // The movie's top-left corner is (0.1 - 0.5 x 0.5, 0.2 - 0.5 x 0.4) = (-0.15, 0).
    EXPECT_NEAR(one->GetPosition().x, -0.15f + 0.25f * 0.5f, 1e-6f);
    EXPECT_NEAR(one->GetPosition().y, 0.0f + 0.5f * 0.4f, 1e-6f);
    EXPECT_NEAR(one->GetScaleX(), 0.5f * 0.4f, 1e-6f);
    EXPECT_EQ(one->align, cGuiText::kLeft);
    EXPECT_FLOAT_EQ(one->GetPivotX(), 0.0f);
    EXPECT_STREQ(one->GetTextKey().CStr(), "title.one");
    EXPECT_FLOAT_EQ(titles[1].scale, 1.0f);
    EXPECT_FLOAT_EQ(titles[1].end, 0.0f);
    // Times are frames x 0.04 s; the title lasts three seconds from 1.0.
    const struct {
        uint32_t frame;
        bool visible;
        float alpha;
    } steps[] = {
        {25, false, 0.0f},  // t = 1.0, its start: not yet
        {35, true, 0.2f},   // 1.4: fading in at 0.5 a second
        {50, true, 0.5f},   // 2.0: fading in still
        {55, true, 0.9f},   // 2.2: within two seconds of the end, the fade-out rule wins
        {75, true, 0.5f},   // 3.0
        {95, true, 0.1f},   // 3.8
        {100, false, 0.0f}, // 4.0, its end: gone
    };
    for (const auto& step : steps) {
        At(movie, step.frame);
        EXPECT_EQ(one->IsShown(), step.visible) << step.frame;
        if (step.visible) {
            EXPECT_NEAR(one->GetColor().w, step.alpha, 1e-4f) << step.frame;
        }
    }
    // Clearing deletes the copies, which leaves the tree as it was.
    movie->ClearSubtitles();
    EXPECT_EQ(layer->Children().size(), before);
    EXPECT_TRUE(movie->GetExtraTitles().empty());
}

TEST_F(GuiMovieTest, ManyTitlesKeepFileOrderAndClearingLeavesTheOtherElementsAsTheyWere) {
    cGuiMovie* movie = Load(R"(
        extratitles = {}
        for i = 1, 40 do extratitles[i] = { 0, 0, "title." .. i, 0, 10 } end)");
    ASSERT_NE(movie, nullptr);
    std::vector<const cGuiElement*> before(layer->Children().begin(), layer->Children().end());
    ASSERT_EQ(movie->Play(), 1);
    const auto& titles = movie->GetExtraTitles();
    ASSERT_EQ(titles.size(), 40u);
    ASSERT_EQ(layer->Children().size(), before.size() + 40);
    for (size_t i = 0; i < titles.size(); ++i) {
        EXPECT_EQ(layer->Children()[before.size() + i], titles[i].element) << i;
        EXPECT_EQ(std::string(titles[i].element->GetTextKey().CStr()), "title." + std::to_string(i + 1));
    }
    // The tree may take a title's element first; the movie then passes over it, and deletes the rest.
    delete titles[7].element;
    delete titles[39].element;
    At(movie, 25);
    EXPECT_TRUE(titles[8].element->IsShown());
    movie->ClearSubtitles();
    EXPECT_EQ(std::vector<const cGuiElement*>(layer->Children().begin(), layer->Children().end()), before);
}

TEST_F(GuiMovieTest, ATableLongerThanTheRowLimitKeepsItsFirstRowsAndLogsTheFile) {
    folder.Write("movies/long.qks", "subtitles = {}\nfor i = 1, " + std::to_string(kMaxSubtitleRows + 5) +
                                        " do subtitles[i] = { 's' .. i, i, i + 1 } end\n"
                                        "extratitles = { { 0, 0, 'a' }, { 0, 0, 'b' } }");
    cDebugLogCapture log;
    std::vector<SubtitleLine> lines;
    std::vector<ExtraTitle> titles;
    ASSERT_TRUE(ReadSubtitleFile(cString("movies/long.qks"), lines, titles));
    ASSERT_EQ(lines.size(), static_cast<size_t>(kMaxSubtitleRows));
    EXPECT_STREQ(lines.back().text.CStr(), ("s" + std::to_string(kMaxSubtitleRows)).c_str());
    EXPECT_FLOAT_EQ(lines.back().end, kMaxSubtitleRows + 1.0f);
    ASSERT_EQ(titles.size(), 2u) << "the other table is read as it is";
    EXPECT_STREQ(titles[1].text.CStr(), "b");
    EXPECT_TRUE(log.Has("Subtitles movies/long.qks: \"subtitles\" holds more than 100000 rows; the rest is not "
                        "read\n"));
}

TEST_F(GuiMovieTest, ASubtitleFileWithoutItsTextElementGivesNoSubtitlesAndNoTitles) {
    folder.Write("movies/intro.qks", R"(subtitles = { { "sub.one", 0, 1 } } extratitles = { { 0, 0, "t" } })");
    folder.Write("interface/Alone.lua", R"(GuiScreen = { Intro_Movie = { Size = { 1, 1 } } })");
    layer = GetGuiManager()->GetScreen("Alone");
    auto* movie = ClassCast<cGuiMovie>(layer->FindChild("Intro_Movie"));
    ASSERT_NE(movie, nullptr);
    EXPECT_TRUE(movie->IsFullScreen());
    movie->SetMovieName(cString("movies/intro.bik"), false);
    ASSERT_EQ(movie->Play(), 1);
    EXPECT_FALSE(movie->HasSubtitles());
    EXPECT_TRUE(movie->GetExtraTitles().empty());
    EXPECT_EQ(layer->Children().size(), 1u);
    // A movie element without a parent has no siblings to look in either.
    cGuiMovie alone;
    alone.SetMovieName(cString("movies/intro.bik"), false);
    EXPECT_EQ(alone.Play(), 1);
    EXPECT_FALSE(alone.HasSubtitles());
}

TEST_F(GuiMovieTest, ALayoutMovieLoopsAndAOnceMovieEndsInItsHandler) {
    cGuiMovie* movie = Load("");
    ASSERT_NE(movie, nullptr);
    EXPECT_TRUE(movie->IsLoop());
    EXPECT_FALSE(movie->IsFullScreen());
    // The quad is the element's width by three quarters of its height.
    int ended = 0;
    movie->SetEndHandler([&ended](cGuiMovie*) { return ++ended; });
    for (bool loop : {true, false}) {
        movie->Stop();
        movie->SetMovieName(cString("movies/intro.bik"), loop);
        ASSERT_EQ(movie->Play(), 1);
        EXPECT_EQ(movie->GetPlayer()->GetTexture() != nullptr, true);
        if (cMaterial* material = GuiMaterial(movie->GetNode())) {
            EXPECT_EQ(material->GetTexture(2), static_cast<cTexture*>(movie->GetPlayer()->GetTexture()));
        }
        for (int frame = 0; frame < 120; ++frame) {
            movie->Update(0.04f);
            cSyntheticMovieClock::now += 0.04 + 1e-6;
        }
        EXPECT_EQ(ended, loop ? 0 : 1) << loop;
        EXPECT_EQ(movie->GetPlayer()->IsOpen(), loop) << loop;
    }
    // Skip ends a playing movie at the next update, through the handler.
    movie->SetMovieName(cString("movies/intro.bik"), true);
    ASSERT_EQ(movie->Play(), 1);
    movie->Skip();
    EXPECT_FALSE(movie->IsPlaying());
    movie->Update(0.04f);
    EXPECT_EQ(ended, 2);
    EXPECT_FALSE(movie->GetPlayer()->IsOpen());
}

TEST_F(GuiMovieTest, AMissingFileAsksToRetryAndCancelEndsThroughTheHandler) {
    cNullWindowSystem* boxes = gl.windows;
    cGuiMovie* movie = Load("", "movies/missing.bik");
    ASSERT_NE(movie, nullptr);
    EXPECT_EQ(movie->Play(), 0);
    ASSERT_EQ(boxes->MessageBoxes().size(), 1u);
    EXPECT_EQ(boxes->MessageBoxes()[0].text, cGuiMovie::kMissingText);
    EXPECT_EQ(boxes->MessageBoxes()[0].caption, "Error");
    EXPECT_EQ(boxes->MessageBoxes()[0].type, MB_RETRYCANCEL | MB_ICONERROR);
    EXPECT_FALSE(movie->GetPlayer()->IsOpen());
    movie->SetEndHandler([](cGuiMovie*) { return 7; });
    EXPECT_EQ(movie->Play(), 7);
    // Hiding and showing again: a shown movie plays from its first frame.
    movie->SetMovieName(cString("movies/intro.bik"), true);
    layer->SetVisible(true);
    movie->SetVisible(false);
    EXPECT_FALSE(movie->GetPlayer()->IsOpen());
    movie->SetVisible(true);
    ASSERT_TRUE(movie->GetPlayer()->IsOpen());
    EXPECT_EQ(movie->GetPlayer()->GetMovie()->FrameNum, 1u);
}

} // namespace

TEST_F(GuiMovieTest, TheDemosOpeningMovieShowsItsSubtitlesAndItsPlaceOnTheFullScreenMovie) {
    // The shipped full-screen movie screen and the subtitles of the imperial campaign's opening.
    folder.Write("interface/_Common.lua", DemoFile("interface/_Common.lua"));
    folder.Write("interface/Fmv.lua", DemoFile("interface/Fmv.lua"));
    folder.Write("movies/jp_intro.bik", "synthetic");
    folder.Write("movies/jp_intro.qks", DemoFile("movies/jp_intro.qks"));
    layer = GetGuiManager()->GetScreen("Fmv");
    auto* movie = ClassCast<cGuiMovie>(layer->FindChild("Fmv_Movie"));
    ASSERT_NE(movie, nullptr);
    movie->SetMovieName("movies/jp_intro.bik", false);
    // Shown as the full-screen movie screen shows it: the movie starts from its show change, and
    // its extra title joins the layer's children while the layer walks them.
    layer->SetVisible(true);
    ASSERT_TRUE(movie->IsPlaying());
    ASSERT_TRUE(movie->HasSubtitles());
    ASSERT_EQ(movie->GetSubtitleText(), Subtitles()) << "the 4:3 line on a 4:3 display";
    ASSERT_EQ(movie->GetSubtitleLines().size(), 2u);
    ASSERT_EQ(movie->GetExtraTitles().size(), 1u);
    // The place sits at (0.06, 0.3) of the whole screen, left-aligned at 0.8 of the line's size.
    cGuiText* place = movie->GetExtraTitles()[0].element;
    EXPECT_NEAR(place->GetPosition().x, 0.06f, 1e-6f);
    EXPECT_NEAR(place->GetPosition().y, 0.3f, 1e-6f);
    EXPECT_NEAR(place->GetScaleX(), 0.8f, 1e-6f);
    EXPECT_EQ(place->align, cGuiText::kLeft);
    // Frames are 0.04 s: the lines follow each other with a gap; the place fades in from 0.1 s at
    // half a unit a second and out over its last two seconds before 3.9 s.
    const struct {
        uint32_t frame;
        const char* line;
        bool placeShown;
        float placeAlpha;
    } steps[] = {
        {2, "", false, 0.0f},
        {5, "FE.sub_jp_intro_1", true, 0.05f},
        {25, "FE.sub_jp_intro_1", true, 0.45f},
        {46, "", true, 0.87f},
        {50, "FE.sub_jp_intro_2", true, 0.95f},
        {75, "FE.sub_jp_intro_2", true, 0.45f},
        {96, "", true, 0.03f},
        {98, "", false, 0.0f},
    };
    for (const auto& step : steps) {
        At(movie, step.frame);
        EXPECT_STREQ(Subtitles()->GetTextKey().CStr(), step.line) << step.frame;
        EXPECT_EQ(place->IsShown(), step.placeShown) << step.frame;
        if (step.placeShown) {
            EXPECT_NEAR(place->GetColor().w, step.placeAlpha, 1e-4f) << step.frame;
        }
    }
}
