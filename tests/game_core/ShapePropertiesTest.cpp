/*
 * Checks how shape elements from a prefab are read and turned into typed values, visibility masks,
 * quoted variable strings, effects and trigger links. MakeShape writes a list of name and value
 * pairs as XML, ShapeElement parses it and keeps the document alive, and the functions under test
 * work on the raw element pointer. Looking a property up also leaves a mark on its element, so a
 * test can ask afterwards which properties were taken. The effect and trigger tests go through the
 * shader library and entity managers, which are shared instances, so state left in them carries
 * over unless it is cleared.
 */
#include "PrefabTestSupport.h"

#include "engine/base/XMLHelper.h"
#include "engine/core/VCompiledEffect.h"
#include "engine/core/VShaderLibraryManager.h"
#include "engine/core/VisEntityManager.h"
#include "engine/effects/TriggerBoxEntity_cl.h"
#include "engine/effects/VisTriggerSourceComponent_cl.h"
#include "engine/effects/VisTriggerTargetComponent_cl.h"
#include "game/core/prefab/EntityShape_Factory.h"
#include "game/core/prefab/ShapeProperties.h"
#include "game/core/prefab/VShapeDesc_t.h"

#include <tinyxml.h>

#include <memory>
#include <string>
#include <utility>
#include <vector>

