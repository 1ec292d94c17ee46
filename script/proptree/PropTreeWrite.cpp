// The text forms of a tree: the properties text that the reader reads back (children ordered by
// their names' bytes, so upper case comes first) and the debug dump in table order.
#include "core/DebugLog.h"
#include "core/text/AppendFormat.h"
#include "core/text/TextWriter.h"
#include "script/proptree/Enum.h"
#include "script/proptree/PropText.h"
#include "script/proptree/PropTree.h"

#include <algorithm>
#include <cstdarg>
#include <cstdio>
#include <cstring>
#include <string>
#include <vector>

namespace {

struct NamedValue {
    const char* name;
    const CPropValue* value;
};

bool NameBytesLess(const NamedValue& a, const NamedValue& b) {
    return std::strcmp(a.name, b.name) < 0;
}

void Lower(cTextWriter& stream) {
    stream.SetIndentLevel(std::max(0, stream.IndentLevel() - 1));
}

void WriteFormatted(cTextWriter& stream, const char* format, ...) __attribute__((format(printf, 2, 3)));
void WriteFormatted(cTextWriter& stream, const char* format, ...) {
    char buffer[160];
    va_list args;
    va_start(args, format);
    std::vsnprintf(buffer, sizeof(buffer), format, args);
    va_end(args);
    stream.Print(buffer);
}

// An enumeration or enumerator name between blanks, or between quotes when it holds a blank.
void WriteEnclosed(cTextWriter& stream, const char* name) {
    const char* mark = std::strchr(name, ' ') ? "\"" : " ";
    stream.Print(mark);
    stream.Print(name);
    stream.Print(mark);
}

void WriteStringLines(cTextWriter& stream, const char* text) {
    // One quoted line per line of the text, each ending after its newline; later lines indented.
    const char* line = text;
    bool first = true;
    for (;;) {
        const char* newline = std::strchr(line, '\n');
        const size_t length = newline ? static_cast<size_t>(newline - line) + 1 : std::strlen(line);
        if (!first) {
            stream.PutControl(0);
            stream.SetIndentLevel(stream.IndentLevel() + 1);
        }
        stream.Print("\"");
        stream.Print(EscapeText(line, length).c_str());
        stream.Print("\"");
        if (!first) Lower(stream);
        first = false;
        if (!newline) break;
        line = newline + 1;
    }
}

// Array elements with perLine on a line, on lines of their own below the count.
template <class WriteElement>
void WriteElements(cTextWriter& stream, uint32_t count, uint32_t perLine, WriteElement&& writeElement) {
    if (count == 0) return;
    stream.PutControl(0);
    stream.SetIndentLevel(stream.IndentLevel() + 1);
    for (uint32_t i = 0; i < count; ++i) {
        if (i > 0 && i % perLine == 0) stream.PutControl(0);
        writeElement(i);
    }
    Lower(stream);
}

} // namespace

void CPropTree::Write(cTextWriter& stream) const {
    WriteDiff(stream, nullptr);
}

void CPropTree::WriteDiff(cTextWriter& stream, const CPropTree* base) const {
    stream.Print(" {");
    stream.PutControl(0);
    // Names are unique, so ordering by their bytes alone decides the order of the lines.
    std::vector<NamedValue> values;
    children.ForEach([&](const Children::Entry& entry) { values.push_back({entry.name.CStr(), entry.value.get()}); });
    std::stable_sort(values.begin(), values.end(), NameBytesLess);

    stream.SetIndentLevel(stream.IndentLevel() + 1);
    for (const NamedValue& named : values) {
        const CPropValue* baseValue = base ? base->Find(named.name) : nullptr;
        if (named.value->Type() == kPropTree) {
            stream.Print("\"");
            stream.Print(named.name);
            stream.Print("\"");
            const CPropTree* baseTree = baseValue ? baseValue->GetTree() : nullptr;
            if (baseTree)
                named.value->GetTree()->WriteDiff(stream, baseTree);
            else
                named.value->GetTree()->Write(stream);
        } else if (!baseValue || !baseValue->Equals(*named.value)) {
            WriteValue(named.name, *named.value, stream);
        }
    }
    Lower(stream);
    stream.Print("}");
    stream.PutControl(0);
}

