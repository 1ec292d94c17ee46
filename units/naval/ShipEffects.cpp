// The ship's looks: the camouflage of its class.
#include "render/Renderer.h"
#include "render/Texture.h"
#include "scene/MeshSubset.h"
#include "units/Ship.h"
#include "units/classes/ShipClass.h"

bool MShip::ApplyCamouflage(int32_t index) {
    const MShipClass* cls = ShipClass();
    // A negative index (a hostile "CamoColor") or one beyond the list is no camouflage.
    if (!cls || index < 0 || static_cast<size_t>(index) >= cls->camos.size()) return false;
    const ShipCamo* camo = cls->camos[static_cast<size_t>(index)].get();
    if (!camo) return false;
    if (cRenderer* renderer = cRenderer::Instance(); renderer && modelRoot) {
        for (const auto& [from, to] : camo->textureRemaps) {
            cRefPtr<cTexture> oldTexture;
            cRefPtr<cTexture> newTexture;
            oldTexture.Attach(renderer->GetTexture(from));
            newTexture.Attach(renderer->GetTexture(to));
            if (oldTexture && newTexture) ReplaceTexture(modelRoot, oldTexture.Get(), newTexture.Get());
        }
    }
    // The guns take the camouflage's colour.
    if (camo->hasGunColor) camoColorGun = camo->gunColor;
    return true;
}
