/*
 * Runs PrefabLoader over whole prefab files and checks what comes out: the descriptor list, the
 * objects made, the warnings logged and the order of calls on the shape factories. The small
 * factory types registered here are found by name, the shape class plus "_Factory", so a prefab
 * that names "RecordingShape" has its calls written to one static list. The derived factories
 * write to the same list, and it outlives any loader, so the fixture clears it before each test.
 * Prefabs come from stored fixtures, from a body wrapped by LoadPrefab, or from files a test
 * writes itself when it needs a loader of its own.
 */
#include "PrefabTestSupport.h"

#include "engine/base/VTypeVariableText.h"
#include "engine/core/VisEntityManager.h"
#include "engine/core/VisMath_cl.h"
#include "engine/effects/TriggerBoxEntity_cl.h"
#include "engine/effects/VisParticleConstraint_cl.h"
#include "engine/effects/VisParticleEffect_cl.h"
#include "engine/effects/VisTriggerSourceComponent_cl.h"
#include "engine/effects/VisTriggerTargetComponent_cl.h"
#include "game/core/prefab/IVShapeFactory.h"
#include "game/core/prefab/ShapeProperties.h"
#include "game/core/prefab/VShapeDesc_t.h"
#include "game/core/prefab/VShapeFactoryCollection.h"

#include <tinyxml.h>

#include <cstring>
#include <fstream>
#include <string>
#include <vector>

// Shape class "RecordingShape": makes a test entity and writes down every call the loader makes,
// so the loader's order of work can be checked without any engine object of its own.
class RecordingShape_Factory : public IVShapeFactory
{
    V_DECLARE_TYPE(RecordingShape_Factory)

public:
    // Static because the loader makes the factory from its type and a test never hands it an
    // instance; factories derived from this one append to the same list.
    static std::vector<std::string> s_calls;
    // Parent given to the latest AttachToParent call. SetUp does not reset it, so it means
    // something only after a load that attached a shape.
    static VTypedObject* s_pLastParent;

    VTypedObject* CreateShape(VShapeDesc_t& shape, TiXmlElement*) override
    {
        // The id must already be in the descriptor here, although "set UniqueID" is recorded
        // later: a shape with id 1 gives "create 1" first.
        s_calls.push_back("create " + std::to_string(shape.m_iUniqueID));
        const float origin[3] = {0, 0, 0};
        return VisEntityManager::Instance().CreateEntity("PrefabTestEntity", origin);
    }
    bool SetProperty(VisTypedEngineObject_cl*, const char* szName, TiXmlElement*) override
    {
        s_calls.push_back(std::string("set ") + szName);
        // Compares the first 7 characters, the length of "Handled": "HandledColour" is reported as
        // taken, "Ignored" and "ObjectKey" are not.
        return std::strncmp(szName, "Handled", 7) == 0;
    }
    void ReadCommonProperties(VShapeDesc_t&, TiXmlElement*) override { s_calls.push_back("common"); }
    void FinishShape(VShapeDesc_t&, TiXmlElement*) override { s_calls.push_back("finish"); }
    void AttachToParent(VisTypedEngineObject_cl*, VTypedObject* pParent) override
    {
        s_calls.push_back("attach");
        s_pLastParent = pParent;
    }
    bool LinkShapes(VShapeDesc_t& source, VShapeDesc_t& target, const char* szSource,
                    const char* szTarget) override
    {
        // Null names are spelled out because adding a null pointer to a std::string is undefined;
        // a link without names reads "link 1 0 (null) (null)".
        s_calls.push_back("link " + std::to_string(source.m_iUniqueID) + " " +
                          std::to_string(target.m_iUniqueID) + " " + (szSource ? szSource : "(null)") + " " +
                          (szTarget ? szTarget : "(null)"));
        return true;
    }

protected:
    // Protected, so outside code can neither delete a RecordingShape_Factory directly nor put one
    // on the stack; the tests hold factories through VSmartPtr, which counts references.
    ~RecordingShape_Factory() override = default;
};
std::vector<std::string> RecordingShape_Factory::s_calls;
VTypedObject* RecordingShape_Factory::s_pLastParent = nullptr;
V_IMPLEMENT_TYPE(RecordingShape_Factory, IVShapeFactory)

// Shape class "PlainShape": makes an object that is typed but no engine object.
class PlainPrefabObject : public VTypedObject
{
    V_DECLARE_TYPE(PlainPrefabObject)
};
V_IMPLEMENT_TYPE(PlainPrefabObject, VTypedObject)

