#pragma once
// SIGINT and SIGTERM ask the program to end cleanly: the handler only raises a flag, which the
// message loop turns into its quit request, so the frame in progress finishes and shut-down runs
// in order. The handlers are one-shot: a second signal ends the process the default way, so a
// program that no longer reaches its loop can still be stopped.
namespace platform {

void InstallQuitSignalHandlers();
bool IsQuitSignalled();
// Lowers the flag again (tests).
void ClearQuitSignal();

} // namespace platform
