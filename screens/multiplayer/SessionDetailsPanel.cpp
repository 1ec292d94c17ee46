#include "screens/multiplayer/SessionDetailsPanel.h"

#include "gui/core/GuiLayer.h"
#include "gui/elements/GuiIcon.h"
#include "gui/text/GuiText.h"
#include "screens/MultiGlobals.h"
#include "screens/ScreenHelpers.h"
#include "screens/multiplayer/LobbySettingsBlock.h"
#include "screens/multiplayer/MultiMenuHelpers.h"

#include <cmath>
#include <cstdio>

namespace {

constexpr const char* kUnknownMap = "FE.unknown_mapname";
constexpr const char* kRowLabels[] = {"FE.multi_createrankmin", "FE.multi_createrankmax", "FE.multi_createdroprate"};
// The picture's longer side in reference pixels of the 960 x 720 screen.
constexpr float kPictureSide = 150.0f;
constexpr float kScrollExtentOffset = 0.501f;
constexpr int32_t kDropRateRow = 2;

void SetColour(cGuiElement* element, const float colour[4]) {
    if (element) element->SetColor(colour[0], colour[1], colour[2], colour[3]);
}

// The area of a game mode and island-capture size; -1 for a mode that has none.
int32_t AreaOf(int32_t mode, int32_t mapSize) {
    switch (mode) {
    case 7:
        return sMultiMapRecord::kAreaCompetitive;
    case 4:
        return sMultiMapRecord::kAreaDuel;
    case 5:
        return sMultiMapRecord::kAreaEscort;
    case 6:
        return sMultiMapRecord::kAreaSiege;
    case 0:
    case 1:
    case 2:
    case 3:
        return mapSize >= 0 && mapSize <= 3 ? sMultiMapRecord::kAreaIslandCapture1v1 + mapSize : -1;
    default:
        return -1;
    }
}

// The frame of an area of map n: competitive 8n - 7, duel - 6, escort - 5, island capture 4v4 to
// 1v1 - 4 to - 1, siege 8n.
int32_t FrameOf(int32_t area, int32_t n) {
    switch (area) {
    case sMultiMapRecord::kAreaCompetitive:
        return 8 * n - 7;
    case sMultiMapRecord::kAreaDuel:
        return 8 * n - 6;
    case sMultiMapRecord::kAreaEscort:
        return 8 * n - 5;
    case sMultiMapRecord::kAreaSiege:
        return 8 * n;
    default:
        // Island capture: 1v1 (area 0) is 8n - 1, 4v4 (area 3) 8n - 4.
        return 8 * n - 1 - area;
    }
}

} // namespace

cString SessionDetailsPanel::MapNameKey(const FoundSession& session, const MMultiGlobals& globals) {
    const MMultiGlobals::sLobbyOption* map = globals.GetLobbyOption(kSettingMap, session.mapIndex);
    return map && map->label.Length() != 0 ? map->label : cString(kUnknownMap);
}

SessionDetailsPanel::sPicture SessionDetailsPanel::PictureFor(const FoundSession& session, const MMultiGlobals& globals,
                                                              const std::vector<sMultiMapRecord>& maps,
                                                              int32_t frameCount) {
    sPicture picture;
    const MMultiGlobals::sLobbyOption* map = globals.GetLobbyOption(kSettingMap, session.mapIndex);
    if (!map || map->value == 0) return picture;
    const int32_t n = map->value;
    // A map number whose eight frames were never added shows the placeholder.
    if (n < 1 || static_cast<int64_t>(8) * n >= frameCount) return picture;
    picture.frame = 8 * n - 7;
    picture.tilt = false;
    const sMultiMapRecord* record = nullptr;
    for (const sMultiMapRecord& candidate : maps) {
        int32_t id = 0;
        if (candidate.NumericId(id) && id == session.mapIndex) {
            record = &candidate;
            break;
        }
    }
    const int32_t area = AreaOf(session.settings[kSettingGameMode], session.settings[kSettingMapSize]);
    if (!record || area < 0) return picture;
    picture.frame = FrameOf(area, n);
    const sMultiMapRecord::sCorners& corners = record->areas[static_cast<size_t>(area)];
    if (!corners.present) return picture;
    const float span = 2.0f * kWorldHalfSize;
    picture.hasRect = true;
    picture.rect = {(corners.nw.x + kWorldHalfSize) / span, 1.0f - (corners.nw.z + kWorldHalfSize) / span,
                    (corners.se.x + kWorldHalfSize) / span, 1.0f - (corners.se.z + kWorldHalfSize) / span};
    // Corners on one line of equal z enclose no area: the picture stays square.
    const float depth = std::fabs(corners.nw.z - corners.se.z);
    const float ratio = depth > 0.0f ? std::fabs(corners.nw.x - corners.se.x) / depth : 1.0f;
    if (ratio < 1.0f) {
        picture.width = ratio * kPictureSide / 960.0f;
        picture.height = kPictureSide / 720.0f;
    } else if (ratio > 1.0f) {
        picture.width = kPictureSide / 960.0f;
        picture.height = kPictureSide / ratio / 720.0f;
    } else {
        picture.width = kPictureSide / 960.0f;
        picture.height = kPictureSide / 720.0f;
    }
    return picture;
}

int32_t SessionDetailsPanel::RankFrame(int32_t rank) {
    return rank >= 1 && rank <= 20 ? rank - 1 : -1;
}

