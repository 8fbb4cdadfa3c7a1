// The IBIS catalogue of Strings\IBIS\Messages.xml as the vehicle manager reads it: fields, order,
// counts, upper case and a missing file.
#include "VehicleDataTestSupport.h"

#include "game/vehicles/IBISMessage.h"
#include "game/vehicles/VehicleManager.h"
#include "support/MessageCapture.h"

namespace {

// Writes the catalogue as a real file and lets a manager of its own read it, with the log
// captured, so that both the list and the complaints can be checked.
class IbisCatalogueTest : public ::testing::Test
{
protected:
    void TearDown() override { m_manager.DeInit(); }

    // Returns the manager's own list and not a copy: a later clear or load changes what the
    // reference shows. The list is not emptied here, so the tests that load in a loop clear it
    // first.
    const std::vector<std::unique_ptr<IBISMessage>>& Load(const std::string& text)
    {
        m_folder.Write("Strings\\IBIS\\Messages.xml", text);
        m_manager.LoadIBISMessages();
        return m_manager.m_IBISMessages;
    }

    DefinitionFolder m_folder;
    MessageCapture m_messages;
    VehicleManager m_manager;
};

TEST_F(IbisCatalogueTest, PlayerMessagesComeFirstWithEveryField)
{
    // The dispatcher's section stands first in the file, yet the player's two messages come first
    // in the list. Code 2000 appears in both sections and both entries are kept, told apart by
    // playerMessage.
    const auto& list =
        Load("<x><dispatcherMessages count=\"1\">"
             "<message code=\"2000\" message=\"Good morning\" sound=\"Sounds\\Ibis\\Hello.wav\""
             " mustConfirm=\"true\" receiveCode=\"0\" delayed=\"true\" /></dispatcherMessages>"
             "<playerMessages count=\"2\"><message code=\"101\" receiveCode=\"2000\" />"
             "<message code=\"2000\" message=\"again\" /></playerMessages></x>");
    ASSERT_EQ(list.size(), 3u);
    EXPECT_EQ(m_messages.All().size(), 0u);
    const IBISMessage& first = *list[0];
    EXPECT_EQ(first.code, 101);
    EXPECT_EQ(first.receiveCode, 2000);
    EXPECT_TRUE(first.playerMessage);
    // Attributes left out of the element give an empty text and false, without a complaint in the
    // log.
    EXPECT_EQ(first.message, "");
    EXPECT_FALSE(first.mustConfirm);
    EXPECT_FALSE(first.delayed);
    EXPECT_EQ(list[1]->code, 2000);
    EXPECT_TRUE(list[1]->playerMessage);
    const IBISMessage& dispatcher = *list[2];
    EXPECT_EQ(dispatcher.code, 2000);
    EXPECT_FALSE(dispatcher.playerMessage);
    // Only the text shown is upper-cased; the path of the sound keeps its spelling.
    EXPECT_EQ(dispatcher.message, "GOOD MORNING");
    EXPECT_EQ(dispatcher.sound, "Sounds\\Ibis\\Hello.wav");
    EXPECT_TRUE(dispatcher.mustConfirm);
    EXPECT_TRUE(dispatcher.delayed);
    // The attribute only marks the message as delayed; after loading, its timer stands at zero and
    // no handler is waiting.
    EXPECT_EQ(dispatcher.delayTimer, 0.0f);
    EXPECT_EQ(dispatcher.pendingHandler, nullptr);
}

TEST_F(IbisCatalogueTest, TextsAreUpperCasedInASCIIOnly)
{
    // The literals are split after \x9f because the letter e that follows is a hexadecimal digit
    // too and would be read as part of the escape.
    const struct
    {
        const char* text;
        const char* expected;
    } cases[] = {
        {"Mixed Case 12 ok?", "MIXED CASE 12 OK?"},
        {"stra\xc3\x9f"
         "e \xc3\xa4rger",
         "STRA\xc3\x9f"
         "E \xc3\xa4RGER"}, // UTF-8 bytes pass untouched
        {"car $ at az{}", "CAR $ AT AZ{}"},
        {"", ""},
    };
    for (const auto& c : cases) {
        // Each case expects a list of exactly one message, so the one from the case before has to
        // go.
        m_manager.m_IBISMessages.clear();
        const auto& list = Load(std::string("<x><playerMessages count=\"1\"><message message=\"") + c.text +
                                "\" sound=\"Voice.wav\" /></playerMessages></x>");
        ASSERT_EQ(list.size(), 1u) << c.text;
        EXPECT_EQ(list[0]->message, c.expected);
        EXPECT_EQ(list[0]->sound, "Voice.wav");
    }
}

// The count is an upper limit: missing, zero or negative reads nothing, and one larger than the
// section reads what is there.
TEST_F(IbisCatalogueTest, TheCountBoundsTheMessagesRead)
{
    // The foreign element stands between the first and second message and must not use up the
    // count: with a count of 2 the codes are 1 and 2, where counting it would give only 1.
    const std::string three =
        "<message code=\"1\" /><other code=\"9\" /><message code=\"2\" /><message code=\"3\" />";
    const struct
    {
        const char* count;
        std::vector<int> codes;
    } cases[] = {
        {"count=\"0\"", {}},        {"", {}},
        {"count=\"-4\"", {}},       {"count=\"2\"", {1, 2}},
        {"count=\"3\"", {1, 2, 3}}, {"count=\"50\"", {1, 2, 3}},
    };
    for (const auto& c : cases) {
        m_manager.m_IBISMessages.clear();
        const auto& list = Load(std::string("<x><dispatcherMessages ") + c.count + ">" + three +
                                "</dispatcherMessages></x>");
        std::vector<int> codes;
        for (const auto& message : list)
            codes.push_back(message->code);
        EXPECT_EQ(codes, c.codes) << c.count;
    }
}

TEST_F(IbisCatalogueTest, AMissingOrBrokenFileGivesNoMessagesAndSaysSo)
{
    // Nothing has been written to the folder yet, so this load finds no file.
    m_manager.LoadIBISMessages();
    EXPECT_TRUE(m_manager.m_IBISMessages.empty());
    EXPECT_EQ(m_messages.CountStartingWith(VMessageLevel::System,
                                           "IBIS - cannot open: Strings\\IBIS\\Messages.xml"),
              1);

    // Cleared so that the single complaint counted below belongs to the second load. A file cut
    // off in the middle of an element is reported like a missing one, and the message before the
    // break is not kept.
    m_messages.Clear();
    EXPECT_TRUE(Load("<x><playerMessages count=\"1\"><message code=\"1\"").empty());
    EXPECT_EQ(m_messages.CountStartingWith(VMessageLevel::System, "IBIS - cannot open:"), 1);
}

} // namespace
