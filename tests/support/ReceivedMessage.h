#pragma once
// Reads a message of the given class from the bits of another one: every field takes what the
// writer left there, so hostile values reach the handler as they would from a peer.
#include "core/BitReader.h"
#include "core/BitWriter.h"
#include "net/messages/MessageFactory.h"

#include <gtest/gtest.h>

#include <cstdint>
#include <memory>

template <class T> std::unique_ptr<T> Received(MMultiMsg& sent) {
    uint8_t buffer[256] = {};
    {
        cBitWriter writer(buffer, sizeof buffer);
        sent.Write(writer);
    }
    cBitReader reader(buffer, sizeof buffer);
    std::unique_ptr<MMultiMsg> message = CreateMultiMsg(reader);
    EXPECT_NE(dynamic_cast<T*>(message.get()), nullptr);
    return std::unique_ptr<T>(dynamic_cast<T*>(message.release()));
}