void CPropTree::WriteValue(const char* name, const CPropValue& value, cTextWriter& stream) {
    stream.Print(name);
    stream.Print(" = ");
    switch (value.Type()) {
    case kPropInt:
        stream.Print("I ");
        stream.PrintInt(value.GetInt());
        break;
    case kPropFloat:
        stream.Print("F ");
        stream.PrintFloat(value.GetFloat());
        break;
    case kPropString:
        stream.Print("S ");
        if (value.GetTextData()) WriteStringLines(stream, value.GetTextData());
        break;
    case kPropBool:
        stream.Print(value.GetBool() ? "B true" : "B false");
        break;
    case kPropEnum: {
        const CEnum* enumeration = value.GetEnum();
        if (enumeration) stream.Print(enumeration->Kind().CStr());
        WriteEnclosed(stream, enumeration ? enumeration->Name().CStr() : "");
        stream.Print(":");
        const char* enumerator = value.GetString();
        WriteEnclosed(stream, enumerator ? enumerator : "");
        break;
    }
    case kPropRef:
        stream.Print(RefKindWord(value.RefKind()));
        stream.Print(" \"");
        if (!value.GetTarget() && value.GetRefText()) stream.Print(value.GetRefText());
        stream.Print("\"");
        break;
    case kPropVector: {
        const cVector3 v = value.GetVector();
        stream.Print("V3 ");
        stream.PrintFloat(v.x);
        stream.Print(" ");
        stream.PrintFloat(v.y);
        stream.Print(" ");
        stream.PrintFloat(v.z);
        break;
    }
    case kPropBinary: {
        stream.Print("BIN ");
        stream.PrintUnsigned(value.GetArraySize());
        const std::byte* bytes = value.GetArrayData();
        WriteElements(stream, value.GetArraySize(), 16, [&](uint32_t i) {
            WriteFormatted(stream, "%.2hX ", static_cast<unsigned short>(std::to_integer<uint8_t>(bytes[i])));
        });
        break;
    }
    case kPropFloatArray: {
        stream.Print("FA ");
        stream.PrintUnsigned(value.GetCount());
        const float* floats = value.GetFloats();
        WriteElements(stream, value.GetCount(), 4,
                      [&](uint32_t i) { WriteFormatted(stream, "%.7f ", static_cast<double>(floats[i])); });
        break;
    }
    case kPropIntArray: {
        stream.Print("IA ");
        stream.PrintUnsigned(value.GetCount());
        const int32_t* ints = value.GetInts();
        WriteElements(stream, value.GetCount(), 4, [&](uint32_t i) { WriteFormatted(stream, "%11i ", ints[i]); });
        break;
    }
    case kPropVec3Array: {
        stream.Print("V3A ");
        stream.PrintUnsigned(value.GetCount());
        const float* floats = value.GetFloats();
        WriteElements(stream, value.GetCount(), 2, [&](uint32_t i) {
            WriteFormatted(stream, "(%.7f, %.7f, %.7f) ", static_cast<double>(floats[i * 3]),
                           static_cast<double>(floats[i * 3 + 1]), static_cast<double>(floats[i * 3 + 2]));
        });
        break;
    }
    default:
        break;
    }
    stream.Print(" ;");
    stream.PutControl(0);
}

void CPropTree::Dump(int32_t depth) const {
    std::string out;
    Dump(depth, out);
    DebugPrintf("%s", out.c_str());
}

void CPropTree::Dump(int32_t depth, std::string& out) const {
    const std::string indent(static_cast<size_t>(std::max(0, 4 * depth + 4)), ' ');
    out += "PropTree {\n";
    children.ForEach([&](const Children::Entry& entry) {
        const CPropValue& value = *entry.value;
        AppendFormat(out, "%s%s [%i]= ", indent.c_str(), entry.name.CStr(), value.Order());
        switch (value.Type()) {
        case kPropInt:
            AppendFormat(out, "%i;\n", value.GetInt());
            break;
        case kPropFloat:
            AppendFormat(out, "%f;\n", static_cast<double>(value.GetFloat()));
            break;
        case kPropString:
            AppendFormat(out, "\"%s\";\n", value.GetTextData() ? value.GetTextData() : "");
            break;
        case kPropBool:
            out += value.GetBool() ? "true;\n" : "false;\n";
            break;
        case kPropEnum: {
            const char* enumerator = value.GetString();
            AppendFormat(out, "%i, %s:%s;\n", value.GetEnumId(),
                            value.GetEnum() ? value.GetEnum()->Name().CStr() : "", enumerator ? enumerator : "");
            break;
        }
        case kPropRef:
            AppendFormat(out, "ref [%s];\n", value.GetRefText() ? value.GetRefText() : "");
            break;
        case kPropTree:
            value.GetTree()->Dump(depth + 1, out);
            break;
        case kPropVector: {
            const cVector3 v = value.GetVector();
            AppendFormat(out, "(%.2f, %.2f, %.2f);\n", static_cast<double>(v.x), static_cast<double>(v.y),
                            static_cast<double>(v.z));
            break;
        }
        case kPropBinary:
        case kPropFloatArray:
        case kPropIntArray:
        case kPropVec3Array: {
            static const char* const kFormats[] = {"binary %X (%u bytes)\n", "floatarray %X (count=%u)\n",
                                                   "intarray %X (count=%u)\n", "vec3array %X (count=%u)\n"};
            const uint32_t address = static_cast<uint32_t>(reinterpret_cast<uintptr_t>(value.GetArrayData()));
            const uint32_t size = value.Type() == kPropBinary ? value.GetArraySize() : value.GetCount();
            AppendFormat(out, kFormats[value.Type() - kPropBinary], address, size);
            break;
        }
        default:
            out += "unknown type\n";
            break;
        }
    });
    AppendFormat(out, "%s}\n\n", indent.c_str());
}
