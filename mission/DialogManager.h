#pragma once
// Minimal: it only notes that its globals were asked for; the dialogues, their requests and their
// globals are not there yet.
//
// The dialogue manager of a scene (the game's manager slot 16).
class MDialogManager {
public:
    MDialogManager() = default;
    virtual ~MDialogManager() = default;
    MDialogManager(const MDialogManager&) = delete;
    MDialogManager& operator=(const MDialogManager&) = delete;

    void LoadGlobals() { globalsLoaded = true; }
    bool GlobalsLoaded() const { return globalsLoaded; }

private:
    bool globalsLoaded = false;
};
