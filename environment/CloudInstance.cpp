#include "environment/CloudInstance.h"

DEFINE_CLASS_INFO(cCloudInstance, c3dNode, "cCloudInstance")

void SetCloudAlphaInTree(c3dNode* node, float alpha) {
    if (!node) return;
    if (cCloudInstance* cloud = ClassCast<cCloudInstance>(node)) cloud->SetAlpha(alpha);
    for (c3dNode* child = node->GetFirstChild(); child; child = child->GetNextSibling())
        SetCloudAlphaInTree(child, alpha);
}
