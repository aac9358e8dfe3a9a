/*
 * Pins what a driver says about itself, both through its two query operators and in the text of
 * print. The fixture turns each answer into plain values: described() collects the list form of a
 * query, and dumped() splits the printed text into lines. The tests compare these with literal
 * entries and lines, so a changed wording, order or count of lines shows up here. A ProbeDriver
 * can also be given a table of answers, which the last test uses to see the dump follow a derived
 * driver.
 */
#include "driver/probe_driver.h"
#include "support/open_library.h"

#include <qvs/driver/capability.h>
#include <qvs/system/system.h>

#include <memory>
#include <sstream>
#include <string>

namespace {

// The window is declared before the driver built on it, so it is constructed first and destroyed
// last.
class Capabilities : public OpenLibrary {
protected:
    HeldWindow window;
    ProbeDriver driver{window};

    /// The entries of a description as (value, text) pairs.
    std::vector<std::pair<int, std::string>> described(qvDriverCapability capability) const {
        // Starts from a non-null junk address on purpose: the driver has to set the pointer even
        // when it has nothing to list. If it left the 1 in place, the unique_ptr below would try
        // to free that address.
        gsCapability* list = reinterpret_cast<gsCapability*>(1);
        const int count = driver(capability, &list);
        // The caller owns the array and frees it with delete[]. The texts are copied into strings
        // before that happens, and a null list is harmless here.
        std::unique_ptr<gsCapability[]> owned(list);
        std::vector<std::pair<int, std::string>> entries;
        // A count of 0 skips the loop, so a null list is not indexed. Each entry must have a
        // descriptor, since a std::string cannot be built from null.
        for (int i = 0; i < count; ++i)
            entries.emplace_back(list[i].value(), list[i].descriptor());
        return entries;
    }

