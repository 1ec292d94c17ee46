#pragma once
// The base of every multiplayer message. A message is an object that writes itself into a bit
// stream and reads itself back; the receiving side builds it with CreateMultiMsg from the type
// number at the head of its bits (MessageFactory.h). Only the type travels of the base's fields:
// channel, sender, tick and player are set by the sending and receiving roads.
//
// Each concrete class lists its fields once in a Transfer template (MessageStream.h) and gets
// Write, Read and the two field walks from MULTIMSG_IO / MULTIMSG_DEFINE_IO.
#include "net/messages/MessageStream.h"
#include "net/messages/MessageTypes.h"

#include <cstdint>

class cBitReader;
class cBitWriter;
class MNetworkPeer;
struct PlayerRecord;

class MNetSerializable {
public:
    virtual ~MNetSerializable() = default;
    // Appends the message; false (for the few messages whose content can exceed the wire format)
    // when it cannot be written, and then nothing is appended.
    virtual bool Write(cBitWriter& writer) = 0;
    // Reads the message back; false when the bits hold a count or text beyond the message's room.
    // A read past the end of the data is the reader's past-end flag, which the factory tests.
    virtual bool Read(cBitReader& reader) = 0;
};

class MMultiMsg : public MNetSerializable {
public:
    // The channel that carries no message: the concrete classes set 0, 1 or 2.
    static constexpr int32_t kBaseChannel = 3;

    // Channel 3, no sender, tick 0, the local player's record (none while the local player index
    // is outside 0 to 7).
    explicit MMultiMsg(uint8_t type);
    ~MMultiMsg() override = default;
    MMultiMsg(const MMultiMsg&) = delete;
    MMultiMsg& operator=(const MMultiMsg&) = delete;

    bool Write(cBitWriter& writer) override;
    bool Read(cBitReader& reader) override;
    // True when kind is the message's own type.
    virtual bool IsKindOf(int32_t kind) const { return kind == type; }
    // Whether the receiver can apply the message now; a false answer keeps it queued.
    virtual bool CanProcess() const { return true; }
    // The field walks of the message (see MessageStream.h).
    virtual void Visit(cMsgFieldSource& source);
    virtual void Visit(cMsgFieldSink& sink);

    template <class S> void Transfer(S& s) { s.UInt(type, 8); }

    int32_t channel = kBaseChannel;
    // The peer the message came from; none for a message built here.
    MNetworkPeer* sender = nullptr;
    // The tick of the packet that carried it; 0 for a message built here.
    int32_t tick = 0;
    uint8_t type;
    PlayerRecord* player = nullptr;
};

// Base of the objective messages (types 55 to 62): no fields of its own.
class MObjectiveMsg : public MMultiMsg {
public:
    explicit MObjectiveMsg(uint8_t type) : MMultiMsg(type) {}
    bool IsKindOf(int32_t kind) const override { return kind == MT_OBJECTIVE || kind == type; }
};

// Declares the I/O of a class and opens its Transfer template, whose body follows the macro.
#define MULTIMSG_IO                                                                                                    \
public:                                                                                                                \
    bool Write(cBitWriter& writer) override;                                                                           \
    bool Read(cBitReader& reader) override;                                                                            \
    void Visit(cMsgFieldSource& source) override;                                                                      \
    void Visit(cMsgFieldSink& sink) override;                                                                          \
    template <class S> void Transfer(S& s)

// Defines the I/O that MULTIMSG_IO declared, after the class's Transfer.
#define MULTIMSG_DEFINE_IO(Class)                                                                                      \
    bool Class::Write(cBitWriter& writer) {                                                                            \
        cMsgWriteStream stream(writer);                                                                                \
        Transfer(stream);                                                                                              \
        return stream.Ok();                                                                                            \
    }                                                                                                                  \
    bool Class::Read(cBitReader& reader) {                                                                             \
        cMsgReadStream stream(reader);                                                                                 \
        Transfer(stream);                                                                                              \
        return stream.Ok();                                                                                            \
    }                                                                                                                  \
    void Class::Visit(cMsgFieldSource& source) {                                                                       \
        Transfer(source);                                                                                              \
    }                                                                                                                  \
    void Class::Visit(cMsgFieldSink& sink) {                                                                           \
        Transfer(sink);                                                                                                \
    }

// The kind answers of a concrete class: its own type number, the carried type when it is one of
// the classes that answer it ("own"), and its base's kinds.
#define MULTIMSG_KINDS(Base, kType)                                                                                    \
    bool IsKindOf(int32_t kind) const override {                                                                       \
        return kind == (kType) || Base::IsKindOf(kind);                                                                \
    }
#define MULTIMSG_KINDS_OWN(kType)                                                                                      \
    bool IsKindOf(int32_t kind) const override {                                                                       \
        return kind == (kType) || kind == type;                                                                        \
    }
#define MULTIMSG_KINDS_ONLY(kType)                                                                                     \
    bool IsKindOf(int32_t kind) const override {                                                                       \
        return kind == (kType);                                                                                        \
    }