class PlainShape_Factory : public RecordingShape_Factory
{
    V_DECLARE_TYPE(PlainShape_Factory)

public:
    // One static object, so a test can compare the descriptor's pointer with a known address and
    // nothing has to free it.
    static PlainPrefabObject s_object;
    VTypedObject* CreateShape(VShapeDesc_t&, TiXmlElement*) override
    {
        s_calls.push_back("create plain");
        return &s_object;
    }
};
PlainPrefabObject PlainShape_Factory::s_object;
V_IMPLEMENT_TYPE(PlainShape_Factory, RecordingShape_Factory)

// Shape class "NothingShape": its factory never makes anything.
class NothingShape_Factory : public RecordingShape_Factory
{
    V_DECLARE_TYPE(NothingShape_Factory)

public:
    // Null is a permitted answer: the loader keeps the descriptor with its factory but makes no
    // further call for that shape.
    VTypedObject* CreateShape(VShapeDesc_t&, TiXmlElement*) override
    {
        s_calls.push_back("create nothing");
        return nullptr;
    }
};
V_IMPLEMENT_TYPE(NothingShape_Factory, RecordingShape_Factory)

// Named like a factory, but no factory: a prefab naming "ImpostorShape" must not use it.
class ImpostorShape_Factory : public VTypedObject
{
    V_DECLARE_TYPE(ImpostorShape_Factory)
};
// Registered under the very name the loader builds, so the lookup can find it and only its base
// type tells it from a real factory.
V_IMPLEMENT_TYPE(ImpostorShape_Factory, VTypedObject)

