#pragma once
// The process-wide store of named shader values, kept as the globals of a private script state: a
// string under a name is a texture-name substitution that shader definitions apply when they load
// their textures (a material's "CausticsTextureSource" becomes the texture the world chose); a
// table {x, y, z, w} under a name is a colour. The renderer's constructor makes it.
#include "core/RegisteredSingleton.h"
#include "core/String.h"
#include "script/ScriptContext.h"

// Makes the script memory pool before the table registers, so that the singletons' teardown
// (newest first) closes the table's state while its pool still exists.
struct sScriptPoolFirst {
    sScriptPoolFirst();
};

class cShaderParameterTable : private sScriptPoolFirst, public cRegisteredSingleton<cShaderParameterTable> {
public:
    // Opens the state with the base library only.
    cShaderParameterTable();
    ~cShaderParameterTable() override;
    cShaderParameterTable(const cShaderParameterTable&) = delete;
    cShaderParameterTable& operator=(const cShaderParameterTable&) = delete;

    void SetString(const cString& name, const cString& text);
    // The string under the name; empty for nil and for values of other kinds.
    cString GetString(const cString& name);
    void SetVec4(const cString& name, float x, float y, float z, float w);
    // The four numbers of the table under the name; (1, 1, 1, 1) when it holds no table.
    void GetVec4(const cString& name, float out[4]);
    // Every global with a string key becomes the text, whatever it held (all keys are collected
    // before the first is set).
    void SetAllStrings(const cString& text);
    // Nil under the name.
    void Clear(const cString& name);

private:
    cScriptContext context;
};
