/*
 * Checks how XMLHelper moves values between variables and XML attributes, and how it loads, parses
 * and saves whole documents. The bWrite flag picks the direction of an exchange: true writes the
 * variable to the attribute, false reads the attribute into the variable. A read that fails
 * returns false and leaves the variable alone, which the tests show by starting from values they
 * would notice losing. Relative file names lead into the fixture's temporary folder. The later
 * tests cover documents refused before parsing, the reasons reported for failures, and
 * independence from the locale.
 */
#include "engine/base/XMLHelper.h"
#include "engine_base/ScopedDataDirectories.h"
#include "engine_base/TempFolder.h"
#include "support/MessageCapture.h"

#include <gtest/gtest.h>
#include <tinyxml.h>

#include <array>
#include <climits>
#include <clocale>
#include <functional>
#include <string>

namespace {

// Every kind of exchange in one list of calls, the way a settings class loads and saves itself.
struct Settings
{
    int count = 0;
    float speed = 0.0f;
    bool enabled = false;
    std::string title;
    std::array<float, 3> position{};
    std::array<int, 4> colour{};

    // One list for both directions keeps the names and counts for saving and loading from drifting
    // apart. The results are ignored, so a failed read shows up only as a member that kept its old
    // value.
    void Exchange(TiXmlElement* e, bool bWrite)
    {
        XMLHelper::Exchange_Int(e, "count", count, bWrite);
        XMLHelper::Exchange_Float(e, "speed", speed, bWrite);
        XMLHelper::Exchange_Bool(e, "enabled", enabled, bWrite);
        XMLHelper::Exchange_VString(e, "title", title, bWrite);
        XMLHelper::Exchange_Floats(e, "position", position.data(), 3, bWrite);
        XMLHelper::Exchange_Ints(e, "colour", colour.data(), 4, bWrite);
    }

    // Compares all members exactly, with no tolerance for floats. A new member is compared
    // automatically, but it needs its own line in Exchange to be saved.
    bool operator==(const Settings&) const = default;
};

class XMLHelperTest : public ::testing::Test
{
protected:
    // A fatal failure in SetUp keeps the test body from running without a folder.
    void SetUp() override { ASSERT_TRUE(temp.IsValid()); }

    // The attribute text after one exchange in write mode.
    std::string Written(const std::function<void(TiXmlElement*)>& write)
    {
        // The callback has to write to the attribute named "v", the one read back below.
        TiXmlElement e("Settings");
        write(&e);
        const char* text = e.Attribute("v");
        // A std::string must not be built from null, and the marker tells a missing attribute from
        // an empty one.
        return text ? text : "(none)";
    }

    // The counterpart of Written: an element whose attribute "v" holds the given text, ready to be
    // read.
    TiXmlElement Holding(const char* text)
    {
        TiXmlElement e("Settings");
        e.SetAttribute("v", text);
        return e;
    }

    // Sends the values through a real file and returns what was read. They are taken by copy
    // because Exchange needs variables it could change, even when it writes.
    Settings SavedAndLoaded(Settings values)
    {
        TiXmlDocument doc;
        auto* root = new TiXmlElement("Settings");
        // The document owns the element from here on and deletes it, so there is no delete in this
        // function.
        doc.LinkEndChild(root);
        values.Exchange(root, true);
        EXPECT_TRUE(XMLHelper::SaveDocument(doc, "Settings.xml"));
        // A second document and a default Settings make sure that what comes back was in the file
        // and not left over in memory.
        TiXmlDocument loadedDoc;
        Settings loaded;
        EXPECT_TRUE(XMLHelper::LoadDocument(loadedDoc, "Settings.xml"));
        // If loading failed, the root is null; the exchanges then do nothing, and the defaults
        // returned fail the caller's comparison without a crash.
        loaded.Exchange(loadedDoc.RootElement(), false);
        return loaded;
    }

