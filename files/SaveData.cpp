#include "files/SaveData.h"

#include "files/AsciiCase.h"

#include <zlib.h>

#include <algorithm>
#include <cstring>

namespace {

// The fixed mask over the first bytes of every block; writer and reader share it.
constexpr uint8_t kMask[] = {0x5B, 0xC4, 0x2E, 0x97, 0xA1, 0x6D};
constexpr uint64_t kMaskSize = sizeof(kMask);
constexpr uint64_t kLengthSize = 4;
// The first four characters of the tables a plain-text save starts with: "Options", the player
// tables, the checkpoint table "ZKT_Chk_Save" and the save tables.
constexpr const char* kPlainTextStarts[] = {"Opti", "Play", "ZKT_", "Save"};

void ApplyMask(uint8_t* at) {
    for (uint64_t i = 0; i < kMaskSize; ++i)
        at[i] ^= kMask[i];
}

uint32_t LoadU32(const uint8_t* at) {
    return static_cast<uint32_t>(at[0]) | static_cast<uint32_t>(at[1]) << 8 | static_cast<uint32_t>(at[2]) << 16 |
           static_cast<uint32_t>(at[3]) << 24;
}

void StoreU32(uint8_t* at, uint32_t value) {
    for (int i = 0; i < 4; ++i)
        at[i] = static_cast<uint8_t>(value >> (8 * i));
}

} // namespace

cSaveData::~cSaveData() = default;

void cSaveData::RequestLoad(const cString& slot, int32_t kind) {
    loadSlot = slot;
    loadKind = kind;
    SetRequest(kRequestLoad);
}

void cSaveData::RequestSave(const cString& slot, int32_t kind) {
    saveSlot = slot;
    saveKind = kind;
    SetRequest(kRequestSave);
}

void cSaveData::RequestSaveNewSlot(const cString& slot) {
    saveSlot = slot;
    SetRequest(kRequestSaveNewSlot);
}

void cSaveData::RequestDelete(const cString& slot) {
    deleteSlot = slot;
    SetRequest(kRequestDelete);
}

void cSaveData::RequestCheckStorage() {
    SetRequest(kRequestCheckStorage);
}

void cSaveData::SetRequest(int32_t n) {
    failed = false;
    request = n;
}

void cSaveData::LoadNow(const cString& slot, int32_t kind) {
    loadSlot = slot;
    loadKind = kind;
    ParseLoadedFile();
    status = failed ? kStatusFailed : kStatusIdle;
}

bool cSaveData::Poll() {
    storageReady = IsStorageReady();
    status = failed ? kStatusFailed : kStatusIdle;
    return failed;
}

void cSaveData::AbandonRequest() {
    if (writerState != kWriterNone) FreeText();
    if (request == kRequestSave || request == kRequestSaveNewSlot) DiscardFiles(saveSlot);
    request = kRequestNone;
    failed = true;
    status = kStatusFailed;
}

void cSaveData::AppendText(const char* text) {
    if (text) AppendText(text, static_cast<int32_t>(std::strlen(text)));
}

void cSaveData::AppendText(const char* text, int32_t n) {
    if (writerState != kWriterCollecting || !text || n <= 0) return;
    textTotal += n;
    // The reader refuses more text than this, so such a file is never stored.
    if (textTotal > kMaxTextSize) {
        textFailed = true;
        failed = true;
    }
    if (textFailed) return;
    // A piece is compressed as soon as it is full; a long text fills as many pieces as it needs.
    while (textLength + n > kPieceSize - 1) {
        const int32_t take = kPieceSize - textLength;
        std::memcpy(textBuffer.data() + textLength, text, static_cast<size_t>(take));
        textLength = kPieceSize;
        FlushBlock();
        text += take;
        n -= take;
        if (n == 0) return;
    }
    std::memcpy(textBuffer.data() + textLength, text, static_cast<size_t>(n));
    textLength += n;
}

void cSaveData::ShowMessage(const char* key, bool askYes, bool askNo, bool acknowledge) {
    message.key.AssignText(key);
    message.askYes = askYes;
    message.askNo = askNo;
    message.acknowledge = acknowledge;
    message.pending = true;
    message.shown = false;
    message.answer = 0;
}

void cSaveData::GetMessage(cString& key, bool& askYes, bool& askNo, bool& acknowledge) const {
    key = message.key;
    askYes = message.askYes;
    askNo = message.askNo;
    acknowledge = message.acknowledge;
}

void cSaveData::SetAnswer(int32_t n) {
    message.answer = n;
    message.pending = false;
    message.shown = false;
}

void cSaveData::BeginText() {
    blocks.clear();
    textBuffer.assign(kPieceSize, 0);
    textLength = 0;
    textTotal = 0;
    textFailed = false;
    writerState = kWriterCollecting;
}

bool cSaveData::CompressPiece(const uint8_t* piece, int32_t size, std::vector<uint8_t>& out) {
    uLongf produced = compressBound(static_cast<uLong>(size));
    out.resize(produced);
    if (compress(out.data(), &produced, piece, static_cast<uLong>(size)) != Z_OK) return false;
    out.resize(produced);
    out.shrink_to_fit();
    return true;
}

