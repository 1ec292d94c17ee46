#include "online/telemetry/Metric.h"

#include "online/stdnet/XmlEscape.h"

#include <cstdio>

namespace xqmetrics {

ZMetric::~ZMetric() {
    for (auto it = fields.Begin(); !it.IsDone(); it.Next())
        delete it.Get();
}

void ZMetric::Set(const ZString& field, IStoredData* value) {
    if (!value) return;
    auto found = fields.Find(field);
    IStoredData* replaced = found.IsDone() ? nullptr : found.Get();
    if (!fields.Set(field, value)) {
        delete value;
        return;
    }
    delete replaced;
}

void ZMetric::SetText(const ZString& field, const char* text) {
    Set(field, new TStoredData<const char*>(text));
}

void ZMetric::TStoredData<const char*>::Write(ZUtf8Buffer& buffer) const {
    WriteXmlEscaped(buffer, ZString(text));
}

void WriteXmlEscaped(ZUtf8Buffer& buffer, const ZString& text) {
    buffer.AppendString(xqstdnet::XmlEscapeText(text));
}

void WriteXmlEscapedWide(ZUtf8Buffer& buffer, const char16_t* text) {
    if (text) buffer.AppendString(xqstdnet::XmlEscapeText(text));
}

void WriteInteger(ZUtf8Buffer& buffer, int32_t value) {
    char text[16];
    std::snprintf(text, sizeof text, "%d", value);
    buffer.AppendText(text);
}

void WriteFloat(ZUtf8Buffer& buffer, float value) {
    char text[52];
    std::snprintf(text, sizeof text, "%.9f", double(value));
    buffer.AppendText(text);
}

void WriteDouble(ZUtf8Buffer& buffer, double value) {
    char text[52];
    std::snprintf(text, sizeof text, "%.17lf", value);
    buffer.AppendText(text);
}

void WriteMetricXml(ZUtf8Buffer& buffer, ZMetric& metric) {
    buffer.AppendText("<");
    buffer.AppendText(metric.GetName());
    buffer.AppendText(" ");
    for (auto it = metric.Begin(); !it.IsDone(); it.Next()) {
        buffer.AppendString(it.GetKey());
        buffer.AppendText("=\"");
        it.Get()->Write(buffer);
        buffer.AppendText("\" ");
    }
    buffer.AppendText("/>");
}

} // namespace xqmetrics