    // Members are destroyed in reverse order, so the folder outlives dataDirectories below it.
    TempFolder temp;
    ScopedDataDirectories dataDirectories;
};

TEST_F(XMLHelperTest, SavedValuesLoadBackUnchanged)
{
    // The values sit at the edges: the smallest and largest int, the largest float and the
    // smallest normal one, 2/3, which needs all its digits, characters that XML must escape, and a
    // two-byte UTF-8 letter.
    const Settings cases[] = {
        {42, 0.5f, true, "Line 7", {1.0f, -2.5f, 1e-7f}, {255, 128, 0, 255}},
        {INT_MIN, 73.73979f, false, "", {0.1f, 3.4028235e38f, -0.0f}, {INT_MAX, -1, 0, 7}},
        {-1, -1e-30f, true, "quotes \" & <tags> 'and' \xc3\xbc", {1.17549435e-38f, 100.0f, 2.0f / 3.0f}, {}},
    };
    for (const Settings& values : cases)
        EXPECT_EQ(SavedAndLoaded(values), values) << values.title;
}

TEST_F(XMLHelperTest, ValuesAreWrittenInTheirShortestCLocaleForm)
{
    using Write = std::function<void(TiXmlElement*)>;
    // Each maker returns a closure with its own copy of the value, so the table can run it later.
    // The closure is mutable because the exchange takes its value by non-const reference.
    const auto writeInt = [](int v) -> Write {
        return [v](TiXmlElement* e) mutable { XMLHelper::Exchange_Int(e, "v", v, true); };
    };
    const auto writeFloat = [](float v) -> Write {
        return [v](TiXmlElement* e) mutable { XMLHelper::Exchange_Float(e, "v", v, true); };
    };
    const auto writeBool = [](bool v) -> Write {
        return [v](TiXmlElement* e) mutable { XMLHelper::Exchange_Bool(e, "v", v, true); };
    };
    // The vector lives inside the closure, so the pointer from data() is still valid when the
    // table finally calls it.
    const auto writeFloats = [](std::vector<float> v) -> Write {
        return [v](TiXmlElement* e) mutable {
            XMLHelper::Exchange_Floats(e, "v", v.data(), int(v.size()), true);
        };
    };
    const auto writeInts = [](std::vector<int> v) -> Write {
        return
            [v](TiXmlElement* e) mutable { XMLHelper::Exchange_Ints(e, "v", v.data(), int(v.size()), true); };
    };
    // Floats get the fewest digits that read back as the same value: 0.1f is written as 0.1 and
    // not as 0.100000001, and 1.0f loses its point altogether.
    const struct
    {
        Write write;
        const char* expected;
    } cases[] = {
        {writeInt(0), "0"},
        {writeInt(-42), "-42"},
        {writeInt(INT_MIN), "-2147483648"},
        {writeFloat(0.5f), "0.5"},
        {writeFloat(1.0f), "1"},
        {writeFloat(73.73979f), "73.73979"},
        {writeFloat(-0.25f), "-0.25"},
        {writeFloat(0.1f), "0.1"},
        {writeBool(true), "true"},
        {writeBool(false), "false"},
        {writeFloats({1.0f, 2.0f, 3.0f}), "1,2,3"},
        {writeFloats({0.5f, -1.0f, 2.25f}), "0.5,-1,2.25"},
        {writeInts({255, 128, 0, 255}), "255,128,0,255"},
        {writeInts({-7}), "-7"},
    };
    for (const auto& c : cases)
        EXPECT_EQ(Written(c.write), c.expected);
}

TEST_F(XMLHelperTest, WritingReplacesAnAttributeInPlace)
{
    TiXmlElement e("Settings");
    e.SetAttribute("a", "1");
    e.SetAttribute("b", "2");
    e.SetAttribute("c", "3");
    int b = 20;
    EXPECT_TRUE(XMLHelper::Exchange_Int(&e, "b", b, true));
    std::string order;
    // Walking the attributes in order shows that b kept its place. Removing it and adding it again
    // would give a, c, b.
    for (const TiXmlAttribute* a = e.FirstAttribute(); a; a = a->Next())
        order += std::string(a->Name()) + "=" + a->Value() + " ";
    EXPECT_EQ(order, "a=1 b=20 c=3 ");
}

TEST_F(XMLHelperTest, MissingAttributesKeepEveryValue)
{
    TiXmlElement e("Settings");
    // None of these equals the zero, false or empty value of a fresh Settings, so a read that
    // cleared its target would be noticed.
    const Settings defaults{5, 1.5f, true, "default", {1, 2, 3}, {4, 5, 6, 7}};
    Settings values = defaults;
    EXPECT_FALSE(XMLHelper::Exchange_Int(&e, "count", values.count, false));
    EXPECT_FALSE(XMLHelper::Exchange_Float(&e, "speed", values.speed, false));
    EXPECT_FALSE(XMLHelper::Exchange_Bool(&e, "enabled", values.enabled, false));
    EXPECT_FALSE(XMLHelper::Exchange_VString(&e, "title", values.title, false));
    EXPECT_FALSE(XMLHelper::Exchange_Floats(&e, "position", values.position.data(), 3, false));
    EXPECT_FALSE(XMLHelper::Exchange_Ints(&e, "colour", values.colour.data(), 4, false));
    EXPECT_EQ(values, defaults);
}

TEST_F(XMLHelperTest, NullElementOrBadArgumentsDoNothing)
{
    TiXmlElement e("Settings");
    e.SetAttribute("v", "1,2,3");
    const Settings defaults{5, 1.5f, true, "default", {1, 2, 3}, {4, 5, 6, 7}};
    Settings values = defaults;
    // Both directions are tried, so neither the variables nor the attribute may change; the two
    // checks after the loop cover one side each.
    for (const bool bWrite : {false, true}) {
        EXPECT_FALSE(XMLHelper::Exchange_Int(nullptr, "v", values.count, bWrite));
        EXPECT_FALSE(XMLHelper::Exchange_Float(nullptr, "v", values.speed, bWrite));
        EXPECT_FALSE(XMLHelper::Exchange_Bool(nullptr, "v", values.enabled, bWrite));
        EXPECT_FALSE(XMLHelper::Exchange_VString(nullptr, "v", values.title, bWrite));
        EXPECT_FALSE(XMLHelper::Exchange_Floats(nullptr, "v", values.position.data(), 3, bWrite));
        EXPECT_FALSE(XMLHelper::Exchange_Ints(nullptr, "v", values.colour.data(), 4, bWrite));
        EXPECT_FALSE(XMLHelper::Exchange_Int(&e, nullptr, values.count, bWrite));
        // The attribute holds three valid numbers and the count is 3, so the null array is the
        // sole reason to refuse. The next two calls do the same for counts of 0 and -1.
        EXPECT_FALSE(XMLHelper::Exchange_Ints(&e, "v", nullptr, 3, bWrite));
        EXPECT_FALSE(XMLHelper::Exchange_Ints(&e, "v", values.colour.data(), 0, bWrite));
        EXPECT_FALSE(XMLHelper::Exchange_Floats(&e, "v", values.position.data(), -1, bWrite));
    }
    EXPECT_EQ(values, defaults);
    EXPECT_STREQ(e.Attribute("v"), "1,2,3");
}

TEST_F(XMLHelperTest, IntsReadOnlyWholeDecimalNumbers)
{
    // Blanks around the number and one leading sign are allowed, but the rest must be decimal
    // digits to the end. 2147483648 is one more than an int can hold and is refused, neither
    // wrapped nor cut down to INT_MAX.
    const struct
    {
        const char* text;
        bool ok;
        int expected;
    } cases[] = {
        {"42", true, 42},
        {"+7", true, 7},
        {" -3 ", true, -3},
        {"2147483647", true, INT_MAX},
        {"-2147483648", true, INT_MIN},
        {"0", true, 0},
        {"", false, 0},
        {" ", false, 0},
        {"12abc", false, 0},
        {"abc", false, 0},
        {"2147483648", false, 0},
        {"-2147483649", false, 0},
        {"1.5", false, 0},
        {"0x10", false, 0},
        {"--1", false, 0},
        {"+-1", false, 0},
        {"+", false, 0},
        {"1 2", false, 0},
    };
    for (const auto& c : cases) {
        TiXmlElement e = Holding(c.text);
        // No case expects 99, so finding it means the variable was left alone.
        int value = 99;
        EXPECT_EQ(XMLHelper::Exchange_Int(&e, "v", value, false), c.ok) << '"' << c.text << '"';
        EXPECT_EQ(value, c.ok ? c.expected : 99) << '"' << c.text << '"';
    }
}

TEST_F(XMLHelperTest, FloatsReadOnlyFiniteCLocaleNumbers)
{
    // The decimal sign is a point, so "1,5" is refused and not read as 1. Text that is too large,
    // such as "1e999", fails as well, which together with refusing "nan" and "inf" keeps the
    // results finite.
    const struct
    {
        const char* text;
        bool ok;
        float expected;
    } cases[] = {
        {"0.5", true, 0.5f},
        {"+2.5", true, 2.5f},
        {"-1e3", true, -1000.0f},
        {".25", true, 0.25f},
        {"7", true, 7.0f},
        {" 1.5 ", true, 1.5f},
        {"3.4028235e38", true, 3.4028235e38f},
        {"", false, 0},
        {"1,5", false, 0},
        {"1.2.3", false, 0},
        {"abc", false, 0},
        {"1e999", false, 0},
        {"nan", false, 0},
        {"inf", false, 0},
        {"-inf", false, 0},
        {"0x1p3", false, 0},
        {"1.5f", false, 0},
        {"++1", false, 0},
    };
    for (const auto& c : cases) {
        TiXmlElement e = Holding(c.text);
        float value = 99.0f;
        EXPECT_EQ(XMLHelper::Exchange_Float(&e, "v", value, false), c.ok) << '"' << c.text << '"';
        EXPECT_EQ(value, c.ok ? c.expected : 99.0f) << '"' << c.text << '"';
    }
}

TEST_F(XMLHelperTest, BoolsReadTrueFalseOneOrZero)
{
    const struct
    {
        const char* text;
        bool ok;
        bool expected;
    } cases[] = {
        {"true", true, true}, {"TRUE", true, true},   {"False", true, false},  {"1", true, true},
        {"0", true, false},   {" true ", true, true}, {"yes", false, false},   {"2", false, false},
        {"", false, false},   {"tru", false, false},  {"truex", false, false}, {"on", false, false},
    };
    // Refused text has to leave the variable as it was. Starting from false alone would hide a
    // read that sets false on failure.
    for (const bool start : {false, true}) {
        for (const auto& c : cases) {
            TiXmlElement e = Holding(c.text);
            bool value = start;
            EXPECT_EQ(XMLHelper::Exchange_Bool(&e, "v", value, false), c.ok) << '"' << c.text << '"';
            EXPECT_EQ(value, c.ok ? c.expected : start) << '"' << c.text << '"';
        }
    }
}

TEST_F(XMLHelperTest, ListsNeedExactlyTheCountOfNumbers)
{
    // The numbers are whole, so the same text serves the float and the int list. A trailing comma
    // counts as one more, empty entry: "1,2,3," has four.
    const struct
    {
        const char* text;
        bool ok;
    } cases[] = {
        {"1,-2,3", true}, {" 1 , -2 ,3 ", true}, {"+1,-2,+3", true}, {"1,2", false},  {"1,2,3,4", false},
        {"1,,3", false},  {"1,x,3", false},      {"1,2,3,", false},  {",1,2", false}, {"", false},
        {"1;2;3", false}, {"1 2 3", false},      {"1,2,nan", false},
    };
    for (const auto& c : cases) {
        TiXmlElement e = Holding(c.text);
        // A refused list must leave all three nines. For "1,x,3" this means that the good first
        // number may not be stored before the rest has been checked.
        std::array<float, 3> floats{9, 9, 9};
        std::array<int, 3> ints{9, 9, 9};
        EXPECT_EQ(XMLHelper::Exchange_Floats(&e, "v", floats.data(), 3, false), c.ok) << c.text;
        EXPECT_EQ(XMLHelper::Exchange_Ints(&e, "v", ints.data(), 3, false), c.ok) << c.text;
        EXPECT_EQ(floats, c.ok ? (std::array<float, 3>{1, -2, 3}) : (std::array<float, 3>{9, 9, 9}))
            << c.text;
        EXPECT_EQ(ints, c.ok ? (std::array<int, 3>{1, -2, 3}) : (std::array<int, 3>{9, 9, 9})) << c.text;
    }
}

TEST_F(XMLHelperTest, IntListsRejectFractionsButFloatListsTakeThem)
{
    // The fraction stands in the middle, so the int list fails after its first number was fine and
    // must still be untouched.
    TiXmlElement e = Holding("1,2.5,3");
    std::array<int, 3> ints{9, 9, 9};
    std::array<float, 3> floats{};
    EXPECT_FALSE(XMLHelper::Exchange_Ints(&e, "v", ints.data(), 3, false));
    EXPECT_EQ(ints, (std::array<int, 3>{9, 9, 9}));
    EXPECT_TRUE(XMLHelper::Exchange_Floats(&e, "v", floats.data(), 3, false));
    EXPECT_EQ(floats, (std::array<float, 3>{1.0f, 2.5f, 3.0f}));
}

TEST_F(XMLHelperTest, StringsAreReadVerbatim)
{
    // Strings keep their blanks, unlike numbers. An empty attribute counts as present: the read
    // succeeds and replaces the default with an empty string.
    for (const char* text : {"", "  padded  ", "1,2", "Tram 7 \xc3\xa4"}) {
        TiXmlElement e = Holding(text);
        std::string value = "default";
        EXPECT_TRUE(XMLHelper::Exchange_VString(&e, "v", value, false));
        EXPECT_EQ(value, text);
    }
}

TEST_F(XMLHelperTest, BrokenOrMissingFilesGiveAnEmptyDocument)
{
    const struct
    {
        const char* name;
        const char* contents; // null: no file at all
    } cases[] = {
        {"missing.xml", nullptr},
        {"empty.xml", ""},
        {"text.xml", "hello"},
        {"truncated.xml", "<Settings a=\"1\"><Child>"},
        {"cut_attribute.xml", "<Settings a=\"1"},
        {"cut_tag.xml", "<Settings><"},
        {"cut_text.xml", "<Settings>text"},
        {"twice.xml", "<Settings a=\"1\" a=\"2\"/>"},
        {"no_element.xml", "<!-- only a comment -->"},
        {"mismatched.xml", "<a></b>"},
        {"only_declaration.xml", "<?xml version=\"1.0\"?>"},
    };
    for (const auto& c : cases) {
        if (c.contents)
            temp.Write(c.name, c.contents);
        TiXmlDocument doc;
        // A child left from before must be gone after a failed load, so that a caller cannot
        // mistake old content for the file's.
        doc.LinkEndChild(new TiXmlElement("Stale"));
        EXPECT_FALSE(XMLHelper::LoadDocument(doc, c.name)) << c.name;
        EXPECT_EQ(doc.FirstChild(), nullptr) << c.name;
    }
}

TEST_F(XMLHelperTest, DocumentsLoadThroughTheDataDirectories)
{
    temp.Write("Data/Config/Game.xml", "<?xml version=\"1.0\"?>\n<Game speed=\"1.5\"/>\n");
    ASSERT_TRUE(VFileManager::Instance().AddDataDirectory("Data"));
    TiXmlDocument doc;
    // The case differs and the separator is a backslash, yet the file is found. It exists only
    // below Data, so the lookup must have gone through the added directory.
    ASSERT_TRUE(XMLHelper::LoadDocument(doc, "config\\GAME.xml"));
    ASSERT_NE(doc.RootElement(), nullptr);
    float speed = 0.0f;
    EXPECT_TRUE(XMLHelper::Exchange_Float(doc.RootElement(), "speed", speed, false));
    EXPECT_EQ(speed, 1.5f);
}

TEST_F(XMLHelperTest, SaveWritesAnIndentedDocumentAndFailsCleanly)
{
    TiXmlDocument doc;
    auto* root = new TiXmlElement("Settings");
    root->LinkEndChild(new TiXmlElement("Child"));
    doc.LinkEndChild(root);
    ASSERT_TRUE(XMLHelper::SaveDocument(doc, "Settings.xml"));
    // Four blanks for each level, and a line end after the last tag.
    EXPECT_EQ(temp.Read("Settings.xml"), "<Settings>\n    <Child />\n</Settings>\n");
    EXPECT_FALSE(XMLHelper::SaveDocument(doc, "Missing\\Settings.xml"));
    // The failed save left nothing behind, neither a partial file nor a folder named Missing.
    EXPECT_EQ(temp.Names(), std::vector<std::string>{"Settings.xml"});
}

TEST_F(XMLHelperTest, SaveSaysWhyItFailed)
{
    TiXmlDocument doc;
    doc.LinkEndChild(new TiXmlElement("Settings"));
    std::string why;
    EXPECT_FALSE(XMLHelper::SaveDocument(doc, "Missing\\Settings.xml", &why));
    EXPECT_NE(why.find("does not exist"), std::string::npos) << why;
    // Writing a file inside it makes "Folder" a directory, so a document cannot be saved under
    // that name.
    temp.Write("Folder/keep", "");
    EXPECT_FALSE(XMLHelper::SaveDocument(doc, "Folder", &why));
    EXPECT_NE(why.find("Folder"), std::string::npos) << why;
}

// A text cut inside a multi-byte character made the parser step past the end of its buffer (seen
// by the sanitized build); every parse now reads a padded copy.
TEST_F(XMLHelperTest, TextEndingInsideAMultiByteCharacterIsReadNoFurther)
{
    // Each text ends with the start of a UTF-8 character whose other bytes are absent: E4
    // announces three bytes, F0 four and C3 two.
    const std::string cases[] = {"<a>\xE4",     "<a b=\"\xF0",    "<\xC3",
                                 "<a>\xF0\x9F", "<a b=c\xE2\x82", "<a/>\xF4"};
    for (const std::string& text : cases) {
        TiXmlDocument doc;
        // A copy of exactly the text's size, as a file read gives it.
        const std::string exact(text.begin(), text.end());
        // The result is not checked here or for the file below. What matters is that no byte
        // beyond the text is touched, which a memory checker would report.
        XMLHelper::ParseDocument(doc, exact, "cut.xml");
        temp.Write("cut.xml", text);
        XMLHelper::LoadDocument(doc, "cut.xml");
    }
}

// Puts the inner text inside the given number of elements: Nested(2, "x") gives <e><e>x</e></e>.
std::string Nested(int depth, const std::string& inner = {})
{
    std::string text;
    for (int i = 0; i < depth; ++i)
        text += "<e>";
    text += inner;
    for (int i = 0; i < depth; ++i)
        text += "</e>";
    return text;
}

TEST_F(XMLHelperTest, DeepNestingIsRejectedBeforeParsingWithOneWarningNamingTheFile)
{
    constexpr int kMax = XMLHelper::MAX_ELEMENT_DEPTH;
    // Tags in a comment or in CDATA open no element, and a bracket inside a quoted value ends no
    // tag. Only c adds a level, so inside kMax - 1 elements this text just reaches the limit.
    // Using it twice shows that the count goes down again after each c.
    const std::string notNesting = "<!-- <a><a> --><![CDATA[<a><a>]]><c x='>' y=\"/>\">t</c><?pi ?>";
    // An empty element counts as a level of its own, so it fits inside kMax - 1 elements but not
    // inside kMax. Siblings are not added up: each branch reaches 2 + (kMax - 2) = kMax.
    const struct
    {
        const char* name;
        std::string text;
        bool reads, warned;
    } cases[] = {
        {"at the limit", Nested(kMax), true, false},
        {"one past it", Nested(kMax + 1), false, true},
        {"ten thousand", Nested(10000), false, true},
        {"a hundred thousand", Nested(100000), false, true},
        {"an empty element at the limit", Nested(kMax - 1, "<b/><b />"), true, false},
        {"an empty element past it", Nested(kMax, "<b/>"), false, true},
        {"markup that does not nest", Nested(kMax - 1, notNesting + notNesting), true, false},
        {"siblings", Nested(2, std::string(20000, ' ') + Nested(kMax - 2) + Nested(kMax - 2)), true, false},
        // The parser ends it at its first '>' and reads the rest as elements.
        {"elements inside an instruction", "<r><?pi " + Nested(kMax + 1) + "?></r>", false, true},
        {"brackets that start nothing", Nested(1, std::string(10000, '<') + "e>"), true, false},
    };
    MessageCapture log;
    for (const auto& c : cases) {
        SCOPED_TRACE(c.name);
        temp.Write("deep.xml", c.text);
        // Clearing the log for each case makes the count below that of this load alone.
        log.Clear();
        TiXmlDocument doc;
        std::string why;
        EXPECT_EQ(XMLHelper::LoadDocument(doc, "deep.xml", &why), c.reads) << why;
        // This has to stop the test on failure, because back() on an empty list is undefined.
        ASSERT_EQ(log.Count(VMessageLevel::Warning), c.warned ? 1 : 0);
        if (c.warned) {
            EXPECT_EQ(log.All().back().text, "XML file \"deep.xml\" nests elements deeper than " +
                                                 std::to_string(kMax) + " levels; it is not read");
            EXPECT_NE(why.find("deeper than"), std::string::npos) << why;
        }
    }
}

// The names a0, a1 and so on are all different, since a repeated attribute would be refused for
// that reason instead. WithAttributes(2) gives <r a0="1" a1="1"/>.
std::string WithAttributes(int count)
{
    std::string text = "<r";
    for (int i = 0; i < count; ++i)
        text += " a" + std::to_string(i) + "=\"1\"";
    return text + "/>";
}

// TinyXML takes time in the square of an element's attributes (a minute for 100,000) and in the
// length of the text: such documents are refused, with one warning, before it sees them.
TEST_F(XMLHelperTest, TooManyAttributesOrTooManyBytesAreRefusedBeforeParsing)
{
    // Both limits are written out here, and again as digits in the expected warnings, so a change
    // of the limits in XMLHelper has to be followed in each place.
    constexpr int kMaxAttributes = 1024;
    // 16 times 2 to the power of 20 is 16,777,216 bytes.
    constexpr size_t kMaxBytes = size_t(16) << 20;
    // Longer than the limit, so that the table can cut it to size. The closing tag has four bytes:
    // cut at kMaxBytes - 4 the document is exactly as long as allowed, and cut at kMaxBytes - 3 it
    // is one byte too long.
    const std::string pad = "<r>" + std::string(kMaxBytes, ' ');
    const struct
    {
        const char* name;
        std::string text;
        bool reads;
        const char* warning; // the part of the warning after the file's name
    } cases[] = {
        {"attributes at the limit", WithAttributes(kMaxAttributes), true, nullptr},
        {"one attribute more", WithAttributes(kMaxAttributes + 1), false,
         "has an element with more than 1024 attributes; it is not read"},
        {"a hundred thousand", WithAttributes(100000), false,
         "has an element with more than 1024 attributes; it is not read"},
        {"'=' in a quoted value", "<r a=\"" + std::string(5000, '=') + "\"/>", true, nullptr},
        {"bytes at the limit", pad.substr(0, kMaxBytes - 4) + "</r>", true, nullptr},
        {"one byte more", pad.substr(0, kMaxBytes - 3) + "</r>", false,
         "is longer than 16777216 bytes; it is not read"},
    };
    MessageCapture log;
    for (const auto& c : cases) {
        SCOPED_TRACE(c.name);
        log.Clear();
        TiXmlDocument doc;
        std::string why;
        // No such file is written in this test; the name serves the messages.
        EXPECT_EQ(XMLHelper::ParseDocument(doc, c.text, "wide.xml", &why), c.reads) << why;
        ASSERT_EQ(log.Count(VMessageLevel::Warning), c.warning ? 1 : 0);
        if (c.warning) {
            EXPECT_EQ(log.All().back().text, std::string("XML file \"wide.xml\" ") + c.warning);
        }
    }
}

// TinyXML stops a DOCTYPE at its first '>'; the subset's declarations are no reason to lose the file.
TEST_F(XMLHelperTest, AFileWithAnInternalDocumentTypeSubsetReadsItsRootElement)
{
    // The first closing bracket ends the ELEMENT line, well before the subset does. The square
    // bracket in the quoted default "a ] b" must not be taken for the end of the subset either.
    temp.Write("typed.xml", "<?xml version=\"1.0\"?>\n"
                            "<!DOCTYPE Settings [\n"
                            "  <!ELEMENT Settings ANY>\n"
                            "  <!ATTLIST Settings Volume CDATA \"1\" Note CDATA \"a ] b\">\n"
                            "]>\n"
                            "<Settings Volume=\"0.5\"/>\n");
    TiXmlDocument doc;
    std::string why;
    ASSERT_TRUE(XMLHelper::LoadDocument(doc, "typed.xml", &why)) << why;
    EXPECT_STREQ(doc.RootElement()->Value(), "Settings");
    // The value comes from the element; the default of 1 declared above must not replace it.
    EXPECT_STREQ(doc.RootElement()->Attribute("Volume"), "0.5");
}

TEST_F(XMLHelperTest, AFileThatCannotBeReadSaysWhyWithTheParsersLine)
{
    // The missing file has to stay first, because the cases share one file name and the later ones
    // create it. The UTF-16 texts give their length, as they contain zero bytes: two for the mark
    // and two for each of four characters make 10. In UTF-8 the byte E9 announces three bytes, so
    // the closing quote falls inside that length.
    const struct
    {
        const char* name;
        std::string contents; // "-": no file
        const char* why;
    } cases[] = {
        {"missing", "-", "there is no such file"},
        {"empty", "", "Error document empty."},
        {"truncated", "<a>\n<b c=\"1\"", "Error parsing Element. (line 2, column 4)"},
        {"UTF-16 with its mark", std::string("\xFF\xFE<\0a\0/\0>\0", 10),
         "it is UTF-16 text; only UTF-8 is read"},
        {"UTF-16 without", std::string("<\0a\0/\0>\0", 8), "it is UTF-16 text; only UTF-8 is read"},
        {"Latin-1 before a quote", "<?xml version=\"1.0\" encoding=\"UTF-8\"?>\n<a b=\"caf\xE9\" c=\"1\"/>",
         "Error reading Attributes. (line 2, column 14)"},
        {"no element", "<!-- only a comment -->", "it has no root element"},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.name);
        if (c.contents != "-")
            temp.Write("file.xml", c.contents);
        TiXmlDocument doc;
        std::string why;
        EXPECT_FALSE(XMLHelper::LoadDocument(doc, "file.xml", &why));
        EXPECT_EQ(why, c.why);
    }
}

