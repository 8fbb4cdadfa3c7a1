// Shared by the prefab tests: an entity and a component class for the shapes to make, and a
// fixture that reads tests/fixtures/prefabs (or a prefab written by the test itself) and leaves
// no entity, scene element or cached resource behind.
#pragma once

#include "engine/core/IVObjectComponent.h"
#include "engine/core/VisBaseEntity_cl.h"
#include "engine_base/ScopedDataDirectories.h"
#include "game/core/prefab/PrefabLoader.h"
#include "support/MessageCapture.h"
#include "support/TempDir.h"

#include <gtest/gtest.h>

#include <string>
#include <vector>

// An entity with a few variables; it remembers what its variables were when it started.
class PrefabTestEntity : public VisBaseEntity_cl
{
    V_DECLARE_TYPE(PrefabTestEntity)
    V_DECLARE_VARTABLE

public:
    void InitFunction() override { m_iCountAtInit = m_iCount; }

    int m_iCount = 0;
    std::string m_sLabel;
    int m_iSecret = 0;
    int m_iCountAtInit = -1;
};

class PrefabTestComponent : public IVObjectComponent
{
    V_DECLARE_TYPE(PrefabTestComponent)
    V_DECLARE_VARTABLE

public:
    int m_iLevel = 0;
    std::string m_sName;

protected:
    ~PrefabTestComponent() override = default;
};

class PrefabTest : public ::testing::Test
{
public:
    // One shape element of the given class and properties ({name, value} pairs), escaped for XML.
    static std::string Shape(const char* szClass,
                             const std::vector<std::pair<std::string, std::string>>& properties,
                             const std::string& inner = "");

protected:
    void SetUp() override;
    void TearDown() override;

    // Loads a fixture of tests/fixtures/prefabs.
    bool LoadFixture(const char* szFile) { return m_loader.Load(szFile); }
    // Writes <prefab>body</prefab> to the test's own folder and loads it.
    bool LoadPrefab(const std::string& body);
    VTypedObject* Object(int iIndex) const;
    template <class T> T* ObjectAs(int iIndex) const
    {
        VTypedObject* pObject = Object(iIndex);
        return pObject && pObject->IsOfType(&T::s_Type) ? static_cast<T*>(pObject) : nullptr;
    }
    int Warnings() const { return m_log.Count(VMessageLevel::Warning); }
    static int EntityCount();
    static int ElementCount();

    MessageCapture m_log;
    ScopedDataDirectories m_directories;
    TempDir m_folder;
    PrefabLoader m_loader;
};
