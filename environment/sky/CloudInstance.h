#pragma once
// Minimal: a scene node with the cloud's scale, opacity and wind flag; its model, its puffs, their
// lighting, sorting and drawing, and the cloud system that owns the instances are not built.
//
// One placed cloud of the sky's cloud system.
#include "scene/3dNode.h"

class cCloudInstance : public c3dNode {
    DECLARE_CLASS_INFO()

public:
    cCloudInstance() : c3dNode(cString("CloudInstance")) {}

    void SetScale(float value) { scale = value; }
    float Scale() const { return scale; }
    // The opacity the cloud is drawn with.
    void SetAlpha(float value) { alpha = value; }
    float Alpha() const { return alpha; }
    void SetWindAffected(bool on) { windAffected = on; }
    bool WindAffected() const { return windAffected; }

private:
    float scale = 1.0f;
    float alpha = 1.0f;
    bool windAffected = true;
};

// Gives every cloud instance of the node's tree the alpha: the node first, then each child's tree
// in order. Other nodes pass unchanged; a null node does nothing.
void SetCloudAlphaInTree(c3dNode* node, float alpha);
