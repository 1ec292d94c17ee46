#pragma once
// Minimal: named templates that create entities, the entities it created and the hidden entity
// names; it lacks the scene file reading, the class caches and the collected vehicle classes.
//
// The scene loader (GetSceneLoader). Entities made from its templates belong to it until the
// templates are cleared.
#include "core/Singleton.h"
#include "core/String.h"

#include <functional>
#include <map>
#include <memory>
#include <set>
#include <string>
#include <vector>

class SEntity;

class MSceneLoader : public cSingleton<MSceneLoader> {
public:
    using cTemplate = std::function<std::unique_ptr<SEntity>()>;

    MSceneLoader();
    ~MSceneLoader() override;

    void AddTemplate(const cString& name, cTemplate make);
    // Deletes the created entities and forgets the templates and the hidden names.
    void Clear();
    // A new entity of the named template with the given name; null when the template is unknown.
    SEntity* CreateFromTemplate(const char* templateName, const char* entityName, void* extra = nullptr,
                                SEntity* parent = nullptr);
    // The names of the scene's hidden entities.
    void AddHiddenEntity(const cString& name) { hiddenEntities.insert(name.CStr()); }
    bool FindHiddenEntity(const char* name) const { return name && hiddenEntities.count(name) != 0; }
    int32_t CreatedCount() const { return static_cast<int32_t>(created.size()); }
    SEntity* CreatedAt(int32_t i) const { return created[i].get(); }

private:
    std::map<std::string, cTemplate> templates;
    std::vector<std::unique_ptr<SEntity>> created;
    std::set<std::string> hiddenEntities;
};

MSceneLoader* GetSceneLoader();
