// Voice chat over the local service's null voice engine: the talker table and its limit, the
// priorities the mute flags and the system mute list give, the local talker registered on the
// twentieth update, batches of twenty packets, received voice outside play and the lobby, the
// headset notice and the voice masks.
#include "support/OnlineFixture.h"

#include "core/IdList.h"
#include "net/VoiceServices.h"

#include <gtest/gtest.h>

#include <vector>

// The online layer's voice services (the game registers them with its session manager).
void RegisterOnlineVoiceServices();

namespace {

class VoiceChat : public cOnlineFixture {
protected:
    void SetUp() override {
        cOnlineFixture::SetUp();
        sessions->voiceWindowOpen = [this] { return windowOpen; };
        sessions->sendVoice = [this](uint64_t talker, const std::vector<std::array<uint8_t, 10>>& packets) {
            sent.emplace_back(talker, packets.size());
        };
        sessions->sendVoiceChange = [this](MVoiceChangeMsg& message) { headsetNotices.push_back(message.voiceState); };
        sessions->ResetVoice(true);
        ASSERT_TRUE(sessions->IsVoiceEnabled());
        engine = service->VoiceEngine();
        ASSERT_NE(engine, nullptr);
    }
    CVoiceChat& Voice() { return sessions->Voice(); }

    bool windowOpen = true;
    cVoiceEngine* engine = nullptr;
    std::vector<std::pair<uint64_t, size_t>> sent;
    std::vector<bool> headsetNotices;
};

TEST_F(VoiceChat, TheTalkerTableKeepsOneEntryPerIdFillsGapsFromTheEndAndStopsAtSixteen) {
    sessions->AddTalker(11);
    sessions->AddTalker(11);
    EXPECT_EQ(Voice().talkerCount, 1);
    sessions->AddTalker(12);
    sessions->AddTalker(13);
    sessions->RemoveTalker(11);
    ASSERT_EQ(Voice().talkerCount, 2);
    EXPECT_EQ(Voice().talkers[0].id, 13u);
    EXPECT_EQ(Voice().talkers[1].id, 12u);
    EXPECT_EQ(Voice().UnregisterRemoteTalker(99), static_cast<int32_t>(0x80004005u));
    for (uint64_t id = 100; id < 114; ++id)
        sessions->AddTalker(id);
    EXPECT_EQ(Voice().talkerCount, 16);
    EXPECT_NE(Voice().RegisterRemoteTalker(500), 0);
    EXPECT_EQ(Voice().talkerCount, 16);
    EXPECT_EQ(engine->RemoteCount(), 16);
}

TEST_F(VoiceChat, TheLocalTalkerComesOnTheTwentiethUpdateAndMutesSilenceTalkers) {
    sessions->AddTalker(21);
    sessions->AddTalker(22);
    Frames(20);
    EXPECT_FALSE(engine->IsLocalRegistered(0));
    Frames(1);
    EXPECT_TRUE(engine->IsLocalRegistered(0));
    EXPECT_EQ(engine->LocalModes(0), cVoiceEngine::kModeChat);
    // The allowed local user 0 hears the talker at priority 0 (its user index).
    sessions->AddTalker(23);
    EXPECT_EQ(engine->Priority(23, 0), 0);
    sessions->SetTalkerSystemMute(23, 0, true);
    EXPECT_EQ(engine->Priority(23, 0), -1);
    sessions->SetTalkerSystemMute(23, 0, false);
    EXPECT_EQ(engine->Priority(23, 0), 0);
    sessions->SetTalkerBlockedForFirstPlayer(23, 0, 0, true);
    EXPECT_EQ(engine->Priority(23, 0), -1);
    // The system mute list: muted talkers get -1 for user 0, the others 0.
    service->mutedIds = {22};
    service->PushNotification(CVoiceChat::kNotifyMuteListChanged, 0);
    Frames(1);
    EXPECT_EQ(engine->Priority(22, 0), -1);
    EXPECT_EQ(engine->Priority(21, 0), 0);
    EXPECT_EQ(engine->Priority(23, 0), 0);
    EXPECT_TRUE(sessions->IsPlayerMuted(22));
    EXPECT_FALSE(sessions->IsPlayerMuted(21));
}

TEST_F(VoiceChat, VoiceGoesOutInBatchesOfTwentyPacketsOnlyWhileThePlayerTalks) {
    Frames(21);
    engine->captured.assign(190, 7);
    Frames(1);
    EXPECT_TRUE(sent.empty()) << "nobody talks";
    engine->localTalking = true;
    Frames(1);
    EXPECT_EQ(sessions->voiceBatch.size(), 19u);
    EXPECT_TRUE(sent.empty());
    engine->captured.assign(10, 8);
    Frames(1);
    ASSERT_EQ(sent.size(), 1u);
    EXPECT_EQ(sent[0].second, 20u);
    EXPECT_EQ(sent[0].first, online->GetUserXuid());
    EXPECT_TRUE(sessions->voiceBatch.empty());
}

// A local-network player talks too, under an id of its own: it has no online id, and the session
// names its talkers by id.
TEST_F(VoiceChat, ALocalNetworkPlayerTalksUnderAnIdOfItsOwn) {
    sessions->SetOnlineMode(CSessionManagerBase::kModeSystemLink);
    sessions->AddSystemLinkLocalPlayer(0);
    const uint64_t id = sessions->GetLocalPlayers().front().xuid;
    EXPECT_EQ(id >> 56, 0x5Cu);
    EXPECT_NE(id, online->GetUserXuid());
    Frames(21);
    engine->localTalking = true;
    engine->captured.assign(200, 7);
    Frames(1);
    ASSERT_EQ(sent.size(), 1u);
    EXPECT_EQ(sent[0].first, id);
    EXPECT_EQ(sent[0].second, 20u);
}

// The session's voice message carries each 10-byte packet as a record of two 32-bit words and a
// 16-bit one, each the little-endian image of its bytes; received, the packets come out as sent.
TEST_F(VoiceChat, TheSessionsVoiceRecordsReachTheEngineAsTheirPackets) {
    cIdList voice;
    voice.id = 41;
    voice.records = {cIdRecord{0x04030201u, 0x08070605u, 0x0A09u}, cIdRecord{0xFFu, 0u, 0x0100u}};
    RegisterOnlineVoiceServices();
    ASSERT_NE(cVoiceServices::Current(), nullptr);
    cVoiceServices::Current()->PlayVoice(voice);
    cVoiceServices::SetCurrent(nullptr);
    ASSERT_EQ(engine->submitted.size(), 2u);
    EXPECT_EQ(engine->submitted[0].first, 41u);
    EXPECT_EQ(engine->submitted[0].second, (std::vector<uint8_t>{1, 2, 3, 4, 5, 6, 7, 8, 9, 10}));
    EXPECT_EQ(engine->submitted[1].second, (std::vector<uint8_t>{0xFF, 0, 0, 0, 0, 0, 0, 0, 0, 1}));
}

TEST_F(VoiceChat, ReceivedVoiceIsPlayedOnlyInPlayOrTheLobby) {
    const std::vector<std::array<uint8_t, 10>> packets(3, std::array<uint8_t, 10>{1, 2, 3});
    windowOpen = false;
    sessions->ReceiveVoiceData(31, packets);
    EXPECT_TRUE(engine->submitted.empty());
    windowOpen = true;
    sessions->ReceiveVoiceData(31, packets);
    ASSERT_EQ(engine->submitted.size(), 3u);
    EXPECT_EQ(engine->submitted[2].first, 31u);
    EXPECT_EQ(engine->submitted[2].second.size(), 10u);
    // Only friends are heard while friends-only is set.
    sessions->friendsOnly = true;
    sessions->ReceiveVoiceData(31, packets);
    EXPECT_EQ(engine->submitted.size(), 3u);
}

TEST_F(VoiceChat, AHeadsetChangeIsAnnouncedOnceInLiveModeAndMasksTakeOnlyKnownNames) {
    Frames(1);
    EXPECT_EQ(headsetNotices, std::vector<bool>{false});
    Frames(1);
    EXPECT_EQ(headsetNotices.size(), 1u);
    engine->headset = true;
    Frames(1);
    EXPECT_EQ(headsetNotices, (std::vector<bool>{false, true}));
    EXPECT_FALSE(sessions->SetVoiceMask("voice_mask_anonymous", 0));
    EXPECT_EQ(*sessions->GetVoiceMask(0), "voice_mask_anonymous");
    sessions->SetVoiceMask("a voice nobody has", 0);
    EXPECT_EQ(*sessions->GetVoiceMask(0), "voice_mask_anonymous");
    EXPECT_EQ(*sessions->GetVoiceMask(1), "voice_mask_none");
    EXPECT_EQ(sessions->GetVoiceMaskNames().size(), 12u);
    sessions->ReleaseVoice();
    EXPECT_FALSE(sessions->IsVoiceEnabled());
    EXPECT_EQ(service->VoiceEngine(), nullptr);
}

TEST_F(VoiceChat, AnEngineTheServiceRefusesLeavesVoiceOff) {
    sessions->ReleaseVoice();
    service->voiceEngineAnswer = 0x80004005u;
    sessions->InitVoice();
    EXPECT_FALSE(sessions->IsVoiceEnabled());
    sessions->AddTalker(5);
    EXPECT_EQ(Voice().talkerCount, 0);
    EXPECT_FALSE(sessions->IsTalking(5, 0));
}

} // namespace
