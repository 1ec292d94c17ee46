#pragma once
// Minimal: the list of map pings in their order of arrival; the pings' sending, receiving, expiry
// and drawing are not there yet.
//
// The map pings of a scene (the game's manager slot 9).

#include <cstdint>
#include <vector>

class MPingList {
public:
    struct MapPing {
        int32_t kind = 0;
        int32_t player = -1;
        float x = 0.0f;
        float z = 0.0f;
        float time = 0.0f;
    };

    MPingList() = default;
    virtual ~MPingList() = default;
    MPingList(const MPingList&) = delete;
    MPingList& operator=(const MPingList&) = delete;

    const std::vector<MapPing>& Pings() const { return pings; }

private:
    std::vector<MapPing> pings;
};
