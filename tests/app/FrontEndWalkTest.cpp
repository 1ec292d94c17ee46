// The front end walked as a player walks it, by scripted keys alone, drawn on llvmpipe: every
// screen reachable from the main menu and every entry of its lists (the campaigns, each mission of
// the mission list with its order of battle, its 3-D view and its difficulty page, the naval
// academy; every options page, with a changed and accepted setting and a discarded one; every card
// of every library page and a movie; the multiplayer menus with each game mode, the session
// browser, the new match's popup and its lobby; the leaderboards; the rewards entry) and the quit
// question answered no and then yes, which ends the program. A frame of each screen is kept in the build folder
// ("frontend-walk/NNN-<screen>.bmp") for a person to look through. The walk fails when the log
// names a missing text, picture, file or script command, a movie box or texts drawn over each
// other, when a card of a library page is never shown, and when a step that leads to another
// screen or entry leaves the picture as it was. Only the captured frames are drawn ("drawevery"):
// nothing else reads the picture, and the walk's thousands of frames take a fifth of the time.
#include "files/SaveData.h"
#include "support/DemoCapture.h"
#include "support/ProgramRun.h"
#include "support/TempFolder.h"

#include <gtest/gtest.h>

#include <algorithm>
#include <array>
#include <cmath>
#include <cstring>
#include <filesystem>
#include <fstream>
#include <map>
#include <set>
#include <sstream>
#include <string>
#include <unistd.h>
#include <vector>

using namespace program_run;

namespace {

// DirectInput codes.
constexpr int kEnter = 28;
constexpr int kEscape = 1;
constexpr int kTab = 15;
constexpr int kUp = 200;
constexpr int kDown = 208;
constexpr int kLeft = 203;
constexpr int kRight = 205;
constexpr int kCapture = 87; // F11: a capture series on, then off again
// Frames after a key that changes the screen: the menus' fades are over well within them.
constexpr int kGap = 25;
// Frames after a key within a screen: a row's highlight has moved, the naval academy's half-second
// pause between two moves of its cards is over.
constexpr int kStepGap = 14;

// Frames more before a card is captured: the carousel closes a tenth of the way to its card each
// frame, so a card stands within 2 % of its place and size after 37 frames.
constexpr int kSlide = 23;

// Keys pressed one after another; then, when the step names a screen, a frame of it captured
// (after some frames more where the screen has something to wait for). A step within a screen
// (another card, row or highlighted entry) changes less of the picture than one to another screen.
struct sStep {
    std::vector<int> keys;
    std::string screen; // empty: nothing captured
    int wait = 0;
    bool within = false;
    // A log line the keys after the step's own wait for (a model's load, which takes its own
    // time, not a number of frames).
    std::string waitFor = {};
    // Characters typed after the keys, into an edit field ("\r" Enter, "\x1b" Escape).
    std::string typed = {};
};

struct sCapture {
    std::string screen;
    bool within = false;
};

class cWalkScript {
public:
    explicit cWalkScript(const std::vector<sStep>& steps) {
        for (const sStep& step : steps) {
            for (const int key : step.keys)
                Tap(key), frame += step.within ? kStepGap : kGap;
            for (const char c : step.typed) {
                text += std::to_string(frame) + " char " + std::to_string(static_cast<unsigned char>(c)) + " 1\n";
                frame += 3;
            }
            if (!step.typed.empty()) frame += kGap;
            if (!step.waitFor.empty()) {
                // The frames after a wait count from the frame where it passed.
                text += "wait " + step.waitFor + "\n";
                frames += frame;
                frame = 0;
            }
            if (step.screen.empty()) continue;
            frame += step.wait;
            // On for two frames, off again: one short series a screen.
            Tap(kCapture);
            Tap(kCapture, 2);
            frame += 6;
            captures.push_back({step.screen, step.within});
        }
    }
    // The frames of the walk (besides those a wait takes).
    int Frames() const { return frames + frame; }
    std::string text;
    std::vector<sCapture> captures;

private:
    int frame = 40;
    int frames = 0;