namespace {

// One parsed shape element to read properties from.
class ShapeElement
{
public:
    // The root pointer leads into m_doc, so the element and its properties live exactly as long as
    // this object.
    explicit ShapeElement(const std::string& xml)
    {
        XMLHelper::ParseDocument(m_doc, xml, "shape");
        m_pShape = m_doc.RootElement();
    }
    // Hands out a mutable element even from a const wrapper, because a lookup writes its handled
    // mark into the property it finds.
    TiXmlElement* Get() const { return m_pShape; }
    // Counts from zero over the children named "property" and skips any other element between
    // them. An index past the end gives null, since the loop stops as soon as the siblings run
    // out.
    TiXmlElement* Property(int iIndex) const
    {
        TiXmlElement* pProperty = m_pShape->FirstChildElement("property");
        for (int i = 0; i < iIndex && pProperty; ++i)
            pProperty = pProperty->NextSiblingElement("property");
        return pProperty;
    }

private:
    TiXmlDocument m_doc;
    TiXmlElement* m_pShape = nullptr;
};

using Properties = std::vector<std::pair<std::string, std::string>>;

// The temporary is returned directly, so it is built in place in the caller's variable. That
// matters because a copied ShapeElement would hold its own document but still point at the root of
// the old one.
ShapeElement MakeShape(const Properties& properties, const std::string& inner = "")
{
    return ShapeElement(PrefabTest::Shape("EntityShape", properties, inner));
}

class ShapePropertiesTest : public PrefabTest
{
};

TEST_F(ShapePropertiesTest, FindShapePropertyTakesTheFirstMatchIgnoringCaseAndMarksIt)
{
    const ShapeElement shape =
        MakeShape({{"Radius", "10"}, {"radius", "20"}, {"Colour", "1,2,3"}, {"Empty", ""}});
    TiXmlElement* pFound = nullptr;
    // "Radius" and "radius" both match "RADIUS". The first in document order wins with 10, and the
    // second stays unmarked, as does a property nobody asked for.
    EXPECT_STREQ(FindShapeProperty(shape.Get(), "RADIUS", &pFound), "10");
    EXPECT_EQ(pFound, shape.Property(0));
    EXPECT_TRUE(IsShapePropertyHandled(shape.Property(0)));
    EXPECT_FALSE(IsShapePropertyHandled(shape.Property(1)));
    EXPECT_FALSE(IsShapePropertyHandled(shape.Property(2)));
    // An empty value comes back as empty text, not null, so it can be told from a missing
    // property.
    EXPECT_STREQ(FindShapeProperty(shape.Get(), "Empty"), "");
    // pFound still holds the element from the first lookup, so the null below proves that a miss
    // clears it instead of leaving it stale.
    EXPECT_EQ(FindShapeProperty(shape.Get(), "Missing", &pFound), nullptr);
    EXPECT_EQ(pFound, nullptr);
    EXPECT_EQ(FindShapeProperty(nullptr, "Radius"), nullptr);
    EXPECT_EQ(FindShapeProperty(shape.Get(), nullptr), nullptr);
}

TEST_F(ShapePropertiesTest, APropertyWithoutAValueIsFoundButHasNoText)
{
    const ShapeElement shape("<shape><property name=\"Radius\" /></shape>");
    TiXmlElement* pFound = nullptr;
    // Null text does not by itself mean the property is absent: the out pointer tells the two
    // apart. ShapePropertyOr goes by the text, so it falls back to 5 here although the element
    // exists.
    EXPECT_EQ(FindShapeProperty(shape.Get(), "Radius", &pFound), nullptr);
    EXPECT_EQ(pFound, shape.Property(0));
    EXPECT_EQ(ShapePropertyOr(shape.Get(), "Radius", 5.0f), 5.0f);
}

TEST_F(ShapePropertiesTest, ValuesReadInTheirKindOrKeepTheDefault)
{
    const ShapeElement shape = MakeShape({{"Int", "-7"},
                                          {"BadInt", "7abc"},
                                          {"Mask", "4294967295"},
                                          {"Float", "2.5"},
                                          {"Bool", "TRUE"},
                                          {"Vector", "1, 2.5 ,-3"},
                                          {"ShortVector", "1,2"},
                                          {"Colour", "10,20,30"},
                                          {"BadColour", "10,20,300"}});
    // The type of the default picks how the text is read: 0 asks for a signed number, 0u for an
    // unsigned one.
    EXPECT_EQ(ShapePropertyOr(shape.Get(), "Int", 0), -7);
    // The whole text has to be a number. "7abc" is refused because of its tail, so the default 3
    // comes back and not 7.
    EXPECT_EQ(ShapePropertyOr(shape.Get(), "BadInt", 3), 3);
    EXPECT_EQ(ShapePropertyOr(shape.Get(), "Mask", 0u), 0xFFFFFFFFu);
    // A negative number read as unsigned wraps around: -7 becomes 4294967289.
    EXPECT_EQ(ShapePropertyOr(shape.Get(), "Int", 0u), static_cast<uint32_t>(-7));
    EXPECT_FLOAT_EQ(ShapePropertyOr(shape.Get(), "Float", 0.0f), 2.5f);
    EXPECT_TRUE(ShapePropertyOr(shape.Get(), "Bool", false));
    const ShapeVector vector = ShapePropertyOr(shape.Get(), "Vector", ShapeVector{});
    // Blanks around the commas do no harm: "1, 2.5 ,-3" still gives 2.5 in the middle.
    EXPECT_FLOAT_EQ(vector.v[1], 2.5f);
    EXPECT_FLOAT_EQ(vector.v[2], -3.0f);
    // A vector with two of its three parts is refused as a whole. The first part stays 9 from the
    // default and does not become 1.
    EXPECT_FLOAT_EQ(ShapePropertyOr(shape.Get(), "ShortVector", ShapeVector{{9, 9, 9}}).v[0], 9.0f);
    // The text has three parts, and the fourth, alpha, is filled in as 255.
    EXPECT_EQ(ShapePropertyOr(shape.Get(), "Colour", VColorRef()), VColorRef(10, 20, 30, 255));
    // 300 does not fit a colour part, so the entire default is kept; the valid 10 and 20 are not
    // mixed into it.
    EXPECT_EQ(ShapePropertyOr(shape.Get(), "BadColour", VColorRef(1, 1, 1, 1)), VColorRef(1, 1, 1, 1));
    // The type is spelled out because the literal "none" would otherwise make the template deduce
    // a character pointer.
    EXPECT_EQ(ShapePropertyOr<std::string>(shape.Get(), "Missing", "none"), "none");
}

TEST_F(ShapePropertiesTest, VisibleBitmaskIsZeroForHiddenShapesElseTheirMask)
{
    // Unreadable text counts as if the property were not there: "three" leaves every bit set, and
    // "maybe" leaves the shape visible, so its mask 8 stands. A hidden shape gives 0 whatever its
    // mask says, and "0" hides as well as "false". 3221225472 is too large for a signed 32-bit
    // number and must still arrive as 0xC0000000.
    const struct
    {
        Properties properties;
        uint32_t iMask;
    } cases[] = {
        {{}, 0xFFFFFFFFu},
        {{{"VisibleBitmask", "3"}}, 3u},
        {{{"VisibleBitmask", "-1"}}, 0xFFFFFFFFu},
        {{{"VisibleBitmask", "3221225472"}}, 0xC0000000u},
        {{{"VisibleBitmask", "three"}}, 0xFFFFFFFFu},
        {{{"Visible", "false"}}, 0u},
        {{{"Visible", "FALSE"}, {"VisibleBitmask", "3"}}, 0u},
        {{{"Visible", "true"}, {"VisibleBitmask", "19"}}, 19u},
        {{{"visible", "0"}, {"visiblebitmask", "19"}}, 0u},
        {{{"Visible", "maybe"}, {"VisibleBitmask", "8"}}, 8u},
    };
    for (const auto& c : cases) {
        const ShapeElement shape = MakeShape(c.properties);
        EXPECT_EQ(ReadShapeVisibleBitmask(shape.Get()), c.iMask) << testing::PrintToString(c.properties);
    }
}

TEST_F(ShapePropertiesTest, ParameterListsAreKeyValuePairsEndedBySemicolons)
{
    // A pair counts once its semicolon is reached, so "a=1;b=2" yields a alone. The first '='
    // splits key from value, which is how "a=x=y;" keeps "x=y" as its value. Empty parts are still
    // reported: "=5;;" gives an empty key with 5, then an empty key with an empty value.
    const struct
    {
        const char* szText;
        std::vector<std::string> pairs; // "key|value"
    } cases[] = {
        {"", {}},
        {"a=1;b=2;", {"a|1", "b|2"}},
        {"a=1;b=2", {"a|1"}},
        {"a=x=y;", {"a|x=y"}},
        {"flag;", {"flag|"}},
        {"=5;;", {"|5", "|"}},
        {"name=Line 7;", {"name|Line 7"}},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.szText);
        std::vector<std::string> pairs;
        // The views are copied into strings before the callback returns, because a view does not
        // own its characters.
        ForEachShapeParameter(c.szText, [&pairs](std::string_view key, std::string_view value) {
            pairs.push_back(std::string(key) + "|" + std::string(value));
        });
        EXPECT_EQ(pairs, c.pairs);
    }
}

