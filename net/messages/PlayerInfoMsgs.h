#pragma once
// The remaining messages (types 221 and 224 to 233): a player's unlocked unit, the table-sync
// entity's key-value updates, scripted dialogues and messages, the players' customisation, the
// session manager's closing steps, hit markers and warnings, voice-overs, voice changes and the
// telemetry session id.
#include "core/String.h"
#include "net/messages/NetEntMsg.h"

#include <algorithm>
#include <array>
#include <vector>

class MPlayerUnlockUnitMsg : public MMultiMsg {
public:
    MPlayerUnlockUnitMsg() : MMultiMsg(MT_PLAYERUNLOCKUNIT) { channel = 1; }
    MULTIMSG_KINDS_ONLY(MT_PLAYERUNLOCKUNIT)
    MULTIMSG_IO {
        MMultiMsg::Transfer(s);
        s.UInt(slot, 6);
        s.UInt(unlockedClass, 32);
    }
    uint32_t slot = 0;
    uint32_t unlockedClass = 0;
};

// Key-value updates of the table-sync entity's table. A message holds at most 31 entries (the
// count has 5 bits): the entity splits larger tables.
class MNetTableSyncEntitySyncMsg : public MNetSyncMsg {
public:
    static constexpr int32_t kMaxEntries = 31;

    struct Entry {
        bool keyIsText = false;
        cString textKey;
        uint32_t numberKey = 0;
        bool valueIsText = false;
        cString textValue;
        float numberValue = 0.0f;
    };

    MNetTableSyncEntitySyncMsg() : MNetSyncMsg(MT_MNETTABLESYNCENTITY_SYNC) {}
    MULTIMSG_KINDS(MNetSyncMsg, MT_MNETTABLESYNCENTITY_SYNC)
    MULTIMSG_IO {
        if (!S::kReading && static_cast<int32_t>(entries.size()) > kMaxEntries) {
            s.Refuse();
            return;
        }
        MNetSyncMsg::Transfer(s);
        int32_t count = static_cast<int32_t>(entries.size());
        if (!s.Count(count, 5, kMaxEntries, 35)) return;
        if constexpr (S::kReading) entries.assign(static_cast<size_t>(count), {});
        for (Entry& entry : entries) {
            s.Bool(entry.keyIsText);
            if (entry.keyIsText)
                s.Text(entry.textKey);
            else
                s.UInt(entry.numberKey, 32);
            s.Bool(entry.valueIsText);
            if (entry.valueIsText)
                s.Text(entry.textValue);
            else
                s.Float(entry.numberValue);
        }
    }

    std::vector<Entry> entries;
};

class MManageDialogsMsg : public MMultiMsg {
public:
    MManageDialogsMsg() : MMultiMsg(MT_MANAGE_DIALOGS) { channel = 1; }
    MULTIMSG_KINDS_ONLY(MT_MANAGE_DIALOGS)
    MULTIMSG_IO {
        MMultiMsg::Transfer(s);
        s.Text(name);
        s.UInt(operation, 2);
        s.Text(text);
    }
    cString name;
    uint32_t operation = 0;
    cString text;
};

class MManageMessagesMsg : public MMultiMsg {
public:
    MManageMessagesMsg() : MMultiMsg(MT_MANAGE_MESSAGES) { channel = 1; }
    // The script's message map: mode 0 loads it, 1 unloads it.
    MManageMessagesMsg(const cString& name, int32_t value, int32_t mode)
        : MMultiMsg(MT_MANAGE_MESSAGES), name(name), value(value), mode(mode) {
        channel = 1;
    }
    MULTIMSG_KINDS_ONLY(MT_MANAGE_MESSAGES)
    MULTIMSG_IO {
        MMultiMsg::Transfer(s);
        s.Text(name);
        s.UInt(value, 8);
        s.UInt(mode, 2);
    }
    cString name;
    int32_t value = 0;
    int32_t mode = 0;
};

