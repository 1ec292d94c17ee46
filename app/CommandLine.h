#pragma once
// The command-line text that the application and the game object parse. The process's own
// arguments are not read: the text is always "cachedload", followed by a blank and the words of
// the environment value VARDECK_CMDLINE when it is set and not empty. That value is how tests and
// developers reach the other switches ("1frame", "fixfps", "singlethread", "skipLogos" ...).
#include <string>

std::string BuildCommandLineText();
