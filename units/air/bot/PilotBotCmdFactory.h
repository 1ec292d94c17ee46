#pragma once
// The names the pilot's saveable commands are saved under, each with the loader that rebuilds the
// command from its saved values. One node per saveable command class; the pilot looks a saved
// name up (without regard to case) when it loads its command stack.
#include <memory>

class MPilotBot;
class PilotBotCmd;
class cPropertyVisitor;

class PilotBotCmdFactory {
public:
    using Loader = std::unique_ptr<PilotBotCmd> (*)(MPilotBot& bot, cPropertyVisitor& reader);

    constexpr PilotBotCmdFactory(const char* name, Loader loader) : name(name), loader(loader) {}

    const char* Name() const { return name; }
    // Builds the command from the reader's current group.
    std::unique_ptr<PilotBotCmd> Create(MPilotBot& bot, cPropertyVisitor& reader) const { return loader(bot, reader); }

    // The node of the name, compared without regard to case (two empty names are equal); null
    // when no command is saved under it.
    static const PilotBotCmdFactory* Find(const char* name);

private:
    const char* name;
    Loader loader;
};

// The loader of a command class that has a loading constructor (bot, reader).
template <class Command>
std::unique_ptr<PilotBotCmd> LoadPilotBotCmd(MPilotBot& bot, cPropertyVisitor& reader) {
    return std::make_unique<Command>(&bot, reader);
}
