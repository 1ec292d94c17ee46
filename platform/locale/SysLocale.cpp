#include "platform/locale/SysLocale.h"

#include <cstdlib>

namespace platform {

std::string SysTerritoryOfLocale(const char* locale) {
    if (!locale) return {};
    // language[_territory][.codeset][@modifier]
    std::string name(locale);
    size_t end = name.find_first_of(".@");
    if (end != std::string::npos) name.resize(end);
    size_t underscore = name.find('_');
    if (underscore == std::string::npos) return {};
    std::string territory = name.substr(underscore + 1);
    for (char& c : territory) {
        if (c >= 'a' && c <= 'z') c = static_cast<char>(c - 'a' + 'A');
    }
    return territory;
}

std::string SysGetUserTerritory() {
    for (const char* variable : {"LC_ALL", "LC_MESSAGES", "LANG"}) {
        const char* value = std::getenv(variable);
        if (value && *value) return SysTerritoryOfLocale(value);
    }
    return {};
}

} // namespace platform