bool cSaveData::FlushBlock() {
    std::vector<uint8_t> block;
    const bool compressed = !textFailed && CompressPiece(textBuffer.data(), textLength, block);
    textLength = 0;
    // Every stream is longer than the mask reaches (a zlib stream has at least 8 bytes), so a
    // shorter result is as broken as a failed call.
    if (!compressed || block.size() < kMaskSize - kLengthSize) {
        textFailed = true;
        failed = true;
        return false;
    }
    blocks.push_back(std::move(block));
    return true;
}

bool cSaveData::FinishContainer() {
    if (writerState != kWriterCollecting) {
        failed = true;
        return false;
    }
    if (textLength > 0) FlushBlock();
    if (textFailed) {
        FreeText();
        failed = true;
        return false;
    }
    textBuffer.clear();
    uint64_t total = 0;
    for (const std::vector<uint8_t>& block : blocks)
        total += kLengthSize + block.size();
    std::vector<uint8_t> container(total);
    uint8_t* at = container.data();
    for (std::vector<uint8_t>& block : blocks) {
        StoreU32(at, static_cast<uint32_t>(block.size()));
        std::memcpy(at + kLengthSize, block.data(), block.size());
        ApplyMask(at);
        at += kLengthSize + block.size();
        std::vector<uint8_t>().swap(block);
    }
    blocks.clear();
    textBuffer = std::move(container);
    textLength = static_cast<int32_t>(total);
    writerState = kWriterAssembled;
    return true;
}

void cSaveData::WriteNow() {
    failed = false;
    // A container that could not be assembled is never stored, so it cannot replace a good file.
    if (writerState != kWriterAssembled) {
        failed = true;
        return;
    }
    if (!WriteFile(saveSlot, saveKind, textBuffer.data(), textLength)) {
        failed = true;
        return;
    }
    FreeText();
}

void cSaveData::FreeText() {
    std::vector<uint8_t>().swap(textBuffer);
    blocks.clear();
    textLength = 0;
    textTotal = 0;
    textFailed = false;
    writerState = kWriterNone;
}

bool cSaveData::IsPlainText(const uint8_t* data, uint64_t size) {
    if (size < 4) return false;
    for (const char* start : kPlainTextStarts) {
        bool same = true;
        // The characters are read as text: a zero byte ends it short of every start.
        for (int i = 0; i < 4 && same; ++i)
            same = data[i] != 0 &&
                   files_ascii::LowerAscii(static_cast<char>(data[i])) == files_ascii::LowerAscii(start[i]);
        if (same) return true;
    }
    return false;
}

bool cSaveData::DecodeContainer(uint8_t* data, uint64_t size, std::vector<uint8_t>& text) {
    text.clear();
    // First pass: unmask every frame and check that it lies wholly inside the data.
    for (uint64_t offset = 0; offset < size;) {
        if (size - offset < kMaskSize) return false;
        ApplyMask(data + offset);
        const uint64_t length = LoadU32(data + offset);
        if (length < kMaskSize - kLengthSize || length > size - offset - kLengthSize) return false;
        offset += kLengthSize + length;
    }
    // Second pass: inflate the pieces one after the other, the text growing with them.
    uint64_t total = 0;
    for (uint64_t offset = 0; offset < size;) {
        const uint64_t length = LoadU32(data + offset);
        const uint64_t room = std::min<uint64_t>(kPieceSize, kMaxTextSize - total);
        text.resize(total + room);
        uLongf produced = static_cast<uLongf>(room);
        uLong consumed = static_cast<uLong>(length);
        const int result = uncompress2(text.data() + total, &produced, data + offset + kLengthSize, &consumed);
        if (result != Z_OK || consumed != length) {
            std::vector<uint8_t>().swap(text);
            return false;
        }
        total += produced;
        offset += kLengthSize + length;
    }
    text.resize(total);
    return true;
}

void cSaveData::ParseLoadedFile() {
    failed = false;
    std::vector<uint8_t> data;
    if (!ReadFile(loadSlot, loadKind, data) || data.size() < kMaskSize) {
        failed = true;
        return;
    }
    if (IsPlainText(data.data(), data.size())) {
        loadedText = std::move(data);
    } else if (!DecodeContainer(data.data(), data.size(), loadedText)) {
        failed = true;
        return;
    }
    std::vector<uint8_t>().swap(data);
    if (loadedText.size() > static_cast<uint64_t>(kMaxTextSize)) {
        std::vector<uint8_t>().swap(loadedText);
        failed = true;
        return;
    }
    loadedSize = static_cast<int32_t>(loadedText.size());
    RunLoadedText();
}

void cSaveData::RunLoadedText() {
    const bool ran = script && script->Run(loadedText.data(), loadedSize);
    std::vector<uint8_t>().swap(loadedText);
    loadedSize = 0;
    if (!ran) failed = true;
}

void cSaveData::DeleteNow() {
    failed = false;
    if (!DeleteSlot(deleteSlot)) failed = true;
}
