/*
 * Turns the XML tree of a prefab into scene objects in a depth-first walk, then connects them in a
 * second step. Load takes the parsed document from a cache shared by all loaders, puts a root
 * entry into m_shapes and walks the shape elements. LoadShape finds a factory, appends an entry
 * and has the factory create and configure the object before the children are visited. Children
 * refer to their parent by its index in m_shapes, so entries must keep their places during a load.
 * Links come last because they look up shapes by id among the finished entries.
 */
#include "game/core/prefab/PrefabLoader.h"

#include "engine/base/VFileManager.h"
#include "engine/base/VMessageLog.h"
#include "engine/base/VVector.h"
#include "engine/base/XMLHelper.h"
#include "engine/core/VisMath_cl.h"
#include "engine/core/VisTypedEngineObject_cl.h"
#include "game/core/prefab/ClothObjectShape_Factory.h"
#include "game/core/prefab/ConstraintShape_Factory.h"
#include "game/core/prefab/CubemapShape_Factory.h"
#include "game/core/prefab/DynLightShape_Factory.h"
#include "game/core/prefab/EntityShape_Factory.h"
#include "game/core/prefab/MirrorShape_Factory.h"
#include "game/core/prefab/ParticleGroupShape_Factory.h"
#include "game/core/prefab/PathShape_Factory.h"
#include "game/core/prefab/PhysXJointAnchorShape_Factory.h"
#include "game/core/prefab/ProjectorShape_Factory.h"
#include "game/core/prefab/ShapeProperties.h"
#include "game/core/prefab/StaticMeshShape_Factory.h"
#include "game/core/prefab/TriggerBoxShape_Factory.h"
#include "game/core/prefab/VShapeFactoryCollection.h"
#include "game/core/prefab/VolumetricConeShape_Factory.h"

#include <algorithm>
#include <cctype>
#include <charconv>
#include <cstring>
#include <memory>
#include <string>
#include <tinyxml.h>
#include <unordered_map>

// Names are compared exactly, case included. A class listed here gives no warning, while a class
// that is neither listed nor has a factory is logged for each of its shapes.
const char* const g_SkippedShapeClasses[15] = {
    "Group3DShape",        "GroupShape",           "CameraPositionShape",     "TerrainShape",
    "PrefabShape",         "PathNodeShape",        "PathCameraShape",         "PostProcessingShape",
    "LightGridBoxShape",   "LightGridDetailShape", "LightGridIndicatorShape", "VisibilityObjectShape",
    "PhysXJointBaseShape", "SoundCollisionShape",  "SpeedTreeWindOfsShape",
};

