#pragma once
// A host session and its client sessions in one process: real online transports over the
// in-process loopback network (host 127.0.0.1, clients 127.0.0.2 and up), each with a datagram
// transport of its own stepped by the test, and a small game of records for each session.
//
//     cSessionPair pair;            // the host hosts; no client yet
//     int32_t c = pair.AddClient(); // a client session that has found the host
//     pair.Join(c);                 // connects it and runs frames until its slot has arrived
//     pair.Frames(10);              // every session's Update and Step, then the wire
//
// Code that sends through the world's own session (g_World->session) is tested with that session
// in the host's place: cSessionPair pair(game.world.session) plays it with the pair's host records
// as its game while the pair lives, and shuts it down at the end.
//
// The records of a game: slot records 0-7, position records 0-7 and the position table that points
// at a seated slot's record or at the position's own. The game answers the session's questions
// from plain fields that the test sets.
#include "net/MultiPlayer.h"
#include "net/NetworkConsoleSend.h"
#include "net/PlayerRecord.h"
#include "net/SessionOwner.h"
#include "net/messages/PlayerInfoMsgs.h"
#include "online/OnlineService.h"
#include "online/SessionManager.h"
#include "online/SessionTransports.h"
#include "platform/socket/Sockets.h"
#include "platform/socket/null/NullSockets.h"
#include "support/NetworkTransports.h"

#include <array>
#include <cstring>
#include <functional>
#include <memory>
#include <string>
#include <vector>

class cTestSessionGame : public cSessionOwner {
public:
    cTestSessionGame() {
        for (int32_t i = 0; i < 8; ++i) {
            slots[i].slotIndex = i;
            positions[i].slotIndex = i;
            positions[i].open = true;
            positions[i].party = i % 2;
            table[i] = &positions[i];
        }
    }

    bool IsSceneViewOpen() const override { return sceneViewOpen; }
    void OnSessionModeChanged(int32_t mode) override { modeChanges.push_back(mode); }
    PlayerRecord* LocalPlayerRecord() const override {
        return localPosition >= 0 && localPosition < 8 ? table[localPosition] : nullptr;
    }
    bool HasGame() const override { return hasGame; }
    int32_t GameState() const override { return state; }
    void RequestState(int32_t request) override { requestedStates.push_back(request); }
    int32_t StepCounter() const override { return step; }
    float GameTime() const override { return gameTime; }
    bool HasScene() const override { return hasScene; }
    PlayerRecord* SlotRecord(int32_t slot) override { return slot >= 0 && slot < 8 ? &slots[slot] : nullptr; }
    PlayerRecord* OwnPositionRecord(int32_t position) override {
        return position >= 0 && position < 8 ? &positions[position] : nullptr;
    }
    PlayerRecord* PositionRecord(int32_t position) override {
        return position >= 0 && position < 8 ? table[position] : nullptr;
    }
    int32_t LocalSlot() const override { return localSlot; }
    int32_t LocalPosition() const override { return localPosition; }
    int32_t PositionCount() const override { return positionCount; }
    float PleaseWaitAge() const override { return pleaseWaitAge; }
    void RunMatchStartActions() override { ++matchStarts; }
    void CheckPlayersInGame() override { ++playerChecks; }
    void OnSessionLeft() override { ++sessionsLeft; }
    void ShowHighLatencyWarning() override { ++highLatencyWarnings; }
    const char* LocalPlayerName() const override { return name.c_str(); }
    void FillJoinInfo(MJoinInfo& info) const override {
        std::strncpy(info.name, name.c_str(), sizeof info.name - 1);
        info.onlineId = onlineId;
        info.rank = rank;
        info.isInvited = invited ? 1 : 0;
        std::strncpy(info.code, code.c_str(), sizeof info.code - 1);
        info.signedIn = signedIn;
        info.profileByte = profileByte;
        info.gameWords[0] = static_cast<uint32_t>(contentMask);
        info.gameWords[1] = static_cast<uint32_t>(contentMask >> 32);
    }
    void FillHostAnnouncement(MSessionInfo& info) const override {
        info.dropRateA = announcedDropRates[0];
        info.dropRateB = announcedDropRates[1];
        info.SetExtraValue(announcedId);
    }

