#pragma once
// The radio messages of a scene (the game's manager slot 14), by id without case: the general
// ones of "Scripts/datatables/Messages.lua", read once per warning bank the scene loads (each time
// inside that bank's file block), and the message maps that mission scripts load and unload.
// Records are never removed while the manager lives, so a found message stays valid for the scene.
#include "core/String.h"
#include "core/StringNoCaseMap.h"
#include "mission/RadioMessage.h"

#include <cstdint>
#include <functional>
#include <memory>
#include <mutex>
#include <set>

class MMessageManager {
public:
    static constexpr const char* kMessagesFile = "Scripts/datatables/Messages.lua";
    static constexpr const char* kDialogGlobalsFile = "Scripts/datatables/DialogGlobals.lua";
    // The most ids read from one message table; the rest of a larger table is left out.
    static constexpr int32_t kMaxIds = 250;

    // The newest manager is the scene's, which the script functions reach (GetMessageManager).
    MMessageManager();
    virtual ~MMessageManager();
    MMessageManager(const MMessageManager&) = delete;
    MMessageManager& operator=(const MMessageManager&) = delete;

    // Reads Messages.lua; with the voice bank, the local party's voice slot is the one enabled,
    // without it none is. The placeholders' reading time comes from DialogGlobals.lua.
    void Load(bool withVoiceBank);
    int32_t LoadCount() const { return loadCount; }
    bool VoiceBankLoaded() const { return voiceBankLoaded; }

    // Loads Messages[index] of the map's file (voice slots 0 and 3) inside the file block of the
    // map's archive; a loaded map is not read again. False for a name that cannot be a file name.
    bool LoadMessageMap(const cString& name, int32_t index);
    // Marks the messages of a loaded map as unloaded; a map that is not loaded does nothing.
    void UnloadMessageMap(const cString& name, int32_t index);
    bool IsMapLoaded(const cString& name, int32_t index) const;

    // The message of the id, made as a placeholder ("<id>" shown for its reading time) when the
    // scene has none. Never null.
    RadioMessage* FindMessage(const cString& id);
    // The message of the id, or null, making nothing.
    const RadioMessage* Lookup(const cString& id) const;

    // "Scripts/datatables/messagemaps/" + name + ".lua".
    static cString MessageMapPath(const cString& name);
    // Map names reach file paths and block names: letters, digits, '_' and '-' only, not empty.
    static bool IsValidMapName(const cString& name);

    // Reads one message file: each id of Messages (or of Messages[index] when index >= 0) is read
    // into its record (load) or marks its record unloaded (unload).
    void ReadMessageFile(bool load, const cString& fileName, const VoiceSlotFlags& slots, int32_t index);

    // The local player's party, whose voice slot Messages.lua enables.
    void SetLocalParty(int32_t party) { localParty = party; }
    // "english", or "authentic" for a language with voices of its own.
    void SetVoiceFolderName(const cString& name) { voiceFolder = name; }
    // The automated scene walk (the pack build) reads every map once under each other language
    // too, so that a cached load in any language finds the map's archive. The game gives the walk:
    // it calls visit once for each language other than the current one, with that language made
    // current, and makes the current one current again; outside the walk it calls nothing.
    using LanguageWalk = std::function<void(const std::function<void(const cString& language)>& visit)>;
    void SetLanguageWalk(LanguageWalk walk) { languageWalk = std::move(walk); }
    const cString& VoiceFolderName() const { return voiceFolder; }

    float ReadingBase() const { return readingBase; }
    float ReadingPerCharacter() const { return readingPerCharacter; }

private:
    void ReadReadingTimes();

    // Worker threads' warnings ask whether an id exists (Lookup) while the main thread adds
    // records: the map itself is guarded; a record, once made, stays where it is.
    mutable std::mutex tableLock;
    cStringNoCaseMap<std::unique_ptr<RadioMessage>> messageTable;
    std::set<cString, StringLessNoCase> loadedMaps;
    int32_t loadCount = 0;
    bool voiceBankLoaded = false;
    int32_t localParty = 0;
    cString voiceFolder = cString("english");
    LanguageWalk languageWalk;
    // "TempWaitBase" seconds and "TempCharWait" seconds per character.
    float readingBase = 0.0f;
    float readingPerCharacter = 0.0f;
};

// The scene's message manager, null between scenes.
MMessageManager* GetMessageManager();
