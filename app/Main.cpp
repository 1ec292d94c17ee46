// Process entry: runs the application object through its life, then tears down the singletons.
// The process's own command line is not read; the application always gets "cachedload".
#include "app/SkeletonAppTessmark.h"
#include "core/SingletonRegistry.h"
#include "platform/process/QuitSignal.h"
#include "platform/window/SysWindowSystem.h"

int main() {
    platform::InstallQuitSignalHandlers();
    {
        cSkeletonAppTessmark app;
        app.Init(0, "cachedload");
        app.Run();
        app.Deinit();
    }
    DestroySingletons();
    platform::ShutdownWindowSystem();
    return 0;
}
