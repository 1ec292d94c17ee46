// The names of the online session manager's stored failure codes.
#include "online/SessionManager.h"

#include <gtest/gtest.h>

#include <string>

TEST(SessionErrorNames, EachCodeHasItsName) {
    CSessionManager manager(nullptr);
    EXPECT_EQ(manager.GetErrorName(), "");
    const struct {
        uint32_t code;
        const char* name;
    } cases[] = {
        {0x60192009u, "sys_link_no_cable_err"},
        {0x80151000u, "live_err_connection_lost"},
        {0x80151004u, "live_err_connection_lost"},
        {0x80151001u, "live_err_cannot_access_service"},
        {0x80151002u, "live_err_unknown"},
        {0x80151003u, "live_err_servers_too_busy"},
        {0x80151005u, "live_err_duplicate_logon"},
        {0x80151006u, "live_err_invalid_user"},
        {0x80155100u, "live_err_invalid_session_id"},
        {0x80155109u, "Session Match overflow"},
        {0x80004005u, "live_err_unknown"},
    };
    for (const auto& c : cases) {
        manager.errorCode = static_cast<int32_t>(c.code);
        EXPECT_EQ(manager.GetErrorName(), c.name) << std::hex << c.code;
    }
    manager.updateRequired = true;
    EXPECT_EQ(manager.GetErrorName(), "live_err_update_required");
    manager.updateRequired = false;

    manager.errorAcknowledged = true;
    EXPECT_EQ(manager.ClearError(true), 0);
    EXPECT_EQ(manager.GetErrorName(), "live_err_unknown");
    EXPECT_TRUE(manager.IsErrorAcknowledged());
    EXPECT_EQ(manager.ClearError(false), 0);
    EXPECT_EQ(manager.GetErrorName(), "");
    EXPECT_FALSE(manager.IsErrorAcknowledged());
    // Without a failure an update request names nothing.
    manager.updateRequired = true;
    EXPECT_EQ(manager.GetErrorName(), "");
}
