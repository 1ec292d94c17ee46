#include "mission/CaptionSequence.h"

#include "core/DebugLog.h"
#include "core/properties/PropertySink.h"
#include "core/properties/PropertyVisitor.h"
#include "media/InputActionMap.h"
#include "mission/CaptionDisplay.h"
#include "net/MultiPlayer.h"
#include "net/PlayerRecord.h"
#include "net/messages/MissionMsgs.h"
#include "script/ScriptHost.h"
#include "world/GameWorld.h"

#include <algorithm>
#include <cmath>
#include <cstring>

namespace {

bool SameText(const cString& a, const cString& b) {
    return std::strcmp(a.CStr(), b.CStr()) == 0;
}

cScriptValueArray CopyOf(const cScriptValueArray* arguments) {
    return arguments ? *arguments : cScriptValueArray();
}

// A saved time must be a finite number of seconds, not below zero.
bool IsSavedTime(float value) {
    return std::isfinite(value) && value >= 0.0f;
}

} // namespace

MCaptionSequence::MCaptionSequence() {
    call = [](const cString& function, const cScriptValueArray* arguments) {
        if (MScriptHost* host = MScriptHost::Current()) host->Call(nullptr, function, arguments);
    };
    skipPressed = [] {
        const cInputActionMap* input = cInputActionMap::Instance();
        return input && input->IsActionDown(kSkipAction);
    };
}

void MCaptionSequence::Add(const cString& key, const cString& secondText, const void* data) {
    const cString* lastKey = nullptr;
    const cString* lastSecond = nullptr;
    if (!queue.empty()) {
        lastKey = &queue.back().key;
        lastSecond = &queue.back().secondText;
    } else if (current.showing) {
        lastKey = &current.text;
        lastSecond = &current.secondText;
    }
    if (lastKey && SameText(*lastKey, key) && SameText(*lastSecond, secondText)) return;
    Entry entry;
    entry.key = key;
    entry.secondText = secondText;
    entry.data = data;
    queue.push_back(std::move(entry));
}

void MCaptionSequence::Enqueue(const cString& text, const cString& callback, const cScriptValueArray* arguments) {
    queue.push_back({text, cString(), nullptr, callback, CopyOf(arguments)});
}

void MCaptionSequence::EnqueueUrgent(const cString& text, const cString& callback, const cScriptValueArray* arguments) {
    if (!queue.empty() && queue.front().key.EqualsNoCaseStr(text) && queue.front().callback.EqualsNoCaseStr(callback))
        return;
    queue.push_front({text, cString(), nullptr, callback, CopyOf(arguments)});
}

void MCaptionSequence::Override(const cString& text, const cString& callback, const cScriptValueArray* arguments) {
    queue.clear();
    Enqueue(text, callback, arguments);
}

void MCaptionSequence::Clear() {
    queue.clear();
    if (display) display->HideCaption();
    current.showing = false;
    current.arguments.Clear();
}

int32_t MCaptionSequence::Count() const {
    return static_cast<int32_t>(queue.size()) + (current.showing ? 1 : 0);
}

void MCaptionSequence::SendToParty(int32_t party, const cString& text) {
    if (!g_World) return;
    if (g_World->session.Mode() == MMultiPlayer::kModeHost) {
        MMissionInfoMsg message;
        message.text = text;
        for (const PlayerRecord* player : g_World->players)
            if (player && player->IsHuman() && player->party == party && player->peer)
                g_World->session.SendToPeer(player->peer, message);
    }
    const PlayerRecord* local =
        g_World->HasLocalPlayerSlot() ? g_World->players[static_cast<size_t>(g_World->localPlayer)] : nullptr;
    if (local && local->party == party) Enqueue(text, cString());
}

void MCaptionSequence::SendToPlayer(int32_t slot, const cString& text) {
    if (!g_World || slot < 0 || slot >= GameWorld::kSlots) return;
    const PlayerRecord* player = g_World->players[static_cast<size_t>(slot)];
    if (player && player->IsHuman() && player->peer) {
        MMissionInfoMsg message;
        message.text = text;
        g_World->session.SendToPeer(player->peer, message);
    }
    if (g_World->HasLocalPlayerSlot() && g_World->localPlayer == slot) Enqueue(text, cString());
}

