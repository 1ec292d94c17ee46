#pragma once
// The base of every engine singleton: what the singleton registry holds and destroys.
class cSingletonBase {
public:
    cSingletonBase() = default;
    // A singleton deleted by its owner before process end leaves the registry here, so the
    // registry's teardown never deletes it a second time.
    virtual ~cSingletonBase();
    cSingletonBase(const cSingletonBase&) = delete;
    cSingletonBase& operator=(const cSingletonBase&) = delete;
};
