// A small program for the load-test watchdog's tests, whose time-out ends the whole process:
// "LoadTestHelper <time-out ms> hang" starts a load test and never quits, so the watchdog must end
// it with code 3; "LoadTestHelper <time-out ms> quit" quits shortly after the start and ends with 0.
#include "core/Automation.h"
#include "core/SingletonRegistry.h"

#include <atomic>
#include <chrono>
#include <cstdlib>
#include <cstring>
#include <thread>

int main(int argc, char** argv) {
    if (argc < 3) return 2;
    static std::atomic<bool> quit{false};
    cAutomation* automation = GetAutomation();
    automation->SetQuitFlag(&quit);
    automation->SetWatchdogTiming(std::atoi(argv[1]), 10);
    StartLoadTest("LoadWaitQuit:usa,1");
    if (std::strcmp(argv[2], "quit") == 0) {
        std::this_thread::sleep_for(std::chrono::milliseconds(50));
        quit = true;
        automation->JoinWatchdog();
        DestroySingletons();
        return 0;
    }
    // A hang: far longer than any time-out the tests use.
    std::this_thread::sleep_for(std::chrono::seconds(30));
    return 1;
}
