#pragma once
// What an entity's command object tells the world layer about the orders it runs: the units'
// command part implements it, so world code can ask without knowing the unit classes.
class cCommandObject {
public:
    virtual ~cCommandObject() = default;
    // The script name of the command running now, or null while none runs.
    virtual const char* CurrentCommandName() const = 0;
};
