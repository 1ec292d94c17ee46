#pragma once
// The session's own messages (types 1 to 44): time and connection probes, players and slots,
// scene choice and loading, the start handshake, quitting, scoring and objective summaries,
// lobby settings, chat, hints, HUD counters, voice peers and voice data, music, blackout and
// countdown. None carries the entity header.
#include "core/IdList.h"
#include "core/String.h"
#include "net/LinkQuality.h"
#include "net/messages/MultiMsg.h"

#include <array>
#include <vector>

// Types 1 (MT_PING) and 2 (MT_CORRTIME); it answers the kind of the type it carries.
class MPingMsg : public MMultiMsg {
public:
    explicit MPingMsg(uint8_t type = MT_PING) : MMultiMsg(type) { channel = 0; }
};

class MTimeMsg : public MMultiMsg {
public:
    MTimeMsg() : MMultiMsg(MT_TIME) { channel = 0; }
    MULTIMSG_KINDS_ONLY(MT_TIME)
    MULTIMSG_IO {
        MMultiMsg::Transfer(s);
        for (float& time : times)
            s.Float(time);
    }
    std::array<float, 3> times{};
};

// One slot record of the session and its peer.
class MAddPlayerMsg : public MMultiMsg {
public:
    MAddPlayerMsg() : MMultiMsg(MT_ADDPLAYER) { channel = 1; }
    MULTIMSG_KINDS_ONLY(MT_ADDPLAYER)
    MULTIMSG_IO {
        MMultiMsg::Transfer(s);
        s.UInt64(onlineId);
        s.Int(index, 6);
        s.UInt(voiceFlag, 2);
        s.Text(playerName);
        s.Text(code);
        s.Bool(voiceState);
        s.UInt(peerKey, 32);
        s.Bool(invited);
        s.UInt(rank, 5);
        s.UInt(addressType, 2);
        s.UInt(address, 32);
        for (uint8_t& byte : joinBytes)
            s.UInt(byte, 8);
        for (int32_t& word : customisation)
            s.Int(word, 32);
        uint64_t firstWords = joinWords[0] | uint64_t{joinWords[1]} << 32;
        s.UInt64(firstWords);
        joinWords[0] = static_cast<uint32_t>(firstWords);
        joinWords[1] = static_cast<uint32_t>(firstWords >> 32);
        s.UInt(joinWords[2], 32);
        s.UInt(joinWords[3], 32);
    }

    uint64_t onlineId = 0;
    int32_t index = 0;
    uint32_t voiceFlag = 0;
    char playerName[32] = {};
    char code[8] = {};
    bool voiceState = false;
    uint32_t peerKey = 0;
    bool invited = false;
    uint32_t rank = 0;
    uint32_t addressType = 0;
    // The peer's IPv4 address word.
    uint32_t address = 0;
    // Bytes 90 to 125, 134 to 149 and 126 to 133 of the peer's join information, as sent.
    std::array<uint8_t, 60> joinBytes{};
    std::array<int32_t, 3> customisation{};
    std::array<uint32_t, 4> joinWords{};
};

// The session information.
class MServerInfoMsg : public MMultiMsg {
public:
    MServerInfoMsg() : MMultiMsg(MT_SERVERINFO) { channel = 1; }
    MULTIMSG_KINDS_ONLY(MT_SERVERINFO)
    MULTIMSG_IO {
        MMultiMsg::Transfer(s);
        s.Int(players, 5);
        s.Int(privatePlayers, 5);
        s.Text(name);
        s.Bool(extra);
        s.Int(privateSlots, 5);
        s.Int(maxPlayers, 5);
        s.Int(minRank, 6);
        s.Int(maxRank, 6);
        for (uint8_t& word : settings)
            s.UInt(word, 4);
        s.QFloat(linkQuality, 8, 1.0f, false);
        uint64_t words = sessionWord1 | uint64_t{sessionWord2} << 32;
        s.UInt64(words);
        sessionWord1 = static_cast<uint32_t>(words);
        sessionWord2 = static_cast<uint32_t>(words >> 32);
    }

    int32_t players = 0;
    int32_t privatePlayers = 0;
    char name[32] = {};
    bool extra = false;
    int32_t privateSlots = 0;
    int32_t maxPlayers = 0;
    int32_t minRank = 0;
    int32_t maxRank = 0;
    std::array<uint8_t, 13> settings{};
    float linkQuality = 0.0f;
    uint32_t sessionWord1 = 0;
    uint32_t sessionWord2 = 0;
};

