#include "scene/resources/AnimationResource.h"

#include "files/ChunkNode.h"
#include "scene/ModelRefusal.h"
#include "scene/anim/AnimGroupTable.h"

#include <cmath>
#include <memory>
#include <strings.h>

cAnimationResource::~cAnimationResource() {
    for (auto it = tracks.rbegin(); it != tracks.rend(); ++it)
        (*it)->Release();
}

int32_t cAnimationResource::ChannelIndex(const cString& name) {
    static const char* const kNames[cAnimTrack::kChannelCount] = {
        "Position.X", "Position.Y", "Position.Z", "Rotation.H", "Rotation.P", "Rotation.B",
        "Scale.X",    "Scale.Y",    "Scale.Z",    "ZoomFactor", "Dissolve"};
    for (int32_t i = 0; i < cAnimTrack::kChannelCount; ++i)
        if (strcasecmp(name.CStr(), kNames[i]) == 0) return i;
    return -1;
}

bool cAnimationResource::Read(cChunkNode& node) {
    cAnimTrack* current = nullptr;
    while (node.Remaining() > 0) {
        cRefPtr<cChunkNode> child = node.OpenChild();
        if (!child) return RefuseModel("\"AnimationChannels\" holds a malformed chunk");
        const cString& key = child->Name();
        if (key.EqualsNoCase("AnimationGroupName")) {
            current = new cAnimTrack(GetStr(*child));
            tracks.push_back(current);
            if (!CheckChunkEnd(*child, "AnimationGroupName")) return false;
        } else if (key.EqualsNoCase("ChannelAnimation")) {
            if (!ReadChannel(*child, current)) return false;
        }
        child->Close();
    }
    return CheckChunkEnd(node, "AnimationChannels");
}

bool cAnimationResource::ReadChannel(cChunkNode& node, cAnimTrack* track) {
    auto curve = std::make_unique<cAnimCurve>();
    const cString name = GetStr(node);
    curve->modeBefore = GetI32(node);
    curve->modeAfter = GetI32(node);
    if (IsModelRefused()) return false;
    // A channel of no known name, or before any group name, has nowhere to go: it is skipped.
    const int32_t channel = ChannelIndex(name);
    const bool stored = track && channel >= 0;
    while (node.Remaining() > 0) {
        cRefPtr<cChunkNode> child = node.OpenChild();
        if (!child) return RefuseModel("\"ChannelAnimation\" holds a malformed chunk");
        if (child->Name().EqualsNoCase("AnimationKey")) {
            cAnimKey key;
            key.type = GetI32(*child);
            float* fields[9] = {&key.value,     &key.time,       &key.tension,       &key.continuity,    &key.bias,
                                &key.inTangent, &key.outTangent, &key.outHandleTime, &key.outHandleValue};
            for (float* field : fields)
                *field = GetF32(*child);
            if (!CheckChunkEnd(*child, "AnimationKey")) return false;
            // Segment search relies on ascending times.
            if (!(std::isfinite(key.time)) || (curve->KeyCount() > 0 && key.time < curve->LastTime()))
                return RefuseModel("\"ChannelAnimation\" \"%s\" has decreasing key times", name.CStr());
            curve->AddKey(key);
        }
        child->Close();
    }
    if (!CheckChunkEnd(node, "ChannelAnimation")) return false;
    if (stored && curve->KeyCount() > 0) track->SetChannel(channel, std::move(curve));
    return true;
}

void cAnimationResource::RegisterGroups(cAnimGroupTable& table) const {
    for (const cAnimTrack* track : tracks)
        table.Add(track->GetName());
}

namespace {

class cAnimationFactory : public cResourceFactory {
public:
    const char* GetTypeName() const override { return "AnimationChannels"; }
    cSceneResource* Create(cChunkNode& node) override {
        cRefPtr<cAnimationResource> resource;
        resource.Attach(new cAnimationResource());
        if (!resource->Read(node)) return nullptr;
        return resource.Detach();
    }
};

} // namespace

cResourceFactory* GetAnimationResourceFactory() {
    static cAnimationFactory factory;
    return &factory;
}