namespace {

class PrefabLoaderTest : public PrefabTest
{
protected:
    void SetUp() override
    {
        PrefabTest::SetUp();
        // Without this, calls from an earlier test in the same process would stand at the front of
        // the expected sequences.
        RecordingShape_Factory::s_calls.clear();
    }
    const std::vector<std::string>& Calls() const { return RecordingShape_Factory::s_calls; }
    // Index 0 is the root entry, so the first shape of a file is Desc(1). Unlike Object(), this
    // does not check the index, which must lie between 0 and the shape count less one.
    const VShapeDesc_t& Desc(int iIndex) const { return m_loader.GetShapes()[static_cast<size_t>(iIndex)]; }
    VisBaseEntity_cl* EntityByKey(const char* szKey) const
    {
        return VisEntityManager::Instance().FindEntityByKey(szKey);
    }
    // Matches only the start of the text, so warnings for different shape classes are counted
    // together.
    int FactoryWarnings() const
    {
        return m_log.CountStartingWith(VMessageLevel::Warning, "Prefab: factory for");
    }
};

TEST_F(PrefabLoaderTest, EveryShapeFactoryIsRegisteredUnderItsShapeClass)
{
    const char* const factories[] = {"EntityShape_Factory",
                                     "StaticMeshShape_Factory",
                                     "VolumetricConeShape_Factory",
                                     "DynLightShape_Factory",
                                     "ParticleGroupShape_Factory",
                                     "ClothObjectShape_Factory",
                                     "ConstraintShape_Factory",
                                     "ProjectorShape_Factory",
                                     "TriggerBoxShape_Factory",
                                     "PhysXJointAnchorShape_Factory",
                                     "MirrorShape_Factory",
                                     "CubemapShape_Factory",
                                     "PathShape_Factory"};
    for (const char* szName : factories) {
        SCOPED_TRACE(szName);
        const VType* pType = VTypeManager::Instance().FindType(szName);
        ASSERT_NE(pType, nullptr);
        EXPECT_STREQ(pType->m_szName, szName);
        EXPECT_TRUE(VTypeManager::Instance().IsDerivedFrom(pType, &IVShapeFactory::s_Type));
        // Stops here on null, because the next line calls through this pointer.
        ASSERT_NE(pType->m_pfnCreate, nullptr);
        // The cast relies on the derivation checked above. The smart pointer takes the new factory
        // and lets it go at the end of each pass.
        VSmartPtr<IVShapeFactory> pFactory = static_cast<IVShapeFactory*>(pType->m_pfnCreate());
        EXPECT_EQ(pFactory->GetTypeId(), pType);
    }
}

TEST_F(PrefabLoaderTest, FilesThatCannotBeReadCreateNothing)
{
    // One loader takes all four files in turn, so a failed load must also leave its descriptor
    // list empty for the next.
    const char* const files[] = {"Missing.prefab", "Empty.prefab", "Truncated.prefab", "Malformed.prefab"};
    for (const char* szFile : files) {
        SCOPED_TRACE(szFile);
        EXPECT_FALSE(LoadFixture(szFile));
        EXPECT_EQ(m_loader.GetShapeCount(), 0);
    }
    // A null name is an ordinary failure, answered with false like a missing file.
    EXPECT_FALSE(m_loader.Load(nullptr));
    EXPECT_EQ(EntityCount(), 0);
    EXPECT_EQ(ElementCount(), 0);
    // The return value is what tells the caller; nothing is logged at warning level for these
    // files.
    EXPECT_EQ(Warnings(), 0);
}

TEST_F(PrefabLoaderTest, APrefabNestedTenThousandDeepIsRejectedWithOneWarning)
{
    std::string body;
    // As many closing tags follow as opening ones, so the document is well formed and only its
    // depth can be the reason for refusing it.
    for (int i = 0; i < 10000; ++i)
        body += "<shape class=\"VisBaseEntity_cl\">";
    for (int i = 0; i < 10000; ++i)
        body += "</shape>";
    EXPECT_FALSE(LoadPrefab(body));
    EXPECT_EQ(m_loader.GetShapeCount(), 0);
    EXPECT_EQ(EntityCount(), 0);
    // One warning for the whole file, not one per level, and no shape from the outer levels is
    // kept.
    EXPECT_EQ(Warnings(), 1);
}

TEST_F(PrefabLoaderTest, ADocumentWithoutARootElementLoadsAsNothing)
{
    // This counts as a successful load, yet not even the root entry is made: the count is 0 here,
    // against 1 for a root element without shapes.
    EXPECT_TRUE(LoadFixture("DeclarationOnly.prefab"));
    EXPECT_EQ(m_loader.GetShapeCount(), 0);
    EXPECT_EQ(EntityCount(), 0);
}

TEST_F(PrefabLoaderTest, AFileWithoutShapesHoldsOnlyTheRootEntry)
{
    ASSERT_TRUE(LoadFixture("NoShapes.prefab"));
    ASSERT_EQ(m_loader.GetShapeCount(), 1);
    const VShapeDesc_t& root = Desc(0);
    // -1 stands for "no parent". Top-level shapes carry it too, rather than the root's index 0.
    EXPECT_EQ(root.m_iParentIndex, -1);
    EXPECT_EQ(root.m_iUniqueID, 0u);
    EXPECT_EQ(root.m_pObject, nullptr);
    EXPECT_EQ(root.m_pFactory, nullptr);
    EXPECT_TRUE(root.m_mWorldRot.IsNear(VisMatrix3x3::Identity()));
    EXPECT_FLOAT_EQ(root.m_vWorldPos[0] + root.m_vWorldPos[1] + root.m_vWorldPos[2], 0.0f);
    EXPECT_EQ(EntityCount(), 0);
    EXPECT_EQ(Warnings(), 0);
}

TEST_F(PrefabLoaderTest, GroupChildrenAreCreatedAtTheirFilePositionsAndStandAlone)
{
    ASSERT_TRUE(LoadFixture("Group.prefab"));
    // The root and the two children make 3; the group itself gets no descriptor.
    ASSERT_EQ(m_loader.GetShapeCount(), 3);
    const struct
    {
        const char* szKey;
        float fX;
    } cases[] = {{"left", -50.0f}, {"right", 50.0f}};
    for (int i = 0; i < 2; ++i) {
        SCOPED_TRACE(cases[i].szKey);
        VisBaseEntity_cl* pEntity = EntityByKey(cases[i].szKey);
        ASSERT_NE(pEntity, nullptr);
        // Descriptors follow the order of the file after the root, so "left" is at index 1 and
        // "right" at index 2.
        EXPECT_EQ(Object(i + 1), pEntity);
        EXPECT_EQ(Desc(i + 1).m_iParentIndex, -1);
        EXPECT_FLOAT_EQ(pEntity->GetPosition()[0], cases[i].fX);
        EXPECT_FLOAT_EQ(pEntity->GetPosition()[1], 0.0f);
        EXPECT_EQ(pEntity->GetParent(), nullptr);
    }
    EXPECT_EQ(Warnings(), 0);
}

TEST_F(PrefabLoaderTest, NestedShapesAttachToTheirParentAtPrefabCoordinates)
{
    const std::string child =
        Shape("EntityShape",
              {{"EntityClass", "PrefabTestEntity"}, {"ObjectKey", "wheel"}, {"Position", "10,20,30"}});
    ASSERT_TRUE(LoadPrefab(Shape("EntityShape",
                                 {{"EntityClass", "PrefabTestEntity"},
                                  {"ObjectKey", "body"},
                                  {"Position", "100,0,0"},
                                  {"Orientation", "90,0,0"}},
                                 child)));
    VisBaseEntity_cl* pBody = EntityByKey("body");
    VisBaseEntity_cl* pWheel = EntityByKey("wheel");
    ASSERT_NE(pBody, nullptr);
    ASSERT_NE(pWheel, nullptr);
    // A parent comes before its children in the list: the root is 0, the body 1 and the wheel 2.
    EXPECT_EQ(Desc(2).m_iParentIndex, 1);
    EXPECT_EQ(pWheel->GetParent(), pBody);
    // Not turned or moved by the body: the file's positions are the prefab's own.
    EXPECT_FLOAT_EQ(pWheel->GetPosition()[0], 10.0f);
    EXPECT_FLOAT_EQ(pWheel->GetPosition()[1], 20.0f);
    EXPECT_FLOAT_EQ(pWheel->GetPosition()[2], 30.0f);
    EXPECT_TRUE(pWheel->GetRotationMatrix().IsNear(VisMatrix3x3::Identity()));
    // Attached, it now follows the body.
    pBody->SetPosition(200, 0, 0);
    // The body went from x 100 to 200, so the wheel moves by the same 100, from 10 to 110.
    EXPECT_FLOAT_EQ(pWheel->GetPosition()[0], 110.0f);
}

TEST_F(PrefabLoaderTest, PropertyNamesIgnoreCase)
{
    // Only the case of the names differs from the usual spelling. The values, such as the entity
    // class, keep theirs.
    ASSERT_TRUE(LoadPrefab(Shape("EntityShape", {{"entityclass", "PrefabTestEntity"},
                                                 {"OBJECTKEY", "bus"},
                                                 {"position", "1,2,3"},
                                                 {"orientation", "90,0,0"},
                                                 {"uniqueid", "77"}})));
    VisBaseEntity_cl* pEntity = EntityByKey("bus");
    ASSERT_NE(pEntity, nullptr);
    EXPECT_FLOAT_EQ(pEntity->GetPosition()[2], 3.0f);
    EXPECT_TRUE(pEntity->GetRotationMatrix().IsNear(VisMath_cl::EulerToMatrix(90, 0, 0)));
    EXPECT_EQ(Desc(1).m_iUniqueID, 77u);
}

TEST_F(PrefabLoaderTest, ClassNamesAndSkippedClassesMatchExactly)
{
    // Three kinds of class are told apart: one with a factory, those skipped silently (the group,
    // the joint base and the empty name), and the rest, which warn. The match is by exact case, so
    // "groupshape" is not skipped as a group but looked up as 'groupshape_Factory' and warned
    // about.
    const struct
    {
        const char* szClass;
        const char* szWarning; // null: silent
        int iShapes;           // descriptors besides the root
    } cases[] = {
        {"EntityShape", nullptr, 1},
        {"entityshape", "Prefab: factory for class 'entityshape_Factory' not available", 0},
        {"GroupShape", nullptr, 0},
        {"groupshape", "Prefab: factory for class 'groupshape_Factory' not available", 0},
        {"PhysXJointBaseShape", nullptr, 0},
        {"", nullptr, 0},
        {"HovercraftShape", "Prefab: factory for class 'HovercraftShape_Factory' not available", 0},
        {"ImpostorShape", "Prefab: factory for class 'ImpostorShape_Factory' not available", 0},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.szClass);
        // The capture belongs to the fixture and gathers warnings over all cases, so it is emptied
        // to let each case expect 0 or 1.
        m_log.Clear();
        PrefabLoader loader;
        // The unnamed stream is destroyed at the end of this statement, which flushes and closes
        // the file before the loader opens it.
        std::ofstream(m_folder / "Class.prefab")
            << "<prefab>" << Shape(c.szClass, {{"EntityClass", "PrefabTestEntity"}}) << "</prefab>";
        // An unknown class does not make the load fail; the shape is left out and the call still
        // returns true.
        ASSERT_TRUE(loader.Load("Class.prefab"));
        EXPECT_EQ(loader.GetShapeCount(), 1 + c.iShapes);
        // Must stop the test on a mismatch, since front() below needs at least one message.
        ASSERT_EQ(Warnings(), c.szWarning ? 1 : 0);
        if (c.szWarning) {
            EXPECT_EQ(m_log.All().front().text, c.szWarning);
        }
    }
}