class MRemovePlayerMsg : public MMultiMsg {
public:
    MRemovePlayerMsg() : MMultiMsg(MT_REMOVEPLAYER) { channel = 1; }
    MULTIMSG_KINDS_ONLY(MT_REMOVEPLAYER)
    MULTIMSG_IO {
        MMultiMsg::Transfer(s);
        s.Int(slot, 6);
    }
    int32_t slot = 0;
};

class MCreatedMsg : public MMultiMsg {
public:
    MCreatedMsg() : MMultiMsg(MT_CREATED) { channel = 1; }
    MULTIMSG_KINDS_ONLY(MT_CREATED)
};

class MSceneNameMsg : public MMultiMsg {
public:
    MSceneNameMsg() : MMultiMsg(MT_SCENENAME) { channel = 1; }
    MULTIMSG_KINDS_ONLY(MT_SCENENAME)
    MULTIMSG_IO {
        MMultiMsg::Transfer(s);
        s.Int(sceneIndex, 10);
        s.Text(sceneName);
        s.Text(scenePath);
    }
    int32_t sceneIndex = 0;
    cString sceneName;
    cString scenePath;
};

class MSceneIdxMsg : public MMultiMsg {
public:
    MSceneIdxMsg() : MMultiMsg(MT_SCENEIDX) { channel = 1; }
    MULTIMSG_KINDS_ONLY(MT_SCENEIDX)
    MULTIMSG_IO {
        MMultiMsg::Transfer(s);
        s.UInt(selectedIndex, 8);
        s.Text(currentSceneName);
        uint64_t words = sessionWord1 | uint64_t{sessionWord2} << 32;
        s.UInt64(words);
        sessionWord1 = static_cast<uint32_t>(words);
        sessionWord2 = static_cast<uint32_t>(words >> 32);
    }
    uint32_t selectedIndex = 0;
    cString currentSceneName;
    uint32_t sessionWord1 = 0;
    uint32_t sessionWord2 = 0;
};

class MRefreshSceneMsg : public MMultiMsg {
public:
    MRefreshSceneMsg() : MMultiMsg(MT_REFRESHSCENE) { channel = 1; }
    MULTIMSG_KINDS_ONLY(MT_REFRESHSCENE)
};

class MSceneLoadMsg : public MMultiMsg {
public:
    MSceneLoadMsg() : MMultiMsg(MT_SCENELOAD) { channel = 1; }
    MULTIMSG_KINDS_ONLY(MT_SCENELOAD)
    MULTIMSG_IO {
        MMultiMsg::Transfer(s);
        s.UInt(value, 32);
    }
    uint32_t value = 0;
};

class MSceneLoadedMsg : public MMultiMsg {
public:
    MSceneLoadedMsg() : MMultiMsg(MT_SCENELOADED) { channel = 1; }
    MULTIMSG_KINDS_ONLY(MT_SCENELOADED)
};

class MCheckSceneLoadMsg : public MMultiMsg {
public:
    MCheckSceneLoadMsg() : MMultiMsg(MT_CHECKSCENELOAD) { channel = 1; }
    MULTIMSG_KINDS_OWN(MT_CHECKSCENELOAD)
    MULTIMSG_IO {
        MMultiMsg::Transfer(s);
        s.Bool(ready);
    }
    bool ready = false;
};

class MLoadingInfoMsg : public MMultiMsg {
public:
    explicit MLoadingInfoMsg(bool loaded = false) : MMultiMsg(MT_LOADINGINFO), loaded(loaded) { channel = 1; }
    MULTIMSG_KINDS_OWN(MT_LOADINGINFO)
    MULTIMSG_IO {
        MMultiMsg::Transfer(s);
        s.Bool(loaded);
    }
    bool loaded;
};

// A connection test: count bytes of 33 that only lengthen the message.
class MConnTestMsg : public MMultiMsg {
public:
    static constexpr uint8_t kFill = 33;

    MConnTestMsg() : MMultiMsg(MT_CONNTEST) { channel = 0; }
    MULTIMSG_KINDS_ONLY(MT_CONNTEST)
    MULTIMSG_IO {
        MMultiMsg::Transfer(s);
        if (!s.Count(count, 16, 0xFFFF, 8)) return;
        for (int32_t i = 0; i < count; ++i) {
            uint8_t fill = kFill;
            s.UInt(fill, 8);
        }
    }
    int32_t count = 0;
};

