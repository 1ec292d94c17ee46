#pragma once
// The session browser's details of the highlighted session: the map's name, a radar picture of the
// part of the map the session's game mode plays in, its rank range and, on the online service, the
// host's drop rate. The pictures are eight frames per multiplayer map, loaded once into one icon
// when the browser is built.
//
// Found sessions come from the network: a map number the data does not know, a mode outside 0-7 and
// corners that enclose no area show the placeholder or a square picture, never a division by zero
// or a frame that was never added.
#include "core/String.h"
#include "online/FoundSession.h"
#include "screens/MultiMapRecord.h"

#include <array>
#include <cstdint>
#include <vector>

class cGuiElement;
class cGuiLayer;
class MMultiGlobals;

class SessionDetailsPanel {
public:
    // The radar shots' suffixes, in frame order after frame 0.
    static constexpr std::array<const char*, 8> kPictureSuffixes = {"_C.tga",   "_D.tga",   "_E.tga",   "_ICH.tga",
                                                                    "_ICL.tga", "_ICM.tga", "_ICS.tga", "_S.tga"};
    static constexpr float kWorldHalfSize = 15000.0f;

    // What the picture shows for a session.
    struct sPicture {
        int32_t frame = 0;
        // The placeholder "tilt_Icon" is shown (no picture of the map).
        bool tilt = true;
        // The texture rectangle (left, top, right, bottom) and the icon's size, when set.
        bool hasRect = false;
        std::array<float, 4> rect = {0.0f, 0.0f, 1.0f, 1.0f};
        float width = 0.0f;
        float height = 0.0f;
    };
    // The map's picture for a session over the map records and the number of frames the icon holds
    // (frame 0 and eight per map record).
    static sPicture PictureFor(const FoundSession& session, const MMultiGlobals& globals,
                               const std::vector<sMultiMapRecord>& maps, int32_t frameCount);
    // The text key of the session's map name ("FE.unknown_mapname" for a map the data lacks).
    static cString MapNameKey(const FoundSession& session, const MMultiGlobals& globals);
    // A rank row: the icon's frame (rank - 1) for ranks 1 to 20, else -1 (the row shows "-").
    static int32_t RankFrame(int32_t rank);
    // The drop-rate value: its text and whether it is red (a host that often drops out).
    struct sDropRate {
        cString text;
        bool high = false;
    };
    static sDropRate DropRate(int32_t counted, int32_t dropped, const MMultiGlobals& globals);

    // Finds the box's elements below the layout and builds the three detail rows.
    void Build(cGuiLayer* layout);
    // Appends the eight frames of every map record to the picture icon.
    void PreloadPictures(const std::vector<sMultiMapRecord>& maps);
    // Fills the box for the session, or the empty box for none.
    void Show(const FoundSession* session, bool online, const std::vector<sMultiMapRecord>& maps);
    // The height below the third row, for the box's scroll bar.
    float ContentHeight() const { return contentHeight; }

    cGuiElement* MapIcon() const { return mapIcon; }
    cGuiElement* RowValue(int32_t row) const { return rows[static_cast<size_t>(row)].value; }
    cGuiElement* RowIcon(int32_t row) const { return rows[static_cast<size_t>(row)].icon; }
    cGuiElement* RowLabel(int32_t row) const { return rows[static_cast<size_t>(row)].label; }

private:
    struct sRow {
        cGuiElement* label = nullptr;
        cGuiElement* value = nullptr;
        cGuiElement* icon = nullptr;
    };
    void ShowRank(sRow& row, int32_t rank);

    cGuiElement* mapName = nullptr;
    cGuiElement* mapIcon = nullptr;
    cGuiElement* tiltIcon = nullptr;
    std::array<sRow, 3> rows{};
    int32_t frameCount = 1;
    float contentHeight = 0.0f;
};