SessionDetailsPanel::sDropRate SessionDetailsPanel::DropRate(int32_t counted, int32_t dropped,
                                                             const MMultiGlobals& globals) {
    sDropRate rate;
    if (counted <= globals.DropRatePlayedMinimum()) {
        rate.text = cString("-");
        return rate;
    }
    const double share =
        static_cast<double>(static_cast<uint32_t>(dropped)) / static_cast<double>(static_cast<uint32_t>(counted));
    // A host cannot drop more games than were counted: a row that claims so (anyone on the network
    // can send one) shows 100 %, and none counted (a data table's minimum below 0) shows 0 %, so the
    // percentage always fits its unsigned conversion.
    const double percent = share >= 1.0 ? 100.0 : share > 0.0 ? share * 100.0 : 0.0;
    char text[32];
    std::snprintf(text, sizeof text, "%u %%", static_cast<uint32_t>(percent));
    rate.text = cString(text);
    rate.high = share > static_cast<double>(globals.HighDropRatePercent());
    return rate;
}

void SessionDetailsPanel::Build(cGuiLayer* layout) {
    if (!layout) return;
    cGuiElement* box = FindBelow(layout, "settings_Group");
    if (!box) return;
    mapName = FindBelow(box, "game_mode_var_Text");
    mapIcon = FindBelow(box, "map_Icon");
    tiltIcon = FindBelow(box, "tilt_Icon");
    cGuiElement* parent = FindBelow(box, "setting_template_Group");
    cGuiElement* labelTemplate = FindBelow(box, "setting_Text");
    const cGuiElement* measure = FindBelow(box, "setting_var_Text");
    cGuiElement* iconTemplate = FindBelow(box, "rank_Icon");
    if (!parent || !labelTemplate) return;
    const float step = measure ? measure->GetPosition().y - labelTemplate->GetPosition().y : 0.03f;
    const cVector3 start = labelTemplate->GetPosition();
    for (size_t n = 0; n < rows.size(); ++n) {
        sRow& row = rows[n];
        const float y = start.y + static_cast<float>(n) * step;
        row.label = labelTemplate->Clone(parent);
        row.value = labelTemplate->Clone(parent);
        row.icon = iconTemplate ? iconTemplate->Clone(parent) : nullptr;
        if (row.label) {
            row.label->SetPosXY(start.x, y);
            multi_menu::SetText(row.label, cString(kRowLabels[n]), true);
            row.label->SetVisible(true);
        }
        if (row.value) {
            row.value->SetPosXY(start.x + (labelTemplate->GetWidth() > 0.0f ? labelTemplate->GetWidth() : 0.1f), y);
            multi_menu::SetText(row.value, cString("-"), false);
            row.value->SetVisible(true);
        }
        if (row.icon) {
            row.icon->SetPosXY(row.value ? row.value->GetPosition().x : start.x, y);
            row.icon->SetVisible(false);
        }
        contentHeight = y + step;
    }
    contentHeight -= kScrollExtentOffset;
    for (cGuiElement* element : {labelTemplate, const_cast<cGuiElement*>(measure), iconTemplate})
        SetShown(element, false);
}

void SessionDetailsPanel::PreloadPictures(const std::vector<sMultiMapRecord>& maps) {
    auto* icon = ClassCast<cGuiIcon>(mapIcon);
    if (!icon) return;
    const float whole[4] = {0.0f, 0.0f, 1.0f, 1.0f};
    for (const sMultiMapRecord& record : maps) {
        const std::string base = std::string("gui/radarshots/") + record.PictureBase().CStr();
        for (const char* suffix : kPictureSuffixes)
            icon->AddState(cString((base + suffix).c_str()), whole, nullptr, nullptr);
    }
    frameCount = icon->GetStateCount();
}

void SessionDetailsPanel::ShowRank(sRow& row, int32_t rank) {
    const int32_t frame = RankFrame(rank);
    multi_menu::SetText(row.value, cString("-"), false);
    SetShown(row.value, frame < 0);
    SetShown(row.icon, frame >= 0);
    if (frame >= 0) SetFrame(row.icon, frame);
}

void SessionDetailsPanel::Show(const FoundSession* session, bool online, const std::vector<sMultiMapRecord>& maps) {
    const MMultiGlobals& globals = *GetMultiGlobals();
    auto* icon = ClassCast<cGuiIcon>(mapIcon);
    const sPicture picture = session ? PictureFor(*session, globals, maps, frameCount) : sPicture();
    multi_menu::SetText(mapName, session ? MapNameKey(*session, globals) : cString("-"), session != nullptr);
    if (icon) {
        if (const sGuiIconState* shown = icon->GetState(picture.frame)) {
            sGuiIconState state = *shown;
            state.SetRect(picture.rect.data());
            icon->SetState(state, picture.frame);
        }
        if (picture.hasRect) icon->SetSize(picture.width, picture.height);
        icon->ApplyState(picture.frame);
    }
    SetShown(tiltIcon, picture.tilt);
    ShowRank(rows[0], session ? session->minRank : 0);
    ShowRank(rows[1], session ? session->maxRank : 0);
    sRow& drop = rows[kDropRateRow];
    const sDropRate rate =
        session ? DropRate(session->dropRateA, session->dropRateB, globals) : sDropRate{cString("-")};
    multi_menu::SetText(drop.value, rate.text, false);
    SetColour(drop.value, rate.high ? multi_menu::kRed : multi_menu::kGold);
    SetShown(drop.value, online);
    SetShown(drop.label, online);
    SetShown(drop.icon, false);
}
