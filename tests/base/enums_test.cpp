#include <qvs/base/enums.h>

#include "support/printed.h"

#include <gtest/gtest.h>

#include <utility>

namespace {

/// Checks that the names of the values from 0 to `count` - 1 are read back as those values.
template <class Enum, class Parser>
void expect_round_trip(int count, Parser parse, int no_match) {
    for (int value = 0; value < count; ++value)
        EXPECT_EQ(parse(printed(Enum{value}).c_str()), value) << Enum{value};

    const std::string first = printed(Enum{0});
    for (const std::string& text : {first + " ", first.substr(0, first.size() - 1), std::string()})
        EXPECT_EQ(parse(text.c_str()), no_match) << text;
    EXPECT_EQ(parse(nullptr), no_match);
}

} // namespace

TEST(Enums, PrintTheirNamesOrAnUnknownText) {
    const std::pair<std::string, const char*> cases[] = {
        {printed(qvCoord{0}), "qvWORLD"},
        {printed(qvCoord{4}), "qvDC"},
        {printed(qvCoord{5}), "unknown"},
        {printed(qvCSf{0}), "qvCSF"},
        {printed(qvLineStyleType{-1}), "qvLineStyleType type unknown"},
        {printed(qvDriverCapability{34}), "qvHAS_EXT_TEXTURE_ARRAY"},
        {printed(qvDriverType{11}), "ERROR : qvDriverType unknown"},
        {printed(qvDriverType{12}), "qvMAX_DRIVER_TYPE"},
        {printed(qvTextureCoordGenType{8}), "unknown qvTextureCoordGenType type"},
        {printed(qvTextureCoordGenType{9}), "qvCOORD_GEN_TYPE_3V_VIEW"},
        {printed(qvHardwareNurbSurf{2}), "unknown qvHardwareNurbsSurf type"},
        {printed(qvCullingMode{1}), "qvCULLING_DRAW_MODE_ENABLED\n"},
        {printed(qvCullingMode{3}), ""},
        {printed(qvVisFilterOp{3}), "Unknown qvVisFilterOp\n"},
        {printed(qvColourType{0}), "RGB_COLOUR"},
        {printed(qvColourType{4}), "qvMAX_COLOUR_TYPE"},
        {printed(qvColourType{-1}), "qvColourType unknown"},
        {printed(qvLinkState{1}), "qvLinkState_NUM_LINKS"},
        {printed(qvLinkState{-5}), "Unknown qvLinkState: -5"},
        {printed(qvGraphicalElementType{37}), "qvTEXTURE_FLAG3"},
        {printed(qvGraphicalElementType{69}), "qvSLP"},
        {printed(qvGraphicalElementType{-1}), "ERROR : qvGraphicalElementType unknown"},
    };
    for (const auto& [actual, expected] : cases)
        EXPECT_EQ(actual, expected);
}

TEST(Enums, AreReadBackFromExactlyTheirNames) {
    expect_round_trip<qvACharHeightUnits>(4, qv_string_to_achar_height_units, -1);
    expect_round_trip<qvColourType>(4, qv_string_to_colour_type, 4);
    expect_round_trip<qvCurveApproxType>(3, qv_string_to_curve_approx_type, 3);
    expect_round_trip<qvDrawQualityFlag>(16, qv_string_to_draw_quality_flag, 16);
    expect_round_trip<qvMarkerSymbol>(12, qv_string_to_marker_symbol, 12);
    expect_round_trip<qvPixelRendering>(5, qv_string_to_pixel_rendering, -1);
    expect_round_trip<qvTextKerningType>(2, qv_string_to_text_kerning_type, 1);
    expect_round_trip<qvTextPrecisionType>(3, qv_string_to_text_precision_type, 3);
    expect_round_trip<qvDriverType>(11, qv_driver_to_int, -1);
    expect_round_trip<qvGraphicalElementType>(113, qv_element_to_int, -1);
}