TEST_F(PrefabLoaderTest, AShapeWithoutAClassAttributeIsPassedOverSilently)
{
    // The outer shape has no class and yields no descriptor, but its child is still visited: the
    // root and the inner entity make 2.
    ASSERT_TRUE(LoadPrefab("<shape><property name=\"EntityClass\" value=\"PrefabTestEntity\" />" +
                           Shape("EntityShape", {{"EntityClass", "PrefabTestEntity"}}) + "</shape>"));
    EXPECT_EQ(m_loader.GetShapeCount(), 2);
    EXPECT_EQ(EntityCount(), 1);
    EXPECT_EQ(Warnings(), 0);
}

TEST_F(PrefabLoaderTest, EveryShapeOfAnUnavailableClassWarnsAndItsChildrenStillComeAtTopLevel)
{
    const std::string child =
        Shape("EntityShape", {{"EntityClass", "PrefabTestEntity"}, {"ObjectKey", "child"}});
    ASSERT_TRUE(LoadPrefab(Shape("HovercraftShape", {}, child) + Shape("HovercraftShape", {})));
    // A class that failed once is not silenced afterwards; the second shape of the same class
    // warns again.
    EXPECT_EQ(FactoryWarnings(), 2);
    EXPECT_EQ(m_log.CountStartingWith(VMessageLevel::Warning,
                                      "Prefab: factory for class 'HovercraftShape_Factory' not available"),
              2);
    ASSERT_EQ(m_loader.GetShapeCount(), 2);
    // The hovercraft left no descriptor to point to, so its child gets -1 as if it stood at the
    // top level.
    EXPECT_EQ(Desc(1).m_iParentIndex, -1);
    ASSERT_NE(EntityByKey("child"), nullptr);
    EXPECT_EQ(EntityByKey("child")->GetParent(), nullptr);
    // Only the entity factory is counted; a lookup that fails adds no entry to the collection.
    EXPECT_EQ(m_loader.GetFactories().Count(), 1);
}