    void Tap(int key, int after = 0) {
        text += std::to_string(frame + after) + " keyboard " + std::to_string(key) + " 1\n" +
                std::to_string(frame + after + 1) + " keyboard " + std::to_string(key) + " 0\n";
    }
};

// The cards of a library page, group by group: each card captured, Right to the next one, Down
// to the next group (a group without cards shows its empty carousel). counts holds the number of
// cards of each listed group. The page's first card comes with the page, another screen.
void AddCards(std::vector<sStep>& steps, const std::string& page, const std::vector<int>& counts) {
    for (size_t group = 0; group < counts.size(); ++group) {
        for (int card = 0; card < std::max(counts[group], 1); ++card) {
            std::vector<int> keys;
            if (card > 0)
                keys = {kRight};
            else if (group > 0)
                keys = {kDown};
            steps.push_back(
                {keys, page + "-" + std::to_string(group) + "-" + std::to_string(card), kSlide, group > 0 || card > 0});
        }
    }
}

// A capture as it lies on disk: a bottom-up Windows bitmap of 3 or 4 bytes a pixel. Its rows are
// compared in place: a walk's hundred captures read and converted pixel by pixel took longer than
// the run that made them.
struct sBitmap {
    std::string bytes;
    size_t offset = 0, rowBytes = 0, pixelBytes = 0;
    int32_t width = 0, height = 0;

    explicit sBitmap(const std::string& path) {
        std::ifstream file(path, std::ios::binary);
        std::ostringstream all;
        all << file.rdbuf();
        bytes = all.str();
        if (bytes.size() < 54 || bytes[0] != 'B' || bytes[1] != 'M') return;
        const auto get32 = [this](size_t at) {
            return static_cast<uint32_t>(static_cast<uint8_t>(bytes[at])) |
                   static_cast<uint32_t>(static_cast<uint8_t>(bytes[at + 1])) << 8 |
                   static_cast<uint32_t>(static_cast<uint8_t>(bytes[at + 2])) << 16 |
                   static_cast<uint32_t>(static_cast<uint8_t>(bytes[at + 3])) << 24;
        };
        const auto w = static_cast<int32_t>(get32(18));
        const auto h = static_cast<int32_t>(get32(22));
        pixelBytes = (get32(28) & 0xFFFF) / 8;
        offset = get32(10);
        if (w <= 0 || h <= 0 || w > 8192 || h > 8192 || (pixelBytes != 3 && pixelBytes != 4)) return;
        rowBytes = (static_cast<size_t>(w) * pixelBytes + 3) & ~size_t{3};
        if (bytes.size() < offset + rowBytes * static_cast<size_t>(h)) return;
        width = w;
        height = h;
    }
    // Row y from the top.
    const char* Row(int32_t y) const { return bytes.data() + offset + rowBytes * static_cast<size_t>(height - 1 - y); }
    // The blue of the pixel at GUI coordinates (0 to 1 across, 0 at the top).
    int Blue(float x, float y) const { return Channel(x, y, 0); }
    int Red(float x, float y) const { return Channel(x, y, 2); }
    // A channel (0 blue, 1 green, 2 red) of the pixel at GUI coordinates.
    int Channel(float x, float y, size_t channel) const {
        return static_cast<uint8_t>(Row(static_cast<int32_t>(
            y *
            static_cast<float>(height)))[static_cast<size_t>(x * static_cast<float>(width)) * pixelBytes + channel]);
    }
};

// A 3-D view draws the unit's scene: the sky blue (neither the clear colour nor washed out white)
// above the title panel, and between the two big arrows something other than one flat colour
// (the unit over its sea, not an empty or undrawn view).
void ExpectAScene(const sBitmap& picture, const std::string& screen) {
    EXPECT_GT(picture.Blue(0.5f, 0.02f), picture.Red(0.5f, 0.02f) + 20) << screen << ": no sky above the panel";
    std::vector<std::array<int, 3>> samples;
    for (float y = 0.2f; y < 0.6f; y += 0.02f)
        for (float x = 0.44f; x < 0.82f; x += 0.01f)
            samples.push_back({picture.Channel(x, y, 0), picture.Channel(x, y, 1), picture.Channel(x, y, 2)});
    std::array<double, 3> mean{};
    for (const auto& sample : samples)
        for (size_t c = 0; c < 3; ++c)
            mean[c] += sample[c] / static_cast<double>(samples.size());
    size_t apart = 0;
    for (const auto& sample : samples)
        apart += std::abs(sample[0] - mean[0]) + std::abs(sample[1] - mean[1]) + std::abs(sample[2] - mean[2]) > 40;
    EXPECT_GT(apart, samples.size() / 20) << screen << ": the view between the arrows is one flat colour";
}

// The menus stand on the dusk-sea picture: its sea shows beside their panel, low on the left.
bool OnTheSea(const std::string& screen) {
    for (const char* menu : {"main-menu", "campaigns", "missions", "mission-2", "multiplayer"})
        if (screen.rfind(menu, 0) == 0) return true;
    return screen == "libraries";
}

// Whether more than share of the pixels differ between two captures (true when their sizes
// differ), leaving out the frame counter in the top left corner, which changes on every capture.
bool ChangedMoreThan(const sBitmap& a, const sBitmap& b, double share) {
    if (a.width != b.width || a.height != b.height || a.width == 0) return true;
    const auto enough = static_cast<size_t>(share * a.width * a.height);
    size_t changed = 0;
    for (int32_t y = 0; y < a.height; ++y) {
        const char* ra = a.Row(y);
        const char* rb = b.Row(y);
        if (std::memcmp(ra, rb, static_cast<size_t>(a.width) * a.pixelBytes) == 0) continue;
        const int32_t first = y < a.height / 16 ? a.width / 6 : 0;
        for (int32_t x = first; x < a.width; ++x)
            changed += std::memcmp(ra + x * a.pixelBytes, rb + x * a.pixelBytes, 3) != 0;
        if (changed > enough) return true;
    }
    return false;
}

// The distinct cards each library page named as it showed them ("GIAchievements: page P card NAME").
std::map<int, std::set<std::string>> ShownCards(const std::string& log, size_t from) {
    std::map<int, std::set<std::string>> cards;
    const std::string sign = "GIAchievements: page ";
    for (size_t at = log.find(sign, from); at != std::string::npos; at = log.find(sign, at + 1)) {
        const size_t end = log.find('\n', at);
        const std::string line = log.substr(at + sign.size(), end - at - sign.size());
        const size_t space = line.find(" card ");
        if (space == std::string::npos) continue;
        cards[std::stoi(line.substr(0, space))].insert(line.substr(space + 6));
    }
    return cards;
}

} // namespace