namespace {

constexpr const char* kFactorySuffix = "_Factory";
// Smallest capacity ReserveForOneMore asks for, so a list that starts empty does not grow one
// entry at a time.
constexpr size_t kMinimumGrowth = 16;
// Distinct prefab texts kept parsed, and their bytes in all; a city spawns from a few dozen small
// files, and a data set of many large ones must not keep them all.
constexpr size_t kMostParsedPrefabs = 64;
constexpr size_t kMostParsedBytes = size_t(64) << 20;

// Naming every factory here keeps their object files in any program that loads prefabs: the
// game is a static library, and a factory nobody names would be left out with its registration.
VType* const kShapeFactoryTypes[] = {
    &EntityShape_Factory::s_Type,         &StaticMeshShape_Factory::s_Type,
    &VolumetricConeShape_Factory::s_Type, &DynLightShape_Factory::s_Type,
    &ParticleGroupShape_Factory::s_Type,  &ClothObjectShape_Factory::s_Type,
    &ConstraintShape_Factory::s_Type,     &ProjectorShape_Factory::s_Type,
    &TriggerBoxShape_Factory::s_Type,     &PhysXJointAnchorShape_Factory::s_Type,
    &MirrorShape_Factory::s_Type,         &CubemapShape_Factory::s_Type,
    &PathShape_Factory::s_Type,
};

// The name must not be null, since it goes straight to strcmp; GetFactory tests for that first.
bool IsSkippedClass(const char* szClassName)
{
    return std::any_of(
        std::begin(g_SkippedShapeClasses), std::end(g_SkippedShapeClasses),
        [szClassName](const char* szSkipped) { return std::strcmp(szSkipped, szClassName) == 0; });
}

// A decimal as the editor writes ids: leading blanks, then the digits that follow; 0 without any.
uint64_t ReadUniqueID(const char* szText)
{
    // A missing attribute or property arrives here as null and counts as id 0.
    if (!szText)
        return 0;
    // The cast keeps characters above 127 from reaching isspace as negative values, which it does
    // not allow.
    while (std::isspace(static_cast<unsigned char>(*szText)))
        ++szText;
    // from_chars takes no plus sign, so it is stepped over here: " +42" gives 42.
    if (*szText == '+')
        ++szText;
    uint64_t iID = 0;
    const char* szEnd = szText + std::strlen(szText);
    // Reading stops at the first character that is no digit, so "42abc" gives 42. A minus sign or
    // a number too large for 64 bits is an error and gives 0.
    if (std::from_chars(szText, szEnd, iID).ec != std::errc())
        return 0;
    return iID;
}

// Local rotation with the shape's scaling multiplied into the columns (x, y, z).
VisMatrix3x3 ReadLocalRotation(TiXmlElement* pShape)
{
    // A missing or unreadable orientation leaves zero angles, and a missing scaling leaves factors
    // of 1, which change nothing. With a scaling of "2,1,1" the x column doubles and the other two
    // stay as they are.
    const ShapeVector euler = ShapePropertyOr(pShape, "Orientation", ShapeVector{});
    const ShapeVector scaling = ShapePropertyOr(pShape, "Scaling", ShapeVector{{1.0f, 1.0f, 1.0f}});
    VisMatrix3x3 rotation = VisMath_cl::EulerToMatrix(euler.v);
    for (int column = 0; column < 3; ++column)
        rotation.ScaleColumn(column, scaling.v[column]);
    return rotation;
}

// A vehicle of a kind is spawned from the same file again and again: its text is parsed once and
// instanced after. Keyed by the text itself, so a file changed on disk is parsed afresh.
// A load holds its document, so a later load that empties the cache never frees one in use.
std::shared_ptr<TiXmlDocument> ParsedPrefab(const std::string& contents, const char* szFile)
{
    // These two live as long as the program and are shared by every loader. A returned document is
    // shared as well, so the handled marks one load puts on its properties are still there when
    // the same text is loaded again.
    static std::unordered_map<std::string, std::shared_ptr<TiXmlDocument>> s_parsed;
    static size_t s_bytes = 0;
    if (const auto it = s_parsed.find(contents); it != s_parsed.end())
        return it->second;
    auto pDoc = std::make_shared<TiXmlDocument>();
    // A text that does not parse is not stored, so it neither empties the cache nor saves the next
    // attempt from parsing it again.
    if (!XMLHelper::ParseDocument(*pDoc, contents, szFile))
        return nullptr;
    // The whole cache is dropped when either limit would be passed, so no order of use has to be
    // tracked. With 60 MB held, a new text of 5 MB would make 65 MB, so the cache is emptied and
    // then holds just those 5 MB. A single text above the limit is still stored, alone, until the
    // next new text clears it.
    if (s_parsed.size() >= kMostParsedPrefabs || s_bytes + contents.size() > kMostParsedBytes) {
        s_parsed.clear();
        s_bytes = 0;
    }
    s_bytes += contents.size();
    s_parsed.emplace(contents, pDoc);
    return pDoc;
}

} // namespace

PrefabLoader::PrefabLoader() : m_spFactories(new VShapeFactoryCollection)
{
    // Registering again is harmless; it also makes the table above a real use of every type.
    for (VType* pType : kShapeFactoryTypes)
        VTypeManager::Instance().RegisterType(pType);
}

// Defined here, where VShapeFactoryCollection is a complete type; the header only declares it, and
// releasing the smart pointer may need the full class.
PrefabLoader::~PrefabLoader() = default;

