#include "app/CommandLine.h"

#include "platform/env/Environment.h"

std::string BuildCommandLineText() {
    std::string text = "cachedload";
    std::string extra;
    if (platform::GetEnvironmentValue("VARDECK_CMDLINE", extra) && !extra.empty()) text += " " + extra;
    return text;
}
