// The SDL input backend with events pushed into SDL's queue, as the window's events arrive.
#include "platform/input/sdl/SdlInput.h"

#include "core/SingletonRegistry.h"
#include "media/DirectInputSystem.h"
#include "media/InputActionMap.h"

#include <SDL.h>
#include <gtest/gtest.h>

#include <cstdlib>

namespace {

class SdlInputTest : public ::testing::Test {
protected:
    void SetUp() override {
        setenv("SDL_VIDEODRIVER", "offscreen", 1);
        videoStarted = SDL_InitSubSystem(SDL_INIT_VIDEO) == 0;
        std::unique_ptr<platform::cSdlInput> sdl = platform::cSdlInput::Create();
        ASSERT_NE(sdl, nullptr) << SDL_GetError();
        platform::InstallInputBackend(std::move(sdl));
    }
    void TearDown() override {
        DestroySingletons();
        platform::ShutdownInputBackend();
        if (videoStarted) SDL_QuitSubSystem(SDL_INIT_VIDEO);
    }
    static void Push(SDL_Event event) { ASSERT_EQ(SDL_PushEvent(&event), 1) << SDL_GetError(); }
    bool videoStarted = false;
};

} // namespace

TEST_F(SdlInputTest, AKeyAndAWheelNotchReachTheActionsAsDirectInputCodes) {
    cDirectInputSystem::Init();
    cInputDeviceManager* manager = cInputDeviceManager::Instance();
    manager->SetRequest(0, 1);
    manager->SetRequest(1, 1);
    cInputActionMap* map = GetInputManager();
    map->DefineAction(29, {-1}, false);
    map->AddBinding(29, {0, 0, nullptr, 87, false}, {}, {}, 1.0f);
    map->DefineAction(40, {-1}, false);
    map->AddBinding(40, {1, 0, nullptr, 10, false}, {}, {}, 1.0f);
    map->Update(0.0f);

    SDL_Event key{};
    key.type = SDL_KEYDOWN;
    key.key.state = SDL_PRESSED;
    key.key.keysym.scancode = SDL_SCANCODE_F11;
    key.key.keysym.sym = SDLK_F11;
    Push(key);
    SDL_Event wheel{};
    wheel.type = SDL_MOUSEWHEEL;
    wheel.wheel.y = 1;
    wheel.wheel.direction = SDL_MOUSEWHEEL_NORMAL;
    Push(wheel);
    map->Update(1.0f / 60.0f);
    EXPECT_TRUE(map->IsActionDown(29));
    EXPECT_FLOAT_EQ(manager->GetAssignedDevice(1, 0)->GetValue(10), -1.2f);
    EXPECT_FLOAT_EQ(map->GetActionValue(40), -1.2f);

    key.type = SDL_KEYUP;
    key.key.state = SDL_RELEASED;
    Push(key);
    map->Update(1.0f / 60.0f);
    EXPECT_FALSE(map->IsActionActive(29));
    EXPECT_EQ(map->GetActionValue(40), 0.0f); // the wheel's delta was the last frame's
    SDL_FlushEvents(SDL_FIRSTEVENT, SDL_LASTEVENT);

    char name[256];
    EXPECT_GT(platform::GetKeyNameTextA((87 << 16) | 1, name, sizeof(name)), 0);
    EXPECT_STREQ(name, "F11");
    EXPECT_GT(platform::GetKeyNameTextA((28 << 16) | (1 << 24) | 1, name, sizeof(name)), 0);
    EXPECT_STREQ(name, "Keypad Enter");
}

TEST_F(SdlInputTest, APressAndReleaseBetweenTwoFramesCountsAsOnePress) {
    cDirectInputSystem::Init();
    cInputDeviceManager* manager = cInputDeviceManager::Instance();
    manager->SetRequest(0, 1);
    cInputActionMap* map = GetInputManager();
    map->DefineAction(29, {-1}, false);
    map->AddBinding(29, {0, 0, nullptr, 87, false}, {}, {}, 1.0f);
    map->Update(0.0f);

    // A 12 ms tap on a frame that takes 300 ms: both events are queued before the next read.
    SDL_Event key{};
    key.type = SDL_KEYDOWN;
    key.key.state = SDL_PRESSED;
    key.key.keysym.scancode = SDL_SCANCODE_F11;
    key.key.keysym.sym = SDLK_F11;
    Push(key);
    key.type = SDL_KEYUP;
    key.key.state = SDL_RELEASED;
    Push(key);
    map->Update(0.3f);
    EXPECT_TRUE(map->IsActionDown(29));
    // Only once: the next frame sees the key up.
    map->Update(0.3f);
    EXPECT_FALSE(map->IsActionDown(29));
    EXPECT_FALSE(map->IsActionActive(29));

    // A key held across the read stays down, and its release shows at the read after it.
    key.type = SDL_KEYDOWN;
    key.key.state = SDL_PRESSED;
    Push(key);
    map->Update(0.3f);
    EXPECT_TRUE(map->IsActionDown(29));
    map->Update(0.3f);
    EXPECT_TRUE(map->IsActionActive(29));
    key.type = SDL_KEYUP;
    key.key.state = SDL_RELEASED;
    Push(key);
    map->Update(0.3f);
    EXPECT_FALSE(map->IsActionActive(29));

    // The mouse's buttons keep a click the same way (the menus take clicks from this state).
    std::unique_ptr<platform::cDirectInputDevice8> mouse =
        platform::GetInputBackend()->DirectInput()->CreateDevice(platform::GUID_SysMouse);
    ASSERT_NE(mouse, nullptr);
    platform::sMouseState2 state;
    ASSERT_EQ(mouse->GetDeviceState(sizeof(state), &state), platform::DI_OK);
    SDL_Event click{};
    click.type = SDL_MOUSEBUTTONDOWN;
    click.button.button = SDL_BUTTON_LEFT;
    click.button.state = SDL_PRESSED;
    Push(click);
    click.type = SDL_MOUSEBUTTONUP;
    click.button.state = SDL_RELEASED;
    Push(click);
    SDL_PumpEvents();
    ASSERT_EQ(mouse->GetDeviceState(sizeof(state), &state), platform::DI_OK);
    EXPECT_EQ(state.buttons[0], 0x80);
    EXPECT_EQ(state.buttons[1], 0);
    ASSERT_EQ(mouse->GetDeviceState(sizeof(state), &state), platform::DI_OK);
    EXPECT_EQ(state.buttons[0], 0);
    SDL_FlushEvents(SDL_FIRSTEVENT, SDL_LASTEVENT);
}