TEST(Enums, AreReadFromTheirOtherNames) {
    EXPECT_EQ(qv_string_to_colour_type("qvHSV_COLOUR"), qvHSV_COLOUR);
    EXPECT_EQ(qv_string_to_colour_type("rgb_colour"), qvMAX_COLOUR_TYPE);
    EXPECT_EQ(qv_string_to_draw_quality_flag("qvDQ_FLAG_HARDWARE_BEZ_SURF"), 3);
    EXPECT_EQ(qv_driver_to_int("qvGDIDriver"), 10);
    EXPECT_EQ(qv_driver_to_int("qvMAX_DRIVER_TYPE"), -1);
    EXPECT_EQ(qv_element_to_int("qvSHADER_LANGUAGE_PROGRAM"), 69);
    EXPECT_EQ(qv_element_to_int("qvFloatPolymark3"), 105);
    EXPECT_EQ(qv_element_type_to_name(qvTEXTURE1), "qvTexture1");

    qvPosType position = qvPOS_TOP;
    EXPECT_TRUE(qv_string_to_pos_type("bottom_right", position));
    EXPECT_EQ(position, qvPOS_BOTTOM_RIGHT);
    EXPECT_TRUE(qv_string_to_pos_type("qvPOS_LEFT", position));
    EXPECT_EQ(position, qvPOS_LEFT);
    EXPECT_FALSE(qv_string_to_pos_type("Right", position));
    EXPECT_EQ(position, qvPOS_BOTTOM_LEFT);
}

TEST(Enums, KnowAnApplicationsElementTypesOnlyWhileTheyAreRegistered) {
    constexpr qvGraphicalElementType gear{113};
    const qvElementNames names[] = {{gear, "appGEAR", "appGear"}};
    qv_set_registered_element_names(names);
    EXPECT_EQ(printed(gear), "appGEAR");
    EXPECT_EQ(qv_element_to_int("appGear"), 113);
    EXPECT_EQ(qv_element_type_to_name(gear), "appGear");

    qv_set_registered_element_names({});
    EXPECT_EQ(printed(gear), "ERROR : qvGraphicalElementType unknown");
    EXPECT_EQ(qv_element_to_int("appGear"), -1);
    EXPECT_EQ(qv_element_type_to_name(gear), "unknown");
}

TEST(DriverDisplayNames, AreWrittenOnlyWholeAndReadInAnyCase) {
    char name[16] = "untouched";
    EXPECT_FALSE(qv_driver_to_string(qvNATIVE_DRIVER, name, 6));
    EXPECT_FALSE(qv_driver_to_string(qvTEST_DRIVER, name, sizeof name));
    EXPECT_STREQ(name, "untouched");
    EXPECT_TRUE(qv_driver_to_string(qvNATIVE_DRIVER, name, 7));
    EXPECT_STREQ(name, "native");

    qvDriverType type{-1};
    for (int kind = qvX_DRIVER; kind <= qvNATIVE_DRIVER; ++kind) {
        EXPECT_TRUE(qv_driver_to_string(qvDriverType{kind}, name, sizeof name));
        EXPECT_TRUE(qv_string_to_driver(name, &type));
        EXPECT_EQ(type, kind);
    }
    EXPECT_TRUE(qv_string_to_driver("gDi", &type));
    EXPECT_FALSE(qv_string_to_driver("opengl", &type));
    EXPECT_FALSE(qv_string_to_driver("", &type));
    EXPECT_EQ(type, qvGDI_DRIVER);
}

TEST(VisMask, PrintsInThreeBasesAndLeavesTheStreamInDecimal) {
    std::ostringstream out;
    out << std::oct;
    print_qvVisMask(out, 0x8000001a);
    out << 10;
    EXPECT_EQ(out.str(),
              "qvVisMask {\n  10000000000000000000000000011010 0x8000001a 2147483674\n}\n10");
}