void MCaptionSequence::StartCountdown(const cString& label, float level, float duration, const cString& callback,
                                      const cScriptValueArray* arguments, float now) {
    (void)label;
    countdown.level = level;
    countdown.duration = duration;
    countdown.startTime = now;
    countdown.callback = callback;
    countdown.arguments = CopyOf(arguments);
    countdown.active = true;
}

float MCaptionSequence::CountdownLeft(float now) const {
    return std::max(countdown.duration - (now - countdown.startTime), 0.0f);
}

float MCaptionSequence::StopCountdown(float now) {
    const float left = CountdownLeft(now);
    if (display) display->HideCountdownTime();
    countdown.active = false;
    countdown.callback = cString();
    countdown.arguments.Clear();
    return left;
}

void MCaptionSequence::EndShown() {
    if (display) display->HideCaption();
    current.showing = false;
    // The entry is done before its callback runs: a callback may queue or clear titles.
    const cString callback = current.callback;
    const cScriptValueArray arguments = std::move(current.arguments);
    current.arguments = cScriptValueArray();
    if (callback.Length() != 0 && !SameText(callback, cString(kHoldCallback)) && call) call(callback, &arguments);
}

void MCaptionSequence::ShowNext() {
    Entry entry = std::move(queue.front());
    queue.pop_front();
    current.text = entry.key;
    current.secondText = entry.secondText;
    current.callback = entry.callback;
    current.arguments = std::move(entry.arguments);
    cCaptionDisplay::Times times;
    if (display) {
        times = display->ShowCaption(current.text);
    } else {
        times.fadeIn = kDefaultFadeTime * 0.5f;
        times.hold = static_cast<float>(current.text.Length()) * kDefaultCharTime + kDefaultBaseTime;
        times.fadeOut = kDefaultFadeTime;
    }
    current.fadeIn = times.fadeIn;
    current.hold = times.hold;
    current.fadeOut = times.fadeOut;
    current.state = kFadeIn;
    current.alpha = 0.0f;
    current.showing = true;
    DebugPrintf("narrative %s", current.text.CStr());
}

void MCaptionSequence::Update(float frameTime, float now) {
    if (current.showing && skipPressed && skipPressed()) EndShown();

    if (countdown.active) {
        const float left = countdown.duration - (now - countdown.startTime);
        if (left <= 0.0f) {
            countdown.active = false;
            if (display) display->HideCountdownTime();
            const cString callback = countdown.callback;
            const cScriptValueArray arguments = std::move(countdown.arguments);
            countdown.callback = cString();
            countdown.arguments = cScriptValueArray();
            if (callback.Length() != 0 && call) call(callback, &arguments);
        } else if (display) {
            display->ShowCountdownTime(countdown.duration > 0.0f ? left / countdown.duration : 0.0f, left);
        }
    }

    if (!current.showing) {
        if (queue.empty()) return;
        ShowNext();
    }
    // A fade of no length is over at once (and never divides by zero).
    switch (current.state) {
    case kFadeIn:
        current.alpha = current.fadeIn > 0.0f ? current.alpha + frameTime / current.fadeIn : 1.0f;
        if (current.alpha >= 1.0f) current.state = kShown;
        break;
    case kShown:
        if (!SameText(current.callback, cString(kHoldCallback))) current.hold -= frameTime;
        if (current.hold <= 0.0f) current.state = kFadeOut;
        current.alpha = 1.0f;
        break;
    default:
        current.alpha = current.fadeOut > 0.0f ? current.alpha - frameTime / current.fadeOut : 0.0f;
        break;
    }
    current.alpha = std::clamp(current.alpha, 0.0f, 1.0f);
    if (display) display->SetCaptionAlpha(current.alpha);
    if (current.state == kFadeOut && current.alpha <= 0.0f) EndShown();
}

