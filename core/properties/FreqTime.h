#pragma once
// A pair of floats {freq, time} that the AI keeps for its timers, saved as "freq" and then "time".
#include "core/properties/PropertySinkRef.h"
#include "core/properties/PropertyVisitorRef.h"

struct cFreqTime {
    float freq = 0.0f;
    float time = 0.0f;

    void Save(cPropertySinkRef sink) const {
        sink.WriteField("freq", cTypedValue::Float(freq));
        sink.WriteField("time", cTypedValue::Float(time));
    }
    void Load(cPropertyVisitorRef visitor) {
        visitor.Read("freq", cTypedRef::Float(&freq));
        visitor.Read("time", cTypedRef::Float(&time));
    }
};
