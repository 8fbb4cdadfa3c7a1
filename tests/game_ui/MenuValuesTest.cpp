// What the settings buttons show and how they step: names by stored value (a hand-edited value
// outside the table shows as its number), cycling with both mouse buttons, and the screen sizes
// the graphics menu offers.
#include "engine/core/VVideo.h"
#include "game/ui/DisplayModeList.h"
#include "game/ui/SettingNames.h"

#include <gtest/gtest.h>
#include <tinyxml.h>

namespace {

// The keys are attribute names and the texts are their lower-case values, so an expected "low"
// proves that the text was looked up and not merely the key "Low" handed back.
TiXmlDocument Strings()
{
    TiXmlDocument doc;
    doc.Parse("<strings><string Low=\"low\" Medium=\"medium\" High=\"high\" /></strings>");
    return doc;
}

TEST(SettingNamesTest, AValueOutsideItsTableShowsItsNumber)
{
    const TiXmlDocument strings = Strings();
    const SettingNames levels(strings, {"Low", "Medium", "High"});
    struct Case
    {
        int value;
        const char* shown;
    };
    // Three names make 0 to 2 the valid values. 3 is the first past the end, -1 lies below the
    // start, and 1 << 30 checks that a very large value is still printed in full.
    for (const Case& c : {Case{0, "low"}, Case{2, "high"}, Case{3, "3"}, Case{5, "5"}, Case{-1, "-1"},
                          Case{1 << 30, "1073741824"}})
        EXPECT_EQ(levels.Name(c.value), c.shown) << c.value;
    EXPECT_EQ(SettingNames().Name(0), "0") << "an empty table has no names";
}

TEST(SettingNamesTest, CyclingStepsBothWaysAndComesBackIntoRange)
{
    constexpr int L = SettingNames::LEFT_BUTTON, R = SettingNames::RIGHT_BUTTON;
    struct Case
    {
        int value, count, mask, expected;
    };
    // The left button steps up and the right one down, wrapping at the ends: 2 of 3 goes to 0, and
    // 0 of 4 goes back to 3. With both held, 1 becomes 2, so left wins. A value out of range is
    // not reduced by modulo: 5 of 4 enters at 0 going up and at 3 going down. A count of 0 must
    // give 0.
    for (const Case& c : {Case{0, 3, L, 1}, Case{2, 3, L, 0}, Case{0, 4, R, 3}, Case{3, 4, R, 2},
                          Case{1, 3, 0, 1}, Case{1, 3, L | R, 2}, Case{5, 4, L, 0}, Case{5, 4, R, 3},
                          Case{-2, 3, L, 0}, Case{-2, 3, R, 2}, Case{0, 0, L, 0}})
        EXPECT_EQ(SettingNames::Step(c.value, c.count, c.mask), c.expected)
            << c.value << " of " << c.count << " with buttons " << c.mask;
}

TEST(DisplayModeListTest, OffersEachLargeEnoughSizeOnceInTheAdaptersOrder)
{
    DisplayModeList list;
    // 1280 x 600 is wide enough but too low, and 1023 x 800 misses the width by one. The second
    // 1280 x 720 differs only in its third value and still counts as a repeat.
    list.Build(
        {{1280, 720}, {800, 600}, {1024, 768}, {1280, 600}, {1280, 720, 16}, {1920, 1080}, {1023, 800}});
    const std::vector<DisplayMode> expected = {{1280, 720}, {1024, 768}, {1920, 1080}};
    EXPECT_EQ(list.GetModes(), expected);
    EXPECT_EQ(list.Find(800, 600), -1) << "800 x 600 matches no mode";
    EXPECT_EQ(list.Find(1024, 768), 1);
}

TEST(DisplayModeListTest, StepsWrapAtBothEndsAndAnEmptyListStaysPut)
{
    DisplayModeList list;
    list.Build({{1024, 768}, {1280, 720}, {1920, 1080}});
    EXPECT_EQ(list.Step(0, SettingNames::RIGHT_BUTTON), 2);
    EXPECT_EQ(list.Step(2, SettingNames::LEFT_BUTTON), 0);
    EXPECT_EQ(list.Step(1, 0), 1);
    DisplayModeList empty;
    // The only size offered is too small, so the list is empty after a real build.
    empty.Build({{800, 600}});
    EXPECT_TRUE(empty.IsEmpty());
    EXPECT_EQ(empty.Step(0, SettingNames::LEFT_BUTTON), 0);
}

} // namespace