TEST_F(PrefabLoaderTest, OneFactoryPerClassServesEveryShapeOfALoad)
{
    const std::string entity = Shape("EntityShape", {{"EntityClass", "PrefabTestEntity"}});
    // Two entities at the top level and one inside a group, so nesting must not lead to a second
    // factory. With the root this gives 4 descriptors.
    ASSERT_TRUE(LoadPrefab(entity + entity + Shape("GroupShape", {}, entity)));
    ASSERT_EQ(m_loader.GetShapeCount(), 4);
    // The group adds nothing here, because its class is skipped before any factory is needed.
    EXPECT_EQ(m_loader.GetFactories().Count(), 1);
    IVShapeFactory* pFactory = m_loader.GetFactories().Get(0);
    for (int i = 1; i < 4; ++i)
        EXPECT_EQ(Desc(i).m_pFactory, pFactory);
    EXPECT_STREQ(pFactory->GetTypeId()->m_szName, "EntityShape_Factory");
}

TEST_F(PrefabLoaderTest, FactoriesLiveExactlyAsLongAsTheirLoader)
{
    VSmartPtr<IVShapeFactory> pKept;
    {
        PrefabLoader loader;
        std::ofstream(m_folder / "One.prefab") << "<prefab>" << Shape("EntityShape", {}) << "</prefab>";
        ASSERT_TRUE(loader.Load("One.prefab"));
        pKept = loader.GetFactories().Get(0);
        // One reference is the loader's collection, the other is pKept. The descriptor also points
        // to the factory but holds no reference, or the count would be 3.
        EXPECT_EQ(pKept->GetRefCount(), 2);
        PrefabLoader other;
        ASSERT_TRUE(other.Load("One.prefab"));
        // Both factories are alive at this point, so different addresses do prove that the second
        // loader made its own.
        EXPECT_NE(other.GetFactories().Get(0), pKept.GetPtr());
    }
    // Both loaders are gone, and pKept alone keeps the factory alive.
    EXPECT_EQ(pKept->GetRefCount(), 1);
}