void MCaptionSequence::Save(cPropertySink& sink) const {
    if (current.showing) {
        sink.BeginTable("title");
        sink.WriteField("state", cTypedValue::Int(current.state));
        sink.WriteField("fadeIn", cTypedValue::Float(current.fadeIn));
        sink.WriteField("delay", cTypedValue::Float(current.hold));
        sink.WriteField("fadeOut", cTypedValue::Float(current.fadeOut));
        sink.WriteField("level", cTypedValue::Float(current.alpha));
        sink.WriteField("callback", cTypedValue::Text(current.callback.CStr()));
        sink.EndTable();
    }
    if (countdown.active) {
        sink.BeginTable("status");
        sink.WriteField("level", cTypedValue::Float(countdown.level));
        sink.WriteField("time", cTypedValue::Float(countdown.duration));
        sink.WriteField("initTime", cTypedValue::Float(countdown.startTime));
        sink.WriteField("callback", cTypedValue::Text(countdown.callback.CStr()));
        sink.EndTable();
    }
    sink.BeginTable("titleList");
    int32_t index = 1;
    for (const Entry& entry : queue) {
        sink.BeginTable(cPropertyKey::Index(index++));
        sink.WriteField("text", cTypedValue::Text(entry.key.CStr()));
        sink.WriteField("callback", cTypedValue::Text(entry.callback.CStr()));
        sink.EndTable();
    }
    sink.EndTable();
}

void MCaptionSequence::Load(cPropertyVisitor& visitor) {
    queue.clear();
    current = Current();
    countdown = Countdown();
    if (visitor.HasField("title")) {
        visitor.EnterTable("title");
        Current title;
        visitor.ReadOr("state", cTypedRef::Int(&title.state), cTypedValue::Int(-1));
        visitor.ReadOr("fadeIn", cTypedRef::Float(&title.fadeIn), cTypedValue::Float(-1.0f));
        visitor.ReadOr("delay", cTypedRef::Float(&title.hold), cTypedValue::Float(-1.0f));
        visitor.ReadOr("fadeOut", cTypedRef::Float(&title.fadeOut), cTypedValue::Float(-1.0f));
        visitor.ReadOr("level", cTypedRef::Float(&title.alpha), cTypedValue::Float(-1.0f));
        visitor.Read("callback", cTypedRef::String(&title.callback));
        visitor.LeaveTable();
        // The hold may have run below zero in the frame it ended; the rest must be in range.
        const bool fits = title.state >= kFadeIn && title.state <= kFadeOut && IsSavedTime(title.fadeIn) &&
                          std::isfinite(title.hold) && IsSavedTime(title.fadeOut) && title.alpha >= 0.0f &&
                          title.alpha <= 1.0f;
        if (fits) {
            title.showing = true;
            current = std::move(title);
        }
    }
    if (visitor.HasField("status")) {
        visitor.EnterTable("status");
        Countdown status;
        visitor.ReadOr("level", cTypedRef::Float(&status.level), cTypedValue::Float(0.0f));
        visitor.ReadOr("time", cTypedRef::Float(&status.duration), cTypedValue::Float(-1.0f));
        visitor.ReadOr("initTime", cTypedRef::Float(&status.startTime), cTypedValue::Float(-1.0f));
        visitor.Read("callback", cTypedRef::String(&status.callback));
        visitor.LeaveTable();
        if (std::isfinite(status.level) && IsSavedTime(status.duration) && IsSavedTime(status.startTime)) {
            status.active = true;
            countdown = std::move(status);
        }
    }
    if (visitor.HasField("titleList")) {
        visitor.EnterTable("titleList");
        // The entries are read at 1, 2, ... up to the first gap.
        for (int32_t index = 1; visitor.HasField(cPropertyKey::Index(index)); ++index) {
            visitor.EnterTable(cPropertyKey::Index(index));
            Entry entry;
            visitor.Read("text", cTypedRef::String(&entry.key));
            visitor.Read("callback", cTypedRef::String(&entry.callback));
            visitor.LeaveTable();
            queue.push_back(std::move(entry));
        }
        visitor.LeaveTable();
    }
}
