#pragma once
// Minimal: a loader names its resource type; it lacks Create and the loading itself.
//
// A loader of one resource type, added to the resource manager.
class cResourceLoader {
public:
    virtual ~cResourceLoader() = default;
    virtual const char* TypeName() const = 0;
};
