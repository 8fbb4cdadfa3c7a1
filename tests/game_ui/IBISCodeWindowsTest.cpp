// The windows the dispatcher's replies open over the running game: the driver reports a
// breakdown or trouble aboard, the reply scrolls through once, and then the service car's or the
// police's window opens, modally, for the bus that carries the device, and closes again.
#include "IBISTestSupport.h"
#include "engine/base/VRandom.h"
#include "engine/core/VisEntityManager.h"
#include "engine/gui/VGUIKeys.h"
#include "engine/gui/VGUIManager.h"
#include "game/ui/IBISDialog.h"
#include "game/ui/MonitorGUIContext.h"
#include "game/ui/PoliceWindow.h"
#include "game/ui/ServiceCarWindow.h"
#include "game/vehicles/IBISMessage.h"
#include "game/vehicles/VehicleManager.h"
#include "game/vehicles/components/VehicleIBISComponent.h"
#include "support/GameFixture.h"

#include <glm/gtc/type_ptr.hpp>

#include <string>
#include <vector>

namespace {

// Plays two of the driver's reports against the shipped message catalogue and checks which window
// each reply opens. SetUp builds the screen from a layout held in memory, ties it to a device on a
// display-only bus and installs a hook on modal windows. The test then types the report's code and
// ticks the screen until the hook has recorded a window. The hook also sends ESCAPE, so the modal
// window closes without a user and control comes back to the ticking loop.
constexpr float kTick = 1.0f / 16.0f;

struct CodeWindowCase
{
    const char* name;
    int code;  // the driver's report
    int reply; // the dispatcher's
    const VType* window;
};

class IBISCodeWindows : public GameFixture, public ::testing::WithParamInterface<CodeWindowCase>
{
protected:
    void SetUp() override
    {
        GameFixture::SetUp();
        ProvideFile("IBIS.xml", IBISLayout());
        StartGameWithoutSpawns();
        VRandom::Seed(VRandom::DEFAULT_SEED);
        m_spMonitor = new MonitorGUIContext(nullptr);
        VDialog* pDialog =
            VGUIManager::GlobalManager().CreateDialogInstance("IBIS.xml", m_spMonitor.GetPtr());
        ASSERT_TRUE(pDialog && pDialog->IsOfType(&IBISDialog::s_Type));
        m_spIBIS = static_cast<IBISDialog*>(pDialog);
        m_spMonitor->ShowDialog(m_spIBIS.GetPtr());
        m_spIBIS->SetEnabled(true);
        m_spIBIS->m_pIBISComponent = &m_device;
        // Every call appends a type, so a window that ran the hook twice would fail the later
        // check for exactly one entry. The vehicle is read here because the window is known to be
        // alive during the call.
        IVGUIContext::SetModalFrameHook([this](IVGUIContext&, VDialog& dialog) {
            m_opened.push_back(dialog.GetTypeId());
            if (dialog.IsOfType(&ServiceCarWindow::s_Type))
                m_vehicle = static_cast<ServiceCarWindow&>(dialog).m_vehicle.Get();
            dialog.OnKeyPressed(VGUIKeys::ESCAPE);
            return true;
        });
    }
    void TearDown() override
    {
        // The hook captures this fixture, so it is taken out before the members it writes to go
        // away.
        IVGUIContext::SetModalFrameHook({});
        m_spMonitor->CloseDialog(m_spIBIS.GetPtr());
        m_spIBIS = nullptr;
        m_spMonitor = nullptr;
        GameFixture::TearDown();
    }
    void Click(const std::string& key) const
    {
        VItemEvent event;
        event.m_pDialog = m_spIBIS.GetPtr();
        event.m_pItem = m_spIBIS->FindControl(key.c_str());
        // A fatal assertion leaves only this helper; the calling test carries on with its next
        // step.
        ASSERT_NE(event.m_pItem, nullptr) << key;
        m_spIBIS->OnItemClicked(&event);
    }

    DisplayBus m_bus;
    VehicleIBISComponent m_device{&m_bus};
    VSmartPtr<MonitorGUIContext> m_spMonitor;
    VSmartPtr<IBISDialog> m_spIBIS;
    std::vector<const VType*> m_opened;
    VisBaseEntity_cl* m_vehicle = nullptr;
};

TEST_P(IBISCodeWindows, TheReplyOpensItsWindowOnceItHasScrolledThrough)
{
    const CodeWindowCase& c = GetParam();
    m_bus.m_pOwner =
        VisEntityManager::Instance().CreateEntity("VisBaseEntity_cl", glm::value_ptr(glm::vec3(0)));
    IBISMessage* pReply = nullptr;
    // The loop runs to the end, so the last entry with the code wins, and the pointer stays null
    // if there is none.
    for (const std::unique_ptr<IBISMessage>& pMessage : VehicleManager::Instance().m_IBISMessages)
        pReply = pMessage->code == c.reply ? pMessage.get() : pReply;
    ASSERT_NE(pReply, nullptr) << "the shipped catalogue has the reply";
    // Shown once without confirmation, so that the window follows it.
    ASSERT_FALSE(pReply->mustConfirm);
    Click("MESSAGE");
    // Code 102 becomes NUM_1, NUM_0, NUM_2.
    for (const char digit : std::to_string(c.code))
        Click(std::string("NUM_") + digit);
    Click("ENTER");
    bool bReplyShown = false;
    // At most 1440 ticks. The text is compared before each tick, because the tick that ends the
    // scrolling may also open the window and end the loop.
    for (float t = 0.0f; t < 90.0f && m_opened.empty(); t += kTick) {
        bReplyShown = bReplyShown || m_spIBIS->FindControl("DISPLAY_TEXT")->GetText() == pReply->message;
        m_spIBIS->OnTick(kTick);
    }
    EXPECT_TRUE(bReplyShown);
    // Fatal, because the next line indexes the first element.
    ASSERT_EQ(m_opened.size(), 1u);
    EXPECT_EQ(m_opened[0], c.window);
    if (c.window == &ServiceCarWindow::s_Type)
        EXPECT_EQ(m_vehicle, m_bus.m_pOwner) << "for the bus that carries the device";
    EXPECT_TRUE(m_spIBIS->GetQueue().empty());
    EXPECT_FALSE(GameManager::Instance().IsPaused()) << "the window gave the game back";
    // Another 960 ticks give a reply left in the queue time to open its window again.
    for (float t = 0.0f; t < 60.0f; t += kTick)
        m_spIBIS->OnTick(kTick);
    EXPECT_EQ(m_opened.size(), 1u) << "once";
}

INSTANTIATE_TEST_SUITE_P(Codes, IBISCodeWindows,
                         ::testing::Values(CodeWindowCase{"breakdown", 102, 99809, &ServiceCarWindow::s_Type},
                                           CodeWindowCase{"troubleAboard", 103, 99855,
                                                          &PoliceWindow::s_Type}),
                         [](const auto& info) { return std::string(info.param.name); });

} // namespace
