#pragma once
// The body of the process: the access check (skipped when the service is unavailable; a refusal
// ends the process with 0), the random-number thread table, the single-instance lock (another
// running copy gets the localised "already running" message and the process ends with 0), the
// default geometry factory, then the application object's Init, Run, Deinit and destruction, the
// teardown of the remaining singletons, the lock and the random table.
//
// The main thread is not pinned to the first processor: threads inherit their creator's affinity,
// so the worker pool, physics and drawing would all share that one core.

// The name of the single-instance lock.
constexpr const char* kInstanceLockName = "TessmarkThreadMutex";

// The process's exit code: 0 for a normal end (and for the two early ends above), 1 when start-up
// could not make the window or its drawing device.
int RunProcess();
// With the environment value VARDECK_LOG=1 the diagnostic log goes to stderr, one line per entry.
void InstallStderrLogSink();
