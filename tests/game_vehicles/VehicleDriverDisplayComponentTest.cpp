// The driver display: its pages in turn by key or cockpit button with a repaint at once, the
// repaint about once a second, the low-fuel and low-pressure pages that take over every other
// second, the lamp that follows the engine after its delay, and what each page paints (read back
// from the picture's pixels): the vehicle's open doors, kneeling and brakes, the pressure and fuel
// bars.
#include "VehicleComponentTestSupport.h"

#include "ScriptedKeys.h"

#include "engine/base/VInputCodes.h"
#include "engine/core/VTextureObject.h"
#include "engine/core/VisLightSource_cl.h"
#include "engine/core/VisSurface_cl.h"
#include "game/vehicles/components/VehicleDoorComponent.h"
#include "game/vehicles/components/VehicleDriverDisplayComponent.h"
#include "game/vehicles/components/VehicleKneelingComponent.h"

#define STB_IMAGE_WRITE_IMPLEMENTATION
#define STB_IMAGE_WRITE_STATIC
#include <stb/stb_image_write.h>

#include <optional>
#include <utility>

namespace {

using Display = VehicleDriverDisplayComponent;
using Data = VehicleDriverDisplayData;
using Control = VehicleControlEntity;

constexpr ScriptedKey kDriverDisplay{InputManager::GROUP_CAR, CAR_DRIVER_DISPLAY, VKEY_D};
constexpr uint8_t GREY[4] = {128, 128, 128, 255};
constexpr int BAR_ROW = 100;

// Each picture but the background is see-through except for a band of its own: picture i shows
// in the i-th ninth of the display's width, in a colour of its own.
uint8_t BandColour(int i)
{
    // Pictures 1 to 8 get 45, 70 and so on up to 220. None of these equals the background's 128 or
    // the bars' 0, so a single red value tells which picture is seen.
    return uint8_t(20 + 25 * i);
}

int BandCentre(int i)
{
    // The middle of the band keeps clear of its edges, where stretching the small picture may mix
    // neighbouring pixels. Picture 1 is read at 3/18 of the width. The multiplication comes first
    // so that the whole-number division loses less than a pixel.
    return (2 * i + 1) * Display::WIDTH / (2 * Data::TEXTURE_COUNT);
}

class VehicleDriverDisplayComponentTest : public ::testing::Test, public VehicleComponentScene
{
protected:
    VehicleDriverDisplayComponentTest()
    {
        // The pictures are written to a folder of the test's own, which is made known as a data
        // directory so that the record can name them by file name alone.
        VFileManager::Instance().AddDataDirectory(m_pictures.Path());
        stbi_write_png((m_pictures / "Background.png").c_str(), 1, 1, 4, GREY, 4);
        m_record.backgroundTexture = "Background.png";
        // Picture 0 is the background, so the bands start at 1.
        for (int i = 1; i < Data::TEXTURE_COUNT; ++i) {
            // One row of nine pixels, all of them transparent black but one. For picture 3 the red
            // byte at 12 becomes 95 and the alpha byte at 15 becomes 255, and the pixel is opaque
            // there only.
            std::vector<uint8_t> band(Data::TEXTURE_COUNT * 4, 0);
            band[size_t(i) * 4] = BandColour(i);
            band[size_t(i) * 4 + 3] = 255;
            const std::string sFile = "Band" + std::to_string(i) + ".png";
            stbi_write_png((m_pictures / sFile).c_str(), Data::TEXTURE_COUNT, 1, 4, band.data(), 0);
            m_record.*Data::TEXTURES[i].field = sFile;
        }
        m_record.entity = "dashDisplay";
        m_record.surface = "body";
        // The tests use 8 as enough pressure and 5 as too little. The fuel of 50 below is likewise
        // well above the 10 at which its warning ends, so neither page takes over unless a test
        // asks for it.
        m_record.minPressure = 6.0f;
        m_fuel.m_value = 50.0f;
    }
    // Runs before the members are destroyed, so the bus is gone before the fuel variable that it
    // points to.
    ~VehicleDriverDisplayComponentTest() override { VisEntityManager::Instance().RemoveAll(); }

