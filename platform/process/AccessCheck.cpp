#include "platform/process/AccessCheck.h"

namespace platform {

namespace {

std::optional<eAccessCheck> g_answer;

} // namespace

eAccessCheck VerifyAccess(const std::string&) {
    return g_answer.value_or(eAccessCheck::kUnavailable);
}

void SetAccessCheckAnswer(std::optional<eAccessCheck> answer) {
    g_answer = answer;
}

} // namespace platform
