/*
 * Checks the text font table and the marker font that qvS shares: what they hold while the library
 * is open, what is left after a close, how fonts are stored at chosen indices and how the dump
 * lists them. Fonts go in through set_text_font and set_marker_font, from a stream or as a ready
 * object, and are read back through the static accessors. The tests rely on the fixture for an
 * open library and an error log.
 */
#include <qvs/font/font_base.h>
#include <qvs/system/system.h>

#include "support/open_library.h"

#include <gmock/gmock.h>

#include <sstream>

using testing::HasSubstr;

namespace {

class SystemFonts : public OpenLibrary {};

TEST_F(SystemFonts, HoldTheBuiltInFontsWhileOpen) {
    ASSERT_EQ(qvS::ntext_font(), 1);
    const qvTextFont* text = qvS::text_font(0);
    ASSERT_TRUE(text);
    EXPECT_EQ(text->status(), qvFONT_OK);
    EXPECT_EQ(text->glyphs().nelements(), 96);
    const qvMarkerFont* markers = qvS::marker_font();
    ASSERT_TRUE(markers);
    EXPECT_EQ(markers->status(), qvFONT_OK);
    EXPECT_EQ(markers->glyphs().nelements(), 12);

    // Another system object shares them, and they outlive it.
    { const qvS other; }
    EXPECT_EQ(qvS::text_font(0), text);
    // After the close the accessors give null and the count is 0, and a marker font set in that
    // state is not kept.
    qvSclose();
    EXPECT_EQ(qvS::text_font(0), nullptr);
    EXPECT_EQ(qvS::marker_font(), nullptr);
    EXPECT_EQ(qvS::ntext_font(), 0);
    std::istringstream in("vell * x 11 21 1 0");
    qvS::set_marker_font(in);
    EXPECT_EQ(qvS::marker_font(), nullptr);
    qvSopen();
}

TEST_F(SystemFonts, StoresFontsAtAnyIndex) {
    EXPECT_EQ(qvS::text_font(-1), nullptr);
    EXPECT_EQ(qvS::text_font(qvS::ntext_font()), nullptr);
    auto* const font = new qvTextFont(qvFONT_OLD_VELL_FORMAT, "none", "", 0, 0, 0);
    errors.take();
    // The table has one entry, so storing at 3 grows it to four and leaves 1 and 2 null. The table
    // then holds the only reference to the font.
    qvS::set_text_font(font, 3);
    EXPECT_EQ(qvS::ntext_font(), 4);
    EXPECT_EQ(qvS::text_font(1), nullptr);
    EXPECT_EQ(qvS::text_font(2), nullptr);
    EXPECT_EQ(qvS::text_font(3), font);
    EXPECT_EQ(font->reference_count(), 1);

    std::istringstream in("vell * x 11 21 1 0");
    qvS::set_text_font(in, 1);
    ASSERT_TRUE(qvS::text_font(1));
    EXPECT_EQ(qvS::text_font(1)->fixed_width(), 10);

    std::istringstream markers("vell * x 5 3 1 0");
    qvS::set_marker_font(markers);
    EXPECT_EQ(qvS::marker_font()->top(), 1);
}

TEST_F(SystemFonts, AreListedInTheDump) {
    std::ostringstream out;
    qvS::print(out, 0);
    EXPECT_THAT(out.str(), HasSubstr("Software marker font is "));
    EXPECT_THAT(out.str(), HasSubstr("\nTotal of 1 fonts in font table\nText font 0 is "));
    EXPECT_THAT(out.str(),
                HasSubstr(" with face name \"Old Vell Font\"\nqvReflectanceMapHandler {\n"));
    std::ostringstream deeper;
    qvS::print(deeper, 1);
    EXPECT_THAT(deeper.str(), HasSubstr("\nqvMarkerFont {\nqvFontBase {\n"));
    EXPECT_THAT(deeper.str(), HasSubstr("\"Old Vell Font\"\nqvTextFont {\n"));
}

} // namespace
