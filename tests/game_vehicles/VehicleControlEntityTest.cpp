// Cockpit controls: their editor variables and stored form, the states shown by child objects,
// needles on their own pivot, joining the vehicle at the top of their hierarchy, and tooltips.
#include "VehicleBaseTestSupport.h"

#include "engine/base/VArchive.h"
#include "engine/base/VTypeManager.h"
#include "engine/core/VisLightSource_cl.h"
#include "game/vehicles/VehicleControlEntity.h"

#include <cmath>
#include <limits>

namespace {

// Fixture that hangs controls, with or without state children, below the test vehicle. Controls
// come back not yet set up, so a test can still change their variables and children before
// Initialize or the first think reads them.
class VehicleControlEntityTest : public VehicleBaseTest
{
protected:
    VehicleControlEntity& AddControl(VisObject3D_cl& parent, VehicleControlEntity::Identification id,
                                     float x = 0, float y = 0, float z = 0)
    {
        auto* pControl = static_cast<VehicleControlEntity*>(
            VisEntityManager::Instance().CreateEntity("VehicleControlEntity", parent.GetPosition()));
        const float* at = parent.GetPosition();
        // The offsets are added to the parent's world position along the world axes: with a parent
        // at (10, 0, 0), an x of 5 puts the control at 15. This happens before attaching.
        pControl->SetPosition(at[0] + x, at[1] + y, at[2] + z);
        pControl->m_eIdentification = id;
        pControl->AttachToParent(&parent);
        return *pControl;
    }
    // State children "0" to "n - 1", each with an entity and a light below it.
    void AddStates(VehicleControlEntity& control, int n)
    {
        // The object key is the state number, which is how the control finds its states. With n =
        // 0 nothing is added, and the control can still become a needle.
        for (int i = 0; i < n; ++i) {
            VisBaseEntity_cl& state = AddEntity(control, std::to_string(i).c_str());
            AddEntity(state, "knob");
            // The list keeps a reference to each light and grows across calls, so m_lights[i]
            // belongs to state i only for the first control given states in a test.
            m_lights.emplace_back(new VisLightSource_cl());
            m_lights.back()->AttachToParent(&state);
        }
    }
    static VisBaseEntity_cl& Child(VisObject3D_cl& parent, const char* szKey)
    {
        // Searches direct children only and returns the first match. The cast is unchecked, so the
        // key must name an entity. A missing key throws, which fails the test instead of handing
        // back a null reference.
        for (VisObject3D_cl* pChild : parent.GetChildren())
            if (std::string(pChild->GetObjectKey()) == szKey)
                return static_cast<VisBaseEntity_cl&>(*pChild);
        throw std::runtime_error(szKey);
    }