TEST(FrontEndWalkTest, EveryScreenAndEntryOfTheFrontEndAnswersItsKeysAndReadsCleanly) {
    std::vector<sStep> steps = {
        {{}, "main-menu"},
        // The multiplayer menus: each game mode of the mode selector; a custom match's mode leads
        // to the session browser (which looks for sessions first), a new match's to the popup of
        // its settings and on to its lobby, which Escape leaves.
        {{kDown, kEnter}, "multiplayer"},
        {{kEnter}, "mode-escort"},
        {{kDown}, "mode-siege", 0, true},
        {{kDown}, "mode-competitive", 0, true},
        {{kDown}, "mode-duel", 0, true},
        {{kDown}, "mode-island-capture", 0, true},
        {{kDown}, "mode-any", 0, true},
        {{kEnter}, "session-browser", 40},
        {{kEscape}, "mode-selector-again"},
        {{kEscape}, "multiplayer-again"},
        {{kDown, kEnter}, "mode-selector-create"},
        {{kEnter}, "create-match"},
        {{kEnter}, "lobby", 60},
        {{kEscape}, "multiplayer-after-lobby", 20},
        {{kEscape}, "main-menu-from-multiplayer"},
        // The campaigns, the mission list and for each mission its order of battle (the first's
        // rows stepped down to its changeable destroyer) and difficulty page (the highest
        // chosen, then left); the first mission's naval academy, each of its lessons.
        {{kUp, kEnter}, "campaigns"},
        {{kEnter}, "missions"},
        {{kTab}, "academy-orders"},
        {{kUp}, "academy-helm", 0, true},
        {{kRight}, "academy-gunnery", 0, true},
        {{kEscape}, "missions-from-academy"},
        {{kEnter}, "order-of-battle"},
        {{kDown}, "order-of-battle-landing-ship", 0, true},
        {{kDown, kDown}, "order-of-battle-destroyer", 0, true},
        {{kTab}, "order-of-battle-3d", 10, true, "GIAchievements::ModelLoadedCallback:Type=Destroyer"},
        {{kTab}, "order-of-battle-cards", 0, true},
        {{kEnter}, "difficulty"},
        {{kDown}, "difficulty-hard", 0, true},
        {{kEscape}, "order-of-battle-again"},
        {{kEscape}, "missions-again"},
        {{kDown}, "mission-2", 0, true},
        {{kEnter}, "order-of-battle-2"},
        {{kEnter}, "difficulty-2"},
        {{kEscape, kEscape}, "mission-2-again"},
        {{kEscape}, "campaigns-again"},
        {{kEscape}, ""},
        // The options: the game page stepped and accepted, the sound page stepped and discarded,
        // the display page opened and left; the keyboard's pages (the ship's controls behind the
        // notice that no pad is connected) and its presets (without a pad the controller layout
        // is greyed, as is the downloaded content without any; the clan tag's entry box takes
        // every key, the capture's too).
        {{kDown, kDown, kEnter}, "options"},
        {{kEnter}, "options-game"},
        // (The first row is the language: the walk changes the units below it and stays in English.)
        {{kDown, kRight}, "options-game-changed", 0, true},
        {{kEnter}, ""},
        {{kDown, kEnter}, "options-sound"},
        {{kLeft}, "options-sound-changed", 0, true},
        {{kEscape, kLeft, kEnter}, ""},
        {{kDown, kEnter}, "options-display"},
        {{kEscape, kDown, kEnter}, "options-keyboard"},
        {{kEnter}, "options-keyboard-general"},
        {{kEscape}, ""},
        {{kDown, kEnter}, "options-keyboard-menus"},
        {{kEscape}, ""},
        {{kDown, kEnter}, "options-keyboard-controller-notice"},
        {{kEscape}, "options-keyboard-ship"},
        {{kDown}, "options-keyboard-ship-row", 0, true},
        {{kEscape}, "options-keyboard-again"},
        {{kDown, kEnter}, "options-keyboard-presets"},
        {{kEscape}, ""},
        {{kEscape}, "options-after-keyboard"},
        // The clan tag (the controller layout, greyed, is stepped over): typed and kept with
        // Enter, then typed again and left with Escape, which keeps the first. The edit field
        // takes every key while it is open (F11 too), so the page it returns to is captured.
        {{kDown, kEnter}, "", 0, false, {}, "AB1\r"},
        {{}, "options-after-clan-tag", 0, true},
        {{kEnter}, "", 0, false, {}, "X\x1b"},
        {{kEscape}, "main-menu-from-options"},
        // The libraries: every page and every card of each, and a movie.
        {{kDown, kEnter}, "libraries"},
        {{kEnter}, ""},
    };
    // The naval academy: basics, ships, submarines, aircraft, orders.
    AddCards(steps, "library-academy", {2, 2, 1, 2, 1});
    steps.push_back({{kEscape, kDown, kEnter}, ""});
    // Units and weapons: warships, submarines, aircraft, installations, land vehicles.
    AddCards(steps, "library-units", {4, 1, 4, 2, 2});
    // The last card, the truck, in the 3-D view, and back to the cards.
    steps.push_back({{kTab}, "library-units-3d", 10, true, "GIAchievements::ModelLoadedCallback:Type=LandVehicle"});
    steps.push_back({{kTab}, "", 0, true});
    steps.push_back({{kEscape, kDown, kEnter}, ""});
    AddCards(steps, "library-powerups", {1, 1, 1});
    steps.push_back({{kEscape, kDown, kEnter}, ""});
    // Two of the four movies are locked until their campaigns are won; the first plays.
    AddCards(steps, "library-movies", {4});
    steps.push_back({{kLeft, kLeft, kLeft}, "", 0, true});
    steps.push_back({{kEnter}, "library-movie-playing", 0, true});
    steps.push_back({{kEscape}, "", 0, true});
    steps.push_back({{kEscape, kDown, kEnter}, ""});
    // Personal achievements: rank, campaign completion, missions (none), units, general, secret
    // (none).
    AddCards(steps, "library-achievements", {2, 14, 0, 10, 6, 0});
    const std::vector<sStep> end = {
        // The leaderboards, whose first board nobody has played yet; back to the libraries menu.
        {{kEscape, kDown, kEnter}, "leaderboards"},
        {{kEscape, kDown, kEnter}, "main-menu-from-libraries"},
        // Rewards before any play: the achievements there are to win, each with its locked state;
        // Back comes to the main menu again.
        {{kDown, kEnter}, "rewards-before-play"},
        {{kEscape}, "main-menu-from-rewards"},
        // The quit question, answered no (its first choice) and then yes.
        {{kEscape}, "quit-question"},
        {{kEnter}, "main-menu-after-no"},
        {{kEscape, kLeft}, "quit-question-yes"},
        {{kEnter}, ""},
    };
    steps.insert(steps.end(), end.begin(), end.end());

    const cWalkScript script(steps);
    cTempFolder play;
    cTempFolder home;
    demo_capture::LinkDemoData(play.Path());
    home.Write("keys.txt", script.text);
    const std::string input = home.Path() + "keys.txt";
    // The frame limit lies well past the last key: the game must end by the answer. The lobby it opens
    // plays on a port base of its own, away from other tests' sessions.
    const std::string commandLine = "fixfps drawevery:50 skipLogos skipTitle localport:" +
                                    std::to_string(20000 + static_cast<int>(getpid() % 1000) * 8) + " frames " +
                                    std::to_string(script.Frames() + 2000) + " quit";
    const sRunResult run =
        RunProgram(demo_capture::OffscreenEnvironment(home.Path(), input, commandLine, true), play.Path());
    const std::string& log = run.errors;
    ASSERT_EQ(run.status, 0) << log;

    // The captures, one series a screen in the walk's order, kept beside the test program.
    const std::filesystem::path kept = std::filesystem::path(VARDECK_BINARY).parent_path() / "frontend-walk";
    std::filesystem::remove_all(kept);
    std::filesystem::create_directories(kept);
    // Each captured step led to another screen than the one captured before it, or within a screen
    // to another entry: a card's text and picture, a row's highlight, a value. One picture at a
    // time is kept in memory beside the one before it.
    sBitmap before("");
    for (size_t n = 0; n < script.captures.size(); ++n) {
        const std::string& screen = script.captures[n].screen;
        char folder[32];
        std::snprintf(folder, sizeof folder, "%04zu", n);
        std::vector<std::string> frames;
        std::error_code missing;
        for (const auto& entry : std::filesystem::directory_iterator(play.Path() + folder, missing))
            frames.push_back(entry.path().string());
        ASSERT_FALSE(frames.empty()) << "no capture of " << screen << "\n" << log;
        std::sort(frames.begin(), frames.end());
        char name[160];
        std::snprintf(name, sizeof name, "%03zu-%s.bmp", n, screen.c_str());
        std::filesystem::copy_file(frames.back(), kept / name, std::filesystem::copy_options::overwrite_existing);
        sBitmap picture(frames.back());
        ASSERT_GT(picture.width, 0) << name;
        if (n > 0) {
            EXPECT_TRUE(ChangedMoreThan(before, picture, script.captures[n].within ? 0.0001 : 0.005))
                << screen << " looks as " << script.captures[n - 1].screen << " did";
        }
        if (screen.size() > 3 && screen.compare(screen.size() - 3, 3, "-3d") == 0) ExpectAScene(picture, screen);
        if (OnTheSea(screen)) {
            EXPECT_GT(picture.Blue(0.02f, 0.75f), 60) << screen << " stands on black";
        }
        before = std::move(picture);
    }

    // The lobby of the new match, left again for the multiplayer menu.
    const size_t lobby = LogLineAfter(log, "GIMultiGameLobby: shown", 0);
    ASSERT_NE(lobby, std::string::npos) << log;
    EXPECT_NE(LogLineAfter(log, "GIMultiGameLobby: 1 row occupied", lobby), std::string::npos) << log;
    const size_t tree = LogLineAfter(log, "GVMainMenu::interface 2", lobby);
    const size_t battle = LogLineAfter(log, "GIAchievements: order of battle rows 12 16 9 3 14", tree);
    const size_t difficulty = LogLineAfter(log, "GIAchievements: difficulty page, 1 highlighted", battle);
    // Escape on the difficulty page: the order of battle again, then the mission list as it was.
    const size_t backToBattle = LogLineAfter(log, "GIAchievements: order of battle rows 12 16 9 3 14", difficulty);
    const size_t backToList = LogLineAfter(log, "GVMainMenu::interface 2", backToBattle);
    ASSERT_NE(backToList, std::string::npos) << log;
    // The second mission's order of battle: its destroyer, as it is.
    const size_t battle2 = LogLineAfter(log, "GIAchievements: order of battle rows 3", backToList);
    ASSERT_NE(battle2, std::string::npos) << log;
    EXPECT_EQ(log.find("GGame: mission demo0"), std::string::npos) << "no mission starts by itself";
    const size_t options = LogLineAfter(log, "GIOptions: page 1, 9 rows", battle2);
    const size_t committed = LogLineAfter(log, "GIOptions: committed page 1", options);
    const size_t sound = LogLineAfter(log, "GIOptions: page 2, 4 rows", committed);
    const size_t discarded = LogLineAfter(log, "GIOptions: main page, 7 items", sound);
    const size_t left = LogLineAfter(log, "GIOptions: leave", discarded);
    ASSERT_NE(left, std::string::npos) << log;
    EXPECT_EQ(log.find("GIOptions: committed page 2"), std::string::npos) << "the sound step was discarded";
    // The clan tag typed and kept, then typed again and left: the first is what the profile holds.
    const size_t tag = LogLineAfter(log, "GIOptions: clan tag \"AB1\" accepted", options);
    EXPECT_NE(LogLineAfter(log, "GIOptions: committed page 0", tag), std::string::npos) << log;
    EXPECT_EQ(log.find("GIOptions: clan tag \"X"), std::string::npos) << "Escape left the second tag";
    std::string profiles;
    for (const auto& entry : std::filesystem::recursive_directory_iterator(home.Path()))
        if (entry.is_regular_file()) {
            std::ifstream file(entry.path(), std::ios::binary);
            std::ostringstream all;
            all << file.rdbuf();
            std::string bytes = all.str();
            std::vector<uint8_t> text;
            // The save folder's containers, read as the game reads them.
            if (!cSaveData::DecodeContainer(reinterpret_cast<uint8_t*>(bytes.data()), bytes.size(), text)) continue;
            const std::string content(text.begin(), text.end());
            if (content.find("ClanText") != std::string::npos) profiles += content;
        }
    EXPECT_NE(profiles.find("[\"ClanText\"] = \"AB1\""), std::string::npos) << profiles;
    // Every card of every library page was shown: naval academy (page 4), units (2), power-ups
    // (1), movies (3) and achievements (0).
    const std::map<int, std::set<std::string>> shown = ShownCards(log, left);
    for (const auto& [page, count] : std::map<int, size_t>{{4, 8}, {2, 13}, {1, 3}, {3, 4}, {0, 32}}) {
        std::string names;
        if (shown.count(page))
            for (const std::string& card : shown.at(page))
                names += " " + card;
        EXPECT_EQ(shown.count(page) ? shown.at(page).size() : 0, count)
            << "cards of library page " << page << ":" << names;
    }
    const size_t boards = LogLineAfter(log, "GILeaderboards: read board 20 mode 0: 1627", left);
    EXPECT_NE(LogLineAfter(log, "GVMainMenu::interface 10", boards), std::string::npos) << log;
    const size_t achievements = LogLineAfter(log, "GVMainMenu: rewards before any play: the achievements page", left);
    EXPECT_NE(LogLineAfter(log, "GVMainMenu::interface 1", achievements), std::string::npos) << log;
    const size_t no = LogLineAfter(log, "GVMainMenu: quit answered 0", left);
    const size_t yes = LogLineAfter(log, "GVMainMenu: quit answered 1", no);
    ASSERT_NE(yes, std::string::npos) << log;
    EXPECT_NE(LogLineAfter(log, "GGame::state 19", yes), std::string::npos) << log;
    // From the main menu on (the game's start loads the scene's own textures, of other folks'
    // concern), nothing the screens ask for may be missing.
    const size_t menu = LogLineAfter(log, "GVMainMenu::interface 1", 0);
    ASSERT_NE(menu, std::string::npos) << log;
    for (const char* fault : {"GUI: no text for", "GUI: texts overlap", "Nem sikerult", "cGuiMovie:",
                              "Movie file not found", "TEXTURE NOT FOUND", "Atlas file not found", "file not found"})
        EXPECT_EQ(log.find(fault, menu), std::string::npos)
            << fault << "\n"
            << log.substr(std::min(log.find(fault, menu), log.size()), 2000);
    // The screens' layouts load with the front end: none of the pictures they name may be missing
    // (the background sea's sky model names three placeholder textures the demo does not ship;
    // they are the sky's concern, not the screens').
    const size_t frontEnd = LogLineAfter(log, "GGame::state 4", 0);
    ASSERT_NE(frontEnd, std::string::npos) << log;
    const std::string missingTexture = "TEXTURE NOT FOUND:";
    for (size_t at = log.find(missingTexture, frontEnd); at != std::string::npos;
         at = log.find(missingTexture, at + 1)) {
        const std::string name =
            log.substr(at + missingTexture.size(), log.find('\n', at) - at - missingTexture.size());
        EXPECT_EQ(name.rfind("sky/skyboxdummy", 0), 0u) << "missing picture " << name;
    }
    // Every capture looked at the screens' texts.
    size_t checks = 0;
    for (size_t at = log.find("texts checked for overlaps", menu); at != std::string::npos;
         at = log.find("texts checked for overlaps", at + 1))
        ++checks;
    EXPECT_EQ(checks, script.captures.size()) << log;
}
