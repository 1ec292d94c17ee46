#include "screens/OverlayScreens.h"

#include "screens/Interface.h"

namespace {

// The ids of screens declared with their own classes, whose headers these lists need not pull in.
constexpr int32_t kMessages = 51;
constexpr int32_t kMovieCameraNew = 55;
constexpr int32_t kEngineMovieCamera = 56;
constexpr int32_t kSubmarine = 71;
// The scene-start screen's place in the numbering (the screen itself stays out of the table).
constexpr int32_t kSceneInit = 90;

} // namespace

const std::vector<int32_t>& PauseOverlayScreens() {
    static const std::vector<int32_t> ids = {
        GInterface::GIID_OPTIONS,     GInterface::GIID_CONTROLLAYOUT, GInterface::GIID_KEYBOARDSETUP,
        GInterface::GIID_CURSOR,      GInterface::GIID_PAUSE,         GInterface::GIID_PAUSEOLD,
        GInterface::GIID_PLEASEWAIT,  GInterface::GIID_DIALOGBOX,     GInterface::GIID_FPSDISPLAY,
        GInterface::GIID_HELP,        GInterface::GIID_LOADING,       GInterface::GIID_TITLE,
        GInterface::GIID_CONSOLE,     GInterface::GIID_MULTIINGAME,   GInterface::GIID_POINTSSHEET,
        GInterface::GIID_BACKGROUNDS};
    return ids;
}

const std::vector<int32_t>& HintOverlayScreens() {
    static const std::vector<int32_t> ids = {GInterface::GIID_CURSOR, GInterface::GIID_DIALOGBOX,
                                             GInterface::GIID_FPSDISPLAY, GInterface::GIID_CONSOLE,
                                             GInterface::GIID_HINTSYSTEM};
    return ids;
}

const std::vector<int32_t>& CutSceneScreens() {
    static const std::vector<int32_t> ids = {GInterface::GIID_MOVIECAMERA, kMovieCameraNew, kEngineMovieCamera,
                                             GInterface::GIID_PLEASEWAIT,  kMessages,       GInterface::GIID_DIALOGBOX,
                                             kSubmarine,                   kSceneInit};
    return ids;
}
