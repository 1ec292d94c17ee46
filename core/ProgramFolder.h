#pragma once
// The process-wide program folder: the folder of the running program file, recorded once at
// start-up by the application's Init.
#include "core/String.h"

// Records the folder of the program file (with a trailing "/"); empty when it cannot be read.
void SetProgramFolder();
const cString& GetProgramFolder();
