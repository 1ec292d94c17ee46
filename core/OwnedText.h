#pragma once
// A C text that is either borrowed from someone who keeps it alive or owned by the holder, which
// frees it. Moving hands the text and its ownership over; the source is left holding nothing.
#include <cstring>
#include <memory>
#include <utility>

class OwnedText {
public:
    // Borrows text (which may be null); the caller keeps it alive.
    explicit OwnedText(const char* text = nullptr) : text(text) {}
    // Owns text.
    explicit OwnedText(std::unique_ptr<char[]> owned) : storage(std::move(owned)), text(storage.get()) {}
    OwnedText(OwnedText&& other) noexcept
        : storage(std::move(other.storage)), text(std::exchange(other.text, nullptr)) {}
    OwnedText& operator=(OwnedText&& other) noexcept {
        if (this != &other) {
            storage = std::move(other.storage);
            text = std::exchange(other.text, nullptr);
        }
        return *this;
    }
    OwnedText(const OwnedText&) = delete;
    OwnedText& operator=(const OwnedText&) = delete;

    // An owned copy of text; a null text gives a holder of nothing.
    static OwnedText Copy(const char* text) {
        if (!text) return OwnedText();
        const size_t size = std::strlen(text) + 1;
        auto owned = std::make_unique<char[]>(size);
        std::memcpy(owned.get(), text, size);
        return OwnedText(std::move(owned));
    }

    const char* Text() const { return text; }
    bool IsOwned() const { return storage != nullptr; }

private:
    std::unique_ptr<char[]> storage;
    const char* text;
};
