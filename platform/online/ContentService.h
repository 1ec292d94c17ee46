#pragma once
// The downloadable-content part of the online service layer. The local service keeps installed
// content items as folders under a content root: every folder there (names beginning with "."
// aside) is one item, its folder name is the item's display name, its path the install path, and
// its "content" folder holds the item's package. An item verifies when its folder and its
// "content" folder are readable folders. Without a root the service is not active and lists
// nothing. The operations and result codes are those the content manager expects of the service:
// an enumerator that hands out records once and then answers "no more items", and texts asked for
// as 16-bit characters with a size query first.
#include <cstdint>
#include <memory>
#include <string>
#include <utility>
#include <vector>

namespace platform {

constexpr uint32_t kContentSuccess = 0;
constexpr uint32_t kContentFileNotFound = 2;
constexpr uint32_t kContentInsufficientBuffer = 122;
// The failure code of "no more files" in its 32-bit result form.
constexpr uint32_t kContentNoMoreItems = 0x80070012;

// One installed item as the enumeration found it.
struct sContentRecord {
    std::string folderName;
};

class cContentEnumerator {
public:
    explicit cContentEnumerator(std::vector<sContentRecord> items) : items(std::move(items)) {}
    // The first call hands out every item and answers kContentSuccess; an enumerator over no
    // items, and every later call, answers kContentNoMoreItems with records empty.
    uint32_t Enumerate(std::vector<sContentRecord>& records);

private:
    std::vector<sContentRecord> items;
    bool done = false;
};

class cContentService {
public:
    // A service over the folder root; an empty root makes an inactive service.
    explicit cContentService(std::string root);

    bool IsActive() const { return !root.empty(); }
    const std::string& Root() const { return root; }

    // An enumerator over at most maxItems installed items in the order of their folder names (byte
    // order); kContentFileNotFound and no enumerator when the service is not active.
    uint32_t CreateEnumerator(uint32_t maxItems, std::unique_ptr<cContentEnumerator>& enumerator) const;
    // kContentSuccess when the item's folder and its "content" folder can be listed, else
    // kContentFileNotFound.
    uint32_t Verify(const sContentRecord& record) const;
    // The texts of an item: each byte of the text becomes one 16-bit character. size is the room
    // of buffer in characters, terminating zero included; without a buffer, or when it is too
    // small, the answer is kContentInsufficientBuffer with size set to the room needed.
    uint32_t GetInstallPath(const sContentRecord& record, char16_t* buffer, uint32_t& size) const;
    uint32_t GetDisplayName(const sContentRecord& record, char16_t* buffer, uint32_t& size) const;

private:
    // The item's folder, or empty when the record names no single folder below the root.
    std::string ItemPath(const sContentRecord& record) const;

    std::string root;
};

// The content root of the local service: "content" in the game's folder of the documents folder
// (a temporary folder in headless runs); empty when no such folder can be had.
std::string GetDefaultContentRoot();
// The process's content service: the one installed, else one over GetDefaultContentRoot().
cContentService* GetContentService();
// Replaces it (tests install their own); null drops it.
void InstallContentService(std::unique_ptr<cContentService> service);

} // namespace platform
