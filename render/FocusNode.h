#pragma once
// The focus scene node: the node the view follows (post-processing is handed it). None clears it.
class c3dNode;

void SetFocusNode(c3dNode* node);
c3dNode* GetFocusNode();
