#include "online/FoundSession.h"

FoundSession& FoundSession::operator=(const FoundSession& other) {
    if (this == &other) return *this;
    connectInfo = other.connectInfo ? std::make_unique<SessionConnectInfo>(*other.connectInfo) : nullptr;
    hostIndex = other.hostIndex;
    hostName = other.hostName;
    mapIndex = other.mapIndex;
    players = other.players;
    maxPlayers = other.maxPlayers;
    pingMs = other.pingMs;
    upBitsPerSecond = other.upBitsPerSecond;
    downBitsPerSecond = other.downBitsPerSecond;
    minRank = other.minRank;
    maxRank = other.maxRank;
    settings = other.settings;
    requiredContent = other.requiredContent;
    dropRateA = other.dropRateA;
    dropRateB = other.dropRateB;
    extraValue = other.extraValue;
    return *this;
}