    // --- players and lobby, scene and start ---
    void SeatPlayer(PlayerRecord* slotRecord, int32_t position) override {
        if (position >= 0 && position < 8) table[position] = slotRecord;
    }
    void ReleasePosition(int32_t position) override {
        if (position >= 0 && position < 8) table[position] = &positions[position];
    }
    void SetLocalSlot(int32_t slot) override { localSlot = slot; }
    void SetLocalPosition(int32_t position) override { localPosition = position; }
    struct sToldPlayer {
        int32_t index;
        std::string name, secondName;
        uint32_t valueA, valueB;
        bool flagA, flagB;
        int32_t valueC;
        std::array<uint32_t, 4> identity;
    };
    void SetSessionPlayer(int32_t index, const char* who, const char* secondName, uint32_t valueA, uint32_t valueB,
                          bool flagA, bool flagB, int32_t valueC, const std::array<uint32_t, 4>& identity) override {
        toldPlayers.push_back({index, who, secondName, valueA, valueB, flagA, flagB, valueC, identity});
    }
    // The players the session passed to the game, in order.
    std::vector<sToldPlayer> toldPlayers;
    void AddOnlinePlayer(uint64_t id, const char* who, bool invited) override {
        onlinePlayerChanges.push_back("+" + std::to_string(id) + " " + who + (invited ? " invited" : ""));
    }
    void RemoveOnlinePlayer(uint64_t id, const char* who) override {
        onlinePlayerChanges.push_back("-" + std::to_string(id) + " " + who);
    }
    // The online session's player list as the session changed it: "+id name [invited]", "-id name".
    std::vector<std::string> onlinePlayerChanges;
    int32_t CurrentGameMode() const override { return gameMode; }
    void ShowChatNotice(int32_t kind, const char* who, const char* other) override {
        chatNotices.push_back(std::to_string(kind) + " " + who + (other ? std::string(" ") + other : ""));
    }
    void OnPlayerRemoved(PlayerRecord& record) override { ++playersRemoved; }
    int32_t SceneCount() const override { return static_cast<int32_t>(scenes.size()); }
    const char* SceneFile(int32_t index) const override {
        return index >= 0 && index < SceneCount() ? scenes[static_cast<size_t>(index)].c_str() : nullptr;
    }
    const char* CurrentSceneFile() const override { return SceneFile(selectedScene); }
    int32_t SelectedScene() const override { return selectedScene; }
    void SelectMissionScene(int32_t index) override { selectedScene = index; }
    bool AddMissionScene(const char* path, int32_t index) override {
        ++scenesOffered;
        // A scene file this machine lacks is not added.
        if (missingScene == path) return false;
        scenes.emplace_back(path);
        return true;
    }
    int32_t OnlineSessionReadiness() const override { return readiness; }
    int32_t StartOverride() const override { return startOverride; }
    void SetStartOverride(int32_t value) override { startOverride = value; }
    void StartScene() override { ++scenesStarted; }
    void EndSceneForSession() override { ++scenesEnded; }
    void OnHostClosed(bool silent) override { ++hostClosed; }
    void SetMatchEnded() override { matchEnded = true; }
    void SetSubScene(const char* sub, int32_t number) override {
        subScene = sub ? sub : "";
        subSceneNumber = number;
    }

    // --- the match's messages ---
    void OnPlayerEvent(int32_t position, const char* event) override {
        playerEvents.push_back(std::to_string(position) + " " + event);
    }
    void ShowSessionMessage(MMultiMsg& message) override {
        shownTypes.push_back(message.type);
        if (onShown) onShown(message);
    }
    void OnSessionClosingStep(int32_t closingStep) override { closingSteps.push_back(closingStep); }
    void OnSessionResults(const MSessionManagerMsg& message) override {
        resultCounts.push_back(static_cast<int32_t>(message.results.size()));
    }
    // What the session's match messages asked of the game.
    std::vector<std::string> playerEvents;
    std::vector<int32_t> shownTypes;
    // Reads a shown message while it exists (the session deletes it afterwards).
    std::function<void(MMultiMsg&)> onShown;
    std::vector<int32_t> closingSteps;
    std::vector<int32_t> resultCounts;

    int32_t gameMode = 0;
    std::vector<std::string> scenes;
    int32_t selectedScene = -1;
    std::string missingScene;
    int32_t readiness = 0;
    int32_t startOverride = 0;
    std::vector<std::string> chatNotices;
    int32_t playersRemoved = 0;
    int32_t scenesOffered = 0;
    int32_t scenesStarted = 0;
    int32_t scenesEnded = 0;
    int32_t hostClosed = 0;
    bool matchEnded = false;
    // The weather the host named (MT_SUBSCENE).
    std::string subScene;
    int32_t subSceneNumber = 0;