// The link quality of the eight slots; the reader runs the received figures through the filter.
class MConnStateMsg : public MMultiMsg {
public:
    MConnStateMsg() : MMultiMsg(MT_CONNSTATE) { channel = 0; }
    MULTIMSG_KINDS_ONLY(MT_CONNSTATE)
    MULTIMSG_IO {
        MMultiMsg::Transfer(s);
        for (MLinkQuality& slot : slots) {
            float delay = slot.delayFactor;
            float backlog = slot.backlogFactor;
            s.QFloat(delay, 10, 1.0f, false);
            s.QFloat(backlog, 10, 1.0f, false);
            if constexpr (S::kReading) LinkQualityFilter(slot, delay, backlog);
        }
    }
    std::array<MLinkQuality, 8> slots{};
};

class MLetsPlayMsg : public MMultiMsg {
public:
    MLetsPlayMsg() : MMultiMsg(MT_LETSPLAY) { channel = 1; }
    MULTIMSG_KINDS_OWN(MT_LETSPLAY)
};

class MSceneTermMsg : public MMultiMsg {
public:
    MSceneTermMsg() : MMultiMsg(MT_SCENETERM) { channel = 1; }
    MULTIMSG_KINDS_ONLY(MT_SCENETERM)
};

class MQuitMsg : public MMultiMsg {
public:
    MQuitMsg() : MMultiMsg(MT_QUIT) { channel = 1; }
    MULTIMSG_KINDS_ONLY(MT_QUIT)
    MULTIMSG_IO {
        MMultiMsg::Transfer(s);
        s.Bool(flag);
    }
    bool flag = false;
};

class MKickedMsg : public MMultiMsg {
public:
    MKickedMsg() : MMultiMsg(MT_KICKED) { channel = 1; }
    MULTIMSG_KINDS_ONLY(MT_KICKED)
    MULTIMSG_IO {
        MMultiMsg::Transfer(s);
        s.Bool(reason);
    }
    bool reason = false;
};

// A record of the scoring: its kind decides the fields that follow.
class MSceneScoringMsg : public MMultiMsg {
public:
    static constexpr int32_t kLastKind = 23;

    MSceneScoringMsg() : MMultiMsg(MT_SCENESCORING) { channel = 1; }
    MULTIMSG_KINDS_ONLY(MT_SCENESCORING)
    MULTIMSG_IO {
        MMultiMsg::Transfer(s);
        s.Int(position, 6);
        s.Int(kind, 8);
        const int32_t k = kind & 0xFF;
        if (k == 0) {
            static constexpr int32_t kSmallBits[8] = {3, 4, 4, 5, 3, 3, 4, 4};
            for (int32_t i = 0; i < 8; ++i)
                s.Int(small[i], kSmallBits[i]);
            for (int32_t& word : words)
                s.Int(word, 32);
            for (float& value : floats)
                s.Float(value);
            for (int32_t& other : positions)
                s.Int(other, 6);
            s.Int(amount, 32);
        } else if (k == 1) {
            s.Float(floatValue);
        } else if ((k >= 2 && k <= 10) || k == 19 || k == 20) {
            s.Text(text);
            s.Int(amount, 32);
        } else if (k >= 11 && k <= 14) {
            s.Int(subject, 6);
            s.Int(value, 3);
            s.Int(object, 6);
            s.Int(amount, 32);
        } else if (k == 15) {
            s.Int(subject, 6);
            s.Float(floatValue);
        } else if (k == 16) {
            s.Int(subject, 6);
            s.Int(value, 3);
            s.Int(amount, 32);
        } else if (k == 17) {
            s.Int(subject, 6);
            s.Int(amount, 32);
        } else if (k == 18) {
            s.Int(amount, 32);
        } else if (k >= 21 && k <= kLastKind) {
            s.Text(text);
        }
    }

    int32_t position = -1;
    int32_t kind = 0;
    // Kind 0: a position's whole score record.
    std::array<int32_t, 8> small{};
    std::array<int32_t, 7> words{};
    std::array<float, 3> floats{};
    std::array<int32_t, 4> positions{};
    // The amount of kinds 0, 2 to 20 (kind 18: the score word).
    int32_t amount = 0;
    float floatValue = 0.0f;
    char text[256] = {};
    // Kinds 11 to 17: the position concerned, a 3-bit value and (11 to 14) the other position.
    int32_t subject = 0;
    int32_t value = 0;
    int32_t object = 0;
};

// One entry of an objective list (lists 0 to 5), the counts and bytes of list 6, or list 7's value.
class MSceneObjectiveMsg : public MMultiMsg {
public:
    static constexpr int32_t kTextRoom = 256;

