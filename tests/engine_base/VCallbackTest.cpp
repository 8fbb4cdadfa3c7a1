/*
 * Checks the order in which an event calls its handlers, and what happens when handlers change the
 * list or trigger the event again during a dispatch. Each recorder appends its name to a log
 * shared by the test, so the log string shows who ran and in which order.
 */
#include "engine/base/VCallback.h"

#include <gtest/gtest.h>

#include <functional>
#include <string>

namespace {

class Recorder : public IVisCallbackHandler_cl
{
public:
    Recorder(std::string name, std::string& log) : m_name(std::move(name)), m_log(log) {}
    void OnHandleCallback(IVisCallbackDataObject_cl* pData) override
    {
        // Logged before the action runs, so names added by a nested dispatch come after this one.
        m_log += m_name;
        if (m_action)
            m_action(pData);
    }
    std::function<void(IVisCallbackDataObject_cl*)> m_action;

private:
    std::string m_name;
    std::string& m_log;
};

TEST(VCallback, HandlersRunInRegistrationOrderOnce)
{
    std::string log;
    Recorder a("a", log), b("b", log), c("c", log);
    VCallback event;
    event.RegisterCallback(&b);
    event.RegisterCallback(&a);
    event.RegisterCallback(&c);
    // Registering a second time neither moves a nor adds it again: the order stays b, a, c.
    event.RegisterCallback(&a);
    event.TriggerCallbacks();
    EXPECT_EQ(log, "bac");
    EXPECT_EQ(event.GetCallbackCount(), 3);
}

TEST(VCallback, TheSenderIsTheEvent)
{
    std::string log;
    Recorder a("a", log);
    VCallback event;
    VCallback* sender = nullptr;
    a.m_action = [&sender](IVisCallbackDataObject_cl* pData) { sender = pData->m_pSender; };
    event.RegisterCallback(&a);
    event.TriggerCallbacks();
    EXPECT_EQ(sender, &event);
}

TEST(VCallback, ChangesDuringADispatchTakeEffectSafely)
{
    std::string log;
    Recorder a("a", log), b("b", log), c("c", log), late("L", log);
    VCallback event;
    event.RegisterCallback(&a);
    event.RegisterCallback(&b);
    event.RegisterCallback(&c);
    // a removes itself and c, and adds a newcomer: c is not called, the newcomer waits.
    a.m_action = [&](IVisCallbackDataObject_cl*) {
        event.DeregisterCallback(&a);
        event.DeregisterCallback(&c);
        event.RegisterCallback(&late);
    };
    event.TriggerCallbacks();
    EXPECT_EQ(log, "ab");
    log.clear();
    event.TriggerCallbacks();
    // The removals and the addition have settled: b kept its place and the newcomer runs after it.
    EXPECT_EQ(log, "bL");
}

TEST(VCallback, ADispatchCanRunInsideAHandler)
{
    std::string log;
    Recorder a("a", log), b("b", log);
    VCallback event;
    int depth = 0;
    a.m_action = [&](IVisCallbackDataObject_cl*) {
        // Only the first call goes deeper; without this guard a would trigger itself forever.
        if (depth++ == 0) {
            event.DeregisterCallback(&b);
            event.TriggerCallbacks(); // a modal loop running a frame
        }
    };
    event.RegisterCallback(&a);
    event.RegisterCallback(&b);
    event.TriggerCallbacks();
    // One a comes from the outer dispatch and one from the inner. When the outer dispatch goes on,
    // b is already removed and must not run.
    EXPECT_EQ(log, "aa");
    EXPECT_EQ(event.GetCallbackCount(), 1);
}

} // namespace
