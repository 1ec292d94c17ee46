#include "screens/NetStatsOverlay.h"

#include "gui/core/GuiLayer.h"
#include "gui/core/GuiManager.h"
#include "gui/text/GuiText.h"
#include "net/MultiPlayer.h"
#include "net/NetworkClient.h"

#include <cstdio>

GINetStatsOverlay::~GINetStatsOverlay() {
    // The manager may have gone first at shut-down; then the layer went with it.
    if (cGuiManager* gui = cGuiManager::Instance(); gui && layer && gui->FindLayer("NetStatsOverlay") == layer)
        layer->SetVisible(false);
}

void GINetStatsOverlay::Create() {
    GInterface::Create();
    layer = GetGuiManager()->GetScreen("NetStatsOverlay", true, false);
    if (layer) layer->SetVisible(false);
    layerShown = false;
}

cGuiText* GINetStatsOverlay::GetText() const {
    return layer ? ClassCast<cGuiText>(layer->FindChild("NetStats_Text")) : nullptr;
}

void GINetStatsOverlay::ShowLayer(bool shown) {
    if (!layer || layerShown == shown) return;
    layerShown = shown;
    layer->SetVisible(shown);
}

cString GINetStatsOverlay::FormatLine(const MNetworkClient& transport, int32_t reliableSent, int32_t reliableReceived,
                                      int32_t queued) {
    // Every peer's pair of sent counters: the unreliable channel, then the reliable one.
    double sentUnreliable = 0.0;
    double sentReliable = 0.0;
    for (const auto& pair : transport.sentBytes) {
        sentUnreliable += pair[0];
        sentReliable += pair[1];
    }
    const double receivedOther = transport.receivedBytes[0];
    const double receivedReliable = transport.receivedBytes[1];
    constexpr double kK = 1024.0;
    char text[192];
    std::snprintf(text, sizeof text, "UP:_%.1fK_(%.2fK,%.2fK)  DN:_%.1fK_(%.2fK,%.2fK)   GMsg:_%d,_%d,_%d   ",
                  (sentUnreliable + sentReliable) / kK, sentUnreliable / kK, sentReliable / kK,
                  (receivedOther + receivedReliable) / kK, receivedOther / kK, receivedReliable / kK, reliableSent,
                  reliableReceived, queued);
    return cString(text);
}

void GINetStatsOverlay::Update(float time) {
    const MNetworkClient* transport = session.Transport();
    if (!transport) {
        ShowLayer(false);
        sinceRefresh = kInterval;
        return;
    }
    ShowLayer(true);
    sinceRefresh += time;
    if (sinceRefresh < kInterval) return;
    sinceRefresh = 0.0f;
    line = FormatLine(*transport, session.reliablePacketsSent, session.reliablePacketsReceived,
                      static_cast<int32_t>(session.QueuedCount()));
    if (cGuiText* text = GetText()) text->SetText(line, false);
}