bool PrefabLoader::Load(const char* szFile)
{
    // Cleared before anything can fail, so a failed load leaves an empty list and not the entries
    // of an earlier one. The objects those entries point to are not deleted.
    m_shapes.clear();
    std::string contents;
    if (!szFile ||
        !VFileManager::Instance().ReadDataFile(szFile, contents, VFileManager::MAX_CONFIGURATION_BYTES))
        return false;
    const std::shared_ptr<TiXmlDocument> pDoc = ParsedPrefab(contents, szFile);
    if (!pDoc)
        return false;
    TiXmlElement* pRoot = pDoc->RootElement();
    // A document without a root element counts as loaded, but the list then lacks even its root
    // entry.
    if (!pRoot)
        return true;
    // The count includes shapes that will get no entry, so it is an upper bound and the list does
    // not have to grow during the walk. A group holding two entities counts 3, plus 1 for the
    // root, though just 3 entries are filled.
    m_shapes.reserve(static_cast<size_t>(CountShapes(pRoot)) + 1);
    m_shapes.emplace_back(); // the root: at the origin, unrotated
    for (TiXmlElement* pShape = pRoot->FirstChildElement("shape"); pShape;
         pShape = pShape->NextSiblingElement("shape"))
        LoadShape(pShape, 0);
    // A link may name a shape that stands anywhere in the tree, so all shapes must exist first.
    // Links are read from directly below the root element, not from inside shapes.
    for (TiXmlElement* pLink = pRoot->FirstChildElement("link"); pLink;
         pLink = pLink->NextSiblingElement("link"))
        LoadLink(pLink);
    return true;
}

int PrefabLoader::CountShapes(const TiXmlElement* pElement)
{
    int iCount = 0;
    for (const TiXmlElement* pShape = pElement->FirstChildElement("shape"); pShape;
         pShape = pShape->NextSiblingElement("shape"))
        iCount += 1 + CountShapes(pShape);
    return iCount;
}

// Index 0 as the parent means the prefab's root. A shape without a factory gets no entry, so its
// children are loaded with parent -1 and are not attached to an object, not even to one further
// up.
void PrefabLoader::LoadShape(TiXmlElement* pShape, int iParentIndex)
{
    int iChildParent = -1;
    if (IVShapeFactory* pFactory = GetFactory(pShape->Attribute("class"))) {
        iChildParent = AppendShape(pShape, iParentIndex, pFactory);
        CreateShapeObject(iChildParent, pShape);
    }
    for (TiXmlElement* pChild = pShape->FirstChildElement("shape"); pChild;
         pChild = pChild->NextSiblingElement("shape"))
        LoadShape(pChild, iChildParent);
}

// Returns the index of the new entry. The parent index is stored for attaching later and does not
// make the position relative to that parent.
int PrefabLoader::AppendShape(TiXmlElement* pShape, int iParentIndex, IVShapeFactory* pFactory)
{
    // Makes room before the reference to the root entry is taken below, so that growing the list
    // cannot leave it dangling.
    ReserveForOneMore();
    VShapeDesc_t shape;
    shape.m_iParentIndex = iParentIndex;
    shape.m_iUniqueID = ReadUniqueID(FindShapeProperty(pShape, "UniqueID"));
    shape.m_pFactory = pFactory;

    const ShapeVector position = ShapePropertyOr(pShape, "Position", ShapeVector{});
    const VisMatrix3x3 rotation = ReadLocalRotation(pShape);
    std::copy(position.v, position.v + 3, shape.m_vWorldPos);
    shape.m_mWorldRot = rotation;
    // With parent -1 the local values are kept as they are. As Load leaves the root at the origin
    // and unrotated, both ways give the same transform.
    if (iParentIndex >= 0) {
        // Prefab coordinates: every shape is placed relative to the prefab's root.
        const VShapeDesc_t& root = m_shapes.front();
        shape.m_mWorldRot = root.m_mWorldRot * rotation;
        float offset[3];
        root.m_mWorldRot.Transform(position.v, offset);
        FromVec3(ToVec3(offset) + ToVec3(root.m_vWorldPos), shape.m_vWorldPos);
    }
    m_shapes.push_back(shape);
    return GetShapeCount() - 1;
}

void PrefabLoader::CreateShapeObject(int iIndex, TiXmlElement* pShape)
{
    // This reference points into m_shapes and is used after CreateShape returns, so a factory must
    // not cause entries to be added to this loader.
    VShapeDesc_t& shape = m_shapes[static_cast<size_t>(iIndex)];
    // When the factory returns null the entry stays, without an object, so that the indexes of
    // later shapes hold and links can still find it.
    shape.m_pObject = shape.m_pFactory->CreateShape(shape, pShape);
    // ApplyProperties casts the object without testing it, so this check must come first.
    if (shape.m_pObject && shape.m_pObject->IsOfType(&VisTypedEngineObject_cl::s_Type))
        ApplyProperties(shape, pShape);
}

