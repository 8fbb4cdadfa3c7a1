/*
 * Checks how VTypeManager finds types by name, creates objects from them and answers whether one
 * type derives from another. The macros register a small class tree, and some tests add VType
 * records of their own from the stack. Ancestry rests on numbers: each type has a preorder number
 * and the number of its last descendant, and these must stay right as types come and go. The tests
 * share the one manager instance, so a record that a test registers must be unregistered before it
 * goes out of scope.
 */
#include "engine/base/VTypeManager.h"
#include "engine/base/VMessageLog.h"
#include "engine/base/VTypedObject.h"

#include <gtest/gtest.h>

#include <memory>
#include <string>
#include <vector>

namespace {

// A small tree: the abstract vehicle with a three-level bus chain and a tram beside it, and an
// unrelated root class.
class TypeTestVehicle : public VTypedObject
{
    V_DECLARE_TYPE(TypeTestVehicle)
    virtual int Wheels() const = 0;
};

class TypeTestBus : public TypeTestVehicle
{
    V_DECLARE_TYPE(TypeTestBus)
    int Wheels() const override { return 6; }
};

class TypeTestArticulatedBus : public TypeTestBus
{
    V_DECLARE_TYPE(TypeTestArticulatedBus)
    int Wheels() const override { return 8; }
};

class TypeTestTram : public TypeTestVehicle
{
    V_DECLARE_TYPE(TypeTestTram)
    int Wheels() const override { return 0; }
};

class TypeTestSign : public VTypedObject
{
    V_DECLARE_TYPE(TypeTestSign)
};

// The pure virtual Wheels means no object of this class can be made, so it takes the abstract form
// of the macro. Its type can be found by name, but creating it gives null.
V_IMPLEMENT_ABSTRACT_TYPE(TypeTestVehicle, VTypedObject)
V_IMPLEMENT_TYPE(TypeTestBus, TypeTestVehicle)
V_IMPLEMENT_TYPE(TypeTestArticulatedBus, TypeTestBus)
V_IMPLEMENT_TYPE(TypeTestTram, TypeTestVehicle)
V_IMPLEMENT_TYPE(TypeTestSign, VTypedObject)

VTypeManager& Types()
{
    return VTypeManager::Instance();
}

// The caller of CreateObject owns the raw pointer. Wrapping it here frees the object even when an
// ASSERT leaves the test early, and a failed creation is simply an empty pointer.
std::unique_ptr<VTypedObject> Create(const char* name)
{
    return std::unique_ptr<VTypedObject>(Types().CreateObject(name));
}

// Builds a record without a factory, good for lookups and ancestry but not for creating objects.
// The manager knows a record by its address, so the variable holding the result must outlive its
// registration, and so must the record pBase points to.
VType MakeType(const char* name, const VType* pBase)
{
    return VType{name, pBase, nullptr};
}

// Checks that the inner type's number range lies within the outer one's. With outer 1 to 4 and
// inner 2 to 3, the tests are 1 < 2, 2 <= 3 and 3 <= 4. A type without descendants has the same
// number at both ends.
void ExpectNumberedInside(const VType& inner, const VType& outer)
{
    SCOPED_TRACE(std::string(inner.m_szName) + " inside " + outer.m_szName);
    // A record outside the numbering holds -1, which would otherwise pass the "less than" test
    // below.
    EXPECT_GE(outer.m_iPreorder, 0);
    EXPECT_LT(outer.m_iPreorder, inner.m_iPreorder);
    EXPECT_LE(inner.m_iPreorder, inner.m_iLastDescendant);
    EXPECT_LE(inner.m_iLastDescendant, outer.m_iLastDescendant);
}

TEST(VTypeManagerTest, CreatesObjectsByNameInAnyCase)
{
    struct Case
    {
        const char* name;
        const VType* expected;
    };
    // Types are compared by address, so a match means the very record of the class and not one
    // with an equal name.
    const Case cases[] = {
        {"TypeTestBus", &TypeTestBus::s_Type},
        {"typetestbus", &TypeTestBus::s_Type},
        {"TYPETESTARTICULATEDBUS", &TypeTestArticulatedBus::s_Type},
        {"TypeTestSign", &TypeTestSign::s_Type},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        EXPECT_EQ(Types().FindType(c.name), c.expected);
        const std::unique_ptr<VTypedObject> object = Create(c.name);
        ASSERT_NE(object, nullptr);
        EXPECT_EQ(object->GetTypeId(), c.expected);
    }
    const std::unique_ptr<VTypedObject> bus = Create("typeTestArticulatedBus");
    // Eight wheels show that the most derived class was built; the plain bus would answer 6.
    EXPECT_EQ(static_cast<TypeTestVehicle*>(bus.get())->Wheels(), 8);
}

TEST(VTypeManagerTest, UnknownAndAbstractNamesCreateNothing)
{
    // Besides unknown names the list has a null, two types that are found but cannot be created,
    // and a registered name with one character too many.
    const char* names[] = {"NoSuchType", "", nullptr, "TypeTestVehicle", "VTypedObject", "TypeTestBus2"};
    for (const char* name : names) {
        SCOPED_TRACE(name ? name : "(null)");
        EXPECT_EQ(Create(name), nullptr);
    }
    EXPECT_EQ(Types().FindType("NoSuchType"), nullptr);
    EXPECT_EQ(Types().FindType(nullptr), nullptr);
    EXPECT_EQ(Types().FindType("typetestvehicle"), &TypeTestVehicle::s_Type)
        << "abstract types are still found";
    EXPECT_EQ(Types().FindType("VTypedObject"), &VTypedObject::s_Type);
}

TEST(VTypeManagerTest, IsOfTypeFollowsTheTypeTree)
{
    struct Case
    {
        const char* object;
        const char* type;
        bool expected;
    };
    const Case cases[] = {
        {"TypeTestArticulatedBus", "TypeTestArticulatedBus", true},
        {"TypeTestArticulatedBus", "TypeTestBus", true},
        {"TypeTestArticulatedBus", "TypeTestVehicle", true},
        {"TypeTestArticulatedBus", "VTypedObject", true},
        {"TypeTestBus", "TypeTestArticulatedBus", false},
        {"TypeTestTram", "TypeTestBus", false},
        {"TypeTestBus", "TypeTestTram", false},
        {"TypeTestTram", "typetestvehicle", true},
        {"TypeTestSign", "TypeTestVehicle", false},
        {"TypeTestBus", "TypeTestSign", false},
        {"TypeTestBus", "NoSuchType", false},
        {"TypeTestBus", nullptr, false},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(std::string(c.object) + " of " + (c.type ? c.type : "(null)"));
        const std::unique_ptr<VTypedObject> object = Create(c.object);
        ASSERT_NE(object, nullptr);
        // The overload taking a name and the one taking a type must agree. For an unknown or null
        // name FindType gives null, and IsOfType has to answer false for that too.
        EXPECT_EQ(object->IsOfType(c.type), c.expected);
        EXPECT_EQ(object->IsOfType(Types().FindType(c.type)), c.expected);
    }
    // These checks come after the queries above, because the numbers are worked out when an
    // ancestry question needs them.
    ExpectNumberedInside(TypeTestArticulatedBus::s_Type, TypeTestBus::s_Type);
    ExpectNumberedInside(TypeTestBus::s_Type, TypeTestVehicle::s_Type);
    ExpectNumberedInside(TypeTestTram::s_Type, TypeTestVehicle::s_Type);
    ExpectNumberedInside(TypeTestSign::s_Type, VTypedObject::s_Type);
}

TEST(VTypeManagerTest, TypesRegisteredAfterNumberingAreNumberedToo)
{
    ASSERT_TRUE(Types().IsDerivedFrom(&TypeTestBus::s_Type, &TypeTestVehicle::s_Type)); // numbers the tree

    // The records are declared before their registrations on purpose: locals are destroyed in
    // reverse order, so each type is unregistered while its record still exists.
    VType trolleybus = MakeType("TypeTestTrolleybus", &TypeTestBus::s_Type);
    VType duoBus = MakeType("TypeTestDuoBus", &trolleybus);
    VType depot = MakeType("TypeTestDepot", &VTypedObject::s_Type);
    const VTypeRegistration registerTrolleybus(&trolleybus);
    const VTypeRegistration registerDuoBus(&duoBus);
    const VTypeRegistration registerDepot(&depot);

    struct Case
    {
        const VType* type;
        const VType* base;
        bool expected;
    };
    // The table mixes new and old types, since adding to a numbered tree must not spoil the
    // answers for types that were there before. Siblings and reversed pairs have to stay false.
    const Case cases[] = {
        {&trolleybus, &TypeTestBus::s_Type, true},
        {&trolleybus, &TypeTestVehicle::s_Type, true},
        {&duoBus, &TypeTestVehicle::s_Type, true},
        {&duoBus, &trolleybus, true},
        {&trolleybus, &duoBus, false},
        {&TypeTestArticulatedBus::s_Type, &trolleybus, false},
        {&TypeTestTram::s_Type, &trolleybus, false},
        {&trolleybus, &TypeTestArticulatedBus::s_Type, false},
        {&depot, &VTypedObject::s_Type, true},
        {&depot, &TypeTestVehicle::s_Type, false},
        {&TypeTestBus::s_Type, &TypeTestVehicle::s_Type, true},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(std::string(c.type->m_szName) + " of " + c.base->m_szName);
        EXPECT_EQ(Types().IsDerivedFrom(c.type, c.base), c.expected);
    }
    // The fast test rests on the numbers: each subtree is one contiguous range inside its base's.
    ExpectNumberedInside(trolleybus, TypeTestBus::s_Type);
    ExpectNumberedInside(duoBus, trolleybus);
    ExpectNumberedInside(TypeTestArticulatedBus::s_Type, TypeTestBus::s_Type);
    ExpectNumberedInside(depot, VTypedObject::s_Type);
    // The duo bus is the trolleybus's single descendant, so the range ends at its number. If the
    // trolleybus is 4, the duo bus is 5 and the range is 4 to 5.
    EXPECT_EQ(trolleybus.m_iLastDescendant, duoBus.m_iPreorder);
    // The articulated bus is a sibling, so its number has to fall outside that range; inside it,
    // the range test would call it a trolleybus.
    EXPECT_FALSE(TypeTestArticulatedBus::s_Type.m_iPreorder >= trolleybus.m_iPreorder &&
                 TypeTestArticulatedBus::s_Type.m_iPreorder <= trolleybus.m_iLastDescendant);
}

TEST(VTypeManagerTest, UnregisteredTypesAreGone)
{
    // The plus sign turns the lambda into the function pointer that the record holds. The factory
    // makes a TypeTestSign, so the test looks at whether an object comes back and not at its type.
    VType temporary = VType{"TypeTestTemporary", &TypeTestSign::s_Type,
                            +[]() -> VTypedObject* { return new TypeTestSign; }};
    {
        const VTypeRegistration registration(&temporary);
        EXPECT_TRUE(Types().IsRegistered(&temporary));
        EXPECT_EQ(Types().FindType("typetesttemporary"), &temporary);
        EXPECT_NE(Create("TypeTestTemporary"), nullptr);
        // This query also gives the record a number, so that the -1 expected after the block shows
        // the number being taken back.
        EXPECT_TRUE(Types().IsDerivedFrom(&temporary, &TypeTestSign::s_Type));
    }
    EXPECT_FALSE(Types().IsRegistered(&temporary));
    EXPECT_EQ(Types().FindType("TypeTestTemporary"), nullptr);
    EXPECT_EQ(Create("TypeTestTemporary"), nullptr);
    EXPECT_EQ(temporary.m_iPreorder, -1);
    // Types that stayed registered must still give right answers once one has been taken out of
    // the tree.
    EXPECT_TRUE(Create("TypeTestArticulatedBus")->IsOfType("TypeTestVehicle"));
    EXPECT_FALSE(Create("TypeTestSign")->IsOfType("TypeTestVehicle"));

    Types().UnregisterType(&temporary); // not registered: nothing happens
    Types().UnregisterType(nullptr);
}

TEST(VTypeManagerTest, UnregisteredMiddleTypeKeepsTheChainAboveIt)
{
    // The middle record is never registered, yet the bottom one points to it as its base. Ancestry
    // must still follow the base pointers through it, in both halves of the chain.
    VType top = MakeType("TypeTestChainTop", &VTypedObject::s_Type);
    VType middle = MakeType("TypeTestChainMiddle", &top);
    VType bottom = MakeType("TypeTestChainBottom", &middle);
    const VTypeRegistration registerTop(&top);
    const VTypeRegistration registerBottom(&bottom);

    EXPECT_TRUE(Types().IsDerivedFrom(&bottom, &top));
    EXPECT_TRUE(Types().IsDerivedFrom(&bottom, &middle));
    EXPECT_TRUE(Types().IsDerivedFrom(&middle, &top));
    EXPECT_FALSE(Types().IsDerivedFrom(&top, &middle));
}

TEST(VTypeManagerTest, BadRegistrationsAreHarmless)
{
    std::vector<std::string> warnings;
    // The sink holds a reference to the local vector, so it has to be removed before the vector
    // goes away.
    const int sink = VMessageLog::AddSink([&warnings](const VMessage& message) {
        if (message.level == VMessageLevel::Warning)
            warnings.push_back(message.text);
    });

    // Differs from TypeTestBus in case alone, which makes it the same name to a lookup.
    VType twin = MakeType("typetestBUS", &VTypedObject::s_Type);
    VType unnamed = MakeType(nullptr, &VTypedObject::s_Type);
    Types().RegisterType(nullptr);
    Types().RegisterType(&unnamed);
    EXPECT_FALSE(Types().IsRegistered(&unnamed));
    {
        const VTypeRegistration registerTwin(&twin);
        EXPECT_EQ(Types().FindType("TypeTestBus"), &TypeTestBus::s_Type) << "the first of a name keeps it";
    }
    VMessageLog::RemoveSink(sink);
    // Three bad registrations were tried while the sink was listening, and two warnings are
    // expected from them.
    EXPECT_EQ(warnings.size(), 2u);

    VType once = MakeType("TypeTestOnce", &VTypedObject::s_Type);
    Types().RegisterType(&once);
    Types().RegisterType(&once);
    // One call has to be enough although the record was registered twice; a second entry would
    // still be found by name.
    Types().UnregisterType(&once);
    EXPECT_EQ(Types().FindType("TypeTestOnce"), nullptr) << "a record registered twice is held once";
}

TEST(VTypeManagerTest, CyclicBaseChainDoesNotHang)
{
    VType first = MakeType("TypeTestCycleA", nullptr);
    VType second = MakeType("TypeTestCycleB", &first);
    // The loop can be closed only now, because the first record had to exist before the second
    // could point to it.
    first.m_pBase = &second;
    const VTypeRegistration registerFirst(&first);
    const VTypeRegistration registerSecond(&second);

    EXPECT_TRUE(Types().IsDerivedFrom(&first, &second));
    // Following the bases from the first record leads round the loop and never to VTypedObject or
    // to null. The search has to notice this and answer false.
    EXPECT_FALSE(Types().IsDerivedFrom(&first, &VTypedObject::s_Type));
    EXPECT_TRUE(Types().IsDerivedFrom(&TypeTestBus::s_Type, &TypeTestVehicle::s_Type));
}

} // namespace