    // In order of creation over all AddStates calls: after two controls with two states each, the
    // second one's lights are at 2 and 3.
    std::vector<VSmartPtr<VisLightSource_cl>> m_lights;
};

TEST_F(VehicleControlEntityTest, TheEditorVariablesHaveTheirNamesDefaultsAndDescriptions)
{
    // Names, defaults and descriptions are compared as the registered text; the values a
    // constructed control really holds are checked further down.
    struct Case
    {
        const char *name, *defaultText, *description;
    } cases[] = {
        {"m_eIdentification", "DOOR_1", "Type of Control"},
        {"m_iInitialState", "0", "The Initial State"},
        {"m_bIsControlable", "TRUE", "TRUE if the entity is clickable"},
        {"m_bIsPushControl", "FALSE", "TRUE if the button only is pressed while it is clicked"},
        {"m_vMaxRotatingAngles", "0,0,0", "max rotation value"},
        {"m_fMaxRotatingValue", "1.0", "The value at the maximum rotation"},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        const VTypeVariable* pVariable = VTypeManager::FindVariable(&VehicleControlEntity::s_Type, c.name);
        ASSERT_NE(pVariable, nullptr);
        EXPECT_STREQ(pVariable->m_szDefault, c.defaultText);
        EXPECT_STREQ(pVariable->m_szDescription, c.description);
    }
    VehicleControlEntity control;
    // One string carries two assignments parted by a semicolon, with the vector's three numbers in
    // quotes.
    EXPECT_TRUE(control.SetVariablesByString("m_eIdentification=FAKE3;m_vMaxRotatingAngles=\"0,0,90\""));
    EXPECT_EQ(control.m_eIdentification, VehicleControlEntity::FAKE3);
    EXPECT_EQ(control.m_vMaxRotatingAngles[2], 90.0f);
    EXPECT_TRUE(control.SetVariable("m_eIdentification", "FAKE9"));
    // Compared with the bare number on purpose: adding or removing an identification ahead of
    // FAKE9 shifts it and fails here.
    EXPECT_EQ(control.m_eIdentification, 46);
    // Variables that were not named in the assignments still have the defaults of the table.
    EXPECT_TRUE(control.m_bIsControlable);
    EXPECT_FALSE(control.m_bIsPushControl);
    EXPECT_FLOAT_EQ(control.m_fMaxRotatingValue, 1.0f);
}

TEST_F(VehicleControlEntityTest, TheStoredFormReadsBackAndAShortRecordChangesNothing)
{
    VehicleControlEntity saved;
    // Each value set here differs from its default, so a field that is left out of either
    // direction of Serialize shows up as a default in the loaded control.
    saved.m_iInitialState = 2;
    saved.m_eIdentification = VehicleControlEntity::SPEED_DISPLAY;
    saved.m_bIsControlable = false;
    saved.m_bIsPushControl = true;
    saved.m_vMaxRotatingAngles[1] = -135.0f;
    saved.m_fMaxRotatingValue = 120.0f;
    VArchive out;
    saved.Serialize(out);

    VArchive in;
    in.OpenForLoadingFromMemory(out.GetBytes());
    VehicleControlEntity loaded;
    loaded.Serialize(in);
    ASSERT_FALSE(in.IsFailed());
    EXPECT_EQ(loaded.m_iInitialState, 2);
    EXPECT_EQ(loaded.m_eIdentification, VehicleControlEntity::SPEED_DISPLAY);
    EXPECT_FALSE(loaded.m_bIsControlable);
    EXPECT_TRUE(loaded.m_bIsPushControl);
    EXPECT_EQ(loaded.m_vMaxRotatingAngles[1], -135.0f);
    EXPECT_EQ(loaded.m_fMaxRotatingValue, 120.0f);

    // The control's own part: version byte, four 32-bit values, a vector and a float.
    const std::string& bytes = out.GetBytes();
    // 33 bytes in all: 1 + 16 + 12 + 4.
    const size_t own = 1 + 4 * 4 + 12 + 4;
    VArchive base;
    // The qualified call writes the base class's part alone. Its length is where the control's own
    // part begins, so the byte at that offset is the version.
    VehicleControlEntity().VisBaseEntity_cl::Serialize(base);
    EXPECT_EQ(bytes.size(), base.GetBytes().size() + own);
    EXPECT_EQ(bytes[base.GetBytes().size()], char(1)) << "version";

    VArchive shortRecord;
    // Cutting two bytes leaves half of the last float. The fields before it are still whole in the
    // record, so this tells whether they are applied before the failure is known.
    shortRecord.OpenForLoadingFromMemory(bytes.substr(0, bytes.size() - 2));
    VehicleControlEntity untouched;
    untouched.Serialize(shortRecord);
    EXPECT_TRUE(shortRecord.IsFailed());
    // The record says SPEED_DISPLAY and not clickable. Finding DOOR_1 and clickable shows that
    // nothing is assigned until the complete record has been read.
    EXPECT_EQ(untouched.m_eIdentification, VehicleControlEntity::DOOR_1);
    EXPECT_TRUE(untouched.m_bIsControlable);
}

TEST_F(VehicleControlEntityTest, StatesAreCountedFromZeroUntilTheFirstGap)
{
    VehicleControlEntity& control = AddControl(m_vehicle, VehicleControlEntity::HEADLIGHT);
    AddEntity(control, "0");
    AddEntity(control, "1");
    AddEntity(control, "3");
    // The first think does the setup, as a direct call of Initialize does in the other tests.
    control.ThinkFunction();
    EXPECT_TRUE(control.IsInitialised());
    EXPECT_EQ(control.GetStateCount(), 2);
    control.SetState(1);
    // Out of range for two states, so the request is dropped and state 1 stays, rather than hiding
    // everything.
    control.SetState(2);
    EXPECT_EQ(control.GetCurrentState(), 1) << "state 2 does not exist";
    // The child behind the gap is not a state, so showing state 1 does not hide it.
    EXPECT_EQ(Child(control, "3").GetVisibleBitmask(), VisBaseEntity_cl::VISIBLE_ALL);
}

TEST_F(VehicleControlEntityTest, AStateShowsItsChildWithItsEntitiesAndLightsAndHidesTheOthers)
{
    VehicleControlEntity& control = AddControl(m_vehicle, VehicleControlEntity::HEADLIGHT);
    // Has to be set before Initialize, which applies it.
    control.m_iInitialState = 2;
    AddStates(control, 3);
    control.Initialize();
    EXPECT_EQ(control.GetCurrentState(), 2) << "the initial state";
    // Unlike a number past the last state, -1 is accepted: it matches no child, so all three are
    // expected hidden and their lights off.
    for (int shown : {1, -1}) {
        SCOPED_TRACE(shown);
        control.SetState(shown);
        EXPECT_EQ(control.GetCurrentState(), shown);
        for (int i = 0; i < 3; ++i) {
            VisBaseEntity_cl& state = Child(control, std::to_string(i).c_str());
            // The mask is all or nothing, and the entity below the state must carry the same value
            // as the state itself.
            const uint32_t expected = i == shown ? 255u : 0u;
            EXPECT_EQ(state.GetVisibleBitmask(), expected) << i;
            EXPECT_EQ(Child(state, "knob").GetVisibleBitmask(), expected) << i;
            EXPECT_EQ(m_lights[i]->IsEnabled(), i == shown) << i;
        }
    }
}

TEST_F(VehicleControlEntityTest, OnlyRotationAnglesOfAtLeastATenThousandthMakeANeedlePivot)
{
    struct Case
    {
        float angle;
        int states;
        // The first row lies below the limit of 0.0001 and the next two beyond it, one on each
        // side of zero, so the sign must not matter. The last has a large angle but also states,
        // and states rule out a pivot.
        bool pivot;
    } cases[] = {{0.00005f, 0, false}, {0.0002f, 0, true}, {-0.0002f, 0, true}, {45.0f, 2, false}};
    for (const Case& c : cases) {
        SCOPED_TRACE(testing::Message() << c.angle << " with " << c.states << " states");
        VisObject3D_cl& dashboard = AddNode(m_vehicle, "dashboard", 10, 0, 0);
        VehicleControlEntity& needle = AddControl(dashboard, VehicleControlEntity::SPEED_DISPLAY, 5, 0, 100);
        // A tilted rest position, so that the checks below can tell whether the pivot takes over
        // the needle's orientation or starts unrotated.
        needle.SetOrientation(30, 0, 0);
        needle.m_vMaxRotatingAngles[2] = c.angle;
        AddStates(needle, c.states);
        needle.Initialize();
        ASSERT_EQ(needle.GetPivot() != nullptr, c.pivot);
        if (!c.pivot)
            continue;
        VisBaseEntity_cl& pivot = *needle.GetPivot();
        // The pivot is inserted between the two: dashboard, then pivot, then needle.
        EXPECT_EQ(needle.GetParent(), &pivot);
        EXPECT_EQ(pivot.GetParent(), &dashboard);
        EXPECT_FLOAT_EQ(pivot.GetPosition()[2], 100.0f);
        EXPECT_TRUE(pivot.GetRotationMatrix().IsNear(needle.GetRotationMatrix()));
        float local[3];
        // The pivot holds the 30 degrees of the rest position, which leaves the needle at zero
        // relative to it. A value can then be shown as a plain local angle, whatever the tilt of
        // the dashboard.
        needle.GetLocalOrientation(local);
        EXPECT_NEAR(local[0], 0.0f, 1e-4f);
        EXPECT_FALSE(pivot.HasModel());
    }
}

TEST_F(VehicleControlEntityTest, AControlJoinsTheVehicleAtTheTopOfItsHierarchyButNotATrailer)
{
    // Two plain nodes lie between control and vehicle, so looking at the direct parent alone would
    // not find it.
    VisObject3D_cl& cab = AddNode(AddNode(m_vehicle, "body"), "cab");
    VehicleControlEntity& deep = AddControl(cab, VehicleControlEntity::HORN);
    deep.Initialize();
    ASSERT_EQ(m_vehicle.m_Controls.size(), 1u);
    EXPECT_EQ(m_vehicle.m_Controls[0], &deep);

    // A vehicle at the top is not enough: with the trailer tag its list stays empty.
    TestVehicle trailer(VehicleBase::TAG_TRAILER);
    AddControl(trailer, VehicleControlEntity::DOOR_2).Initialize();
    EXPECT_TRUE(trailer.m_Controls.empty());

    VisObject3D_cl& lamppost = AddNode(m_vehicle, "lamppost");
    // Now the top of this hierarchy is a plain node. The control created after it goes one step
    // further and has no parent at all; both must initialise without joining anything.
    lamppost.DetachFromParent();
    AddControl(lamppost, VehicleControlEntity::HORN).Initialize();
    VehicleControlEntity& alone = AddControl(lamppost, VehicleControlEntity::HORN);
    alone.DetachFromParent();
    alone.Initialize();
    // Still only the deep control from the start of the test.
    EXPECT_EQ(m_vehicle.m_Controls.size(), 1u);
}

TEST_F(VehicleControlEntityTest, TheFirstFourteenIdentificationsShowTheirTooltip)
{
    struct Case
    {
        VehicleControlEntity::Identification id;
        const char* text;
    } cases[] = {
        {VehicleControlEntity::DOOR_1, "Front doors"},
        {VehicleControlEntity::ALL_DOORS_CLOSE, "Open all doors"},
        {VehicleControlEntity::ALL_DOORS_OPEN, "Close all doors"},
        {VehicleControlEntity::DRIVER_WINDOW, "Driver's window"},
        {VehicleControlEntity::HAZARDLIGHTS, ""},
        {VehicleControlEntity::FAKE9, ""},
    };
    // The last two rows lie past the identifications with a tooltip and must give an empty text.
    for (const Case& c : cases) {
        SCOPED_TRACE(c.id);
        VehicleControlEntity& control = AddControl(m_vehicle, c.id);
        control.Initialize();
        EXPECT_EQ(control.GetText(), c.text);
    }
}

TEST_F(VehicleControlEntityTest, WithoutTheStringsFileTooltipsAreEmpty)
{
    // Must exist before Initialize, which looks up the tooltip; the strings file cannot be found
    // while this scope lasts.
    ScopedDataDirectories none;
    VehicleControlEntity& control = AddControl(m_vehicle, VehicleControlEntity::DOOR_1);
    control.Initialize();
    EXPECT_EQ(control.GetText(), "");
}

TEST_F(VehicleControlEntityTest, TheVehicleSetsStatesAndNeedleValuesByIdentification)
{
    // Two lamps share one identification, so that setting a state has to reach both and not stop
    // at the first match.
    VehicleControlEntity& lampA = AddControl(m_vehicle, VehicleControlEntity::DOOR_1_DISPLAY);
    VehicleControlEntity& lampB = AddControl(m_vehicle, VehicleControlEntity::DOOR_1_DISPLAY);
    VehicleControlEntity& needle = AddControl(m_vehicle, VehicleControlEntity::SPEED_DISPLAY);
    AddStates(lampA, 2);
    AddStates(lampB, 2);
    needle.m_vMaxRotatingAngles[0] = 90.0f;
    needle.m_fMaxRotatingValue = 100.0f;
    for (VehicleControlEntity* pControl : {&lampA, &lampB, &needle})
        pControl->Initialize();
    // 0 is the default initial state; -1 is the answer when the vehicle has no control of that
    // identification.
    EXPECT_EQ(m_vehicle.GetControlState(VehicleControlEntity::DOOR_1_DISPLAY), 0);
    EXPECT_EQ(m_vehicle.GetControlState(VehicleControlEntity::HORN), -1);
    m_vehicle.SetControlState(VehicleControlEntity::DOOR_1_DISPLAY, 1);
    EXPECT_EQ(lampA.GetCurrentState(), 1);
    EXPECT_EQ(lampB.GetCurrentState(), 1);

    // 50 of a maximum of 100 is half of the 90 degrees, hence 45 about the first axis.
    m_vehicle.SetControlValue(VehicleControlEntity::SPEED_DISPLAY, 50.0f);
    float local[3];
    needle.GetLocalOrientation(local);
    EXPECT_NEAR(local[0], 45.0f, 1e-3f);
    m_vehicle.SetControlValue(VehicleControlEntity::DOOR_1_DISPLAY, 50.0f);
    lampA.GetLocalOrientation(local);
    EXPECT_NEAR(local[0], 0.0f, 1e-4f) << "a control with states is no needle";
}

// A type whose needle has no usable maximum would turn it by an infinite or undefined angle.
TEST_F(VehicleControlEntityTest, ANeedleWithoutAUsableMaximumStaysAtRest)
{
    // With a maximum of zero, 1500 / 0 * 90 is infinite, and a maximum that is not a number makes
    // the angle one too.
    for (float maximum :
         {0.0f, std::numeric_limits<float>::infinity(), std::numeric_limits<float>::quiet_NaN()}) {
        SCOPED_TRACE(maximum);
        VehicleControlEntity& needle = AddControl(m_vehicle, VehicleControlEntity::RPM_DISPLAY);
        needle.m_vMaxRotatingAngles[0] = 90.0f;
        needle.m_fMaxRotatingValue = maximum;
        needle.Initialize();
        m_vehicle.SetControlValue(VehicleControlEntity::RPM_DISPLAY, 1500.0f);
        // The needles of all rounds share an identification. Emptying the list keeps the next
        // round's value from reaching this one again.
        m_vehicle.m_Controls.clear();
        float local[3];
        // EXPECT_NEAR also fails for an angle that is not a number, so this catches both kinds of
        // bad result.
        needle.GetLocalOrientation(local);
        for (float angle : local)
            EXPECT_NEAR(angle, 0.0f, 1e-4f);
        EXPECT_TRUE(needle.GetRotationMatrix().IsNear(needle.GetPivot()->GetRotationMatrix()));
    }
}

} // namespace