void PrefabLoader::ApplyProperties(VShapeDesc_t& shape, TiXmlElement* pShape)
{
    auto* pObject = static_cast<VisTypedEngineObject_cl*>(shape.m_pObject);
    IVShapeFactory* pFactory = shape.m_pFactory;
    // The order matters to factories: common properties, then the single ones in document order,
    // then FinishShape for work that needs them all set, and attaching to the parent last.
    pFactory->ReadCommonProperties(shape, pShape);
    // A property whose name the factory does not take keeps its mark as it was; one already read
    // in CreateShape was marked by FindShapeProperty.
    for (TiXmlElement* pProperty = pShape->FirstChildElement("property"); pProperty;
         pProperty = pProperty->NextSiblingElement("property"))
        if (pFactory->SetProperty(pObject, pProperty->Attribute("name"), pProperty))
            MarkShapePropertyHandled(pProperty);
    pFactory->FinishShape(shape, pShape);
    // Stays null for parent -1, for the root entry, and for a parent whose factory made no object;
    // the shape is then left unattached.
    VTypedObject* pParent = nullptr;
    if (shape.m_iParentIndex >= 0)
        pParent = m_shapes[static_cast<size_t>(shape.m_iParentIndex)].m_pObject;
    if (pParent)
        pFactory->AttachToParent(pObject, pParent);
}

// Finds or makes the one factory this loader uses for a class: "EntityShape" becomes
// "EntityShape_Factory", which is looked up among the factories already made and then in the type
// manager. Null means the shape is passed over.
IVShapeFactory* PrefabLoader::GetFactory(const char* szClassName)
{
    if (!szClassName || !*szClassName || IsSkippedClass(szClassName))
        return nullptr;
    const std::string typeName = std::string(szClassName) + kFactorySuffix;
    if (IVShapeFactory* pCached = FindCachedFactory(typeName.c_str()))
        return pCached;
    // The type manager ignores case; shape classes do not, so "entityshape" is no EntityShape.
    const VType* pType = VTypeManager::Instance().FindType(typeName.c_str());
    VTypedObject* pObject = nullptr;
    if (pType && typeName == pType->m_szName && pType->m_pfnCreate)
        pObject = pType->m_pfnCreate();
    // The type check guards the cast below, since a registered type can have a fitting name
    // without being a shape factory. The failure is not remembered, so the next shape of the class
    // warns again.
    if (!pObject || !pObject->IsOfType(&IVShapeFactory::s_Type)) {
        delete pObject;
        VMessageLog::Warning("Prefab: factory for class '%s' not available", typeName.c_str());
        return nullptr;
    }
    auto* pFactory = static_cast<IVShapeFactory*>(pObject);
    m_spFactories->Add(pFactory);
    return pFactory;
}

IVShapeFactory* PrefabLoader::FindCachedFactory(const char* szTypeName) const
{
    return m_spFactories->FindByTypeName(szTypeName);
}

void PrefabLoader::LoadLink(TiXmlElement* pLink)
{
    // Both pointers lead into m_shapes, which no longer grows once links are read. The factory
    // test stops the root entry, which has none, from acting as a source.
    VShapeDesc_t* pSource = FindShapeByID(ReadUniqueID(pLink->Attribute("sourceshape")));
    VShapeDesc_t* pTarget = FindShapeByID(ReadUniqueID(pLink->Attribute("targetshape")));
    if (pSource && pTarget && pSource->m_pFactory)
        pSource->m_pFactory->LinkShapes(*pSource, *pTarget, pLink->Attribute("source"),
                                        pLink->Attribute("target"));
}

// Searches from the front, so the first of several shapes with the same id wins.
VShapeDesc_t* PrefabLoader::FindShapeByID(uint64_t iUniqueID)
{
    for (VShapeDesc_t& shape : m_shapes)
        if (shape.m_iUniqueID == iUniqueID)
            return &shape;
    return nullptr;
}

void PrefabLoader::ReserveForOneMore()
{
    if (m_shapes.size() < m_shapes.capacity())
        return;
    // A full list of 20 entries grows to 40, and an empty one to 16. Doubling keeps the number of
    // reallocations low if the space reserved by Load should run out.
    size_t capacity = std::max(m_shapes.capacity(), kMinimumGrowth);
    while (capacity < m_shapes.size() + 1)
        capacity *= 2;
    m_shapes.reserve(capacity);
}
