#pragma once
// One telemetry record: a name and fields in ascending name order, each a stored value that
// writes itself as XML attribute text. Metrics are made by their queue and owned by it once added.
#include "online/stdnet/MemoryPooledObject.h"
#include "online/stdnet/RedBlackTree.h"
#include "online/stdnet/String.h"
#include "online/stdnet/Utf8Buffer.h"

#include <cstdint>

namespace xqmetrics {

using xqstdnet::ZString;
using xqstdnet::ZUtf8Buffer;

class ZMetric : public xqstdnet::ZMemoryPooledObject {
public:
    class IStoredData : public xqstdnet::ZMemoryPooledObject {
    public:
        ~IStoredData() override = default;
        // Appends the value's attribute text.
        virtual void Write(ZUtf8Buffer& buffer) const = 0;
    };
    template <class T> class TStoredData;

    using Fields = xqstdnet::TOrderedMap<ZString, IStoredData*>;

    // The name is not copied: it must outlive the metric (callers pass string constants).
    explicit ZMetric(const char* name) : name(name) {}
    ~ZMetric() override;
    ZMetric(const ZMetric&) = delete;
    ZMetric& operator=(const ZMetric&) = delete;

    const char* GetName() const { return name; }
    // Takes the value; a value set again under the same name replaces (and deletes) the old one.
    // A null value (the allocator was full) sets nothing.
    void Set(const ZString& field, IStoredData* value);
    void SetText(const ZString& field, const char* text);
    Fields::Iterator Begin() { return fields.Begin(); }
    int32_t GetFieldCount() const { return fields.GetCount(); }

private:
    const char* name;
    Fields fields;
};

// Holds the text's pointer, not a copy.
template <> class ZMetric::TStoredData<const char*> : public ZMetric::IStoredData {
public:
    explicit TStoredData(const char* text) : text(text) {}
    void Write(ZUtf8Buffer& buffer) const override;

private:
    const char* text;
};

// The value writers of the stored values.
void WriteXmlEscaped(ZUtf8Buffer& buffer, const ZString& text);
void WriteXmlEscapedWide(ZUtf8Buffer& buffer, const char16_t* text);
void WriteInteger(ZUtf8Buffer& buffer, int32_t value);
void WriteFloat(ZUtf8Buffer& buffer, float value);
void WriteDouble(ZUtf8Buffer& buffer, double value);
// The metric as one empty XML element: "<Name a=\"1\" b=\"2\" />".
void WriteMetricXml(ZUtf8Buffer& buffer, ZMetric& metric);

} // namespace xqmetrics
