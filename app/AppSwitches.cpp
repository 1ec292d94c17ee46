#include "app/AppSwitches.h"

#include "online/NetworkClient.h"
#include "online/OnlineService.h"
#include "platform/socket/Sockets.h"

#include <cstdint>
#include <limits>

sAppSwitches g_AppSwitches;

void ResetAppSwitches() {
    g_AppSwitches = sAppSwitches();
}

void ApplyNetworkSwitches() {
    uint32_t ownAddress = 0;
    if (platform::ParseIpv4(g_AppSwitches.address, ownAddress)) {
        cOnlineService::Get().ownIPv4 = platform::HostToNetLong(ownAddress);
        SetDefaultBindAddress(ownAddress);
    }
    if (g_AppSwitches.localPort > 0 && g_AppSwitches.localPort <= 65532)
        platform::SetPortBase(static_cast<uint16_t>(g_AppSwitches.localPort));
    if (g_AppSwitches.connectPort > 0) SetConnectPort(static_cast<uint16_t>(g_AppSwitches.connectPort));
}

int32_t ParsePortNumber(const char* text) {
    constexpr int64_t kMaxPort = 65535;
    int64_t value = 0;
    for (const char* p = text; p && *p >= '0' && *p <= '9'; ++p) {
        value = value * 10 + (*p - '0');
        if (value > kMaxPort) return 0;
    }
    return static_cast<int32_t>(value);
}

int32_t ParseLeadingInt(const char* text) {
    if (!text) return 0;
    const char* p = text;
    while (*p == ' ' || *p == '\t' || *p == '\n' || *p == '\r' || *p == '\f' || *p == '\v')
        ++p;
    bool negative = false;
    if (*p == '+' || *p == '-') negative = *p++ == '-';
    // Accumulate toward the limit so that long digit runs saturate rather than overflow.
    const int64_t limit =
        negative ? -static_cast<int64_t>(std::numeric_limits<int32_t>::min()) : std::numeric_limits<int32_t>::max();
    int64_t value = 0;
    for (; *p >= '0' && *p <= '9'; ++p) {
        value = value * 10 + (*p - '0');
        if (value >= limit) {
            value = limit;
            while (p[1] >= '0' && p[1] <= '9')
                ++p;
        }
    }
    return static_cast<int32_t>(negative ? -value : value);
}
