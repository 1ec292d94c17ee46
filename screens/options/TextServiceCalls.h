#pragma once
// The online service's on-screen keyboard and text verification, as the clan-tag entry uses them.
// Both run as operations that the caller polls. Until a service installs its own, the local
// stand-in answers: its keyboard completes cancelled at once (there is no on-screen keyboard on
// this platform) and its verification accepts every string.
#include <cstdint>
#include <string>

class cTextServiceCalls {
public:
    // Operation states.
    enum : int32_t { kIdle = 0, kInProgress = 1, kSucceeded = 2, kCancelled = 3 };
    // The verification result of an operation that ended without a result list.
    static constexpr int32_t kNoResult = -1;

    virtual ~cTextServiceCalls() = default;

    // The installed calls, or the local stand-in when none is installed.
    static cTextServiceCalls& Get();
    static void Install(cTextServiceCalls* calls);

    // Opens the keyboard for a user with a default text; the result holds at most capacity - 1
    // characters.
    virtual void OpenKeyboard(int32_t user, const std::u16string& defaultText, int32_t capacity) = 0;
    virtual int32_t KeyboardState() const = 0;
    virtual std::u16string KeyboardResult() const = 0;
    // Verifies one string for a locale.
    virtual void VerifyString(const std::u16string& text, const char* locale) = 0;
    virtual int32_t VerifyState() const = 0;
    // The first result code (0 accepted), or kNoResult.
    virtual int32_t VerifyResult() const = 0;
    // Cancels both operations.
    virtual void Cancel() = 0;
};