TEST_F(PrefabLoaderTest, EachLoadOfAFileMakesItsOwnObjectsAndAChangedFileIsReadAfresh)
{
    const std::string entity = Shape("EntityShape", {{"EntityClass", "PrefabTestEntity"}});
    ASSERT_TRUE(LoadPrefab(entity));
    const VTypedObject* pFirst = Object(1);
    ASSERT_TRUE(m_loader.Load("Inline.prefab"));
    ASSERT_EQ(m_loader.GetShapeCount(), 2);
    // The first entity still exists, as the count below shows, so its address cannot have been
    // used again for the second.
    EXPECT_NE(Object(1), pFirst);
    EXPECT_EQ(EntityCount(), 2);

    ASSERT_TRUE(LoadPrefab(entity + entity));
    // A load replaces the loader's descriptors but leaves the earlier entities alive: the list
    // holds the root and 2 shapes, while the entities add up to 1 + 1 + 2 = 4.
    EXPECT_EQ(m_loader.GetShapeCount(), 3);
    EXPECT_EQ(EntityCount(), 4);
    // LoadPrefab still writes the closing prefab tag, so the open shape makes the file malformed.
    // The good content read earlier under the same name must not be served instead.
    ASSERT_FALSE(LoadPrefab("<shape>")) << "a file cut short after it was read whole";
}

TEST_F(PrefabLoaderTest, EachShapeGoesThroughItsFactoryInOrder)
{
    const std::string child = Shape("RecordingShape", {{"UniqueID", "2"}});
    ASSERT_TRUE(LoadPrefab(Shape(
        "RecordingShape",
        {{"UniqueID", "1"}, {"ObjectKey", "parent"}, {"HandledColour", "1"}, {"Ignored", "2"}}, child)));
    // The parent runs through create, common, its properties in file order and finish before the
    // child is created. The child is attached last, after its own finish, when both objects are
    // complete.
    const std::vector<std::string> expected = {
        "create 1",    "common", "set UniqueID", "set ObjectKey", "set HandledColour",
        "set Ignored", "finish", "create 2",     "common",        "set UniqueID",
        "finish",      "attach"};
    EXPECT_EQ(Calls(), expected);
    EXPECT_EQ(RecordingShape_Factory::s_pLastParent, Object(1));
}

TEST_F(PrefabLoaderTest, AFactoryThatMakesNothingLeavesAnEmptyDescriptorAndNoFurtherCalls)
{
    const std::string child = Shape("RecordingShape", {{"UniqueID", "2"}});
    ASSERT_TRUE(LoadPrefab(Shape("NothingShape", {{"UniqueID", "1"}}, child)));
    ASSERT_EQ(m_loader.GetShapeCount(), 3);
    EXPECT_EQ(Object(1), nullptr);
    EXPECT_NE(Desc(1).m_pFactory, nullptr);
    // The child still records its parent's index although that entry has no object, so a parent
    // index alone does not promise something to attach to.
    EXPECT_EQ(Desc(2).m_iParentIndex, 1);
    // No "common", "set" or "finish" for the shape that was not made, and no "attach" at the end,
    // since there is no parent object to pass.
    const std::vector<std::string> expected = {"create nothing", "create 2", "common", "set UniqueID",
                                               "finish"};
    EXPECT_EQ(Calls(), expected);
}

TEST_F(PrefabLoaderTest, AnObjectThatIsNoEngineObjectGetsNoProperties)
{
    ASSERT_TRUE(LoadPrefab(Shape("PlainShape", {{"HandledColour", "1"}})));
    EXPECT_EQ(Object(1), &PlainShape_Factory::s_object);
    // The call list ends after creation: the factory's later steps work on a
    // VisTypedEngineObject_cl, and this object derives straight from VTypedObject.
    const std::vector<std::string> expected = {"create plain"};
    EXPECT_EQ(Calls(), expected);
}

