#pragma once
// The game's eighteen per-scene manager slots: 0 to 7 the objectives of player slots 0 to 7, 8 the
// environment, 9 the map pings, 10 the script watches, 11 the ambient traffic, 12 the markers, 13
// the mission save data, 14 the radio messages, 15 the warnings, 16 the dialogues and 17 the
// caption sequence. Every slot but 13 lives from the loading of a scene to its deletion; the
// mission save data is made once by the game's initialisation and stays. Slots 8, 10 and 11 are
// the world's (the units and the world read them): the slots name them and take them down in order.
#include <array>
#include <cstdint>
#include <memory>

class GameWorld;
class MCaptionSequence;
class MDialogManager;
class MMarkerManager;
class MMessageManager;
class MMissionSave;
class MObjectives;
class MPingList;
class WarningManager;

class cSceneManagers {
public:
    static constexpr int32_t kSlotCount = 18;
    static constexpr int32_t kMissionSaveSlot = 13;

    explicit cSceneManagers(GameWorld& world);
    ~cSceneManagers();
    cSceneManagers(const cSceneManagers&) = delete;
    cSceneManagers& operator=(const cSceneManagers&) = delete;

    // The object in a slot, null when the slot is empty or outside 0 to 17.
    const void* Slot(int32_t slot) const;
    // Deletes every slot but 13 in the order the scene takes them down: 11 and 12, the objectives
    // of player slots 0 to 2, then 8, 9, 10, 14, 15, 16 and 17. The objectives of player slots 3
    // to 7 are left for DeleteRemainingObjectives.
    void DeleteSceneManagers();
    void DeleteRemainingObjectives();

    // Slot 15 is the process's warning manager singleton while the scene holds it: taking it in
    // creates it (or adopts the one that exists), and deleting the slot deletes it.
    void TakeWarningManager();
    WarningManager* Warnings() const { return warnings; }

    std::array<std::unique_ptr<MObjectives>, 8> objectives;
    std::unique_ptr<MPingList> pings;
    std::unique_ptr<MMarkerManager> markers;
    std::unique_ptr<MMissionSave> missionSave;
    std::unique_ptr<MMessageManager> messages;
    std::unique_ptr<MDialogManager> dialogues;
    std::unique_ptr<MCaptionSequence> captions;

private:
    void DeleteWarningManager();

    GameWorld& world;

    WarningManager* warnings = nullptr;
};
