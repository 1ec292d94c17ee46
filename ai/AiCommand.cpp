#include "ai/AiCommand.h"

#include "script/ScriptValue.h"

namespace {

constexpr const char* kTypeNames[AiCommandType::kCount] = {
    "NONCONTROL",     "IDLE",           "MOVE",         "MOVETO",         "CAUTIOUSMOVE",
    "REGROUPINGMOVE", "ATTACK",         "MOVETOATTACK", "CAUTIOUSATTACK", "CLOSEATTACK",
    "DEFEND",         "DEFENDPOSITION", "PATROLTO",     "RETREAT",        "SELLING"};

} // namespace

const char* AiCommandTypeName(int32_t type) {
    return type >= 0 && type < AiCommandType::kCount ? kTypeNames[type] : "";
}

void AiCommand::Save(const cScriptValue& table) const {
    table.SetFieldText("commandType", AiCommandTypeName(GetType()));
}
