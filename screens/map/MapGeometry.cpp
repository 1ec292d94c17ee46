#include "screens/map/MapGeometry.h"

#include "world/GameModes.h"

#include <algorithm>
#include <cmath>

namespace map_geometry {

namespace {

constexpr float kNarrowLeft = 58.0f / kGuiWidth;
constexpr float kNarrowRight = 902.0f / kGuiWidth;

} // namespace

sMapZoomTable ComputeZoomTable(const sMapPlayfield& field, const std::array<float, 4>& widths) {
    sMapZoomTable table;
    table.widths = widths;
    const float a = (field.topZ - field.bottomZ) / 0.75f * 1.1f;
    const float b = (field.maxX - field.minX) * 1.1f;
    const float d = a > b ? a : b;
    if (!(d > 0.0f)) {
        table.firstLevel = 2;
    } else if (d <= 8000.0f) {
        table.firstLevel = 2;
        table.widths[2] = d;
    } else if (d <= 25000.0f) {
        table.firstLevel = 1;
        table.widths[1] = d;
        table.widths[2] = 0.4f * d;
    } else {
        table.firstLevel = 0;
        table.widths[0] = d;
        table.widths[1] = 0.375f * d;
        table.widths[2] = 0.166f * d;
    }
    return table;
}

bool IsInsideMapScreen(float x, float y, bool wideScreen) {
    const float left = wideScreen ? -0.1f : kNarrowLeft;
    const float right = wideScreen ? 1.1f : kNarrowRight;
    return x > left && x < right && y > 0.05f && y < 0.95f;
}

void EdgeArrow(float x, float y, bool wideScreen, float& outX, float& outY, float& angle) {
    const float left = (wideScreen ? -0.1f : 0.05f) + 1.0f / 48.0f;
    const float right = (wideScreen ? 1.1f : 0.95f) - 1.0f / 48.0f;
    outX = std::clamp(x, left, right);
    outY = std::clamp(y, 56.0f / kGuiHeight, 664.0f / kGuiHeight);
    float vx = x - outX;
    float vy = y - outY;
    const float length = std::sqrt(vx * vx + vy * vy);
    if (length > 0.0f) {
        vx /= length;
        vy /= length;
    }
    angle = std::acos(std::clamp(-vy, -1.0f, 1.0f));
    if (vx > 0.0f) angle = -angle;
}

int32_t ChooseCorner(float unitX, float unitZ, float centreX, float centreZ) {
    if (centreX > unitX) return unitZ > centreZ ? 0 : 2;
    return unitZ > centreZ ? 1 : 3;
}

void CornerOffset(int32_t corner, float w, float h, float& dx, float& dy) {
    const bool left = corner == 1 || corner == 3;
    const bool up = corner == 2 || corner == 3;
    dx = left ? -(w + 0.02f) : 0.02f;
    dy = up ? -(h + 0.03f) : 0.03f;
}

int32_t PopupIconsPerRow(float targetWidth, float iconWidth) {
    const float perRow = iconWidth > 0.0f ? (targetWidth + 38.0f) / (kGuiWidth * iconWidth) : 1.0f;
    return std::max(1, static_cast<int32_t>(std::min(perRow, 1000.0f)));
}

float PopupIconRowsHeight(int32_t count, int32_t perRow) {
    if (count <= 0) return 0.0f;
    const int32_t rows = (count + std::max(perRow, 1) - 1) / std::max(perRow, 1);
    return static_cast<float>(rows) * 38.0f + 4.0f;
}

std::string DistanceText(float distance, bool miles) {
    const float v = distance / (miles ? 185.2f : 100.0f);
    const int32_t w = static_cast<int32_t>(v);
    int32_t tenths = w % 10;
    int32_t whole = w / 10;
    if (v - static_cast<float>(w) > 0.5f && ++tenths == 10) {
        tenths = 0;
        ++whole;
    }
    return ". " + std::to_string(whole) + "." + std::to_string(tenths) +
           (miles ? " |globals.mile|. " : " |globals.kilometer|. ");
}

bool LeaderArrow(const cVector3& p, const cVector3& leader, cVector3& position, float& yaw, float& lengthScale) {
    const float dx = leader.x - p.x;
    const float dz = leader.z - p.z;
    const float length = std::sqrt(dx * dx + dz * dz);
    if (!(length > 0.0f)) return false;
    const float ux = dx / length;
    const float uz = dz / length;
    const float gap = std::min(0.1f * length, 75.0f);
    position = {p.x + gap * ux, p.y + 1200.0f, p.z + gap * uz};
    yaw = (uz > 0.0f ? -1.0f : 1.0f) * std::acos(std::clamp(ux, -1.0f, 1.0f));
    lengthScale = 0.1f * (length - 2.0f * gap);
    return true;
}

bool StickCodes(float v, float h, int32_t& c1, int32_t& c2) {
    const bool left = h < -0.25f;
    const bool right = h > 0.25f;
    if (v > 0.25f) {
        c1 = left ? 1 : right ? 0 : 4;
        c2 = left ? 5 : right ? 4 : 5;
    } else if (v < -0.25f) {
        c1 = left ? 3 : right ? 2 : 6;
        c2 = left ? 7 : right ? 6 : 7;
    } else if (left) {
        c1 = 1;
        c2 = 3;
    } else if (right) {
        c1 = 0;
        c2 = 2;
    } else {
        return false;
    }
    return true;
}

int32_t DirectionCode(float dx, float dy) {
    return (dx < 0.0f ? 1 : 0) + (dy < 0.0f ? 2 : 0) + (std::fabs(dy) > std::fabs(dx) ? 4 : 0);
}

void PulseStep(float& pulse, bool& rising, float frameTime) {
    pulse += (rising ? 1.5f : -1.5f) * frameTime;
    if (pulse <= 0.0f) {
        pulse = 0.0f;
        rising = true;
    } else if (pulse >= 1.0f) {
        pulse = 1.0f;
        rising = false;
    }
}

float FilterTextAlpha(float now, float changedAt, bool visible) {
    if (!visible) return 0.0f;
    if (now < changedAt + 1.0f) return 1.0f;
    if (now < changedAt + 2.0f) return 1.0f - (now - (changedAt + 1.0f));
    return 0.0f;
}

void ZoomCentre(bool zoomIn, float oldWidth, float newWidth, float oldHeight, float centreX, float centreZ,
                float cursorX, float cursorZ, float& outX, float& outZ) {
    if (!(oldWidth > 0.0f) || !(oldHeight > 0.0f)) {
        outX = centreX;
        outZ = centreZ;
        return;
    }
    if (zoomIn) {
        const float shrink = oldWidth - newWidth;
        outX = centreX + shrink * (cursorX - centreX) / oldWidth;
        outZ = centreZ - 0.75f * shrink * (centreZ - cursorZ) / oldHeight;
    } else {
        const float grow = newWidth - oldWidth;
        outX = centreX - grow * (cursorX - centreX) / oldWidth;
        outZ = centreZ + 0.75f * grow * (centreZ - cursorZ) / oldHeight;
    }
}

float ZoomLerp(float s1, float s2, float s3, float s4, float zoom) {
    const float f = zoom - std::floor(zoom);
    if (zoom > 3.999f) return s4;
    if (zoom > 2.999f) return s3 + (s4 - s3) * f;
    if (zoom > 1.999f) return s2 + (s3 - s2) * f;
    return s1 + (s2 - s1) * f;
}

void MinimapPosition(const cVector3& q, const cVector3& c, float range, float r, float& x, float& y) {
    const float rim = range > 0.0f ? range : 1.0f;
    cVector3 d = q - c;
    const float squared = d.x * d.x + d.y * d.y + d.z * d.z;
    if (squared > rim * rim) d = d * (rim / std::sqrt(squared));
    float px = d.x * 80.0f / rim;
    float pz = d.z * 80.0f / rim;
    if (r != 0.0f) {
        const float s = std::sin(r);
        const float co = std::cos(r);
        const float turnedX = s * pz + co * px;
        const float turnedZ = co * pz - s * px;
        px = turnedX;
        pz = turnedZ;
    }
    x = px / 1024.0f;
    y = -pz / 768.0f;
}

std::string RadarShotTexture(const std::string& scenePath, int32_t gameMode) {
    size_t cut = scenePath.rfind('/');
    if (cut == std::string::npos) cut = scenePath.rfind('\\');
    std::string name = scenePath;
    if (cut != std::string::npos) {
        name = scenePath.substr(cut + 1);
        name = name.size() >= 4 ? name.substr(0, name.size() - 4) : std::string();
    }
    if (name.size() > 20) name.resize(20);
    static constexpr const char* kSuffixes[] = {"_ICS", "_ICM", "_ICL", "_ICH", "_D", "_E", "_S", "_C", "", ""};
    const char* suffix =
        gameMode >= kGameModeIslandCapture1v1 && gameMode <= kGameModeEngineMovie ? kSuffixes[gameMode] : "_xxx";
    return "interface/textures/gui/radarshots/" + name + suffix + ".dds";
}

std::array<float, 4> RadarWindow(const cVector3& centre, float range, const std::array<float, 4>& border) {
    // The layout's rim lies kRimScale beyond the range at which the icons stop (80 of 1024 and
    // of 768 against a minimap 0.1667 by 0.2222 across).
    constexpr float kRimScale = 0.08335f * 1024.0f / 80.0f;
    const float width = border[2] - border[0];
    const float height = border[1] - border[3];
    if (!(width > 0.0f) || !(height > 0.0f)) return {0.0f, 0.0f, 1.0f, 1.0f};
    const float u = (centre.x - border[0]) / width;
    const float v = (border[1] - centre.z) / height;
    const float du = range * kRimScale / width;
    const float dv = range * kRimScale / height;
    return {u - du, v - dv, u + du, v + dv};
}

int32_t PingState(int32_t type, bool beyondRim) {
    if (beyondRim) return 1;
    return type == 1 ? 2 : type == 2 ? 3 : 0;
}

float PingAlpha(float endTime, float now) {
    return std::clamp((endTime - now) * 0.5f, 0.0f, 1.0f);
}

} // namespace map_geometry
