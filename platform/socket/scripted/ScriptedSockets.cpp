#include "platform/socket/scripted/ScriptedSockets.h"

#include "platform/socket/null/NullSockets.h"

#include <random>

namespace platform {

cScriptedSocketBackend::cScriptedSocketBackend(std::unique_ptr<cSocketBackend> innerBackend)
    : inner(innerBackend ? std::move(innerBackend) : std::make_unique<cNullSocketBackend>()) {}

void cScriptedSocketBackend::SetFate(FateFunction function) {
    std::lock_guard<std::recursive_mutex> guard(mutex);
    fate = std::move(function);
}

void cScriptedSocketBackend::SetRandomFate(double drop, double duplicate, double hold, uint32_t seed) {
    auto random = std::make_shared<std::mt19937>(seed);
    SetFate([random, drop, duplicate, hold](const sScriptedDatagram&, uint64_t) {
        const double roll = std::uniform_real_distribution<double>(0.0, 1.0)(*random);
        if (roll < drop) return eDatagramFate::Drop;
        if (roll < drop + duplicate) return eDatagramFate::Duplicate;
        if (roll < drop + duplicate + hold) return eDatagramFate::Hold;
        return eDatagramFate::Deliver;
    });
}

void cScriptedSocketBackend::SetHoldSends(int32_t sends) {
    std::lock_guard<std::recursive_mutex> guard(mutex);
    holdSends = sends < 0 ? 0 : sends;
}

void cScriptedSocketBackend::ReleaseHeld() {
    std::lock_guard<std::recursive_mutex> guard(mutex);
    std::vector<sHeld> due;
    due.swap(held);
    for (sHeld& entry : due)
        inner->SendTo(entry.datagram.socket, entry.datagram.bytes.data(), int32_t(entry.datagram.bytes.size()),
                      entry.datagram.to);
}

int32_t cScriptedSocketBackend::HeldCount() {
    std::lock_guard<std::recursive_mutex> guard(mutex);
    return int32_t(held.size());
}

void cScriptedSocketBackend::FailSends(int32_t count, int32_t error) {
    std::lock_guard<std::recursive_mutex> guard(mutex);
    failSends = count;
    failSendError = error;
}

void cScriptedSocketBackend::FailReceives(int32_t count, int32_t error) {
    std::lock_guard<std::recursive_mutex> guard(mutex);
    failReceives = count;
    failReceiveError = error;
}

std::vector<sScriptedDatagram> cScriptedSocketBackend::Sent() {
    std::lock_guard<std::recursive_mutex> guard(mutex);
    return sent;
}

void cScriptedSocketBackend::ClearSent() {
    std::lock_guard<std::recursive_mutex> guard(mutex);
    sent.clear();
}

void cScriptedSocketBackend::SendHeldDue() {
    std::vector<sHeld> due;
    for (auto entry = held.begin(); entry != held.end();) {
        if (entry->sendsLeft > 0 && --entry->sendsLeft == 0) {
            due.push_back(std::move(*entry));
            entry = held.erase(entry);
        } else {
            ++entry;
        }
    }
    for (sHeld& entry : due)
        inner->SendTo(entry.datagram.socket, entry.datagram.bytes.data(), int32_t(entry.datagram.bytes.size()),
                      entry.datagram.to);
}

int32_t cScriptedSocketBackend::SendTo(SOCKET socket, const void* data, int32_t length, const sSockAddr& to) {
    std::lock_guard<std::recursive_mutex> guard(mutex);
    if (failSends > 0) {
        --failSends;
        SetLastSocketError(failSendError);
        return SOCKET_ERROR;
    }
    if (length < 0 || (length > 0 && !data)) {
        SetLastSocketError(WSAEFAULT);
        return SOCKET_ERROR;
    }
    sScriptedDatagram datagram;
    datagram.socket = socket;
    datagram.to = to;
    const auto* bytes = static_cast<const uint8_t*>(data);
    datagram.bytes.assign(bytes, bytes + length);
    datagram.fate = fate ? fate(datagram, sendIndex) : eDatagramFate::Deliver;
    ++sendIndex;
    sent.push_back(datagram);
    int32_t result = length;
    switch (datagram.fate) {
    case eDatagramFate::Deliver:
        result = inner->SendTo(socket, data, length, to);
        break;
    case eDatagramFate::Drop:
        break;
    case eDatagramFate::Duplicate:
        result = inner->SendTo(socket, data, length, to);
        if (result >= 0) inner->SendTo(socket, data, length, to);
        break;
    case eDatagramFate::Hold: {
        sHeld entry;
        entry.datagram = std::move(datagram);
        // Counted from the next send, so a held datagram comes after at least one later one.
        entry.sendsLeft = holdSends > 0 ? holdSends + 1 : 0;
        held.push_back(std::move(entry));
        break;
    }
    }
    SendHeldDue();
    return result;
}

int32_t cScriptedSocketBackend::RecvFrom(SOCKET socket, void* buffer, int32_t size, sSockAddr* from) {
    std::lock_guard<std::recursive_mutex> guard(mutex);
    if (failReceives > 0) {
        --failReceives;
        SetLastSocketError(failReceiveError);
        return SOCKET_ERROR;
    }
    return inner->RecvFrom(socket, buffer, size, from);
}

SOCKET cScriptedSocketBackend::Socket(int32_t family, int32_t type, int32_t protocol) {
    return inner->Socket(family, type, protocol);
}
int32_t cScriptedSocketBackend::Bind(SOCKET socket, const sSockAddr& address) {
    return inner->Bind(socket, address);
}
int32_t cScriptedSocketBackend::IoctlSocket(SOCKET socket, uint32_t command, uint32_t* argument) {
    return inner->IoctlSocket(socket, command, argument);
}
int32_t cScriptedSocketBackend::SetSockOpt(SOCKET socket, int32_t level, int32_t name, const void* value,
                                           int32_t length) {
    return inner->SetSockOpt(socket, level, name, value, length);
}
int32_t cScriptedSocketBackend::CloseSocket(SOCKET socket) {
    std::lock_guard<std::recursive_mutex> guard(mutex);
    std::erase_if(held, [socket](const sHeld& entry) { return entry.datagram.socket == socket; });
    return inner->CloseSocket(socket);
}
int32_t cScriptedSocketBackend::GetSockName(SOCKET socket, sSockAddr* address) {
    return inner->GetSockName(socket, address);
}
int32_t cScriptedSocketBackend::Listen(SOCKET socket, int32_t backlog) {
    return inner->Listen(socket, backlog);
}
SOCKET cScriptedSocketBackend::Accept(SOCKET socket, sSockAddr* from) {
    return inner->Accept(socket, from);
}
int32_t cScriptedSocketBackend::Connect(SOCKET socket, const sSockAddr& to) {
    return inner->Connect(socket, to);
}
int32_t cScriptedSocketBackend::Send(SOCKET socket, const void* data, int32_t length) {
    return inner->Send(socket, data, length);
}
int32_t cScriptedSocketBackend::Recv(SOCKET socket, void* buffer, int32_t size) {
    return inner->Recv(socket, buffer, size);
}

} // namespace platform
