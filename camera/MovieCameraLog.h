#pragma once
// The movie camera's log file, "moviecamera.log" in the working folder: the deck-limit editor
// appends the limits it captures there for pasting into the class tables.
#include <string>

// Appends the text and a line break; the first entry of a program run is preceded by the line
// "********". An entry that cannot be written is lost without a report.
void AppendMovieCameraLog(const std::string& text);

// Makes the next entry the first of a run again (for tests that run many cameras in one process).
void ResetMovieCameraLogRun();
