#pragma once
// The telemetry session's kinds of metric value: a text held as a string, a 32-bit integer and
// one unsigned byte written as a number.
#include "online/telemetry/Metric.h"

#include <cstdint>

class StoredText : public xqmetrics::ZMetric::IStoredData {
public:
    explicit StoredText(const xqstdnet::ZString& text) : text(text) {}
    void Write(xqstdnet::ZUtf8Buffer& buffer) const override { xqmetrics::WriteXmlEscaped(buffer, text); }

private:
    xqstdnet::ZString text;
};

class StoredInt : public xqmetrics::ZMetric::IStoredData {
public:
    explicit StoredInt(int32_t value) : value(value) {}
    void Write(xqstdnet::ZUtf8Buffer& buffer) const override { xqmetrics::WriteInteger(buffer, value); }

private:
    int32_t value;
};

class StoredChar : public xqmetrics::ZMetric::IStoredData {
public:
    explicit StoredChar(uint8_t value) : value(value) {}
    void Write(xqstdnet::ZUtf8Buffer& buffer) const override { xqmetrics::WriteInteger(buffer, value); }

private:
    uint8_t value;
};
