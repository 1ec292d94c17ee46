#include "screens/options/TextServiceCalls.h"

namespace {

class cLocalTextServiceCalls : public cTextServiceCalls {
public:
    void OpenKeyboard(int32_t, const std::u16string&, int32_t) override { keyboard = kCancelled; }
    int32_t KeyboardState() const override { return keyboard; }
    std::u16string KeyboardResult() const override { return std::u16string(); }
    void VerifyString(const std::u16string&, const char*) override { verify = kSucceeded; }
    int32_t VerifyState() const override { return verify; }
    int32_t VerifyResult() const override { return verify == kSucceeded ? 0 : kNoResult; }
    void Cancel() override {
        keyboard = kIdle;
        verify = kIdle;
    }

private:
    int32_t keyboard = kIdle;
    int32_t verify = kIdle;
};

cLocalTextServiceCalls g_localCalls;
cTextServiceCalls* g_installedCalls = nullptr;

} // namespace

cTextServiceCalls& cTextServiceCalls::Get() {
    return g_installedCalls ? *g_installedCalls : static_cast<cTextServiceCalls&>(g_localCalls);
}

void cTextServiceCalls::Install(cTextServiceCalls* calls) {
    g_installedCalls = calls;
}