    MSceneObjectiveMsg() : MMultiMsg(MT_SCENEOBJECTIVE) { channel = 1; }
    MULTIMSG_KINDS_ONLY(MT_SCENEOBJECTIVE)
    MULTIMSG_IO {
        // The six counts of list 6 fill one 256-byte buffer: more is never written nor read.
        if (!S::kReading && listNumber == 6 && !CountsFit()) {
            s.Refuse();
            return;
        }
        MMultiMsg::Transfer(s);
        s.Int(listNumber, 4);
        if (listNumber >= 0 && listNumber <= 5) {
            s.Text(text);
        } else if (listNumber == 6) {
            for (int32_t& count : counts)
                s.Int(count, 8);
            if (S::kReading && !CountsFit()) {
                s.Refuse();
                return;
            }
            const int32_t total = CountTotal();
            for (int32_t i = 0; i < total; ++i)
                s.UInt(text[i], 8);
            if constexpr (S::kReading) text[total < kTextRoom ? total : kTextRoom - 1] = 0;
        } else if (listNumber == 7) {
            s.UInt(value, 3);
        }
    }

    int32_t listNumber = 0;
    char text[kTextRoom] = {};
    std::array<int32_t, 6> counts{};
    uint32_t value = 0;

private:
    int32_t CountTotal() const {
        int32_t total = 0;
        for (int32_t count : counts)
            total += count;
        return total;
    }
    bool CountsFit() const {
        for (int32_t count : counts)
            if (count < 0) return false;
        return CountTotal() <= kTextRoom;
    }
};

class MChangeMultiSettingsMsg : public MMultiMsg {
public:
    MChangeMultiSettingsMsg() : MMultiMsg(MT_CHANGEMULTISETTINGS) { channel = 1; }
    MULTIMSG_KINDS_ONLY(MT_CHANGEMULTISETTINGS)
    MULTIMSG_IO {
        MMultiMsg::Transfer(s);
        for (uint8_t& word : settings)
            s.UInt(word, 4);
    }
    std::array<uint8_t, 14> settings{};
};

class MSubSceneMsg : public MMultiMsg {
public:
    MSubSceneMsg() : MMultiMsg(MT_SUBSCENE) { channel = 1; }
    MULTIMSG_KINDS_ONLY(MT_SUBSCENE)
    MULTIMSG_IO {
        MMultiMsg::Transfer(s);
        s.Text(name);
        s.Int(number, 32);
    }
    cString name;
    int32_t number = 0;
};

// A slot and a position (or an answer): the lobby's selection and swap messages share the format.
class MSlotPairMsg : public MMultiMsg {
public:
    explicit MSlotPairMsg(uint8_t type) : MMultiMsg(type) { channel = 1; }
    MULTIMSG_IO {
        MMultiMsg::Transfer(s);
        s.Int(slot, 6);
        s.Int(position, 6);
    }
    int32_t slot = 0;
    // The answer of MT_SWAPSLOTREFUSE.
    int32_t position = 0;
};

class MSelectPlayerMsg : public MSlotPairMsg {
public:
    explicit MSelectPlayerMsg(uint8_t type = MT_SELECTPLAYER) : MSlotPairMsg(type) {}
    MULTIMSG_KINDS_ONLY(MT_SELECTPLAYER)
};

class MSwapSlotRequestMsg : public MSlotPairMsg {
public:
    MSwapSlotRequestMsg() : MSlotPairMsg(MT_SWAPSLOTREQUEST) {}
    MULTIMSG_KINDS_ONLY(MT_SWAPSLOTREQUEST)
};

class MSwapSlotAcceptMsg : public MSlotPairMsg {
public:
    MSwapSlotAcceptMsg() : MSlotPairMsg(MT_SWAPSLOTACCEPT) {}
    MULTIMSG_KINDS_ONLY(MT_SWAPSLOTACCEPT)
};

class MSwapSlotRefuseMsg : public MSlotPairMsg {
public:
    MSwapSlotRefuseMsg() : MSlotPairMsg(MT_SWAPSLOTREFUSE) {}
    MULTIMSG_KINDS_ONLY(MT_SWAPSLOTREFUSE)
};

class MReadyPlayerMsg : public MMultiMsg {
public:
    MReadyPlayerMsg() : MMultiMsg(MT_READYPLAYER) { channel = 1; }
    MULTIMSG_KINDS_ONLY(MT_READYPLAYER)
    MULTIMSG_IO {
        MMultiMsg::Transfer(s);
        s.UInt(slot, 6);
        s.Bool(ready);
        s.Bool(readyExtra);
    }
    uint32_t slot = 0;
    bool ready = false;
    bool readyExtra = false;
};

