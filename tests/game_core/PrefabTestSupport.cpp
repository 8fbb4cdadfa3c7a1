/*
 * Registers the entity and component types the test prefabs name and carries out the fixture's
 * work around each test. SetUp adds the test's own folder and the stored prefabs as data
 * directories, the loading helpers go through the one loader member, and TearDown empties the
 * engine's global managers, which outlive the fixture. Inline prefabs share a single file name, so
 * each LoadPrefab overwrites the one before.
 */
#include "PrefabTestSupport.h"

#include "engine/base/VFileManager.h"
#include "engine/core/VisEntityManager.h"
#include "engine/core/VisSceneElementManager.h"
#include "engine/core/VisStaticMesh_cl.h"
#include "engine/effects/VisParticleGroupManager_cl.h"

#include <fstream>

V_IMPLEMENT_TYPE(PrefabTestEntity, VisBaseEntity_cl)
V_BEGIN_VARTABLE(PrefabTestEntity)
V_VARIABLE(m_iCount, "0", "Count")
V_VARIABLE(m_sLabel, "", "Label")
V_VARIABLE(m_iSecret, "0", "Must never be set by another variable's value")
V_END_VARTABLE(PrefabTestEntity)

V_IMPLEMENT_TYPE(PrefabTestComponent, IVObjectComponent)
V_BEGIN_VARTABLE(PrefabTestComponent)
V_VARIABLE(m_iLevel, "0", "Level")
V_VARIABLE(m_sName, "", "Name")
V_END_VARTABLE(PrefabTestComponent)

void PrefabTest::SetUp()
{
    VFileManager::Instance().AddDataDirectory(m_folder.Path());
    VFileManager::Instance().AddDataDirectory(SOLVARA_FIXTURES "/prefabs");
}

void PrefabTest::TearDown()
{
    // Entities and scene elements go first: the purges below drop only resources that are no
    // longer in use.
    VisEntityManager::Instance().RemoveAll();
    VisSceneElementManager::Instance().RemoveAll();
    // A file cached by one test must not stand in for a missing one in the next.
    VisStaticMesh_cl::PurgeUnusedMeshes();
    VisParticleGroupManager_cl::GlobalManager().PurgeUnusedFiles();
}

namespace {

std::string Escaped(const std::string& text)
{
    std::string escaped;
    // Each character is looked at once, so the ampersand of an inserted "&lt;" is not escaped
    // again: "a<b" becomes "a&lt;b".
    for (char c : text) {
        switch (c) {
        case '&':
            escaped += "&amp;";
            break;
        case '<':
            escaped += "&lt;";
            break;
        case '>':
            escaped += "&gt;";
            break;
        case '"':
            escaped += "&quot;";
            break;
        default:
            escaped += c;
        }
    }
    return escaped;
}

} // namespace

bool PrefabTest::LoadPrefab(const std::string& body)
{
    // The unnamed stream closes the file at the end of this statement, before Load reads it.
    std::ofstream(m_folder / "Inline.prefab") << "<prefab>\n" << body << "</prefab>\n";
    return m_loader.Load("Inline.prefab");
}

std::string PrefabTest::Shape(const char* szClass,
                              const std::vector<std::pair<std::string, std::string>>& properties,
                              const std::string& inner)
{
    std::string text = std::string("<shape class=\"") + szClass + "\">\n";
    for (const auto& [name, value] : properties)
        text += "  <property name=\"" + Escaped(name) + "\" value=\"" + Escaped(value) + "\" />\n";
    // The inner text goes in unescaped because it is markup already, usually the result of another
    // Shape call.
    return text + inner + "</shape>\n";
}

VTypedObject* PrefabTest::Object(int iIndex) const
{
    // An index outside the list gives null, which ObjectAs passes on as null.
    if (iIndex < 0 || iIndex >= m_loader.GetShapeCount())
        return nullptr;
    return m_loader.GetShapes()[static_cast<size_t>(iIndex)].m_pObject;
}

int PrefabTest::EntityCount()
{
    return VisEntityManager::Instance().GetEntityCount();
}

int PrefabTest::ElementCount()
{
    return VisSceneElementManager::Instance().GetElementCount();
}
