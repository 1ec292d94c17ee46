#pragma once
// A warning for the player: a record that a warning source builds, names by a message id and hands
// to WarningManager::Report, which owns it from then on (waiting, then shown, then blocking
// repeats). Each kind decides which reports repeat it and which parts it speaks.
#include "core/String.h"
#include "world/entity/ClearingEntityLink.h"

#include <atomic>
#include <cstdint>
#include <memory>
#include <vector>

class SEntity;
class WarningManager;

// One spoken and shown piece of a warning: the radio message's id and the voice slot that says it.
struct WarningPart {
    cString text;
    int32_t whoSaysThat = 3;
};

class WarningMessage {
public:
    enum Kind : int32_t {
        kOverride = 0,
        kUnit = 1,
        kRecon = 2,
        kKill = 3,
        kHit = 4,
        kExitZone = 5,
        kCommand = 6,
        kNewUnit = 7,
        kPowerup = 8,
        kText = 10,
    };
    enum State : int32_t { kCreated = 0, kWaiting = 1, kShown = 2 };

    explicit WarningMessage(const cString& messageId);
    virtual ~WarningMessage() = default;
    WarningMessage(const WarningMessage&) = delete;
    WarningMessage& operator=(const WarningMessage&) = delete;

    // Waits and adds the parts; the manager calls it when it accepts the report.
    virtual void Prepare(WarningManager& manager);
    virtual int32_t GetKind() const = 0;
    // Whether a new report is a repeat of this record, so that it is absorbed.
    virtual bool IsSameAs(const WarningMessage& newRecord) const;
    virtual float GetPriority() const { return 0.0f; }
    // How long the record may wait to be shown.
    virtual float GetWaitTime() const { return 5.0f; }
    // How long a shown record blocks an equal report.
    virtual float GetRepeatBlockTime() const { return 15.0f; }
    // An override carries texts in place of an id and passes the id checks.
    virtual bool HasOwnTexts() const { return false; }

    // Adds the radio message text, spoken in the local party's voice slot.
    void AddPart(WarningManager& manager, const cString& text);
    void AddPart(const cString& text, int32_t whoSaysThat) { message.push_back({text, whoSaysThat}); }

    SEntity* Shortcut() const { return shortcut ? shortcut->Target() : nullptr; }
    SEntity* Ambient() const { return ambient ? ambient->Target() : nullptr; }
    SEntity* Reporter() const { return reporter ? reporter->Target() : nullptr; }
    void SetShortcut(SEntity* entity);
    void SetAmbient(SEntity* entity);
    void SetReporter(SEntity* entity);

    // Its entity went away: the manager drops the record at its next walk.
    void MarkWithdrawn() { withdrawn.store(true, std::memory_order_release); }
    bool Withdrawn() const { return withdrawn.load(std::memory_order_acquire); }

    cString id;
    int32_t state = kCreated;
    float validityRefTime = 0.0f;
    std::vector<WarningPart> message;

protected:
    // The common preparation: waiting from now.
    void StartWaiting();
    // The variant part: one of the id's variants, least used first.
    void AddVariantPart(WarningManager& manager);

private:
    std::unique_ptr<cClearingEntityLink> shortcut;
    std::unique_ptr<cClearingEntityLink> ambient;
    std::unique_ptr<cClearingEntityLink> reporter;
    std::atomic<bool> withdrawn{false};
};

// Texts said in place of the default warning of an event (a script's OverrideMessage): no id, said
// in voice slot 3, never a repeat of anything.
class OverrideWarning : public WarningMessage {
public:
    explicit OverrideWarning(std::vector<cString> messageTexts);
    void Prepare(WarningManager& manager) override;
    int32_t GetKind() const override { return kOverride; }
    bool IsSameAs(const WarningMessage&) const override { return false; }
    bool HasOwnTexts() const override { return true; }

    std::vector<cString> texts;
};

// A warning about one entity. The entity is linked: when it goes away the record is withdrawn.
class EntityWarning : public WarningMessage {
public:
    EntityWarning(const cString& messageId, SEntity* entity);
    SEntity* Entity() const { return link.Target(); }

private:
    class WithdrawingLink : public cClearingEntityLink {
    public:
        WithdrawingLink(SEntity* entity, WarningMessage& owner) : cClearingEntityLink(entity), record(owner) {}
        void OnSubjectDeleted(cLinkHandle* subject) override;

    private:
        WarningMessage& record;
    };
    WithdrawingLink link;
};

class UnitWarning : public EntityWarning {
public:
    using EntityWarning::EntityWarning;
    void Prepare(WarningManager& manager) override;
    int32_t GetKind() const override { return kUnit; }
};

// An entity's recon level changed for the local party; the player's own spotting has its own texts
// (the id followed by "player").
class ReconWarning : public EntityWarning {
public:
    ReconWarning(const cString& messageId, SEntity* entity, int32_t oldLevel, int32_t newLevel, bool player);
    void Prepare(WarningManager& manager) override;
    int32_t GetKind() const override { return kRecon; }
    float GetRepeatBlockTime() const override { return 30.0f; }

    int32_t oldLevel;
    int32_t newLevel;
    float position[3] = {0.0f, 0.0f, 0.0f};
    bool player;
};

// A unit was destroyed. Kills of squadrons, planes and small craft repeat one another; other kills
// are each reported.
class KillWarning : public WarningMessage {
public:
    KillWarning(const cString& messageId, const SEntity* killed) : WarningMessage(messageId), unit(killed) {}
    void Prepare(WarningManager& manager) override;
    int32_t GetKind() const override { return kKill; }
    bool IsSameAs(const WarningMessage& newRecord) const override;

    // Not linked: the unit is going away as the warning is built.
    const SEntity* unit;
};

// A unit is hit. With area exclusion, hits of units less than 5000 apart repeat one another.
class HitWarning : public EntityWarning {
public:
    HitWarning(const cString& messageId, SEntity* entity, bool exclusion)
        : EntityWarning(messageId, entity), areaexclusion(exclusion) {}
    void Prepare(WarningManager& manager) override;
    int32_t GetKind() const override { return kHit; }
    bool IsSameAs(const WarningMessage& newRecord) const override;

    bool areaexclusion;
};

class ExitZoneWarning : public EntityWarning {
public:
    using EntityWarning::EntityWarning;
    void Prepare(WarningManager& manager) override;
    int32_t GetKind() const override { return kExitZone; }
};

// The confirmation of an order: every one is said.
class CommandWarning : public EntityWarning {
public:
    using EntityWarning::EntityWarning;
    void Prepare(WarningManager& manager) override;
    int32_t GetKind() const override { return kCommand; }
    bool IsSameAs(const WarningMessage&) const override { return false; }
};

class NewUnitWarning : public WarningMessage {
public:
    using WarningMessage::WarningMessage;
    void Prepare(WarningManager& manager) override;
    int32_t GetKind() const override { return kNewUnit; }
};

class PowerupWarning : public WarningMessage {
public:
    using WarningMessage::WarningMessage;
    void Prepare(WarningManager& manager) override;
    int32_t GetKind() const override { return kPowerup; }
};

// A warning a script asks for by id (DisplayMessage).
class TextWarning : public WarningMessage {
public:
    using WarningMessage::WarningMessage;
    void Prepare(WarningManager& manager) override;
    int32_t GetKind() const override { return kText; }
};
