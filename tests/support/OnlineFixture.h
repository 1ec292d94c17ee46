#pragma once
// The online layer of one machine for tests: a fresh in-process online service on a clock set by
// hand, an online system manager whose user "Ann" is signed in online and active, and a session
// manager in LIVE mode with that user registered. Frame steps the service, the system manager and
// the session manager once; datagrams travel through the process's socket backend (the null
// backend of the headless test run).
#include "online/OnlineService.h"
#include "online/SessionManager.h"
#include "online/XenonSystemManager.h"
#include "platform/socket/Sockets.h"

#include <gtest/gtest.h>

#include <memory>

class cOnlineFixture : public ::testing::Test {
protected:
    void SetUp() override {
        platform::InstallSocketBackend(nullptr);
        auto owned = std::make_unique<cOnlineService>();
        service = owned.get();
        service->clock = [this] { return now; };
        cOnlineService::Install(std::move(owned));
        online = new XenonSystemManager();
        online->SetSignedInUser(cString("Ann"));
        sessions = new CSessionManager(nullptr);
        sessions->SetOnlineMode(CSessionManagerBase::kModeLive);
        sessions->ResetLocalPlayers();
    }
    void TearDown() override {
        delete sessions;
        delete online;
        cOnlineService::Install(nullptr);
        platform::InstallSocketBackend(nullptr);
    }
    // count frames of step seconds each.
    void Frames(int32_t count, double step = 0.02) {
        for (int32_t i = 0; i < count; ++i) {
            now += step;
            online->Update();
            sessions->Update(static_cast<float>(step));
        }
    }

    double now = 1000.0;
    cOnlineService* service = nullptr;
    XenonSystemManager* online = nullptr;
    CSessionManager* sessions = nullptr;
};
