#pragma once
// Builds received messages: the type at the head of the reader's bits picks the class, which
// then reads itself. The bits of a packet are messages back to back without lengths, so a message
// that cannot be built ends the packet: the caller drops the rest of it.
#include <cstdint>
#include <memory>

class cBitReader;
class MMultiMsg;

// A new message of the type number, its fields as constructed; none for types without a class
// (the kinds, 189, 203, 222 and 234 on). Types 55 to 62 come from the objectives' factory.
std::unique_ptr<MMultiMsg> NewMultiMsg(int32_t type);

// Reads the next message; none when its type has no class or when the bits end before the
// message does or hold a count or text beyond the message's room. The caller sets sender and tick.
std::unique_ptr<MMultiMsg> CreateMultiMsg(cBitReader& reader);
