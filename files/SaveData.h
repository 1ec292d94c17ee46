#pragma once
// The save manager. Everything the game saves for the player (profile, options, checkpoints,
// mission saves) is Lua table text appended here; the text is kept in pieces of 64 KB, each
// compressed as soon as it fills, and the pieces are framed into one container per file. A load
// undoes this and runs the text in the save data's own script state, from which the readers take
// its tables. Storage belongs to a back end deriving from this class (cSaveFolderPC), and the
// requests are carried out one step at a time by the back end's per-frame Update.
//
// A container is a run of blocks with nothing before, between or after them. A block is a
// little-endian u32 length and that many bytes of one zlib stream (with its header) holding one
// piece of at most 65,536 bytes of text. The first 6 bytes of every block (the length and the
// stream's two header bytes) are combined by exclusive or with a fixed mask. A file whose first four
// characters are "Opti", "Play", "ZKT_" or "Save" in any case is read as plain Lua text instead;
// the writer never makes such files. Reading trusts nothing: every length is checked against the
// file in 64 bits, the text grows as the pieces inflate, and a load never yields more than
// kMaxTextSize bytes.
#include "core/RegisteredSingleton.h"
#include "core/String.h"
#include "core/StringArray.h"
#include "files/SaveTextRunner.h"

#include <cstdint>
#include <memory>
#include <vector>

class cSaveData : public cRegisteredSingleton<cSaveData> {
public:
    // Requests.
    static constexpr int32_t kRequestNone = 0;
    static constexpr int32_t kRequestCheckStorage = 1;
    static constexpr int32_t kRequestLoad = 2;
    static constexpr int32_t kRequestSaveNewSlot = 3; // two files: "quick", then "player"
    static constexpr int32_t kRequestSave = 4;        // one file
    static constexpr int32_t kRequestDelete = 5;
    // Status.
    static constexpr int32_t kStatusIdle = 0;           // idle and successful
    static constexpr int32_t kStatusFailed = 1;         // idle after a failure
    static constexpr int32_t kStatusReadyForText = 2;   // a save waits for the text of its file
    static constexpr int32_t kStatusAwaitingAnswer = 3; // a message waits for the player's answer
    // File kinds: which file of a slot.
    static constexpr int32_t kKindQuick = 0;
    static constexpr int32_t kKindPlayer = 1;
    static constexpr int32_t kKindGame = 2;
    static constexpr int32_t kKindCount = 3;
    // Answers to a message.
    static constexpr int32_t kAnswerYes = 1;
    static constexpr int32_t kAnswerNo = 2;
    static constexpr int32_t kAnswerSeen = 3;

    // The size of one piece of text.
    static constexpr int32_t kPieceSize = 65536;
    // The most text one file may hold: far above any save the game writes, and small enough that a
    // damaged file can never ask for more memory than that.
    static constexpr int32_t kMaxTextSize = 64 << 20;
    // The largest file a load reads: the largest text as incompressible pieces fits with room to spare.
    static constexpr int64_t kMaxFileSize = 2 * int64_t{kMaxTextSize};

    ~cSaveData() override;

    // Requests, carried out by Update. Each clears the failed flag.
    void RequestLoad(const cString& slot, int32_t kind);
    void RequestSave(const cString& slot, int32_t kind);
    void RequestSaveNewSlot(const cString& slot);
    void RequestDelete(const cString& slot);
    void RequestCheckStorage();
    void SetRequest(int32_t n);
    void ClearRequest() { request = kRequestNone; }
    // Loads the slot's file at once, without a request; the status tells how it went.
    void LoadNow(const cString& slot, int32_t kind);
    // Asks the back end whether storage is ready and sets the status from the failed flag; the flag.
    bool Poll();
    // The back end's per-frame step: advances the current request.
    virtual void Update() = 0;
    // Ends the current request as failed wherever it stands: status 1, any text of a save dropped.
    // For a caller that finds the request can make no more progress.
    void AbandonRequest();

    // Adds text to the file being written (while the status is 2); ignored when no file is open.
    void AppendText(const char* text);
    void AppendText(const char* text, int32_t n);

    // The message for the player: a localised-text key and what may answer it.
    void ShowMessage(const char* key, bool askYes, bool askNo, bool acknowledge);
    void GetMessage(cString& key, bool& askYes, bool& askNo, bool& acknowledge) const;
    void SetAnswer(int32_t n);
    int32_t GetAnswer() const { return message.answer; }
    bool HasUnshownMessage() const { return message.pending && !message.shown; }
    void MarkMessageShown() { message.shown = true; }

