#include "gui/core/GuiPropertyWriter.h"

#include "gui/core/GuiElement.h"

#include <cstdio>

namespace {

std::string Number(float value) {
    char buffer[32];
    std::snprintf(buffer, sizeof buffer, "%.9g", static_cast<double>(value));
    return buffer;
}

std::string Quoted(const char* value) {
    std::string out = "\"";
    for (const char* c = value; *c; ++c) {
        const auto byte = static_cast<unsigned char>(*c);
        if (*c == '"' || *c == '\\') {
            out += '\\';
            out += *c;
        } else if (byte < 32 || byte == 127) {
            char escape[8];
            std::snprintf(escape, sizeof escape, "\\%03u", byte);
            out += escape;
        } else {
            out += *c;
        }
    }
    return out + "\"";
}

} // namespace

void cGuiPropertyWriter::Key(const char* key) {
    text.append(static_cast<size_t>(depth), '\t');
    if (key) text += "[" + Quoted(key) + "] = ";
}

void cGuiPropertyWriter::Bool(const char* key, bool value) {
    Key(key);
    text += value ? "true,\n" : "false,\n";
}

void cGuiPropertyWriter::Int(const char* key, int32_t value) {
    Key(key);
    text += std::to_string(value) + ",\n";
}

void cGuiPropertyWriter::Float(const char* key, float value) {
    Key(key);
    text += Number(value) + ",\n";
}

void cGuiPropertyWriter::String(const char* key, const char* value) {
    Key(key);
    text += Quoted(value ? value : "") + ",\n";
}

void cGuiPropertyWriter::Vector(const char* key, const float* values, int32_t count) {
    Key(key);
    text += "{ ";
    for (int32_t i = 0; i < count; ++i)
        text += Number(values[i]) + (i + 1 < count ? ", " : " ");
    text += "},\n";
}

void cGuiPropertyWriter::BeginTable(const char* key) {
    Key(key);
    text += "{\n";
    ++depth;
}

void cGuiPropertyWriter::EndTable() {
    --depth;
    text.append(static_cast<size_t>(depth), '\t');
    text += "},\n";
}

std::string WriteGuiLayout(const cGuiElement& root) {
    cGuiPropertyWriter writer;
    root.WriteProperties(writer);
    return "GuiScreen = {\n" + writer.Text() + "}\n";
}
