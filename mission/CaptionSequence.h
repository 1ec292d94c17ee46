#pragma once
// The on-screen caption sequence of a scene (the game's manager slot 17): the mission's narrative
// titles wait in a queue and are shown one at a time with a fade in, a hold and a fade out; when
// one ends, the script function named as its callback runs with the entry's arguments. The same
// object runs the mission's one countdown, which calls its own callback when it runs out. The
// messages screen registers itself as the display that draws the captions; without a display an
// entry is timed by the dialogue globals' defaults (fade 0.3 s, 1.5 s plus 0.06 s a character) and
// logged when it starts.
#include "core/String.h"
#include "script/ScriptValueArray.h"

#include <cstdint>
#include <deque>
#include <functional>

class cCaptionDisplay;
class cPropertySink;
class cPropertyVisitor;

class MCaptionSequence {
public:
    // The input action that cuts the shown entry short.
    static constexpr int32_t kSkipAction = 231;
    // A callback of "*" keeps the entry on screen until it is skipped or cleared.
    static constexpr const char* kHoldCallback = "*";
    // The timing used while no screen gives its own.
    static constexpr float kDefaultFadeTime = 0.3f;
    static constexpr float kDefaultCharTime = 0.06f;
    static constexpr float kDefaultBaseTime = 1.5f;

    enum : int32_t { kFadeIn = 0, kShown = 1, kFadeOut = 2 };

    struct Entry {
        cString key;
        cString secondText;
        const void* data = nullptr;
        // The script function run when the entry ends (empty: none), and its arguments.
        cString callback;
        cScriptValueArray arguments;
    };

    // The entry on screen.
    struct Current {
        bool showing = false;
        int32_t state = kFadeIn;
        float alpha = 0.0f;
        float fadeIn = 0.0f;
        float hold = 0.0f;
        float fadeOut = 0.0f;
        cString text;
        cString secondText;
        cString callback;
        cScriptValueArray arguments;
    };

    struct Countdown {
        bool active = false;
        float level = 0.0f;
        float duration = 0.0f;
        float startTime = 0.0f;
        cString callback;
        cScriptValueArray arguments;
    };

    // Runs a callback: the script function's name and its arguments (null: none).
    using Caller = std::function<void(const cString& function, const cScriptValueArray* arguments)>;

    MCaptionSequence();
    virtual ~MCaptionSequence() = default;
    MCaptionSequence(const MCaptionSequence&) = delete;
    MCaptionSequence& operator=(const MCaptionSequence&) = delete;

    // Appends an entry, unless the most recent one (the last waiting, else the one on screen) has
    // the same two texts: a notice raised in every frame is shown once.
    void Add(const cString& key, const cString& secondText, const void* data);
    const std::deque<Entry>& Entries() const { return queue; }

    // --- The narrative queue ---
    void Enqueue(const cString& text, const cString& callback, const cScriptValueArray* arguments = nullptr);
    // To the front, unless the front entry has the same text and callback (no case): then the new
    // arguments are dropped. The entry on screen is not looked at.
    void EnqueueUrgent(const cString& text, const cString& callback, const cScriptValueArray* arguments = nullptr);
    // Drops every waiting entry (no callbacks), then appends. The entry on screen stays.
    void Override(const cString& text, const cString& callback, const cScriptValueArray* arguments = nullptr);
    // Drops every waiting entry and the one on screen, calling no callback.
    void Clear();
    // The waiting entries, plus 1 while one is on screen.
    int32_t Count() const;
    const Current& Shown() const { return current; }

    // --- Titles for the players of a session ---
    // On the host, the text goes to every present human player of the party with a peer; it is
    // queued here when the local player belongs to the party.
    void SendToParty(int32_t party, const cString& text);
    // To the slot's player when human with a peer; queued here when the slot is the local one.
    // Slots outside 0..7 do nothing.
    void SendToPlayer(int32_t slot, const cString& text);

    // --- The countdown ---
    // Starts it at the game time now, replacing one that runs (its arguments are dropped).
    void StartCountdown(const cString& label, float level, float duration, const cString& callback,
                        const cScriptValueArray* arguments, float now);
    // Stops it without a call; answers the seconds that were left (at least 0).
    float StopCountdown(float now);
    // duration - (now - start), at least 0, whether or not the countdown runs.
    float CountdownLeft(float now) const;
    const Countdown& GetCountdown() const { return countdown; }

    // The per-frame step: the skip action, the countdown, the fades of the entry on screen, and
    // the next entry when none is shown.
    void Update(float frameTime, float now);

    // --- Saved state: "title" (the entry on screen), "status" (the countdown), "titleList" (the
    // waiting entries). Arguments are not saved. A saved part that does not fit is left out.
    void Save(cPropertySink& sink) const;
    void Load(cPropertyVisitor& visitor);

    // The screen that shows the captions (null: none); the screen unregisters itself when it goes.
    void SetDisplay(cCaptionDisplay* screen) { display = screen; }
    cCaptionDisplay* Display() const { return display; }
    // Who runs the callbacks (the game's script host unless replaced).
    void SetCaller(Caller caller) { call = std::move(caller); }
    // Whether the skip action is pressed (the input map's unless replaced).
    void SetSkipTest(std::function<bool()> test) { skipPressed = std::move(test); }

private:
    void ShowNext();
    void EndShown();

    std::deque<Entry> queue;
    Current current;
    Countdown countdown;
    cCaptionDisplay* display = nullptr;
    Caller call;
    std::function<bool()> skipPressed;
};
