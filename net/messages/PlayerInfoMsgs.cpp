#include "net/messages/PlayerInfoMsgs.h"

#include <cstdio>
#include <string>

MULTIMSG_DEFINE_IO(MPlayerUnlockUnitMsg)
MULTIMSG_DEFINE_IO(MNetTableSyncEntitySyncMsg)
MULTIMSG_DEFINE_IO(MManageDialogsMsg)
MULTIMSG_DEFINE_IO(MManageMessagesMsg)
MULTIMSG_DEFINE_IO(MPlayerInfoMsg)
MULTIMSG_DEFINE_IO(MSessionManagerMsg)
MULTIMSG_DEFINE_IO(MHitMarkerMsg)
MULTIMSG_DEFINE_IO(MHitWarningMsg)
MULTIMSG_DEFINE_IO(MVoiceOverMsg)
MULTIMSG_DEFINE_IO(MVoiceChangeMsg)
MULTIMSG_DEFINE_IO(MMetricsSessionMsg)

namespace {

// A received text becomes a quoted Lua string whose bytes stay data: quotes, backslashes and
// control bytes are escaped, so no text from the network can end the literal and run as code.
void AppendQuoted(std::string& script, const cString& text) {
    script += '"';
    for (int32_t i = 0; i < text.Length(); ++i) {
        const auto byte = static_cast<unsigned char>(text.CStr()[i]);
        if (byte == '"' || byte == '\\') {
            script += '\\';
            script += static_cast<char>(byte);
        } else if (byte < 32 || byte == 127) {
            char escaped[8];
            std::snprintf(escaped, sizeof escaped, "\\%03u", byte);
            script += escaped;
        } else {
            script += static_cast<char>(byte);
        }
    }
    script += '"';
}

} // namespace

cString MNetTableSyncEntitySyncMsg::BuildScript(int32_t localSlot) const {
    std::string script;
    for (const Entry& entry : entries) {
        script += "MultiScore[" + std::to_string(localSlot) + "][";
        if (entry.keyIsText)
            AppendQuoted(script, entry.textKey);
        else
            script += std::to_string(entry.numberKey);
        script += "]=";
        if (entry.valueIsText) {
            AppendQuoted(script, entry.textValue);
        } else {
            char number[64];
            std::snprintf(number, sizeof number, "%f", static_cast<double>(entry.numberValue));
            script += number;
        }
        script += ';';
    }
    return cString(script.c_str());
}