    // Seats the slot's record on the position (the table then points at it).
    void Seat(int32_t slot, int32_t position) {
        slots[slot].position = position;
        slots[slot].party = positions[position].party;
        table[position] = &slots[slot];
    }

    std::array<PlayerRecord, 8> slots{};
    std::array<PlayerRecord, 8> positions{};
    std::array<PlayerRecord*, 8> table{};
    int32_t localSlot = -1;
    int32_t localPosition = -1;
    int32_t positionCount = 8;
    bool hasGame = true;
    bool hasScene = false;
    bool sceneViewOpen = false;
    int32_t state = kStateLobby;
    int32_t step = 0;
    float gameTime = 0.0f;
    float pleaseWaitAge = -1.0f;
    std::string name = "Player";
    uint64_t onlineId = 0;
    // The clan code and the voice bytes of the join information.
    std::string code;
    uint8_t signedIn = 0;
    uint8_t profileByte = 0;
    uint8_t rank = 1;
    bool invited = false;
    // The content packages the game reports as installed when it joins.
    uint64_t contentMask = 0;
    // What the game announces of itself as a host: its drop-rate counters and its id.
    std::array<int32_t, 2> announcedDropRates{};
    uint64_t announcedId = 0;

    std::vector<int32_t> modeChanges;
    std::vector<int32_t> requestedStates;
    int32_t matchStarts = 0;
    int32_t playerChecks = 0;
    int32_t sessionsLeft = 0;
    int32_t highLatencyWarnings = 0;
};

class cSessionPair {
public:
    static constexpr uint32_t kHostIp = 0x7F000001;

    struct sMachine {
        cTestSessionGame game;
        std::unique_ptr<cNetworkConsoleSend> console;
        std::unique_ptr<MMultiPlayer> ownSession;
        // The machine's session: its own, or the test's session that it plays.
        MMultiPlayer* session = nullptr;
        bool adopted = false;
        cSessionOwner* adoptedOwner = nullptr;
        uint32_t ip = 0;
        // A frozen machine neither runs its session nor moves its datagrams (a hung program).
        bool frozen = false;
    };

    // hostNow: the host starts hosting at once.
    explicit cSessionPair(bool hostNow = true) {
        platform::InstallSocketBackend(std::make_unique<platform::cNullSocketBackend>());
        platform::SetBroadcastAddress(0x7FFFFFFF);
        cOnlineService::Install(std::make_unique<cOnlineService>());
        manager = CSessionManager::Instance() ? CSessionManager::Instance() : new CSessionManager(nullptr);
        manager->refusal = 0;
        manager->mode = CSessionManager::kModeLocal;
        MSessionTransportFactories factories;
        factories.host = [this](MMultiPlayer& session) {
            sMachine& m = MachineOf(session);
            return CreateHostTransport(session, m.console.get(), m.ip);
        };
        factories.client = [this](MMultiPlayer& session) {
            sMachine& m = MachineOf(session);
            return CreateClientTransport(session, m.console.get(), m.ip);
        };
        MMultiPlayer::SetTransportFactories(std::move(factories));
        host = &NewMachine(kHostIp);
        host->game.name = "Host";
        if (hostNow) Host();
    }
    // The test's session hosts in place of the pair's own host session.
    explicit cSessionPair(MMultiPlayer& hostSession) : cSessionPair(false) {
        host->adopted = true;
        host->adoptedOwner = hostSession.Owner();
        host->session = &hostSession;
        hostSession.SetOwner(&host->game);
        hostSession.SetClock([] { return TestNetworkClock(); });
        Host();
    }
    ~cSessionPair() {
        for (auto& m : machines) {
            if (!m->adopted) continue;
            m->session->Shutdown();
            m->session->SetOwner(m->adoptedOwner);
        }
        for (auto& m : machines)
            m->ownSession.reset();
        machines.clear();
        MMultiPlayer::SetTransportFactories({});
        cOnlineService::Install(nullptr);
        platform::InstallSocketBackend(nullptr);
    }
    cSessionPair(const cSessionPair&) = delete;
    cSessionPair& operator=(const cSessionPair&) = delete;

    void Host() { host->session->SetMode(MMultiPlayer::kModeHost); }

