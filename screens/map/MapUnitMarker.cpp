#include "screens/map/MapUnitMarker.h"

#include "gui/core/GuiElement.h"
#include "screens/map/MapGeometry.h"
#include "units/ReconLevels.h"
#include "world/entity/Entity.h"

namespace {

void DeleteAll(std::vector<cGuiElement*>& list) {
    for (cGuiElement* element : list)
        delete element;
    list.clear();
}

} // namespace

MapUnitMarker::MapUnitMarker(SEntity* unit) : unit(unit) {}

MapUnitMarker::~MapUnitMarker() {
    ClearElements(false);
    DeleteOwned(highlightIcon);
    DeletePingFlash();
}

void MapUnitMarker::DeleteOwned(cGuiElement*& element) {
    delete element;
    element = nullptr;
}

void MapUnitMarker::ClearElements(bool keepFirstPart) {
    for (std::vector<cGuiElement*>* list :
         {&popupPowerUps, &markerPowerUps, &captureIcons, &contentIcons, &healthBars, &failureIcons})
        DeleteAll(*list);
    for (size_t part = 1; part < popupParts.size(); ++part)
        DeleteOwned(popupParts[part]);
    if (keepFirstPart) return;
    DeleteOwned(popupParts[0]);
    popupState = 0;
}

void MapUnitMarker::StartRemoval(float now) {
    popupState = 5;
    endTime = now;
    startTime = now;
    startSize[0] = currentSize[0];
    startSize[1] = currentSize[1];
    targetSize[0] = 0.0f;
    targetSize[1] = 0.0f;
    ClearElements(false);
}

bool MapUnitMarker::AnimatePopupSize(bool closing, float now) {
    float progress = 1.0f;
    bool done = true;
    if (endTime <= now) {
        currentSize[0] = targetSize[0];
        currentSize[1] = targetSize[1];
    } else {
        progress = (now - startTime) / (endTime - startTime);
        for (int32_t i = 0; i < 2; ++i) {
            const float v = startSize[i] + (targetSize[i] - startSize[i]) * progress;
            // Even pixels: the frame's border texture is laid out in pairs.
            currentSize[i] = static_cast<float>(static_cast<int32_t>(v) / 2 * 2);
        }
        done = false;
    }
    if (cGuiElement* frame = popupParts[0]) {
        const float w = (currentSize[0] + 52.0f) / map_geometry::kGuiWidth;
        const float h = (currentSize[1] + 52.0f) / map_geometry::kGuiHeight;
        if (frame->GetWidth() != w || frame->GetHeight() != h) frame->SetSize(w, h);
        frame->SetVisible(onScreen);
        frame->SetAlpha(closing ? 1.0f - progress : progress);
    }
    return done;
}

int32_t MapUnitMarker::ChooseCorner(float centreX, float centreZ) const {
    return map_geometry::ChooseCorner(worldX, worldZ, centreX, centreZ);
}

int32_t MapUnitMarker::SideIndex(int32_t party, int32_t reconLevel) {
    if (reconLevel == ReconLevel::kUnknown) return 2;
    return party == 0 || party == 1 ? party : 2;
}

bool MapUnitMarker::HasPingFlash() const {
    for (const cGuiElement* element : pingFlash)
        if (element) return true;
    return false;
}

void MapUnitMarker::DeletePingFlash() {
    for (cGuiElement*& element : pingFlash)
        DeleteOwned(element);
}
