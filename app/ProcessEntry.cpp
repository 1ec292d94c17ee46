#include "app/ProcessEntry.h"

#include "app/CommandLine.h"
#include "app/SkeletonAppTessmark.h"
#include "app/StartupLanguage.h"
#include "core/DebugLog.h"
#include "core/SingletonRegistry.h"
#include "core/random/RandomThreads.h"
#include "online/OnlineUser.h"
#include "platform/env/Environment.h"
#include "platform/folders/UserFolders.h"
#include "platform/input/InputBackend.h"
#include "platform/process/AccessCheck.h"
#include "platform/process/InstanceLock.h"
#include "platform/process/ProcessPaths.h"
#include "platform/process/QuitSignal.h"
#include "platform/window/SysWindowSystem.h"
#include "scene/SceneGeometryFactory.h"

#include <cstdio>
#include <cstring>
#include <string>

namespace {

// The world step's workers log too: the text and its line end go out under one hold of the
// stream, or another thread's line lands between them and two lines run together.
void WriteLogLine(const char* line) {
    flockfile(stderr);
    std::fputs(line, stderr);
    const size_t length = std::strlen(line);
    if (length == 0 || line[length - 1] != '\n') std::fputc('\n', stderr);
    funlockfile(stderr);
    platform::NoteInputLogLine(line);
}

// A scripted run that does not show its log still waits for lines of it.
void NoteLogLine(const char* line) {
    platform::NoteInputLogLine(line);
}

} // namespace

void InstallStderrLogSink() {
    std::string value;
    if (platform::GetEnvironmentValue("VARDECK_LOG", value) && value == "1")
        SetDebugLogSink(&WriteLogLine);
    else if (platform::HasInputScript())
        SetDebugLogSink(&NoteLogLine);
}

int RunProcess() {
    std::string programPath;
    platform::GetProgramPath(programPath);
    if (platform::VerifyAccess(programPath) == platform::eAccessCheck::kRefused) return 0;

    InitRandomThreads();
    const bool registered = RegisterRandomThread() != 0;

    platform::cInstanceLock lock;
    if (!platform::IsHeadlessRun() && lock.Acquire(platform::GetLockFolder(std::string()), kInstanceLockName) ==
                                          platform::eInstanceLock::kAlreadyRunning) {
        const sAlreadyRunningText message = GetAlreadyRunningText(GetStartupLanguage());
        platform::GetWindowSystem()->MessageBox(nullptr, message.text, message.caption, platform::MB_ICONERROR);
        platform::ShutdownWindowSystem();
        return 0;
    }

    platform::InstallQuitSignalHandlers();
    InstallStderrLogSink();
    g_DefaultGeometryFactory = GetSceneGeometryFactory();

    const std::string commandLine = BuildCommandLineText();
    std::fprintf(stderr, "Command line: %s\n", commandLine.c_str());
    int exitCode = 0;
    {
        // The program's own online service: its user signed in, its files in the user's folder.
        std::string documents;
        platform::GetDocumentsFolder(documents);
        cOnlineService::Install(MakeLocalOnlineService(documents));
        cSkeletonAppTessmark app;
        if (!app.Init(0, commandLine.c_str())) {
            platform::GetWindowSystem()->MessageBox(nullptr, app.FailureText(), "Error", platform::MB_ICONERROR);
            exitCode = 1;
        } else {
            app.Run();
        }
        app.Deinit();
    }
    DestroySingletons();
    cOnlineService::Install(nullptr);
    SetDebugLogSink(nullptr);
    platform::ShutdownWindowSystem();
    lock.Release();
    if (registered) UnregisterRandomThread();
    ShutdownRandomThreads();
    return exitCode;
}
