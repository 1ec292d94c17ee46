#include "environment/vegetation/BushGroupNode.h"

#include "environment/vegetation/BushGroup.h"
#include "environment/vegetation/FoliageManager.h"
#include "render/RenderContext.h"
#include "scene/Camera.h"

void cBushGroupNode::Render(cRenderContext* context, float lodValue, float dissolveValue, int32_t clipCode) {
    cCamera* camera = context ? context->camera.Get() : nullptr;
    if (!camera || !group) return;
    cFoliageManager* manager = cFoliageManager::Instance();
    if (camera->GetPassIndex() == 2 && !(manager && manager->GetBushShadowAllowed())) return;
    if (c3dObject* drawable = group->BuildDrawObject(camera))
        drawable->Render(context, lodValue, dissolveValue, clipCode);
}