    // The bus with its engine running, its fuel variable and the display's node (with a lamp when
    // asked), then the display, set up.
    std::unique_ptr<Display> MakeDisplay(bool bLamp = false)
    {
        m_pBus = &MakeBus({});
        m_pBus->m_pFuelVar = &m_fuel;
        // Without a running engine the display shows only its background. The brakes are released
        // because either of them would add the wheel picture to the vehicle page.
        m_pBus->m_iControlFlags |= VehicleBase::CONTROL_ENGINE_RUNNING;
        m_pBus->m_iControlFlags &=
            ~(VehicleBase::CONTROL_PARKING_BRAKE | VehicleBase::CONTROL_BUS_STOP_BRAKE);
        const float offset[3] = {400, 0, 150};
        // The node's name has to be the entity that the record names, or the display would not
        // find the surface it paints on.
        VisBaseEntity_cl& node = AddDoorNode(*m_pBus, "dashDisplay", offset, BUS_MODEL);
        if (bLamp) {
            // The lamp hangs on the node before Init runs, which is when the display looks for it
            // and switches it off.
            m_spLamp = new VisLightSource_cl();
            m_spLamp->SetObjectKey("light");
            m_spLamp->AttachToParent(&node);
        }
        auto pDisplay = std::make_unique<Display>(m_pBus, &m_record);
        pDisplay->Init();
        return pDisplay;
    }
    // One frame; true when the display painted a new picture in it.
    static bool Frame(Display& display, int iPicked = -1)
    {
        NextFrame();
        // A repaint is recognised by a different picture object, which relies on the display
        // making a new one each time instead of painting over the old.
        const VTextureObject* pBefore = display.GetPicture();
        display.m_pOwner->m_iCockpitAction = iPicked;
        display.Update();
        display.m_pOwner->m_iCockpitAction = -1;
        return display.GetPicture() != pBefore;
    }
    // Frames until a repaint; the repaint's second of the engine timer and what it showed.
    static std::pair<int, int> NextPaint(Display& display)
    {
        // Repaints come about once a second, so a hundred frames are ample. The pair of -1 tells
        // the caller that none came.
        for (int i = 0; i < 100; ++i)
            if (Frame(display))
                return {int(VTimer::Instance().GetTime()), display.GetShownMode()};
        return {-1, -1};
    }
    // Four bytes make a pixel and red is the first of them. There has to be a picture already, so
    // callers wait for a repaint first.
    static uint8_t Red(const Display& display, int x, int y = 50)
    {
        const VTextureObject& picture = *display.GetPicture();
        return picture.GetPixels()[(size_t(y) * size_t(picture.GetWidth()) + size_t(x)) * 4];
    }
    // Which pictures show in their bands, as their indices.
    static std::vector<int> Shown(const Display& display)
    {
        // The indices come out in rising order, so the lists that the tests expect have to be
        // written in the order of the picture indices.
        std::vector<int> shown;
        for (int i = 1; i < Data::TEXTURE_COUNT; ++i)
            if (Red(display, BandCentre(i)) == BandColour(i))
                shown.push_back(i);
        return shown;
    }
    // The bar's pixels: the black ones in its row.
    static int BarLength(const Display& display)
    {
        // Counting zeros works because neither the background nor the bands have a red value of 0,
        // which leaves the bar as the only black in the row.
        int iBlack = 0;
        for (int x = 0; x < Display::WIDTH; ++x)
            iBlack += Red(display, x, BAR_ROW) == 0;
        return iBlack;
    }

