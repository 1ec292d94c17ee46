#include "net/messages/MovieCameraPosition.h"

std::unique_ptr<MovieCameraModifier> MovieCameraPosition::CreateModifier(int32_t kind) {
    switch (kind) {
    case MovieCameraModifier::kOrbitInput:
        return std::make_unique<OrbitInputModifier>();
    case MovieCameraModifier::kGoAround:
        return std::make_unique<GoAroundModifier>();
    case MovieCameraModifier::kGameCamera:
        return std::make_unique<GameCameraModifier>(false);
    default:
        return nullptr;
    }
}

void MovieCameraPosition::WriteBits(cBitWriter& writer) {
    cMsgWriteStream stream(writer);
    Transfer(stream);
}

bool MovieCameraPosition::ReadBits(cBitReader& reader) {
    cMsgReadStream stream(reader);
    return Transfer(stream);
}

MovieCameraPosition::~MovieCameraPosition() {
    if (pairedRecord && pairedRecord->pairedRecord == this) pairedRecord->pairedRecord = nullptr;
}
