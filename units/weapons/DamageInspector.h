#pragma once
// A developer tool: prints a damageable entity and its damageable children, indented, with the
// flooding of ships, as debug text, on every debug draw pass of the game (it is one of the game's
// debug draw callbacks while it exists). Screens and debug menus set the flag and the entity; the
// entity is observed, so the inspector lets go of it when it is deleted.
#include "core/Singleton.h"
#include "world/entity/ClearingEntityLink.h"

#include <memory>
#include <string>
#include <vector>

class SEntity;

class MDamageInspector : public cSingleton<MDamageInspector> {
public:
    struct Line {
        float x = 0.0f;
        float y = 0.0f;
        std::string text;
    };

    // Joins and leaves the game's debug draw callbacks.
    MDamageInspector();
    ~MDamageInspector() override;

    void SetEnabled(bool on) { enabled = on; }
    bool IsEnabled() const { return enabled; }
    void SetEntity(SEntity* entity);
    SEntity* Entity() const { return inspected ? inspected->Target() : nullptr; }

    // One debug draw pass: nothing unless enabled and the entity is damageable. Each line goes to
    // the debug text output; the pass's lines are kept for a look afterwards.
    void Draw();
    const std::vector<Line>& LastLines() const { return lines; }

private:
    static void DrawPass(void* inspector);
    void Print(SEntity* entity, float& x0, float& y0);

    bool enabled = false;
    std::unique_ptr<cClearingEntityLink> inspected;
    std::vector<Line> lines;
};

MDamageInspector* GetDamageInspector();