class MPlayerInfoMsg : public MMultiMsg {
public:
    MPlayerInfoMsg() : MMultiMsg(MT_PLAYERINFO) { channel = 1; }
    MULTIMSG_KINDS_OWN(MT_PLAYERINFO)
    MULTIMSG_IO {
        MMultiMsg::Transfer(s);
        for (int32_t& word : customisation)
            s.Int(word, 32);
        s.Int(slotIndex, 32);
    }
    std::array<int32_t, 3> customisation{};
    // The player whose customisation it is.
    int32_t slotIndex = -1;
};

// The session manager's closing steps; step 3 carries the online session manager's results.
class MSessionManagerMsg : public MMultiMsg {
public:
    static constexpr uint32_t kResultStep = 3;
    static constexpr int32_t kMaxResults = 255;

    struct Result {
        uint64_t onlineId = 0;
        int32_t first = 0;
        int32_t second = 0;
        bool flag = false;
        std::array<int32_t, 6> values{};
    };

    MSessionManagerMsg() : MMultiMsg(MT_SESSION_MANAGER) { channel = 1; }
    MULTIMSG_KINDS_ONLY(MT_SESSION_MANAGER)
    MULTIMSG_IO {
        MMultiMsg::Transfer(s);
        s.UInt(step, 3);
        if (step != kResultStep) {
            s.UInt(slotIndex, 4);
            return;
        }
        int32_t count = static_cast<int32_t>(std::min<size_t>(results.size(), kMaxResults));
        if (!s.Count(count, 8, kMaxResults, 321)) return;
        if constexpr (S::kReading) results.assign(static_cast<size_t>(count), {});
        for (int32_t i = 0; i < count; ++i) {
            Result& result = results[static_cast<size_t>(i)];
            s.UInt64(result.onlineId);
            s.Int(result.first, 32);
            s.Int(result.second, 32);
            s.Bool(result.flag);
            for (int32_t& value : result.values)
                s.Int(value, 32);
        }
    }
    uint32_t step = 0;
    uint32_t slotIndex = 0;
    std::vector<Result> results;
};

class MHitMarkerMsg : public MMultiMsg {
public:
    MHitMarkerMsg() : MMultiMsg(MT_HITMARKER) { channel = 0; }
    MULTIMSG_KINDS_OWN(MT_HITMARKER)
    MULTIMSG_IO {
        MMultiMsg::Transfer(s);
        s.Bool(first);
        s.Bool(second);
    }
    bool first = false;
    bool second = false;
};

class MHitWarningMsg : public MMultiMsg {
public:
    MHitWarningMsg() : MMultiMsg(MT_HITWARNING) { channel = 0; }
    MULTIMSG_KINDS_OWN(MT_HITWARNING)
    MULTIMSG_IO {
        MMultiMsg::Transfer(s);
        s.UInt(warning, 3);
    }
    uint32_t warning = 3;
};

class MVoiceOverMsg : public MMultiMsg {
public:
    explicit MVoiceOverMsg(const cString& name = cString()) : MMultiMsg(MT_VOICEOVER), name(name) { channel = 1; }
    MULTIMSG_KINDS_ONLY(MT_VOICEOVER)
    MULTIMSG_IO {
        MMultiMsg::Transfer(s);
        s.Text(name);
    }
    cString name;
};

class MVoiceChangeMsg : public MMultiMsg {
public:
    MVoiceChangeMsg() : MMultiMsg(MT_VOICECHANGE) { channel = 1; }
    MULTIMSG_KINDS_ONLY(MT_VOICECHANGE)
    MULTIMSG_IO {
        MMultiMsg::Transfer(s);
        s.UInt64(talkerId);
        s.Bool(voiceState);
    }
    uint64_t talkerId = 0;
    bool voiceState = false;
};

class MMetricsSessionMsg : public MMultiMsg {
public:
    MMetricsSessionMsg() : MMultiMsg(MT_METRICSSESSION) { channel = 1; }
    MULTIMSG_KINDS_ONLY(MT_METRICSSESSION)
    MULTIMSG_IO {
        MMultiMsg::Transfer(s);
        s.Text(sessionId);
    }
    cString sessionId;
};