TEST_F(PrefabLoaderTest, LinksFindTheirShapesByUniqueID)
{
    // Ids are compared as unsigned 64-bit numbers, up to 18446744073709551615, which is 2^64 - 1.
    // A leading blank is accepted, so " 1" finds shape 1. The text "-1" must not wrap round to
    // that largest value, which does belong to a shape here. Source 0 finds the root, which has no
    // factory to make the link, and no shape has the id 3.
    const struct
    {
        const char* szLink;
        const char* szCall; // null: no link made
    } cases[] = {
        {"<link sourceshape=\"1\" targetshape=\"2\" source=\"a\" target=\"b\" />", "link 1 2 a b"},
        {"<link sourceshape=\"2\" targetshape=\"18446744073709551615\" />",
         "link 2 18446744073709551615 (null) (null)"},
        {"<link sourceshape=\" 1\" targetshape=\"0\" />", "link 1 0 (null) (null)"},
        {"<link sourceshape=\"3\" targetshape=\"1\" />", nullptr},
        {"<link sourceshape=\"0\" targetshape=\"1\" />", nullptr},
        {"<link targetshape=\"1\" />", nullptr},
        {"<link sourceshape=\"-1\" targetshape=\"1\" />", nullptr},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.szLink);
        RecordingShape_Factory::s_calls.clear();
        PrefabLoader loader;
        // The link stands before the shapes it names, so it can be made only once the whole file
        // has been gone through.
        std::ofstream(m_folder / "Links.prefab")
            << "<prefab>" << c.szLink << Shape("RecordingShape", {{"UniqueID", "1"}})
            << Shape("RecordingShape", {{"UniqueID", "2"}})
            << Shape("RecordingShape", {{"UniqueID", "18446744073709551615"}})
            << Shape("RecordingShape", {}) // id 0, like the root, which comes first
            << "</prefab>";
        ASSERT_TRUE(loader.Load("Links.prefab"));
        // The list cannot be empty, as four shapes have been created by now. A link that was made
        // is its last entry, because links come after all shapes.
        const std::string last = Calls().back();
        if (c.szCall)
            EXPECT_EQ(last, c.szCall);
        else
            EXPECT_EQ(last.rfind("link", 0), std::string::npos) << last;
    }
}

TEST_F(PrefabLoaderTest, OnlyLinksDirectlyBelowTheRootAreMade)
{
    // Both ids exist in this prefab, so the only thing that keeps the link from being made is its
    // place inside a shape.
    const std::string nestedLink = "<link sourceshape=\"1\" targetshape=\"2\" />";
    ASSERT_TRUE(LoadPrefab(Shape("RecordingShape", {{"UniqueID", "1"}}, nestedLink) +
                           Shape("RecordingShape", {{"UniqueID", "2"}})));
    // Searching backwards from position 0 can match only at the very start, so this asks whether
    // the call begins with "link".
    for (const std::string& call : Calls())
        EXPECT_EQ(call.rfind("link", 0), std::string::npos) << call;
}

TEST_F(PrefabLoaderTest, ScalingMultipliesTheRotationColumnsAndAnEntityScalesOnlyOnce)
{
    // The factors are what the scaling text should come to. For "2,1" they are 1, 1, 1: an
    // incomplete text is dropped as a whole, and its leading 2 is not applied to the first axis.
    const struct
    {
        const char* szOrientation;
        const char* szScaling;
        float factors[3];
    } cases[] = {
        {"0,0,0", "2,1,1", {2, 1, 1}},    {"0,0,0", "1,3,0.5", {1, 3, 0.5f}}, {"90,0,0", "2,1,1", {2, 1, 1}},
        {"30,20,10", "1,1,4", {1, 1, 4}}, {"90,0,0", "2,1", {1, 1, 1}}, // not three numbers: no scaling
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(std::string(c.szOrientation) + " / " + c.szScaling);
        PrefabLoader loader;
        std::ofstream(m_folder / "Scaled.prefab")
            << "<prefab>"
            << Shape("EntityShape", {{"EntityClass", "PrefabTestEntity"},
                                     {"Orientation", c.szOrientation},
                                     {"Scaling", c.szScaling}})
            << "</prefab>";
        ASSERT_TRUE(loader.Load("Scaled.prefab"));
        float angles[3] = {0, 0, 0};
        // Uses the text the prefab holds, so the expected matrix and the loaded one start from the
        // same three angles.
        ASSERT_TRUE(VariableFromText(c.szOrientation, angles));
        VisMatrix3x3 expected = VisMath_cl::EulerToMatrix(angles);
        for (int column = 0; column < 3; ++column)
            expected.ScaleColumn(column, c.factors[column]);
        // The descriptor's matrix contains the scaling, with column n multiplied by factor n:
        // "2,1,1" doubles column 0 only.
        EXPECT_TRUE(loader.GetShapes()[1].m_mWorldRot.IsNear(expected));
        // The entity scales itself when drawn, traced or given a body: its rotation is its own.
        auto* pEntity = static_cast<VisBaseEntity_cl*>(loader.GetShapes()[1].m_pObject);
        EXPECT_TRUE(pEntity->GetRotationMatrix().IsNear(VisMath_cl::EulerToMatrix(angles)));
        for (int axis = 0; axis < 3; ++axis)
            EXPECT_FLOAT_EQ(pEntity->GetScaling()[axis], c.factors[axis]);
    }
}