    TempDir m_pictures;
    VehicleDriverDisplayData m_record;
    FloatVariable m_fuel{"V_Fuel"};
    VehicleEntity* m_pBus = nullptr;
    VSmartPtr<VisLightSource_cl> m_spLamp;
};

TEST_F(VehicleDriverDisplayComponentTest, TheKeyAndTheButtonTurnThePagesOverAndRepaintAtOnce)
{
    // The display is first on its vehicle page, and the steps go round through pressure and fuel
    // back to it, mixing key and button to show that both move the same page.
    ScriptedKeys keys({kDriverDisplay});
    const auto pDisplay = MakeDisplay();
    EXPECT_EQ(pDisplay->GetPage(), Display::PAGE_VEHICLE);
    const struct
    {
        bool bKey;
        int iPicked;
        int page;
        std::vector<int> shown;
    } steps[] = {
        {true, -1, Display::PAGE_PRESSURE, {Data::PRESSURE}},
        {false, Control::DISPLAY_SWITCH, Display::PAGE_FUEL, {Data::FUEL}},
        {true, -1, Display::PAGE_VEHICLE, {Data::CHASSIS}},
        {false, Control::KNEELING, Display::PAGE_VEHICLE, {}}, // another button: no switch, no repaint
        {false, Control::DISPLAY_SWITCH, Display::PAGE_PRESSURE, {Data::PRESSURE}},
    };
    // The shared Frame helper is not used, since the scripted keys have to be set between the new
    // frame and the update. The key is down only in its own steps.
    for (const auto& step : steps) {
        NextFrame();
        if (step.bKey)
            keys.Frame({kDriverDisplay});
        else
            keys.Frame();
        const VTextureObject* pBefore = pDisplay->GetPicture();
        m_pBus->m_iCockpitAction = step.iPicked;
        pDisplay->Update();
        m_pBus->m_iCockpitAction = -1;
        EXPECT_EQ(pDisplay->GetPage(), step.page) << step.page;
        // An empty list stands for "no repaint". The steps together take only half a second, so
        // the regular repaint cannot come in between and be mistaken for one.
        if (step.shown.empty()) {
            EXPECT_EQ(pDisplay->GetPicture(), pBefore) << "no repaint within the second";
            continue;
        }
        ASSERT_NE(pDisplay->GetPicture(), pBefore) << "repainted in the frame of the switch";
        EXPECT_EQ(Shown(*pDisplay), step.shown) << step.page;
        EXPECT_EQ(pDisplay->GetShownMode(), step.page);
    }
}

TEST_F(VehicleDriverDisplayComponentTest, WithoutASwitchItRepaintsOnlyWhenMoreThanASecondHasPassed)
{
    const auto pDisplay = MakeDisplay();
    std::vector<double> paints;
    for (int iFrame = 1; iFrame <= 50; ++iFrame)
        if (Frame(*pDisplay))
            paints.push_back(VTimer::Instance().GetTime());
    // At 0.1 s a frame the first frame past the second is the eleventh, so the repaints fall near
    // 1.1, 2.2, 3.3 and 4.4 s, which makes four.
    ASSERT_GE(paints.size(), 4u) << "in 5 s";
    // Starting from 0 holds the first repaint to the same interval: the display does not paint at
    // once after its set-up.
    double fLast = 0.0;
    for (double fTime : paints) {
        EXPECT_GT(fTime - fLast, Display::REPAINT_INTERVAL);
        EXPECT_LE(fTime - fLast, Display::REPAINT_INTERVAL + FRAME_TIME + 1e-6) << "the first frame after it";
        fLast = fTime;
    }
    ASSERT_NE(pDisplay->GetPicture(), nullptr);
    EXPECT_EQ(pDisplay->GetPicture()->GetWidth(), Display::WIDTH);
    EXPECT_EQ(pDisplay->GetPicture()->GetHeight(), Display::HEIGHT);
    // The picture also has to be on the node's surface, or it would be painted and not seen.
    EXPECT_EQ(pDisplay->GetSurface()->GetBaseTexture(), pDisplay->GetPicture());
}

TEST_F(VehicleDriverDisplayComponentTest, LowFuelOrPressureTakesOverEveryOddSecondFuelFirst)
{
    // The fuel limit is 10 % and not included: 9.99 is low, 10 is not. When both are low the fuel
    // page wins, and a missing variable does not count as low.
    const struct
    {
        const char* what;
        std::optional<float> fuel;     // none: the vehicle has no fuel variable
        std::optional<float> pressure; // none: no pressure variable
        int even, odd;                 // the modes shown in even and in odd seconds
    } cases[] = {
        {"enough of both", 50.0f, 8.0f, Display::PAGE_VEHICLE, Display::PAGE_VEHICLE},
        {"5 % fuel", 5.0f, 8.0f, Display::PAGE_VEHICLE, Display::PAGE_FUEL},
        {"just below 10 %", 9.99f, 8.0f, Display::PAGE_VEHICLE, Display::PAGE_FUEL},
        {"10 %", 10.0f, 8.0f, Display::PAGE_VEHICLE, Display::PAGE_VEHICLE},
        {"low air", 50.0f, 5.0f, Display::PAGE_VEHICLE, Display::PAGE_PRESSURE},
        {"low fuel and air", 5.0f, 5.0f, Display::PAGE_VEHICLE, Display::PAGE_FUEL},
        {"no fuel variable", std::nullopt, 8.0f, Display::PAGE_VEHICLE, Display::PAGE_VEHICLE},
        {"no pressure variable", 50.0f, std::nullopt, Display::PAGE_VEHICLE, Display::PAGE_VEHICLE},
    };
    for (const auto& c : cases) {
        // Every case starts at time 0, so its four repaints fall into the seconds 1, 2, 3 and 4
        // and show both the odd and the even picture twice. The fixed step is set again after the
        // reset.
        VTimer::Instance().Reset();
        VTimer::Instance().SetFixedStep(FRAME_TIME);
        const auto pDisplay = MakeDisplay();
        // MakeDisplay attaches the fuel variable, so values and missing variables are set after
        // it. The display is therefore set up normally and meets the null pointers only while
        // running.
        m_fuel.m_value = c.fuel.value_or(0.0f);
        m_pressure.m_value = c.pressure.value_or(0.0f);
        m_pBus->m_pFuelVar = c.fuel ? &m_fuel : nullptr;
        m_pBus->m_pPressureVar = c.pressure ? &m_pressure : nullptr;
        for (int i = 0; i < 4; ++i) {
            const auto [iSecond, iMode] = NextPaint(*pDisplay);
            ASSERT_GE(iSecond, 0) << c.what;
            EXPECT_EQ(iMode, iSecond % 2 ? c.odd : c.even) << c.what << ", second " << iSecond;
        }
        VisEntityManager::Instance().RemoveAll();
    }
}

TEST_F(VehicleDriverDisplayComponentTest, TheLampFollowsTheEngineAfterItsDelayAndTheScreenWithIt)
{
    const auto pDisplay = MakeDisplay(true);
    EXPECT_EQ(pDisplay->GetLamp(), m_spLamp.GetPtr());
    EXPECT_FALSE(m_spLamp->IsEnabled()) << "switched off at the set-up";
    // One frame with the engine off makes the next one a real start, from which the lamp's delay
    // is counted.
    m_pBus->m_iControlFlags &= ~VehicleBase::CONTROL_ENGINE_RUNNING;
    Frame(*pDisplay);
    m_pBus->m_iControlFlags |= VehicleBase::CONTROL_ENGINE_RUNNING; // started at 0.2 s
    const struct
    {
        double until;
        bool lamp;
    } steps[] = {{1.55, false}, {1.75, true}};
    // The limits lie between two frames, so rounding in the summed time cannot shift the result.
    // The loop ends at 1.6 s, 1.4 s after the start, with the lamp still off, and at 1.8 s, 1.6 s
    // after it, with the lamp on.
    for (const auto& step : steps) {
        while (VTimer::Instance().GetTime() < step.until)
            Frame(*pDisplay);
        EXPECT_EQ(m_spLamp->IsEnabled(), step.lamp) << step.until;
    }
    EXPECT_EQ(pDisplay->GetShownMode(), Display::MODE_OFF) << "painted at 1.1 s, before the lamp came on";
    EXPECT_EQ(NextPaint(*pDisplay).second, Display::PAGE_VEHICLE);

    m_pBus->m_iControlFlags &= ~VehicleBase::CONTROL_ENGINE_RUNNING;
    const double fStopped = VTimer::Instance().GetTime();
    // The screen does not wait for the lamp here: the first repaint after the stop is already
    // blank, while the lamp stays on until its own delay has run out, as checked below.
    EXPECT_EQ(NextPaint(*pDisplay).second, Display::MODE_OFF) << "off with the engine";
    EXPECT_TRUE(Shown(*pDisplay).empty()) << "the background alone";
    while (VTimer::Instance().GetTime() < fStopped + 1.45)
        Frame(*pDisplay);
    EXPECT_TRUE(m_spLamp->IsEnabled());
    while (VTimer::Instance().GetTime() < fStopped + 1.65)
        Frame(*pDisplay);
    EXPECT_FALSE(m_spLamp->IsEnabled());
}

TEST_F(VehicleDriverDisplayComponentTest, TheVehiclePageShowsOpenDoorsKneelingAndTheBrakes)
{
    VehicleDoorData front, middle, back, other;
    front.name = "FRONTDOOR"; // in any case
    middle.name = "middleDoor";
    back.name = "backDoor";
    other.name = "doorFront"; // not a door the display knows
    VehicleKneelingData kneelingData;
    kneelingData.extent = 3.0f;
    kneelingData.speed = 1.0f;
    const struct
    {
        const char* what;
        // The states are 1 closed, 2 open, 3 closing and 4 opening. Any but closed is shown as
        // open, so a moving door has its picture too. In the first case the fourth door is open
        // and still shows nothing, as its name is not one the display looks for.
        int frontState, middleState, backState, otherState;
        bool kneeled;
        uint32_t flags;
        std::vector<int> shown;
    } cases[] = {
        {"all closed", 1, 1, 1, 2, false, 0, {Data::CHASSIS}},
        {"front open", 2, 1, 1, 1, false, 0, {Data::CHASSIS, Data::DOOR_FRONT}},
        {"middle opening, back closing",
         1,
         4,
         3,
         1,
         false,
         0,
         {Data::CHASSIS, Data::DOOR_MID, Data::DOOR_BACK}},
        {"kneeled", 1, 1, 1, 1, true, 0, {Data::CHASSIS, Data::KNEELING}},
        {"parking brake",
         1,
         1,
         1,
         1,
         false,
         VehicleBase::CONTROL_PARKING_BRAKE,
         {Data::CHASSIS, Data::WHEEL}},
        {"bus-stop brake",
         1,
         1,
         1,
         1,
         false,
         VehicleBase::CONTROL_BUS_STOP_BRAKE,
         {Data::CHASSIS, Data::WHEEL}},
    };
    for (const auto& c : cases) {
        const auto pDisplay = MakeDisplay();
        // Added after MakeDisplay, which clears both brakes. Either one brings up the same wheel
        // picture.
        m_pBus->m_iControlFlags |= c.flags;
        const std::pair<VehicleDoorData*, int> doors[] = {
            {&front, c.frontState}, {&middle, c.middleState}, {&back, c.backState}, {&other, c.otherState}};
        for (const auto& [pData, iState] : doors) {
            auto pDoor = std::make_unique<VehicleDoorComponent>(m_pBus, pData);
            // The doors are neither set up nor updated, so they need no node and their state stays
            // as written here.
            pDoor->m_iState = iState;
            m_pBus->m_Components.push_back(std::move(pDoor));
        }
        auto pKneeling = std::make_unique<VehicleKneelingComponent>(m_pBus, &kneelingData);
        pKneeling->Init();
        // The bus is made to kneel the way a driver does it, with the button picked from inside. A
        // single update is enough, as the picture shows from the moment the bus is told to go
        // down.
        if (c.kneeled) {
            m_pBus->m_bPlayerInside = true;
            m_pBus->m_iCockpitAction = Control::KNEELING;
            pKneeling->Update();
            m_pBus->m_iCockpitAction = -1;
        }
        m_pBus->m_Components.push_back(std::move(pKneeling));
        // The return value does not matter; the wait makes sure that the picture was painted after
        // the doors, the kneeling and the brakes were put in place.
        NextPaint(*pDisplay);
        EXPECT_EQ(Shown(*pDisplay), c.shown) << c.what;
        // Column 2 lies in the first ninth of the width, which belongs to no band, so the plain
        // background has to show there.
        EXPECT_EQ(Red(*pDisplay, 2), GREY[0]) << "the background around them";
        VisEntityManager::Instance().RemoveAll();
        TakeSounds();
    }
}

TEST_F(VehicleDriverDisplayComponentTest, ThePressureAndFuelBarsGrowWithTheirValuesAndStayOnTheDisplay)
{
    // The fuel bar has 1.25 pixels for each percent, so 40 gives 50 and 100 gives 125. At the rate
    // of 92 pixels for 8 bar, 20 bar would need 230, but the bar stops at 125. A missing variable
    // gives no bar.
    const struct
    {
        const char* what;
        int page;
        std::optional<float> value; // none: the vehicle has no variable for it
        int length;                 // pixels
    } cases[] = {
        {"8 bar", Display::PAGE_PRESSURE, 8.0f, 92},
        {"0 bar", Display::PAGE_PRESSURE, 0.0f, 0},
        {"20 bar", Display::PAGE_PRESSURE, 20.0f, 125},
        {"no pressure variable", Display::PAGE_PRESSURE, std::nullopt, 0},
        {"a full tank", Display::PAGE_FUEL, 100.0f, 125},
        {"40 %", Display::PAGE_FUEL, 40.0f, 50},
        {"no fuel variable", Display::PAGE_FUEL, std::nullopt, 0},
    };
    for (const auto& c : cases) {
        const auto pDisplay = MakeDisplay();
        // The two variables are brought to their common base so that one expression can choose
        // between them; the cast in the next line relies on both being float variables.
        Variable& variable = c.page == Display::PAGE_FUEL ? static_cast<Variable&>(m_fuel) : m_pressure;
        static_cast<FloatVariable&>(variable).m_value = c.value.value_or(0.0f);
        if (c.page == Display::PAGE_FUEL)
            m_pBus->m_pFuelVar = c.value ? &m_fuel : nullptr;
        else
            m_pBus->m_pPressureVar = c.value ? &m_pressure : nullptr;
        // A switch repaints in its own frame, so the loop ends with the wanted page on the
        // picture. From the vehicle page that is one press for the pressure and two for the fuel.
        while (pDisplay->GetPage() != c.page)
            Frame(*pDisplay, Control::DISPLAY_SWITCH);
        EXPECT_EQ(BarLength(*pDisplay), c.length) << c.what;
        // An empty bar has no black pixel at its left edge, so the corner is checked only when
        // there is a length.
        if (c.length > 0)
            EXPECT_EQ(Red(*pDisplay, int(Display::BAR_LEFT), BAR_ROW), 0)
                << c.what << ": the bar starts at its corner";
        VisEntityManager::Instance().RemoveAll();
    }
}

} // namespace
