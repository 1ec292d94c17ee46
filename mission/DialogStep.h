#pragma once
// The steps of a radio dialogue: a message, a speaker panel shown or hidden, a pause, a script
// callback. Every step acts on panel 0, the one panel the messages screen has.
#include "core/String.h"

#include <cstdint>
#include <memory>

class cScriptValue;

class DialogStep {
public:
    enum Type : int32_t { kMsg = 0, kSetPanel = 1, kHidePanel = 2, kPause = 3, kCallback = 4 };

    virtual ~DialogStep() = default;
    virtual int32_t GetType() const = 0;
    // Reads the step's own keys (a missing text reads as empty, a missing number as 0).
    virtual void Read(const cScriptValue& table);

    // The step the table's "type" names (without case, "msg" when absent); null for a type that
    // names none of the five.
    static std::unique_ptr<DialogStep> Create(const cScriptValue& table);

    int32_t panel = 0;
};

class DialogMsgStep : public DialogStep {
public:
    int32_t GetType() const override { return kMsg; }
    void Read(const cScriptValue& table) override;
    cString message;
};

class DialogSetPanelStep : public DialogStep {
public:
    int32_t GetType() const override { return kSetPanel; }
    void Read(const cScriptValue& table) override;
    cString name;
    cString character;
};

class DialogHidePanelStep : public DialogStep {
public:
    int32_t GetType() const override { return kHidePanel; }
};

class DialogPauseStep : public DialogStep {
public:
    int32_t GetType() const override { return kPause; }
    void Read(const cScriptValue& table) override;
    float time = 0.0f;
};

class DialogCallbackStep : public DialogStep {
public:
    int32_t GetType() const override { return kCallback; }
    void Read(const cScriptValue& table) override;
    // Dotted path of a script function.
    cString callback;
};
