// Loads every input as the file of a save slot: the container must decode or fail cleanly, never
// read outside the input, loop without end or allocate beyond the text limit.
#include "files/SaveFolderPC.h"

#include <cstdlib>
#include <cstring>
#include <memory>

namespace {

// A save folder whose one file is the fuzzer's input.
class cInputSaves : public cSaveFolderPC {
public:
    bool ReadFile(const cString& slot, int32_t kind, std::vector<uint8_t>& data) override {
        data.assign(input, input + inputSize);
        return true;
    }
    const uint8_t* input = nullptr;
    size_t inputSize = 0;
};

// Checks that the decoded text is whole and within bounds by touching every byte of it.
class cTouchingRunner : public cSaveTextRunner {
public:
    bool Run(const uint8_t* text, int32_t size) override {
        if (size < 0 || size > cSaveData::kMaxTextSize) std::abort();
        uint32_t sum = 0;
        for (int32_t i = 0; i < size; ++i)
            sum += text[i];
        return sum % 2 == 0;
    }
};

} // namespace

extern "C" int LLVMFuzzerInitialize(int*, char***) {
    // The save folder goes to a temporary folder of its own, removed at exit.
    setenv("VARDECK_HEADLESS", "1", 1);
    return 0;
}

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size) {
    static cInputSaves* saves = [] {
        auto* made = new cInputSaves(); // owned by the singleton registry
        made->SetTextRunner(std::make_unique<cTouchingRunner>());
        return made;
    }();
    saves->input = data;
    saves->inputSize = size;
    saves->LoadNow("slot", cSaveData::kKindGame);
    if (saves->GetStatus() != cSaveData::kStatusIdle && saves->GetStatus() != cSaveData::kStatusFailed) std::abort();
    return 0;
}