// The mended fault: values used to be quoted by replacing every '=' and ';', so a value holding
// '=', '"' or ',' could end its quotes early and set a variable of its own.
TEST_F(ShapePropertiesTest, PropertyStringsAreQuotedSoNoValueCanSetAnotherVariable)
{
    // A pair that cannot be quoted is dropped whole with a warning, and the pairs after it still
    // go through: from "m_sLabel=\"x\";m_iCount=2;" the count survives. A comma is harmless inside
    // a value, where the quotes enclose it, but not in a name. A pair without a name is dropped
    // silently.
    const struct
    {
        const char* szText;
        const char* szQuoted;
        int iWarnings;
    } cases[] = {
        {"a=1;b=2;", "a=\"1\",b=\"2\",", 0},
        {"", "", 0},
        {"a=1;b=2", "a=\"1\",", 0},
        {"m_sLabel=x=1;", "m_sLabel=\"x=1\",", 0},
        {"m_sLabel=north,m_iSecret=5;", "m_sLabel=\"north,m_iSecret=5\",", 0},
        {"m_sLabel=x\",m_iSecret=\"5;", "", 1},
        {"m_sLabel=\"x\";m_iCount=2;", "m_iCount=\"2\",", 1},
        {"m_iSecret,m_sLabel=5;", "", 1},
        {"=5;m_iCount=2;", "m_iCount=\"2\",", 0},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.szText);
        // Cleared for each row, so Warnings() counts what this text caused and nothing from the
        // rows before.
        m_log.Clear();
        EXPECT_EQ(EntityShape_Factory::QuotePropertyString(c.szText), c.szQuoted);
        EXPECT_EQ(Warnings(), c.iWarnings);
    }
}

TEST_F(ShapePropertiesTest, AQuotedPropertyStringSetsExactlyItsOwnVariables)
{
    // These texts name m_iSecret or m_iCount only within a label's value or within a name broken
    // by a comma or quote. None holds a proper pair for either, so both variables must keep their
    // 0.
    const char* const attacks[] = {"m_sLabel=a\",m_iSecret=5;", "m_iCount,m_iSecret=5;",
                                   "m_iCount\",m_iSecret=5;", "m_sLabel=north,m_iSecret=5;",
                                   "m_sLabel=x;m_iSecret,m_iCount=5;"};
    const float origin[3] = {0, 0, 0};
    for (const char* szAttack : attacks) {
        SCOPED_TRACE(szAttack);
        // A new entity for each text, so a variable set by one text cannot be blamed on the next.
        auto* pEntity = static_cast<PrefabTestEntity*>(
            VisEntityManager::Instance().CreateEntity("PrefabTestEntity", origin));
        pEntity->SetVariablesByString(EntityShape_Factory::QuotePropertyString(szAttack).c_str(), true);
        EXPECT_EQ(pEntity->m_iSecret, 0);
        EXPECT_EQ(pEntity->m_iCount, 0);
    }
}