// TinyXML prints a declaration's attributes as they are: a quote in one ends the value early, and
// the file reads back as another document, or loses its elements.
TEST_F(XMLHelperTest, ASaveThatWouldNotReadBackIsRefusedAndTheOldFileStays)
{
    // In the first case the added quote closes the version too early. In the second, the quote
    // ends the value and the bracket after it ends the declaration.
    const struct
    {
        const char* name;
        const char* version;
        const char* standalone;
    } cases[] = {
        {"a quote in the version", "1.0\"", ""},
        {"a quote and a bracket", "1.0", "\">"},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.name);
        // Each case starts with a good file in place, so the check below can show that a refused
        // save left its text untouched.
        temp.Write("Settings.xml", "<Settings old=\"1\"/>");
        TiXmlDocument doc;
        doc.LinkEndChild(new TiXmlDeclaration(c.version, "", c.standalone));
        doc.LinkEndChild(new TiXmlElement("Settings"));
        std::string why;
        EXPECT_FALSE(XMLHelper::SaveDocument(doc, "Settings.xml", &why));
        // The message shows how the fault is found: the text to be saved is read back and has to
        // give the same document.
        EXPECT_NE(why.find("read back"), std::string::npos) << why;
        EXPECT_EQ(temp.Read("Settings.xml"), "<Settings old=\"1\"/>");
        EXPECT_EQ(temp.Names(), std::vector<std::string>{"Settings.xml"}) << "no temporary left";
    }
}

