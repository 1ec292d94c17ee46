#pragma once
// Minimal: the libraries' data (the unit, power-up, tutorial, movie and nose-art lists with their
// group names), the unit catalogue with its unlocks and the order of battle's slots and choice;
// it lacks the libraries screen itself (its pages and their rows and texts, the achievement
// entries, the cards of the carousel and the unit viewer).
//
// The libraries screen of the front end and its catalogue. Pictures are kept as GUI texture names
// with their UV rectangles: the icon that shows one looks the texture up.
#include "core/String.h"

#include <array>
#include <cstdint>
#include <map>
#include <string>
#include <vector>

class cGuiIcon;
class cLibraryHost;
class cScriptValue;

// One item of a library page (what each field holds for each kind: see the loaders).
struct LibraryEntry {
    // The item's picture (background) and icon (foreground), GUI texture names, with their UV
    // rectangles (left u, top v, right u, bottom v).
    cString image;
    std::array<float, 4> imageUV{0.0f, 0.0f, 1.0f, 1.0f};
    cString icon;
    std::array<float, 4> iconUV{0.0f, 0.0f, 1.0f, 1.0f};
    // The title key (units, tutorials) or the item name (power-ups).
    cString name;
    // A tutorial's movie file; a movie's unlock names.
    cString extra;
    // A tutorial's script command.
    cString command;
    // The group within the page; a nose art's side (0 American, 1 Japanese).
    int32_t group = 0;
    bool listed = false;
    bool locked = false;
    // The unit can be chosen (the unit-choice page).
    bool available = false;
    // A unit's class id, a tutorial's index or a nose art's table index.
    int32_t id = 0;
    // A unit's four description lines; text3 is also a power-up's or a tutorial's description and
    // a movie's text key.
    cString text1;
    cString text2;
    cString text3;
    cString text4;
};

// The lists of one side of a mission that the order of battle reads, by name: "allunitsid",
// "allunitsnum", "changeables", "allunitslockid", "allunitslocknum", "allunitslockhint" and the
// unit-choice offers "multiunitsidIC1v1" ... "multiunitsidCompetitive"; class ids and counts are
// decimal texts.
using OrderOfBattleLists = std::map<std::string, std::vector<cString>>;

// One row of the order of battle.
struct OrderOfBattleSlot {
    static constexpr int32_t kChoice = 0;
    static constexpr int32_t kUnlockable = 1;
    static constexpr int32_t kFixed = 2;
    static constexpr int32_t kChangeable = 3;
    // The class id of the unit-choice slot.
    static constexpr int32_t kChoiceClass = -10;

    int32_t classId = 0;
    // -1 for a locked unlockable class and the choice slot.
    int32_t count = 0;
    bool changeable = false;
    // False only for an unlockable class not yet unlocked.
    bool reached = false;
    // "fixed", "change", an unlock hint key (with "_reached" once unlocked) or empty.
    cString state;
    // The classes the carousel offers besides the slot's own; the choice slot's whole offer, -1 first.
    std::vector<int32_t> alternatives;
    int32_t kind = kFixed;
};

// Texts of script tables: a text or a number gives its text, anything else the empty text.
cString ReadTableString(const char* key, const cScriptValue& table);
cString ReadTableStringAt(int32_t n, const cScriptValue& table);
// t[n] as text, defaultText when t[n] is nil.
cString ReadTableStringAtOr(int32_t n, const cScriptValue& table, const char* defaultText);

// True only when "HeavyCruiser" of the class in "VehicleClass" is the boolean true.
bool IsHeavyCruiserClass(int32_t classId);

class GIAchievements {
public:
    static constexpr const char* kUnitLibrary = "Scripts\\datatables\\UnitLib.lua";
    static constexpr const char* kPowerUpLibrary = "Scripts\\datatables\\PowerUpLib.lua";
    static constexpr const char* kTutorialLibrary = "Scripts\\datatables\\TutorialLib.lua";
    static constexpr int32_t kUnitGroups = 5;
    static constexpr int32_t kPowerUpGroups = 3;
    static constexpr int32_t kTutorialGroups = 13;
    static constexpr int32_t kMovieCount = 4;
    // Nose-art positions 0 to 999 are read.
    static constexpr int32_t kNoseArtPositions = 1000;
    // At most this many items of a group are read.
    static constexpr int32_t kMaxItems = 1024;
    // The class id of no class (an empty order-of-battle choice).
    static constexpr int32_t kNoClass = -1;

    GIAchievements();

    // The grouped libraries, each run in a private script state with the base and table libraries:
    // "UnitLib" (5 groups), "PowerupClasses" (3) and "TutorialLib" (13), each group a table with
    // its "GroupName" and its items from 1 up to the first nil. A missing or failing file, or a
    // missing group, adds nothing.
    void LoadUnitLibrary(const char* file = kUnitLibrary);
    void LoadPowerUpLibrary(const char* file = kPowerUpLibrary);
    void LoadTutorialLibrary(const char* file = kTutorialLibrary);
    // The same from the files' tables.
    void ReadUnitLibrary(const cScriptValue& table);
    void ReadPowerUpLibrary(const cScriptValue& table);
    void ReadTutorialLibrary(const cScriptValue& table);
    // The nose arts of the game's global "NoseArt" (positions 0 to 999, gaps skipped).
    void LoadNoseArtLibrary();
    void ReadNoseArtLibrary(const cScriptValue& noseArt);
    // The four movies of the front end.
    void LoadMovieLibrary();
    // The movie file that the movie page plays for movie entry index; empty outside 0-3.
    static const char* MovieFile(int32_t index);

