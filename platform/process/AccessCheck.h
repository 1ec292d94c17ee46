#pragma once
// The parental-control access check in place of the Windows Game Explorer. There is no such
// service here, so the check answers "unavailable" and the caller skips it, as it does on a
// machine without the Game Explorer. Tests can make it refuse, to reach the refusal path.
#include <optional>
#include <string>

namespace platform {

enum class eAccessCheck {
    kUnavailable, // the service cannot be reached: the check is skipped
    kAllowed,
    kRefused,
};

// Whether the current user may run the program file at programPath.
eAccessCheck VerifyAccess(const std::string& programPath);
// Makes VerifyAccess give the answer (tests); nullopt restores the default.
void SetAccessCheckAnswer(std::optional<eAccessCheck> answer);

} // namespace platform