    bool IsSettled() const { return status == kStatusIdle || status == kStatusFailed; }
    bool IsReadyForText() const { return status == kStatusReadyForText; }
    int32_t GetRequest() const { return request; }
    int32_t GetStatus() const { return status; }
    bool HasFailed() const { return failed; }
    bool IsStorageReadyFlag() const { return storageReady; }
    const cString& GetLoadSlot() const { return loadSlot; }
    const cString& GetSaveSlot() const { return saveSlot; }
    const cString& GetDeleteSlot() const { return deleteSlot; }
    int32_t GetSaveKind() const { return saveKind; }

    // Where loaded text runs; without one every load fails.
    void SetTextRunner(std::unique_ptr<cSaveTextRunner> runner) { script = std::move(runner); }
    cSaveTextRunner* GetTextRunner() const { return script.get(); }

    // Decodes a container into its text. The data is unmasked in place. False, with text empty, on
    // any damage: a short or overlong frame, a zlib error, a piece over 65,536 bytes, bytes after a
    // stream's end, or more than kMaxTextSize bytes of text.
    static bool DecodeContainer(uint8_t* data, uint64_t size, std::vector<uint8_t>& text);
    // True when the data starts as a plain-text save does.
    static bool IsPlainText(const uint8_t* data, uint64_t size);

    // Storage operations of the back end. Failures set the failed flag (and return false).
    virtual bool IsStorageReady() const = 0;
    // Appends the names of the valid slots.
    virtual void ListSlots(cStringArray& list) const = 0;
    // The valid slot written or loaded last; empty when there is none.
    virtual void FindNewestSlot(cString& name) const = 0;
    virtual bool IsSlotFree(const cString& slot) const = 0;
    virtual bool HasFreeSpace() const = 0;
    virtual bool FileExistsInSlot(const cString& slot, int32_t kind) const = 0;
    virtual bool IsValidSlot(const cString& slot) const = 0;
    virtual bool CreateSlotFolder(const cString& slot) = 0;
    virtual bool ReadFile(const cString& slot, int32_t kind, std::vector<uint8_t>& data) = 0;
    // Writes a file of the current save beside the slot's live files and flushes it to the disk;
    // CommitFiles puts what was written in place, DiscardFiles drops it.
    virtual bool WriteFile(const cString& slot, int32_t kind, const uint8_t* data, int32_t size) = 0;
    virtual bool DeleteFileInSlot(const cString& slot, int32_t kind) = 0;
    virtual bool DeleteSlot(const cString& slot) = 0;
    virtual bool Invalidate(const cString& slot) = 0;
    virtual bool MarkValid(const cString& slot) = 0;
    // Invalidates the slot, replaces its files by those written since the request began and marks it
    // valid again. A failure before the replacing leaves the slot as it was.
    virtual bool CommitFiles(const cString& slot) = 0;
    virtual void DiscardFiles(const cString& slot) = 0;

protected:
    // Writer states.
    static constexpr int32_t kWriterNone = 0;
    static constexpr int32_t kWriterCollecting = 1;
    static constexpr int32_t kWriterAssembled = 2;

    cSaveData() = default;

    // The steps Update is made of.
    void BeginText();
    bool FlushBlock();
    bool FinishContainer();
    void WriteNow();
    void FreeText();
    void ParseLoadedFile();
    void DeleteNow();
    // Runs the loaded text in the save data's script state, then frees it.
    void RunLoadedText();
    // zlib's one-call compression at the default level into out; false on failure.
    virtual bool CompressPiece(const uint8_t* piece, int32_t size, std::vector<uint8_t>& out);

    struct sMessage {
        bool pending = false;
        bool askYes = false;
        bool askNo = false;
        bool acknowledge = false;
        bool shown = false;
        cString key;
        int32_t answer = 0;
    };

    int32_t request = kRequestNone;
    int32_t status = kStatusIdle;
    sMessage message;
    bool failed = false;
    bool storageReady = false;
    cString loadSlot;
    int32_t loadKind = 0;
    std::vector<uint8_t> loadedText;
    int32_t loadedSize = 0;
    std::unique_ptr<cSaveTextRunner> script;
    cString saveSlot;
    int32_t saveKind = 0;
    // The piece being filled, or the assembled container once writerState is kWriterAssembled.
    std::vector<uint8_t> textBuffer;
    int32_t textLength = 0;
    std::vector<std::vector<uint8_t>> blocks;
    int32_t writerState = kWriterNone;
    cString deleteSlot;
    // Set when a piece could not be compressed or the text outgrew kMaxTextSize: the file being
    // written is broken and must not be stored.
    bool textFailed = false;
    int64_t textTotal = 0;
};