class MAIEnableMsg : public MMultiMsg {
public:
    MAIEnableMsg() : MMultiMsg(MT_AIENABLE) { channel = 1; }
    MULTIMSG_KINDS_ONLY(MT_AIENABLE)
    MULTIMSG_IO {
        MMultiMsg::Transfer(s);
        s.UInt(position, 6);
        s.Bool(enabled);
    }
    uint32_t position = 0;
    bool enabled = false;
};

class MAISkillLevelMsg : public MMultiMsg {
public:
    MAISkillLevelMsg() : MMultiMsg(MT_AISKILLLEVEL) { channel = 1; }
    MULTIMSG_KINDS_ONLY(MT_AISKILLLEVEL)
    MULTIMSG_IO {
        MMultiMsg::Transfer(s);
        s.UInt(position, 6);
        s.UInt(level, 3);
    }
    uint32_t position = 0;
    uint32_t level = 0;
};

class MPlayerSurrenderMsg : public MMultiMsg {
public:
    MPlayerSurrenderMsg() : MMultiMsg(MT_PLAYERSURRENDER) { channel = 1; }
    MULTIMSG_KINDS_ONLY(MT_PLAYERSURRENDER)
    MULTIMSG_IO {
        MMultiMsg::Transfer(s);
        s.UInt(slot, 6);
        s.Bool(vote);
    }
    uint32_t slot = 0;
    bool vote = false;
};

class MChatMsg : public MMultiMsg {
public:
    MChatMsg() : MMultiMsg(MT_CHAT) { channel = 1; }
    MULTIMSG_KINDS_ONLY(MT_CHAT)
    MULTIMSG_IO {
        MMultiMsg::Transfer(s);
        s.Text(senderName);
        s.UInt(chatMode, 4);
        s.UInt(secondNumber, 4);
        s.Text(text);
        s.Text(secondText);
        s.UInt64(senderId);
    }
    cString senderName;
    // 0 to 10.
    uint32_t chatMode = 0;
    uint32_t secondNumber = 0;
    cString text;
    cString secondText;
    uint64_t senderId = 0;
};

class MHintMsg : public MMultiMsg {
public:
    MHintMsg() : MMultiMsg(MT_HINT) { channel = 1; }
    MULTIMSG_KINDS_ONLY(MT_HINT)
    MULTIMSG_IO {
        MMultiMsg::Transfer(s);
        s.Text(hint);
    }
    cString hint;
};

// An operation of the HUD counters screen.
class MCounterMsg : public MMultiMsg {
public:
    // No message outgrows a packet (8,992 bits), so no list of 12-bit entries holds more.
    static constexpr int32_t kMaxEntries = 749;

    MCounterMsg() : MMultiMsg(MT_COUNTER) { channel = 1; }
    MULTIMSG_KINDS_ONLY(MT_COUNTER)
    MULTIMSG_IO {
        MMultiMsg::Transfer(s);
        s.UInt(operation, 4);
        if (operation == 1) s.UInt(value, 8);
        s.UInt(slot, 3);
        s.Bool(closing);
        if (operation == 1 && !closing) {
            s.Text(title);
            s.Text(caption);
            s.Bool(hasRange);
            if (hasRange) {
                s.UInt(rangeLow, 3);
                s.UInt(rangeHigh, 3);
            }
        } else if (operation == 0 && !closing) {
            int32_t count = static_cast<int32_t>(std::min<size_t>(entries.size(), kMaxEntries));
            if (!s.Count(count, 32, kMaxEntries, 12)) return;
            if constexpr (S::kReading) entries.assign(static_cast<size_t>(count), 0);
            for (int32_t i = 0; i < count; ++i)
                s.UInt(entries[static_cast<size_t>(i)], 12);
            s.Text(text);
        }
    }

    uint32_t operation = 3;
    uint32_t value = 0;
    uint32_t slot = 0;
    bool closing = false;
    cString title;
    cString caption;
    bool hasRange = false;
    uint32_t rangeLow = 0;
    uint32_t rangeHigh = 0;
    std::vector<uint16_t> entries;
    cString text;
};