    // A client session (own machine at 127.0.0.(2 + n)) that searches until it has found the host;
    // its index for Client(). The join record (name, rank, invitation, installed content) is made
    // here, with the session's transport.
    // prepare sets further fields of the client's game before its join record is made.
    int32_t AddClient(const std::string& name = "Client", uint8_t rank = 1, bool invited = false,
                      uint64_t contentMask = 0, const std::function<void(cTestSessionGame&)>& prepare = nullptr) {
        sMachine& m = NewMachine(kHostIp + 1 + static_cast<uint32_t>(clients.size()));
        m.game.name = name;
        m.game.rank = rank;
        m.game.invited = invited;
        m.game.contentMask = contentMask;
        if (prepare) prepare(m.game);
        m.session->SetMode(MMultiPlayer::kModeClient);
        clients.push_back(&m);
        if (MNetworkJoinClient* transport = m.session->ClientTransport()) {
            transport->StartEnumeration();
            for (int32_t i = 0; i < 40 && transport->FoundGames().empty(); ++i)
                Frame();
        }
        return static_cast<int32_t>(clients.size()) - 1;
    }
    // The test's session joins as a client (a machine of its own) in place of a session of the pair.
    int32_t AddClient(MMultiPlayer& adopted, const std::string& name) {
        sMachine& m = NewMachine(kHostIp + 1 + static_cast<uint32_t>(clients.size()));
        m.adopted = true;
        m.adoptedOwner = adopted.Owner();
        m.session = &adopted;
        adopted.SetOwner(&m.game);
        adopted.SetClock([] { return TestNetworkClock(); });
        m.game.name = name;
        m.session->SetMode(MMultiPlayer::kModeClient);
        clients.push_back(&m);
        if (MNetworkJoinClient* transport = m.session->ClientTransport()) {
            transport->StartEnumeration();
            for (int32_t i = 0; i < 40 && transport->FoundGames().empty(); ++i)
                Frame();
        }
        return static_cast<int32_t>(clients.size()) - 1;
    }
    sMachine& Client(int32_t index = 0) { return *clients[static_cast<size_t>(index)]; }
    MMultiPlayer& HostSession() { return *host->session; }
    MMultiPlayer& ClientSession(int32_t index = 0) { return *Client(index).session; }

    // Joins the first found game and runs frames until the client's transport is connected and
    // then ten more, so that the host's first messages have arrived; false when it never connects.
    bool Join(int32_t index = 0, int32_t frames = 40) {
        MMultiPlayer& session = ClientSession(index);
        session.JoinFoundSession(0);
        for (int32_t i = 0; i < frames; ++i) {
            Frame();
            if (session.IsTransportReady()) {
                Frames(10);
                return true;
            }
        }
        return false;
    }

    // One frame of every machine: its session's Update and Step, then the datagram transports'
    // steps, then the clocks move on.
    void Frame(float dt = 0.025f) {
        for (auto& m : machines) {
            if (m->frozen) continue;
            m->session->Update(dt);
            m->session->Step(dt, false);
        }
        Wire(1, dt);
    }
    void Frames(int32_t count, float dt = 0.025f) {
        for (int32_t i = 0; i < count; ++i)
            Frame(dt);
    }
    // Only the datagram transports move (the sessions neither pump nor dispatch).
    void Wire(int32_t steps = 1, float dt = 0.025f) {
        for (int32_t i = 0; i < steps; ++i) {
            for (auto& m : machines)
                if (!m->frozen) m->console->SendStep();
            for (auto& m : machines)
                if (!m->frozen) m->console->ReceiveStep();
            for (auto& m : machines) {
                // The transports' own work reads what arrived.
                if (m->frozen) continue;
                if (MNetworkClient* transport = m->session->Transport()) transport->StepWork();
            }
            TestNetworkClock() += dt;
        }
    }

    CSessionManager* manager = nullptr;
    sMachine* host = nullptr;
    std::vector<sMachine*> clients;

private:
    sMachine& NewMachine(uint32_t ip) {
        auto m = std::make_unique<sMachine>();
        m->ip = ip;
        m->console = std::make_unique<cNetworkConsoleSend>(TestConsoleOptions());
        m->ownSession = std::make_unique<MMultiPlayer>();
        m->session = m->ownSession.get();
        m->session->SetOwner(&m->game);
        m->session->SetClock([] { return TestNetworkClock(); });
        machines.push_back(std::move(m));
        return *machines.back();
    }
    sMachine& MachineOf(MMultiPlayer& session) {
        for (auto& m : machines)
            if (m->session == &session) return *m;
        return *machines.front();
    }

    std::vector<std::unique_ptr<sMachine>> machines;
};
