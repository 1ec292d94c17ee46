#pragma once
// The network statistics overlay: one line under the frame counter while the game is hosted or
// joined, with what the session's transport has sent and received since it opened, in units of
// 1,024 bytes (the total, then the unreliable and the reliable channel's share), and the count of
// reliable packets each way beside the messages waiting in the session's queue. A player on a bad
// link sees at a glance whether anything still comes in.
#include "core/String.h"
#include "screens/Interface.h"

#include <cstdint>

class MMultiPlayer;
class MNetworkClient;
class cGuiLayer;
class cGuiText;

class GINetStatsOverlay : public GInterface {
public:
    // The line is rebuilt this often (seconds of the screen pass).
    static constexpr float kInterval = 0.5f;

    explicit GINetStatsOverlay(const MMultiPlayer& session) : GInterface(kNoId), session(session) {}
    ~GINetStatsOverlay() override;

    // Loads the layer "NetStatsOverlay"; it stays hidden until a transport exists.
    void Create() override;
    // Shows the layer while the session has a transport and refreshes its line every interval.
    void Update(float time) override;

    // The overlay's line for a transport's byte counters and the session's packet and queue counts.
    static cString FormatLine(const MNetworkClient& transport, int32_t reliableSent, int32_t reliableReceived,
                              int32_t queued);
    // The line last shown; empty before the first.
    const cString& Line() const { return line; }
    bool IsLayerShown() const { return layerShown; }
    cGuiText* GetText() const;

private:
    void ShowLayer(bool shown);

    const MMultiPlayer& session;
    cGuiLayer* layer = nullptr;
    bool layerShown = false;
    float sinceRefresh = kInterval;
    cString line;
};