    // The first unit entry of the class, or null.
    const LibraryEntry* FindUnitEntry(int32_t classId) const;
    // The first power-up entry of the name (same length, without regard to case), or null.
    const LibraryEntry* FindPowerUpEntry(const cString& name) const;
    // The index of the first entry whose id is key; -1 when none.
    static int32_t FindEntryIndex(const std::vector<LibraryEntry>& entries, int32_t key);
    // Visual state 0 of the icon shows the class's or the power-up's picture; nothing without an
    // entry or an icon.
    void SetUnitImage(int32_t classId, cGuiIcon* icon) const;
    void SetPowerUpImage(const cString& name, cGuiIcon* icon) const;
    // The picture of the class chosen on the order-of-battle page; false (both untouched) when the
    // class has no entry.
    bool GetSelectedClassImage(cString& image, std::array<float, 4>& uv) const;
    // The nose art the profile chose for the local player's side; false when no entry has that id.
    bool GetNoseArtImage(cString& image, std::array<float, 4>& uv) const;
    // False when a listed tutorial of the group exists.
    bool IsTutorialUnlisted(int32_t group) const;

    // Class queries of "VehicleClass" in the game's script state, read afresh each time.
    static cString GetClassType(int32_t classId);
    // "FE.unitlib_nounlock" for no class.
    static cString GetClassNameKey(int32_t classId);
    // Appends the classes the player has unlocked, in the table's order: id, "Type" and side flag
    // (1 for "Race" 1 or 4, else 0).
    void CollectUnlockedClasses(std::vector<int32_t>& ids, std::vector<cString>& types,
                                std::vector<int32_t>& sides) const;
    // The order of battle of a mission side (0 American, 1 Japanese): the force in list order, then
    // the unlocked and then the locked unlockable classes; a changeable class offers the unlocked
    // classes of its type and side. At most kMaxSlots slots are kept.
    void BuildOrderOfBattle(const OrderOfBattleLists& lists, int32_t side);
    // The unit choice of a multiplayer side: one slot offering no class, then the unlocked classes
    // matching the game mode's offer (in a duel, the lobby's duel class setting 0-6 picks one).
    void BuildOrderOfBattleChoice(const OrderOfBattleLists& lists, int32_t side, int32_t gameMode,
                                  int32_t duelClassSetting);
    // Builds the choice; true when it offers at least one class.
    bool HasOrderOfBattleChoice(const OrderOfBattleLists& lists, int32_t side, int32_t gameMode,
                                int32_t duelClassSetting);
    static bool IsChangeableClass(const OrderOfBattleLists& lists, int32_t classId);
    // The carousel's entries of an order-of-battle row: the slot's own class, then its alternatives;
    // of the unit choice: each offered class once, the placeholder for no class.
    void FillSlotEntries(int32_t slotIndex, std::vector<LibraryEntry>& shown) const;
    void FillChoiceEntries(std::vector<LibraryEntry>& shown) const;
    // Tells the session the local player's chosen class (-1 none): a client sends it to the host,
    // the host or single play takes it at once (and the host passes it on); then remembers it with
    // its carousel target.
    void SendOrderOfBattleChoice(int32_t classId, int32_t carouselTarget);
    // Keeps the last choice while it is still offered, else withdraws it.
    void ValidateOrderOfBattleChoice(bool choiceAvailable);
    // The unit-choice list of a game mode (0-7); empty for any other.
    static const char* ChoiceListName(int32_t gameMode);
    const std::vector<OrderOfBattleSlot>& FixedSlots() const { return fixedSlots; }
    const std::vector<OrderOfBattleSlot>& ChoiceSlots() const { return choiceSlots; }
    // The rows a page lists.
    static constexpr int32_t kMaxSlots = 40;

    // A movie is locked while none of its unlock names is unlocked.
    void UpdateMovieLocks();
    void UpdateUnitAvailability();

    // The profile's side of the queries; without one nothing is unlocked and the nose-art choice is 1.
    void SetHost(const cLibraryHost* newHost) { host = newHost; }

    const std::vector<LibraryEntry>& UnitEntries() const { return unitEntries; }
    const std::vector<LibraryEntry>& PowerUpEntries() const { return powerUpEntries; }
    const std::vector<LibraryEntry>& TutorialEntries() const { return tutorialEntries; }
    const std::vector<LibraryEntry>& MovieEntries() const { return movieEntries; }
    const std::vector<LibraryEntry>& NoseArtEntries() const { return noseArtEntries; }
    const std::array<cString, kUnitGroups>& UnitGroupNames() const { return unitGroupNames; }
    const std::array<cString, kPowerUpGroups>& PowerUpGroupNames() const { return powerUpGroupNames; }
    const std::array<cString, kTutorialGroups>& TutorialGroupNames() const { return tutorialGroupNames; }
    const LibraryEntry& NoUnlockEntry() const { return noUnlockEntry; }

    // The class chosen on the order-of-battle page and its carousel target (the last choice sent).
    int32_t selectedClass = kNoClass;
    int32_t choiceValue = 0;

private:
    bool IsAnyUnlocked(const cString& names) const;

    const cLibraryHost* host = nullptr;
    std::vector<LibraryEntry> movieEntries;
    std::vector<LibraryEntry> powerUpEntries;
    std::vector<LibraryEntry> unitEntries;
    std::vector<LibraryEntry> tutorialEntries;
    std::vector<LibraryEntry> noseArtEntries;
    std::array<cString, kUnitGroups> unitGroupNames;
    std::array<cString, kPowerUpGroups> powerUpGroupNames;
    std::array<cString, kTutorialGroups> tutorialGroupNames;
    LibraryEntry noUnlockEntry;
    std::vector<OrderOfBattleSlot> fixedSlots;
    std::vector<OrderOfBattleSlot> choiceSlots;
};
