#include "units/air/bot/ConditionedCmd.h"

#include "core/properties/PropertySink.h"
#include "core/properties/PropertyVisitor.h"

ConditionedCmd::ConditionedCmd(MPilotBot* bot, std::unique_ptr<BotCondition> condition)
    : PilotBotCmd(bot, kTypeId), condition(std::move(condition)) {}

ConditionedCmd::ConditionedCmd(MPilotBot* bot, cPropertyVisitor& reader) : PilotBotCmd(bot, reader, kTypeId) {
    if (!reader.HasField("condition")) return;
    reader.EnterTable("condition");
    condition = CreateBotCondition(reader);
    reader.LeaveTable();
}

void ConditionedCmd::Save(cPropertySink& writer) const {
    if (!condition) return;
    writer.BeginTable("condition");
    condition->Save(writer);
    writer.EndTable();
}

bool ConditionedCmd::TestCondition() {
    if (condition && !condition->Test()) return false;
    Remove();
    return true;
}