TEST_F(ShapePropertiesTest, TheBaseFactoryTakesTheEditorsOwnProperties)
{
    const ShapeElement shape = MakeShape({{"ShapeName", "Bus"},
                                          {"userdatastring", "x"},
                                          {"ExportShape", "true"},
                                          {"TextLabel", "t"},
                                          {"Other", "1"}});
    VSmartPtr<IVShapeFactory> pFactory = new EntityShape_Factory;
    VShapeDesc_t desc;
    pFactory->ReadCommonProperties(desc, shape.Get());
    // The first four properties are the ones the base factory takes, one of them in lower case.
    // "Other" at index 4 must stay unmarked.
    for (int i = 0; i < 4; ++i)
        EXPECT_TRUE(IsShapePropertyHandled(shape.Property(i))) << i;
    EXPECT_FALSE(IsShapePropertyHandled(shape.Property(4)));
}

TEST_F(ShapePropertiesTest, ShapeEffectsComeFromTheirLibraryAndName)
{
    // Effect and library are judged separately. An empty effect name gives no effect although the
    // library still loads, while a missing or empty library still gives an effect that carries its
    // name and parameters.
    const struct
    {
        const char* szLibrary;
        const char* szName;
        bool bEffect;
        bool bLibraryLoaded;
    } cases[] = {
        {"Shaders\\Mirror.ShaderLib", "SimpleMirror", true, true},
        {"", "SimpleMirror", true, false},
        {"Shaders\\Mirror.ShaderLib", "", false, true},
        {"Shaders\\Missing.ShaderLib", "SimpleMirror", true, false},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(std::string(c.szLibrary) + " / " + c.szName);
        // Loaded libraries stay in the shared manager, so without this the Mirror library from the
        // first row would still be counted in the second, which expects none.
        VShaderLibraryManager::Instance().UnloadAllLibraries();
        const ShapeElement effect = MakeShape(
            {{"EffectLibrary", c.szLibrary}, {"EffectName", c.szName}, {"ParameterString", "Tint=1,1,1"}});
        VSmartPtr<VCompiledEffect> pEffect = CreateShapeEffect(effect.Get());
        ASSERT_EQ(pEffect != nullptr, c.bEffect);
        if (pEffect) {
            EXPECT_EQ(pEffect->GetEffectName(), c.szName);
            EXPECT_EQ(pEffect->GetParameterString(), "Tint=1,1,1");
        }
        EXPECT_EQ(VShaderLibraryManager::Instance().GetLoadedLibraries().size(), c.bLibraryLoaded ? 1u : 0u);
    }
    VShaderLibraryManager::Instance().UnloadAllLibraries();
}

TEST_F(ShapePropertiesTest, TriggerComponentsAreLinkedByTheirIDs)
{
    const float origin[3] = {0, 0, 0};
    VisBaseEntity_cl* pBox = VisEntityManager::Instance().CreateEntity("TriggerBoxEntity_cl", origin);
    VisBaseEntity_cl* pDoor = VisEntityManager::Instance().CreateEntity("PrefabTestEntity", origin);
    auto* pTarget = new VisTriggerTargetComponent_cl("Door");
    // Added ahead of the wanted component, so the link has to be made by ID: taking the first
    // target component would hit "Other".
    pDoor->AddComponent(new VisTriggerTargetComponent_cl("Other"));
    pDoor->AddComponent(pTarget);
    // Seven rows must fail, on an unknown ID, a null ID, a null object or swapped roles. The last
    // one links and shows that IDs match whatever their case.
    const struct
    {
        const char* szSource;
        VTypedObject* pSource;
        VTypedObject* pTarget;
        const char* szTarget;
        bool bLinked;
    } cases[] = {
        {"OnObjectLeave", pBox, pDoor, "Missing", false},
        {"Missing", pBox, pDoor, "Door", false},
        {nullptr, pBox, pDoor, "Door", false},
        {"OnObjectLeave", pBox, pDoor, nullptr, false},
        {"OnObjectLeave", pBox, nullptr, "Door", false},
        {"OnObjectLeave", nullptr, pDoor, "Door", false},
        {"Door", pDoor, pBox, "OnObjectLeave", false}, // the wrong way round
        {"onobjectleave", pBox, pDoor, "DOOR", true},
    };
    for (const auto& c : cases) {
        // A null ID is replaced before it reaches std::string, which cannot be built from a null
        // pointer.
        SCOPED_TRACE(std::string(c.szSource ? c.szSource : "(null)") + " -> " +
                     (c.szTarget ? c.szTarget : "(null)"));
        EXPECT_EQ(LinkTriggerComponents(c.szSource, c.pSource, c.pTarget, c.szTarget), c.bLinked);
    }
    auto* pLeave = static_cast<VisTriggerBaseComponent_cl*>(pBox->FindComponentByID("OnObjectLeave"));
    EXPECT_TRUE(pLeave->IsLinkedTo(pTarget));
    // One link after eight attempts: the failed ones left nothing behind on the source.
    EXPECT_EQ(pLeave->GetLinkCount(), 1);
}

} // namespace
