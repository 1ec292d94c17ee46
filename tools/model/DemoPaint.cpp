#include "tools/model/DemoPaint.h"

#include "tools/texture/TextureWriter.h"

namespace demopaint {

std::vector<std::pair<std::string, std::vector<uint8_t>>> BuildPaintTextures() {
    const std::pair<const char*, const char*> paints[] = {
        {kHullOwn, "hull_own"},       {kHullEnemy, "hull_enemy"},       {kSteelOwn, "steel_own"},
        {kSteelEnemy, "steel_enemy"}, {kDeck, "deck"},                  {kSteelDeck, "steeldeck"},
        {kPlaneOwn, "plane_own"},     {kPlaneEnemy, "plane_enemy"},     {kRoundelOwn, "roundel_own"},
        {kRoundelEnemy, "roundel_enemy"}, {kConcrete, "concrete"},      {kRoof, "roof"},
        {kCorrugated, "corrugated"},  {kBrick, "brick"},                {kFlightDeck, "flightdeck"},
        {kFoliage, "foliage"}};
    std::vector<std::pair<std::string, std::vector<uint8_t>>> files;
    for (const auto& [path, pattern] : paints)
        files.push_back({path, texturewriter::DdsBytes(texturewriter::MakePattern(pattern, 256, 256), true, true)});
    return files;
}

} // namespace demopaint