// Restores the numeric locale; German writes "0,5", which must never reach our files.
class GermanNumbers
{
public:
    // Passing null asks for the current locale without changing it. The name is copied at once,
    // because a later setlocale call may overwrite the string it returned.
    GermanNumbers() : m_old(std::setlocale(LC_NUMERIC, nullptr))
    {
        // Gives null and changes nothing when the locale is not installed, so callers have to ask
        // Active() first; otherwise the test would pass without testing anything.
        m_active = std::setlocale(LC_NUMERIC, "de_DE.UTF-8") != nullptr;
    }
    // The locale belongs to the whole process. Restoring it here also covers a skipped test or one
    // that ends early.
    ~GermanNumbers() { std::setlocale(LC_NUMERIC, m_old.c_str()); }
    bool Active() const { return m_active; }

private:
    std::string m_old;
    bool m_active = false;
};

TEST_F(XMLHelperTest, NumbersIgnoreTheProcessLocale)
{
    GermanNumbers german;
    if (!german.Active())
        GTEST_SKIP() << "locale de_DE.UTF-8 is not installed";
    float half = 0.5f;
    // A decimal comma would do the most harm in a list: 1.5 and 2.25 written as "1,5,2,25" would
    // read as four numbers.
    std::array<float, 2> pair{1.5f, 2.25f};
    EXPECT_EQ(Written([&](TiXmlElement* e) { XMLHelper::Exchange_Float(e, "v", half, true); }), "0.5");
    EXPECT_EQ(Written([&](TiXmlElement* e) { XMLHelper::Exchange_Floats(e, "v", pair.data(), 2, true); }),
              "1.5,2.25");
    TiXmlElement dot = Holding("2.75");
    TiXmlElement comma = Holding("2,75");
    float value = 0.0f;
    EXPECT_TRUE(XMLHelper::Exchange_Float(&dot, "v", value, false));
    EXPECT_EQ(value, 2.75f);
    // Text in the German form is refused even while that locale is active, and the 2.75 read
    // before stays.
    EXPECT_FALSE(XMLHelper::Exchange_Float(&comma, "v", value, false));
    EXPECT_EQ(value, 2.75f);
    // Last, a whole round trip through a file, with fractions in both the single float and the
    // list.
    const Settings values{3, 0.125f, true, "x", {0.5f, 1.5f, -2.5f}, {1, 2, 3, 4}};
    EXPECT_EQ(SavedAndLoaded(values), values);
}

} // namespace
