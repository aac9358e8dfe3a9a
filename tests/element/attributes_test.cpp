/*
 * Checks the attribute classes: what they print, how they compare and convert, and which derived
 * values follow when a setting changes. The two expect_fields() helpers compare a dump with its
 * frame plus the expected field text, in the verbose and the terse form. Dumped attributes are
 * temporaries that no handle holds, so their reference count prints as 0; those changed through
 * become() are held by a handle, to show that it leaves the count alone.
 */
#include <qvs/base/handle.h>
#include <qvs/element/attributes.h>

#include "support/printed.h"

#include <gmock/gmock.h>

#include <span>

using testing::ElementsAre;
using testing::HasSubstr;

namespace {

/// Checks the field lines of a dump that has the usual frame.
void expect_fields(const qvGraphicalAttribute& attribute, const std::string& verbose,
                   const std::string& terse) {
    const std::string head = attribute.class_name().str() + " {\nqvBase {\n";
    // The verbose frame spells out the count and the terse one gives the bare number.
    EXPECT_EQ(printed(attribute), head + "  reference count is 0\n}\n" + verbose + "}\n");
    EXPECT_EQ(printed_tersely(attribute), head + "0\n}\n" + terse + "}\n");
}

void expect_fields(const qvGraphicalAttribute& attribute, const std::string& always) {
    expect_fields(attribute, always, always);
}

TEST(AttributeDumps, GiveLabelsAndNamesWhenVerboseAndNumbersOtherwise) {
    expect_fields(qvLineStyle(qvDASH_DOT_LINE), "  qvDASH_DOT_LINE\n", "2\n");
    // 9 is none of the known paths: the verbose dump says so, while the terse one passes the
    // number through.
    expect_fields(qvATextPath(qvTextPathType{9}), "  qvTextPathType type unknown\n", "9\n");
    expect_fields(qvPickID(7), "  id is 7\n", "7\n");
    expect_fields(qvBackFaceSurfColour(3), printed(gsColour(3)), printed_tersely(gsColour(3)));
    expect_fields(qvATextAlignment(qvH_ALIGN_LEFT, qvV_ALIGN_CAP),
                  "  horiz: qvH_ALIGN_LEFT\n  verti: qvV_ALIGN_CAP\n", "1\n2\n");
    expect_fields(qvCurveApprox(qvCURVE_APPROX_DC_CHORDAL_DEV, 0.5, qvNO_MAX_LINES_CURVE_APPROX),
                  "  Approximation type: qvCURVE_APPROX_DC_CHORDAL_DEV\n  Value: 0.5\n"
                  "  max_lines_per_curve has no limit \n",
                  "0\n0.5\n-1\n");
    expect_fields(qvAddToNameSet(3), "  adding set " + printed(qvNameSet(3)),
                  printed_tersely(qvNameSet(3)));

    const std::string matrix = printed(giXform3()) + "\n";
    expect_fields(qvLocalTransform(qvXFORM_POST_CONCATENATE),
                  "  qvXformType is qvXFORM_POST_CONCATENATE\n  qvLocalTransformCoordSys is 0\n"
                  "  giXform3 is " +
                      matrix,
                  "2\n0\n" + matrix);
}

TEST(AttributeDumps, OfSomeClassesAreTheSameEitherWay) {
    expect_fields(qvCharLineWidth(0.5, qvLineWidthUnits_MM), "  0.5\n  qvLineWidthUnits_MM\n");
    expect_fields(qvACharHeight(3), "  3\n  qvA_CHAR_HEIGHT_UNITS_NPC\n");
    expect_fields(qvTextKerning(qvTEXT_KERNING_ON), "qvTEXT_KERNING_ON\n");
    // This class keeps its field labels in the terse form too.
    EXPECT_EQ(printed_tersely(qvPolygonMode(qvFACE_MODE_POINT, qvFACE_MODE_LINE, 0)),
              "qvPolygonMode {\n  the_front_mode = 2\n  the_back_mode = 1\n"
              "  the_honour_tri_cols = 0\n}\n");
    EXPECT_THAT(
        printed(qvSurfDrawStyle()),
        HasSubstr("}\nCurve Type = qvSURF_CURVE_INTERNAL {\nVisible: 0\nSharing: 1\nColour: " +
                  printed(gsColour(1, 1, 1)) +
                  "\nStyle: qvSOLID_LINE\nWidth: 1\n}\nU Internals: 1\n"));
}

TEST(AttributeDumps, OfABackFaceMaterialWrapThatOfAFrontOne) {
    EXPECT_EQ(
        printed_tersely(qvBackFaceReflectionAttributes()),
        "qvBackFaceReflectionAttributes {\nqvReflectionAttributes {\n1\n0.5\n0\n0\n0.5\n100\n" +
            printed_tersely(gsColour(1, 1, 1)) + "}\n}\n");
    EXPECT_THAT(
        printed(qvReflectionAttributes()),
        HasSubstr("}\n  emmisive colour " + printed(gsColour()) + "emissive colour zero\n}"));
}

TEST(ColourAttribute, IsBothAnElementAndAColour) {
    const qvSurfColour front(gsRGB(255, 0, 0));
    EXPECT_EQ(front.type(), qvSURF_COLOUR);
    EXPECT_EQ(front.colour().type(), qvRGB_COLOUR);

    const qvBackFaceSurfColour back(front);
    // Without a tolerance the two differ although one was made from the other; with one they
    // compare equal.
    EXPECT_FALSE(back.equal(front));
    EXPECT_TRUE(back.equal(front, 1e-5));
}

TEST(LineWidth, ConvertsOnlyMillimetresToPixels) {
    // 0.5 mm at 4 pixels per mm makes 2 pixels; a width in the default unit ignores the factor and
    // stays 0.5.
    EXPECT_EQ(qvLineWidth(0.5, qvLineWidthUnits_MM).line_width_pixels(4), 2);
    EXPECT_EQ(qvLineWidth(0.5).line_width_pixels(4), 0.5);
}

TEST(ReflectionAttributes, KeepTheirDerivedTermsInStep) {
    // Hue 60 at full saturation and value is (1, 1, 0) in RGB, so a specular factor of 0.25 gives
    // (0.25, 0.25, 0).
    const double yellow[] = {60, 1, 1};
    qvReflectionAttributes front(1, 1, 0, 0.5, 8, {qvHSV_COLOUR, yellow}, {0, 0, 0.00001});
    front.specular(0.25);
    EXPECT_THAT(std::span(front.specular_colour_x_specular(), 3), ElementsAre(0.25, 0.25, 0));
    EXPECT_TRUE(front.emissive_colour_set());
    // A component of 0.00001 counts as an emissive colour and one of 0.000009 does not, so the
    // limit lies between them.
    EXPECT_FALSE(qvReflectionAttributes(1, 1, 0, 1, 8, {}, {0, 0, 0.000009}).emissive_colour_set());

    const qvHandle back(new qvBackFaceReflectionAttributes);
    back->become(utCOPY, front);
    EXPECT_THAT(std::span(back->rgb_emissive_colour(), 3), ElementsAre(0, 0, 0.00001));
    EXPECT_TRUE(back->equal(qvBackFaceReflectionAttributes(front)));
    // become() copies the values but not the count: no handle holds the source, and the one
    // reference of this handle must stay.
    EXPECT_EQ(back->reference_count(), 1);
}

TEST(SurfDrawStyle, SetsOneCurveTypeOrAllFour) {
    qvSurfDrawStyle style(qvDEFAULT_SURF_DRAW_STYLE_VELL);
    EXPECT_TRUE(style.visible(qvSURF_CURVE_LONGIT));
    EXPECT_FALSE(style.visible(qvSURF_CURVE_INTERNAL));
    EXPECT_TRUE(style.share_line_attributes());

    // Asked without a curve type, the style answers false as soon as one type stops sharing; the
    // loops themselves still share.
    style.share_line_attributes(qvSURF_CURVE_LATERAL, 0);
    EXPECT_FALSE(style.share_line_attributes());
    EXPECT_TRUE(style.share_line_attributes(qvSURF_CURVE_LOOP));
    style.line_width(2);
    EXPECT_EQ(style.line_width(qvSURF_CURVE_INTERNAL), 2);
}

TEST(LocalTransform, HasAViewSpaceTranslationOnlyInViewCoordinates) {
    giVector3 offset(1, 2, 3);
    const qvHandle transform(new qvLocalTransform(qvXFORM_REPLACE));
    // A plain translation moves the reference point and leaves the view space offset at zero.
    transform->become(giXformTranslate, offset);
    EXPECT_EQ(transform->qreference(), giPoint3(1, 2, 3));
    EXPECT_EQ(transform->view_space_transform(), giVector3(0, 0, 0));

    transform->become(qvLOCAL_TRANSFORM_VIEW_SPACE, offset);
    EXPECT_EQ(transform->view_space_transform(), offset);
    // The type was qvXFORM_REPLACE; a view space translation changes it as well.
    EXPECT_EQ(transform->xform_type(), qvXFORM_PRE_CONCATENATE);
    EXPECT_EQ(transform->reference_count(), 1);
}

TEST(DrawQuality, MergesOnlyTheSettingsThatAreSet) {
    gsDrawQuality driver;
    driver.hardware_zbuffer(qvUSE_SOFTWARE_ZBUFFER);
    driver.pixel_rendering(qvPHONG_PIXEL_RENDERING);

    qvDrawQuality change;
    change.hardware_zbuffer(qvUSE_HARDWARE_ZBUFFER);
    // Pixel rendering is not set in the change, so the driver keeps its Phong value.
    change.vertex_pixel_rendering(qvFLAT_PIXEL_RENDERING);
    driver.merge(change);
    EXPECT_EQ(driver.hardware_zbuffer(), qvUSE_HARDWARE_ZBUFFER);
    EXPECT_EQ(driver.pixel_rendering(), qvPHONG_PIXEL_RENDERING);
    EXPECT_EQ(driver.vertex_pixel_rendering(), qvFLAT_PIXEL_RENDERING);
    EXPECT_THAT(printed(change), testing::EndsWith("  Flags set:\n    qvDQ_FLAG_HARDWARE_ZBUFFER\n"
                                                   "    qvDQ_FLAG_VERTEX_PIXEL_RENDERING\n}\n}\n"));

    // Setting the whole object marks pixel rendering as set even though its value is the default,
    // so this merge does overwrite Phong.
    change.set(gsDrawQuality());
    driver.merge(change);
    EXPECT_EQ(driver.pixel_rendering(), qvDEFAULT_PIXEL_RENDERING);
}

} // namespace