    /// The dump's lines.
    std::vector<std::string> dumped(int depth) const {
        std::ostringstream out;
        driver.print(out, depth);
        // getline drops the line ends and yields no extra empty line for a final newline, so
        // lines.back() is the last text written.
        std::istringstream in(out.str());
        std::vector<std::string> lines;
        for (std::string line; std::getline(in, line);)
            lines.push_back(line);
        return lines;
    }
};

TEST_F(Capabilities, AnswersTheBaseQueries) {
    // Each row is a capability, the value asked about, and the answer. Value 17 for the line style
    // gets 1 although the described list below names just 0 to 5.
    const struct {
        qvDriverCapability capability;
        int value, answer;
    } cases[] = {
        {qvCAN_PICK, 0, 0},
        {qvCAN_TURN_OFF_NEAR_FAR_CLIPPING, 0, 1},
        {qvHAS_LINE_STYLE, 17, 1},
        {qvHAS_SHADING_METHOD, 2, 1},
        {qvHAS_SHADING_METHOD, 3, 0},
        {qvNUMBER_OF_PLANES, 0, 1},
        {qvCOLOUR_TABLE_SIZE, 0, 2},
        {qvCAN_DITHER, 0, 0},
        {qvNUMBER_ZBUFFER_BIT_PLANES, 0, 32},
        {qvHAS_XOR_MODE, 0, 0},
        {qvHAS_EXT_TEXTURE_ARRAY, 0, 0},
        {qvMAX_DRIVER_CAPABILITY, 0, 0},
    };
    for (const auto& test : cases)
        EXPECT_EQ(driver(test.capability, test.value), test.answer) << test.capability;
    // Without a value the answer is 1, whereas the table shows that value 3 gets 0.
    EXPECT_EQ(driver(qvHAS_SHADING_METHOD), 1);
}

TEST_F(Capabilities, DescribesEachValueByName) {
    using Entries = std::vector<std::pair<int, std::string>>;
    EXPECT_EQ(described(qvHAS_LINE_STYLE), (Entries{{0, "qvSOLID_LINE"},
                                                    {1, "qvDOTTED_LINE"},
                                                    {2, "qvDASH_DOT_LINE"},
                                                    {3, "qvSHORT_DASH_LINE"},
                                                    {4, "qvLONG_DASH_LINE"},
                                                    {5, "qvCENTRE_LINE"}}));
    // Where there is one entry, its value is the answer itself: 2 here, as in the table of base
    // queries.
    EXPECT_EQ(described(qvCOLOUR_TABLE_SIZE), (Entries{{2, "qvCOLOUR_TABLE_SIZE"}}));
    EXPECT_EQ(described(qvCAN_DITHER), (Entries{{0, "qvCANNOT_DITHER"}}));
    EXPECT_EQ(described(qvCAN_TURN_OFF_NEAR_FAR_CLIPPING),
              (Entries{{1, "qvCAN_TURN_OFF_NEAR_FAR_CLIPPING"}}));
    EXPECT_EQ(described(qvSUB_DRIVER_ID), (Entries{{0, "qvSUB_DRIVER_ID of 0"}}));
    EXPECT_EQ(described(qvHAS_FBO), (Entries{{0, "qvHAS_FBO"}}));
    EXPECT_EQ(described(qvHAS_DEPTH_CUEING), Entries{});
    EXPECT_EQ(described(qvMAX_DRIVER_CAPABILITY), Entries{});

    // The list must come back null when nothing is described, not as an empty array.
    gsCapability* list = nullptr;
    driver(qvHAS_DEPTH_CUEING, &list);
    EXPECT_EQ(list, nullptr);
}

TEST_F(Capabilities, KeepsItsOwnCopyOfADescriptor) {
    gsCapability entry;
    EXPECT_EQ(entry.descriptor(), nullptr);
    std::string text = "qvHAS_FBO";
    entry.descriptor(text.c_str());
    // Overwrites the caller's buffer after the call. An entry that had kept the pointer would now
    // read "XvHAS_FBO".
    text[0] = 'X';
    EXPECT_STREQ(entry.descriptor(), "qvHAS_FBO");
    entry.descriptor(nullptr);
    EXPECT_EQ(entry.descriptor(), nullptr);
}

TEST_F(Capabilities, DumpsAFreshDriverInWords) {
    const std::vector<std::string> lines = dumped(0);
    // Counts lines that equal the text in full, so leading and trailing spaces matter.
    const auto count = [&](const std::string& text) {
        return std::count(lines.begin(), lines.end(), text);
    };
    EXPECT_EQ(lines.front(), "qvDriver {");
    EXPECT_EQ(lines[1], "driver capabilities: ");
    EXPECT_EQ(lines[2], "Driver cannot do picking");
    EXPECT_EQ(lines[3], "Driver can turn off near/far clipping");
    EXPECT_EQ(lines[4], "Driver has line style of type qvSOLID_LINE");
    EXPECT_EQ(lines[9], "Driver has line style of type qvCENTRE_LINE");
    EXPECT_EQ(lines[12], "Driver has shading method of type qvPHONG_SHADING");
    // rfind with position 0 tests for a prefix, which leaves the end of this line open.
    EXPECT_EQ(lines[13].rfind("Driver has no shading method of type ", 0), 0u);
    EXPECT_EQ(count("Driver has 1 number of planes"), 1);
    EXPECT_EQ(count("Driver colour table size is 2"), 1);
    EXPECT_EQ(count("Driver has 32 number of zbuffer bit planes"), 1);
    EXPECT_EQ(count("Driver has no depth cueing of type qvDEPTH_CUE_EXP_TYPE"), 1);
    EXPECT_EQ(count("Driver is not a vector device"), 1);
    EXPECT_EQ(count("Unknown qvDriverCapability in qvDriver::print"), 6);
    EXPECT_EQ(count("capability is 34"), 1);
    EXPECT_EQ(count("the_max_pick_hits is 10000"), 1);
    EXPECT_EQ(count("the_pick_mode is 2"), 1);
    EXPECT_EQ(count("  e.g. can do picking in a single pass through structures"), 1);
    EXPECT_EQ(count("dc_window_int is [ 0 , 0 , 0 , 0]"), 1);
    EXPECT_EQ(count("Minimum z-buffer value from min_max_zbuffer_values() is -2147483648"), 1);
    EXPECT_EQ(count("  e.g not between calls to begin() and end()"), 1);
    EXPECT_EQ(count("  e.g constructed() has been called"), 1);
    EXPECT_EQ(lines.back(), "}");
    EXPECT_EQ(count("Camera is 0"), 0);
    // Depth 1 adds nothing to depth 0; the held objects appear from depth 2.
    EXPECT_EQ(dumped(1), lines);
}

TEST_F(Capabilities, DumpsTheHeldObjectsOnlyInDepth) {
    const std::vector<std::string> shallow = dumped(1);
    const std::vector<std::string> deep = dumped(2);
    EXPECT_GT(deep.size(), shallow.size());
    EXPECT_EQ(std::count(shallow.begin(), shallow.end(), "the_pick_aperture is 0"), 1);
    // The second occurrence is one that the deeper dump adds.
    EXPECT_EQ(std::count(deep.begin(), deep.end(), "the_pick_aperture is 0"), 2);
    EXPECT_EQ(std::count(deep.begin(), deep.end(), "the_software_zbuffer is "), 1);
    EXPECT_TRUE(std::any_of(deep.begin(), deep.end(), [](const std::string& line) {
        return line.rfind("Camera is qvCamera", 0) == 0;
    }));
}

TEST_F(Capabilities, DumpsTheFontsItDrawsWithInDepth) {
    const auto has = [](const std::vector<std::string>& lines, const std::string& text) {
        return std::find(lines.begin(), lines.end(), text) != lines.end();
    };
    EXPECT_TRUE(has(dumped(2), "the_font is 0"));
    EXPECT_TRUE(has(dumped(2), "the_m_font is 0"));
    driver.set_text_font(qvS::text_font(0));
    driver.set_marker_font(qvS::marker_font());
    const std::vector<std::string> deep = dumped(2);
    EXPECT_TRUE(has(deep, "the_font is qvTextFont {"));
    EXPECT_TRUE(has(deep, "the_m_font is qvMarkerFont {"));
    // The font's own dump replaces the 0 line instead of following it.
    EXPECT_FALSE(has(deep, "the_font is 0"));
    EXPECT_FALSE(has(dumped(1), "the_font is qvTextFont {"));
}

TEST_F(Capabilities, DumpsTheAnswersOfADerivedDriver) {
    ProbeDriver vector(window, {{qvIS_VECTOR_DEVICE, 1}, {qvCAN_PICK, 1}});
    std::ostringstream out;
    vector.print(out, 0);
    // The line ends on both sides make find match a whole line, not part of a longer one.
    EXPECT_NE(out.str().find("\nDriver can do picking\n"), std::string::npos);
    EXPECT_NE(out.str().find("\nDriver is a vector\n"), std::string::npos);
}

} // namespace
