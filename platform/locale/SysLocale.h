#pragma once
// The user's location, in place of the Windows geographical location: the territory of the
// user's locale setting.
#include <string>

namespace platform {

// The two-letter territory of the locale named by LC_ALL, LC_MESSAGES or LANG (the first that is
// set and not empty), upper-cased: "de_DE.UTF-8" gives "DE". Empty when the locale names none
// ("C", "POSIX", "en").
std::string SysGetUserTerritory();

// The territory part of one locale name, as above.
std::string SysTerritoryOfLocale(const char* locale);

} // namespace platform
