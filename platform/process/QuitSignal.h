#pragma once
// SIGINT and SIGTERM ask the program to end cleanly: the handler only raises a flag, which the
// message loop turns into its quit request, so the frame in progress finishes and shut-down runs
// in order. Further signals only raise the flag again: tools such as timeout send the signal to
// the process and to its group, so one request can arrive twice.
namespace platform {

void InstallQuitSignalHandlers();
bool IsQuitSignalled();
// Lowers the flag again (tests).
void ClearQuitSignal();

} // namespace platform