TEST_F(PrefabLoaderTest, PiecesMissingTheirAttributesAreLeftOutQuietly)
{
    // Each piece lacks something or stands in the wrong place: a property without a name or a
    // value, a component without a usable description, a shape inside an unknown element, a link
    // with ids that are no numbers, and a property directly below the root.
    const std::string pieces =
        "<shape class=\"EntityShape\">"
        "<property value=\"1\" /><property name=\"EntityClass\" value=\"PrefabTestEntity\" />"
        "<property name=\"ObjectKey\" /><property name=\"Position\" value=\"\" />"
        "<component /><component paramstring=\";;=;\" />"
        "<unexpected><shape class=\"EntityShape\" /></unexpected>"
        "</shape>"
        "<link /><link sourceshape=\"x\" targetshape=\"\" />"
        "<property name=\"Position\" value=\"1,2,3\" />";
    ASSERT_TRUE(LoadPrefab(pieces));
    // The root and the outer entity; the shape inside the unknown element is not visited.
    ASSERT_EQ(m_loader.GetShapeCount(), 2);
    auto* pEntity = ObjectAs<PrefabTestEntity>(1);
    ASSERT_NE(pEntity, nullptr);
    EXPECT_STREQ(pEntity->GetObjectKey(), "");
    // Neither the empty Position nor the stray one below the root, which would give 1, may move
    // the entity.
    EXPECT_FLOAT_EQ(pEntity->GetPosition()[0], 0.0f);
    EXPECT_EQ(pEntity->GetComponentCount(), 0);
    EXPECT_EQ(Warnings(), 0);
}

TEST_F(PrefabLoaderTest, TheBusPrefabMakesItsObjectsAndLinksTheDoorTrigger)
{
    ASSERT_TRUE(LoadFixture("Bus.prefab"));
    EXPECT_EQ(Warnings(), 0);
    // The root and eight shapes. The indices used below follow the order of shapes in Bus.prefab,
    // so reordering that file changes them.
    ASSERT_EQ(m_loader.GetShapeCount(), 9);
    auto* pBody = ObjectAs<PrefabTestEntity>(1);
    ASSERT_NE(pBody, nullptr);
    EXPECT_EQ(pBody->m_iCount, 4);
    EXPECT_EQ(pBody->m_sLabel, "Line 7");
    for (int i = 2; i <= 5; ++i) {
        SCOPED_TRACE(i);
        ASSERT_NE(Object(i), nullptr);
        EXPECT_EQ(Desc(i).m_iParentIndex, 1);
        EXPECT_EQ(static_cast<VisObject3D_cl*>(Object(i))->GetParent(), pBody);
    }
    auto* pTrigger = ObjectAs<TriggerBoxEntity_cl>(7);
    ASSERT_NE(pTrigger, nullptr);
    auto* pSource = pTrigger->FindComponent<VisTriggerSourceComponent_cl>();
    auto* pTarget = pBody->FindComponent<VisTriggerTargetComponent_cl>();
    ASSERT_NE(pSource, nullptr);
    ASSERT_NE(pTarget, nullptr);
    // The two components sit on different shapes, the source on the trigger box and the target on
    // the body; the connection comes from the prefab's link.
    EXPECT_TRUE(pSource->IsLinkedTo(pTarget));
    EXPECT_STREQ(pTarget->GetComponentID(), "Door");
    // The ground plane keeps the exhaust's particles above the road.
    auto* pExhaust = ObjectAs<VisParticleEffect_cl>(4);
    ASSERT_NE(pExhaust, nullptr);
    ASSERT_EQ(pExhaust->GetConstraintCount(), 1);
    // The constraint is converted to the common base first, so that both sides compare the same
    // kind of pointer.
    EXPECT_EQ(static_cast<VTypedObject*>(pExhaust->GetConstraint(0)), Object(6));
}

} // namespace
