#pragma once
// One player of a match: the game object keeps eight of its own (one per slot, filled from the
// scene) and eight for the session's players; each slot points at its active record. Besides the
// slot data a record keeps two small states: whether the player reported its scene loaded (the
// host waits for every client before a match starts) and when the player last talked (the map,
// the points sheet and the lobby show a speaker beside talking players).
#include <array>
#include <cstdint>

class MNetworkPeer;
class MOnlinePlayer;
class MVehicleClass;
class PartyRecon;

struct PlayerRecord {
    // Scene-load states.
    static constexpr int32_t kSceneNotLoaded = 0;
    static constexpr int32_t kSceneLoaded = 1;
    static constexpr int32_t kSceneLoadAsked = 2;
    // A voice activity counts as talking for this long (seconds of game time).
    static constexpr float kTalkingTime = 1.0f;
    // A voice time further ahead of the game time than this is stale (the game time restarted).
    static constexpr float kVoiceTimeAhead = 10.0f;

    // A used record that is not played by the computer.
    bool IsHuman() const { return used && !computer; }
    bool IsActiveComputer() const { return used && computer && computerOn; }
    // Takes part in the match: a human, or a computer player that is switched on.
    bool IsParticipant() const { return used && (!computer || computerOn); }

    // The host has asked the player whether its scene is loaded and waits for the answer.
    void SetLoadCheckPending() { loadState = kSceneLoadAsked; }
    // The player's answer.
    void SetSceneLoaded(bool loaded) { loadState = loaded ? kSceneLoaded : kSceneNotLoaded; }
    // A record whose answer is pending is neither loaded nor not loaded.
    bool IsSceneLoaded() const { return loadState == kSceneLoaded; }
    bool IsSceneNotLoaded() const { return loadState == kSceneNotLoaded; }
    // Voice data of the player arrived: the game time is remembered (nothing when not active).
    void MarkVoiceActivity(bool active);
    // Talking within the last second of game time; a voice time more than 10 s ahead of the game
    // time is dropped first.
    bool IsTalking();

    bool used = false;
    bool computer = false;
    bool computerOn = false;
    // A computer slot that runs its side's high-level AI.
    bool aiLeader = false;
    bool entryFlag = false;
    bool ready = false;
    bool present = true;
    // Remaining units or lives of the player; -3 until a scene starts.
    int16_t count = -3;
    bool done = false;
    bool joined = false;
    bool eliminated = false;
    // The player has no unit of its own to take and watches (the game sets it each frame).
    bool spectating = false;
    // A session's client whose scene has loaded waits for the host to let it into the match. Till
    // then it gives no orders (the command handler stands still), claims no seat of a unit (no
    // role-owner message goes out) and is shown no weapon hints. Cleared when the host's start
    // arrives and when the record is given to a new player.
    bool suspended = false;
    int32_t slotIndex = 0;
    // The content packages the player's game has installed: bit n - 1 for package n.
    uint64_t contentMask = 0;
    // The slot whose active record this is; -1 for none.
    int32_t boundSlot = -1;
    int32_t race = 0;
    int32_t party = 0;
    int32_t team = 0;
    // 1 or 3 as the slot types of the game modes go; 3 after a session record's reset.
    int32_t slotKind = 3;
    int32_t sessionValue = 0;
    // The session's object of the player; null for computer slots.
    MOnlinePlayer* onlinePlayer = nullptr;
    int32_t valueC = 0;
    char name[32] = {};
    char secondName[8] = {};
    // The player's online-service id.
    uint32_t playerIdLow = 0;
    uint32_t playerIdHigh = 0;
    bool flagB = false;
    bool flagA = false;
    // Copied from the online player's identity data; zeros without it.
    uint32_t identity[4] = {};
    // What the player's party knows of the world, from the scene's loading to its deletion.
    PartyRecon* recon = nullptr;
    int32_t loadState = kSceneNotLoaded;
    // Game time of the latest voice activity; 0 for none.
    float lastVoiceTime = 0.0f;
    // The unit class the player chose in the lobby (-1 none) and, once a session's scene has loaded
    // it, the class itself (the registry's).
    int32_t chosenClassId = -1;
    MVehicleClass* chosenClass = nullptr;

    // --- What the multiplayer session keeps of a player (slot records) or a position ---
    // The count above is the start counter of a session's match: -3 once loaded, counted up to 0
    // by the start gate, 1 once started.
    // The record is a position with nobody seated on it (played by the computer).
    bool open = false;
    // Added for a remote machine's player; the host's own player is not remote.
    bool remote = false;
    // The second byte of a readiness message; 1 after a removal.
    uint8_t readyExtra = 0;
    // The player has loaded the scene.
    bool loaded = false;
    // Cleared when the player becomes ready, has loaded, or is removed.
    bool startFlag = false;
    // Set while the player is in the scene; cleared when it answers the end of the scene.
    bool inScene = false;
    uint8_t surrenderVote = 0;
    // The position a slot is seated on (-1 none), and the word and party it took from there.
    int32_t position = -1;
    int32_t positionWord = 0;
    // Position records: the computer player's skill and whether it plays.
    int32_t aiSkill = 0;
    bool aiEnabled = false;
    // The machine of the player (on a client a stand-in for every other player, the server's
    // peer for slot 0) and its key in the transport.
    MNetworkPeer* peer = nullptr;
    int32_t peerKey = 0;
    // The short text code of the join information.
    char code[5] = {};
    uint8_t voiceFlag = 0;
    uint8_t voiceState = 0;
    uint8_t rank = 0;
    // From the online address of the player's machine; 2 without one.
    int32_t addressType = 2;
    // The session-manager step the player has reached.
    int32_t sessionStep = 0;
    // Words 72-79 and 80-87 of the join information.
    std::array<uint32_t, 4> joinWords{};
    // The online address of the player's machine as the host passes it on: bytes 90-125, then
    // 134-149, then 126-133 of its join information (address, key, key id). Kept on a client for
    // every player the host announces; zero where the host had none.
    std::array<uint8_t, 60> onlineAddress{};
    std::array<int32_t, 3> customisation{};
    // The unit class chosen from the player's unlocked units; -1 none.
    int32_t unlockedClass = -1;
    // The player's camera as its machine last reported it.
    int32_t cameraTick = 0;
    std::array<float, 3> cameraPosition{};
    std::array<float, 3> cameraView{};
    float cameraFieldOfView = 0.0f;
    bool cameraFlag = false;
};
