#pragma once
// Dropping class tables from a script state once the classes a mission needs are built, so that
// the collector can free them. A whole table goes by running "<name>=nil\n"; a table of indexed
// classes keeps only the entries whose class was built, which the builders mark with a boolean
// "Got", and loses the others one by one through "<name>[<key>]=nil". The texts run as chunks of
// their own in protected calls; their results are not used. Without a context (null, or one with
// no state) nothing runs.
#include "script/ScriptContext.h"

// Runs "<name>=nil\n" in the context's state.
void ReleaseScriptTable(cScriptContext* context, const char* name);

// Drops the entries of the global table name whose field "Got" is not a boolean. The keys are
// collected while the table is walked and dropped after the walk, in the order found. Only
// whole-number keys within 32 bits are dropped: any other key (a text, a fraction, a number too
// large) would name a different entry in the text, so its entry stays. A global that is missing
// or not a table drops nothing.
void ReleaseUnbuiltEntries(cScriptContext* context, const char* name);

// Runs text in the context's state as a chunk of its own.
void RunReleaseText(cScriptContext* context, const char* text);