class MPlayerPingMsg : public MMultiMsg {
public:
    MPlayerPingMsg() : MMultiMsg(MT_PLAYER_PING) { channel = 1; }
    MULTIMSG_KINDS_ONLY(MT_PLAYER_PING)
    MULTIMSG_IO {
        MMultiMsg::Transfer(s);
        s.UInt(position, 3);
        s.UInt(kind, 2);
        s.Float(x);
        s.Float(z);
    }
    uint32_t position = 0;
    uint32_t kind = 0;
    float x = 0.0f;
    float z = 0.0f;
};

class MMyPlayerMsg : public MMultiMsg {
public:
    MMyPlayerMsg() : MMultiMsg(MT_MYPLAYER) { channel = 1; }
    MULTIMSG_KINDS_ONLY(MT_MYPLAYER)
    MULTIMSG_IO {
        MMultiMsg::Transfer(s);
        s.Int(slot, 6);
        uint32_t high = static_cast<uint32_t>(nonce >> 32);
        uint32_t low = static_cast<uint32_t>(nonce);
        s.UInt(high, 32);
        s.UInt(low, 32);
        nonce = uint64_t{high} << 32 | low;
    }
    // The receiver's local slot.
    int32_t slot = 0;
    uint64_t nonce = 0;
};

// The talker ids of the voice peer messages.
class MAddRemoteVoiceMsg : public MMultiMsg {
public:
    MAddRemoteVoiceMsg() : MMultiMsg(MT_ADDREMOTEVOICE) { channel = 1; }
    MULTIMSG_KINDS_ONLY(MT_ADDREMOTEVOICE)
    MULTIMSG_IO {
        MMultiMsg::Transfer(s);
        s.UInt64(talkerId);
    }
    uint64_t talkerId = 0;
};

class MRemoveRemoteVoiceMsg : public MMultiMsg {
public:
    MRemoveRemoteVoiceMsg() : MMultiMsg(MT_REMOVEREMOTEVOICE) { channel = 1; }
    MULTIMSG_KINDS_ONLY(MT_REMOVEREMOTEVOICE)
    MULTIMSG_IO {
        MMultiMsg::Transfer(s);
        s.UInt64(talkerId);
    }
    uint64_t talkerId = 0;
};

class MMuteRemoteVoiceMsg : public MMultiMsg {
public:
    MMuteRemoteVoiceMsg() : MMultiMsg(MT_MUTEREMOTEVOICE) { channel = 1; }
    MULTIMSG_KINDS_ONLY(MT_MUTEREMOTEVOICE)
    MULTIMSG_IO {
        MMultiMsg::Transfer(s);
        s.UInt64(mutingId);
        s.UInt64(mutedId);
        s.Bool(muted);
    }
    uint64_t mutingId = 0;
    uint64_t mutedId = 0;
    bool muted = false;
};

class MVoiceDataMsg : public MMultiMsg {
public:
    MVoiceDataMsg() : MMultiMsg(MT_VOICEDATA) { channel = 2; }
    MULTIMSG_KINDS_ONLY(MT_VOICEDATA)
    MULTIMSG_IO {
        MMultiMsg::Transfer(s);
        s.IdList(voice);
    }
    // The talker's id and the voice records.
    cIdList voice;
};

class MMusicControlSetLevelMsg : public MMultiMsg {
public:
    MMusicControlSetLevelMsg() : MMultiMsg(MT_MUSICCONTROL_SETLEVEL) { channel = 1; }
    MULTIMSG_KINDS_ONLY(MT_MUSICCONTROL_SETLEVEL)
    MULTIMSG_IO {
        MMultiMsg::Transfer(s);
        s.UInt(level, 4);
    }
    uint32_t level = 0;
};

class MBlackoutMsg : public MMultiMsg {
public:
    MBlackoutMsg() : MMultiMsg(MT_BLACKOUT) { channel = 1; }
    MULTIMSG_KINDS_ONLY(MT_BLACKOUT)
    MULTIMSG_IO {
        MMultiMsg::Transfer(s);
        s.Float(first);
        s.Float(second);
    }
    float first = 0.0f;
    float second = 0.0f;
};

class MCountdownMsg : public MMultiMsg {
public:
    MCountdownMsg() : MMultiMsg(MT_COUNTDOWN) { channel = 1; }
    MULTIMSG_KINDS_ONLY(MT_COUNTDOWN)
    MULTIMSG_IO {
        MMultiMsg::Transfer(s);
        s.Bool(stop);
        if (stop) return;
        s.Text(text);
        s.Float(value);
        s.Float(value2);
    }
    bool stop = false;
    cString text;
    float value = 0.0f;
    float value2 = 0.0f;
};
