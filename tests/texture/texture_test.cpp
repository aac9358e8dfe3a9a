/*
 * Checks how textures look up a texel, blend it into a colour, compare, copy, print and register
 * their defaults. The fixture owns one image of four known texels, and `row_texture` wraps it in a
 * texture built for the case at hand, so a lookup can be read back as a column number. Lookups
 * hand out a pointer to texel components instead of a copy, which several tests depend on. Tests
 * that compose colours drain the fixture's error list after each case, so that one case cannot
 * colour the next. The last tests check the type records that link a type code to its class and
 * default.
 */
#include <qvs/base/error_codes.h>
#include <qvs/texture/texture.h>
#include <qvs/texture/texture_flag.h>
#include <qvs/texture/texture_units.h>

#include "support/open_library.h"
#include "support/printed.h"

#include <gmock/gmock.h>

#include <cmath>
#include <limits>
#include <memory>

namespace {

using testing::ElementsAre;
using testing::HasSubstr;

// Not-a-number compares false with everything, so it would slip through a plain range check; the
// wrap cases use it to demand an explicit answer.
constexpr double nan = std::numeric_limits<double>::quiet_NaN();
constexpr double inf = std::numeric_limits<double>::infinity();
// Negative, so it cannot be mistaken for a column, which runs from 0 to 3.
constexpr int none = -1;
/// A literal 0 would also be a null image.
constexpr int first_layer = 0;

// The initialiser of `row` runs before the constructor body, so the loop there already has an
// image to write to. Textures are given the raw pointer, while the handle keeps the image for the
// whole test.
class Textures : public OpenLibrary {
protected:
    /// A row of four texels whose red is the column number, and whose alpha is 10 times it.
    Textures() {
        for (int x = 0; x < 4; ++x)
            row->set_pixel(x, 0, static_cast<unsigned char>(x), 0, 0,
                           static_cast<unsigned char>(10 * x));
    }

    /// The column that `filter` picks at (s, 0.5), or `none`.
    static int column_at(const qvTexture& texture, double s) {
        const double* texel = nullptr;
        // A failed lookup must be told apart by the return value, not by the pointer: with an
        // empty image the pointer is set although the lookup fails.
        if (!texture.filter(s, 0.5, &texel))
            return none;
        // Components come back as byte / 255. Rounding is needed because 3 / 255.0 * 255 may fall
        // a hair below 3, and a cast alone would then give column 2.
        return static_cast<int>(std::lround(texel[0] * 255));
    }

    // The trailing 0 and 0.5 are the texture unit and the combine factor. RGB is the default
    // format, so alpha is looked up only where a test asks for RGBA.
    qvTexture row_texture(qvTextureWrapType wrap,
                          qvTextureImageFormat format = qvTEXTURE_IMAGE_RGB) const {
        return {row.get(), format, qvTEXTURE_FILTER_NEAREST, wrap, qvTEXTURE_COMPOSITION_DECAL,
                0,         0.5};
    }

    qvHandle<qvVellImage> row{new qvVellImage("row", 4, 1)};
};

TEST_F(Textures, FindTheNearestTexelByEachWrapMode) {
    struct Case {
        qvTextureWrapType wrap;
        double s;
        int column;
    };
    // With four columns, s = 0.3 gives 1.2 and so column 1. Repeat drops whole periods: 2.6
    // becomes 0.6, then 2.4, column 2, and -0.1 becomes 0.9, column 3. Whole numbers differ by
    // sign: 1.0 gives column 0, but -1.0 and -0x1p60 give 3. No-wrap accepts 0.99 and refuses 1.0.
    // Clamping works at 1e300, but 1e308 times 4 overflows to infinity, so that lookup is expected
    // to fail like the infinite ones.
    const Case cases[] = {
        {qvTEXTURE_REPEAT, 0.3, 1},       {qvTEXTURE_REPEAT, 1.0, 0},
        {qvTEXTURE_REPEAT, -0.1, 3},      {qvTEXTURE_REPEAT, -1.0, 3},
        {qvTEXTURE_REPEAT, 2.6, 2},       {qvTEXTURE_REPEAT, -0.0, 0},
        {qvTEXTURE_REPEAT, 0x1p60, 0},    {qvTEXTURE_REPEAT, -0x1p60, 3},
        {qvTEXTURE_CLAMP, 1.0, 3},        {qvTEXTURE_CLAMP, -0.5, 0},
        {qvTEXTURE_CLAMP, 1e300, 3},      {qvTEXTURE_CLAMP, -1e300, 0},
        {qvTEXTURE_NO_WRAP, 0.99, 3},     {qvTEXTURE_NO_WRAP, 1.0, none},
        {qvTEXTURE_NO_WRAP, -0.01, none}, {qvTEXTURE_CLAMP_TO_EDGE, 7.0, 3},
        {qvTEXTURE_CLAMP, nan, none},     {qvTEXTURE_REPEAT, inf, none},
        {qvTEXTURE_REPEAT, -inf, none},   {qvTEXTURE_CLAMP, 1e308, none},
    };
    for (const Case& c : cases)
        EXPECT_EQ(column_at(row_texture(c.wrap), c.s), c.column) << c.wrap << " at " << c.s;

    const double* texel = nullptr;
    // The second coordinate is held to the same rule as the first, even though this image has a
    // single row. 1e308 * 10 overflows to infinity.
    EXPECT_FALSE(row_texture(qvTEXTURE_REPEAT).filter(0.5, nan, &texel));
    EXPECT_FALSE(row_texture(qvTEXTURE_REPEAT).filter(0.5, 1e308 * 10, &texel));
}

TEST_F(Textures, FindNoTexelInAnEmptyImage) {
    // Zero width and height leave no column to wrap into, so the lookup must fail before it scales
    // or takes a remainder by the size.
    const qvHandle<qvVellImage> empty(new qvVellImage("empty", 0, 0));
    const qvTexture texture(empty.get(), qvTEXTURE_IMAGE_RGB, qvTEXTURE_FILTER_NEAREST,
                            qvTEXTURE_REPEAT, qvTEXTURE_COMPOSITION_DECAL, 0, 0.5);
    const double* texel = nullptr;
    EXPECT_FALSE(texture.filter(0.5, 0.5, &texel));
    // The pointer is still set on this failure, so a caller that ignores the result does not read
    // through null.
    EXPECT_NE(texel, nullptr);
    // The failed lookup leaves nothing behind that disturbs the next one: 0.5 * 4 is column 2.
    EXPECT_EQ(column_at(row_texture(qvTEXTURE_REPEAT), 0.5), 2);
}

TEST_F(Textures, WithoutAnImageShowTheDefaultChecker) {
    // The factory returns a new object that the caller owns, typed as the base class; hence the
    // smart pointer and the cast below.
    const std::unique_ptr<qvGraphicalAttribute> made(qvTexture::static_default_value());
    const auto& texture = static_cast<const qvTexture&>(*made);
    EXPECT_EQ(texture.image(), qvS::default_texture_image());
    const double* texel = nullptr;
    // Copies the three colour components at once, because the next lookup may overwrite the texel
    // that the pointer refers to.
    const auto colour_at = [&](double s, double t) {
        EXPECT_TRUE(texture.filter(s, t, &texel));
        return std::vector<double>(texel, texel + 3);
    };
    // The checker is two texels wide, so 0.25 and 0.75 hit the middle of a texel in either
    // direction. Equal indices give black, unequal ones white.
    EXPECT_THAT(colour_at(0.25, 0.25), ElementsAre(0, 0, 0));
    EXPECT_THAT(colour_at(0.75, 0.25), ElementsAre(1, 1, 1));
    EXPECT_THAT(colour_at(0.25, 0.75), ElementsAre(1, 1, 1));
    EXPECT_THAT(colour_at(0.75, 0.75), ElementsAre(0, 0, 0));
    EXPECT_EQ(texture.texture_type(), qvTEXTURE_TYPE_2D);
    EXPECT_EQ(texture.width(), 2);
}

TEST_F(Textures, GiveAlphaOnlyInTheRGBAFormat) {
    const double* texel = nullptr;
    // 0.8 * 4 = 3.2 selects column 3, whose alpha was stored as 30.
    ASSERT_TRUE(row_texture(qvTEXTURE_CLAMP, qvTEXTURE_IMAGE_RGBA).filter(0.8, 0, &texel));
    EXPECT_DOUBLE_EQ(texel[3], 30 / 255.0);
    // Column 1 has alpha 10, yet 30 is expected below: an RGB lookup writes three components and
    // leaves the fourth. The two lookups go through different temporary textures, so the texel
    // storage is shared between textures and outlives them. Code must not read `texel[3]` after a
    // lookup in a format without alpha.
    ASSERT_TRUE(row_texture(qvTEXTURE_CLAMP).filter(0.3, 0, &texel));
    EXPECT_DOUBLE_EQ(texel[0], 1 / 255.0);
    EXPECT_DOUBLE_EQ(texel[3], 30 / 255.0) << "left as the last lookup left it";
}

TEST_F(Textures, ComposeTexelAndColourByCompositionAndFormat) {
    struct Case {
        qvTextureCompositionType composition;
        qvTextureImageFormat format;
        std::vector<double> colour;
        bool mismatch;
    };
    const double texel[4] = {0.5, 0.25, 1.0, 0.5};
    // All cases start from the colour (0.4, 0.4, 0.6). Decal with alpha blends: 0.5 * 0.5 + 0.4 *
    // 0.5 = 0.45 for red. Modulate multiplies by component: 0.4 * 0.25 = 0.1 for green. The
    // luminance formats multiply all three by the first component, so blue is 0.6 * 0.5 = 0.3. The
    // remaining cases leave the colour alone; some of them report a mismatch, while combine and
    // the depth format stay silent.
    const Case cases[] = {
        {qvTEXTURE_COMPOSITION_DECAL, qvTEXTURE_IMAGE_RGB, {0.5, 0.25, 1.0}, false},
        {qvTEXTURE_COMPOSITION_DECAL, qvTEXTURE_IMAGE_RGBA, {0.45, 0.325, 0.8}, false},
        {qvTEXTURE_COMPOSITION_MODULATE, qvTEXTURE_IMAGE_RGB, {0.2, 0.1, 0.6}, false},
        {qvTEXTURE_COMPOSITION_MODULATE, qvTEXTURE_IMAGE_RGBA, {0.2, 0.1, 0.6}, false},
        {qvTEXTURE_COMPOSITION_MODULATE, qvTEXTURE_IMAGE_LUMINANCE, {0.2, 0.2, 0.3}, false},
        {qvTEXTURE_COMPOSITION_MODULATE, qvTEXTURE_IMAGE_LUMINANCE_ALPHA, {0.2, 0.2, 0.3}, false},
        {qvTEXTURE_COMPOSITION_MODULATE, qvTEXTURE_IMAGE_ALPHA, {0.4, 0.4, 0.6}, true},
        {qvTEXTURE_COMPOSITION_DECAL, qvTEXTURE_IMAGE_ALPHA, {0.4, 0.4, 0.6}, true},
        {qvTEXTURE_COMPOSITION_DECAL, qvTEXTURE_IMAGE_LUMINANCE, {0.4, 0.4, 0.6}, true},
        {qvTEXTURE_COMPOSITION_COMBINE, qvTEXTURE_IMAGE_RGB, {0.4, 0.4, 0.6}, false},
        {qvTEXTURE_COMPOSITION_DECAL, qvTEXTURE_IMAGE_DEPTH, {0.4, 0.4, 0.6}, false},
    };
    for (const Case& c : cases) {
        const qvTexture texture(row.get(), c.format, qvTEXTURE_FILTER_NEAREST, qvTEXTURE_CLAMP,
                                c.composition, 0, 0.5);
        // `compose` works in place, so the starting colour is set afresh for each case.
        double colour[3] = {0.4, 0.4, 0.6};
        texture.compose(texel, colour);
        for (int i = 0; i < 3; ++i)
            EXPECT_DOUBLE_EQ(colour[i], c.colour[i]) << c.composition << ", " << c.format;
        // Taking the errors also has to empty the list: the silent combine case follows three
        // mismatches and expects none.
        EXPECT_EQ(errors.take(), c.mismatch ? std::vector{int{qvERR_TEXTURE_COMPOSITION_MISMATCH}}
                                            : std::vector<int>())
            << c.composition << ", " << c.format;
    }
}

TEST_F(Textures, EqualTheirCopiesAndDifferInEveryComparedField) {
    // Same name and size as `row`, but another object. A texture over it must compare as
    // different, so images are compared by identity.
    const qvHandle<qvVellImage> other_row(new qvVellImage("row", 4, 1));
    const qvTexture texture(row.get(), qvTEXTURE_IMAGE_RGBA, qvTEXTURE_FILTER_LINEAR,
                            qvTEXTURE_NO_WRAP, qvTEXTURE_COMPOSITION_MODULATE, 7, 0.25);
    const std::unique_ptr<qvGraphicalElement> copy(texture.copy());
    // The unit is part of the type: unit 7 makes the copy's type `qvTEXTURE7`.
    EXPECT_EQ(copy->type(), qvTEXTURE7);
    EXPECT_TRUE(texture.equal(static_cast<const qvGraphicalAttribute&>(*copy)));

    qvTexture::Layers layers;
    layers.append(row.get());
    layers.append(other_row.get());
    qvTexture::LayerTypes roles;
    roles.append(qvTX_LAYER_COLOUR);
    roles.append(qvTX_LAYER_BUMP);
    const qvTexture layered(layers, roles, qvTEXTURE_IMAGE_RGBA, qvTEXTURE_FILTER_LINEAR,
                            qvTEXTURE_NO_WRAP, qvTEXTURE_COMPOSITION_MODULATE, 7, 0.25);
    // `layered` was built from this list before the change and must have kept its own roles;
    // otherwise it would equal `other_roles` further down.
    roles[1] = qvTX_LAYER_ENVIRONMENT;
    const qvTexture other_roles(layers, roles, qvTEXTURE_IMAGE_RGBA, qvTEXTURE_FILTER_LINEAR,
                                qvTEXTURE_NO_WRAP, qvTEXTURE_COMPOSITION_MODULATE, 7, 0.25);

    // Starts from an exact copy and changes one setting, so a failed comparison below can be
    // blamed on that setting alone.
    const auto with = [&](auto change) {
        auto changed = std::make_unique<qvTexture>(utCOPY, texture);
        change(*changed);
        return changed;
    };
    // Composition and combine factor are varied by building a texture anew with one argument
    // changed. The last entry has the same settings as `texture` but two layers instead of one.
    const std::unique_ptr<qvTexture> different[] = {
        with([](qvTexture& t) { t.filter(qvTEXTURE_FILTER_NEAREST); }),
        with([](qvTexture& t) { t.wrap(qvTEXTURE_REPEAT); }),
        with([](qvTexture& t) { t.texture_image_format(qvTEXTURE_IMAGE_RGB); }),
        with([&](qvTexture& t) { t.image(other_row.get()); }),
        std::make_unique<qvTexture>(row.get(), qvTEXTURE_IMAGE_RGBA, qvTEXTURE_FILTER_LINEAR,
                                    qvTEXTURE_NO_WRAP, qvTEXTURE_COMPOSITION_DECAL, 7, 0.25),
        std::make_unique<qvTexture>(row.get(), qvTEXTURE_IMAGE_RGBA, qvTEXTURE_FILTER_LINEAR,
                                    qvTEXTURE_NO_WRAP, qvTEXTURE_COMPOSITION_MODULATE, 7, 0.5),
        std::make_unique<qvTexture>(utCOPY, layered),
    };
    for (const auto& changed : different)
        EXPECT_FALSE(texture.texture_equal(*changed)) << printed(*changed);
    // 0.25 + 4e-6 is within the tolerance, whereas the 0.5 used in the list above is far outside
    // it. Equality with a tolerance is not transitive, so it cannot serve as a key for grouping
    // textures.
    EXPECT_TRUE(layered.texture_equal(qvTexture(utCOPY, layered)));
    EXPECT_TRUE(texture.texture_equal(qvTexture(row.get(), qvTEXTURE_IMAGE_RGBA,
                                                qvTEXTURE_FILTER_LINEAR, qvTEXTURE_NO_WRAP,
                                                qvTEXTURE_COMPOSITION_MODULATE, 7, 0.25 + 4e-6)))
        << "combine factors within 1e-5 are equal";
    EXPECT_FALSE(layered.texture_equal(other_roles));
    // This goes through `equal`, which also takes the type into account; 6 instead of 7 is the
    // sole difference.
    EXPECT_FALSE(
        texture.equal(qvTexture(row.get(), qvTEXTURE_IMAGE_RGBA, qvTEXTURE_FILTER_LINEAR,
                                qvTEXTURE_NO_WRAP, qvTEXTURE_COMPOSITION_MODULATE, 6, 0.25)))
        << "another unit is another type";
}

TEST_F(Textures, TakeTheirSizeAndDimensionalityFromLayerZero) {
    qvTexture::Layers layers;
    layers.append(row.get());
    qvTexture::LayerTypes roles;
    roles.append(qvTX_LAYER_BUMP);
    const qvTexture layered(layers, roles, qvTEXTURE_IMAGE_RGB, qvTEXTURE_FILTER_NEAREST,
                            qvTEXTURE_CLAMP, qvTEXTURE_COMPOSITION_DECAL, 1, 0.5);
    // Width and height come from the row image, and a height of 1 makes the texture
    // one-dimensional. The bump role does not stop layer 0 from being looked up.
    EXPECT_EQ(layered.width(), 4);
    EXPECT_EQ(layered.height(), 1);
    EXPECT_EQ(layered.texture_type(), qvTEXTURE_TYPE_1D);
    EXPECT_EQ(layered.layer_type(first_layer), qvTX_LAYER_BUMP);
    EXPECT_EQ(column_at(layered, 0.9), 3);

    // An empty layer list still yields one layer, holding the default checker, so layer 0 exists
    // for callers that use it without checking.
    const qvTexture no_layers(qvTexture::Layers(), qvTexture::LayerTypes(), qvTEXTURE_IMAGE_RGB,
                              qvTEXTURE_FILTER_NEAREST, qvTEXTURE_CLAMP,
                              qvTEXTURE_COMPOSITION_DECAL, 1, 0.5);
    EXPECT_EQ(no_layers.num_layers(), 1);
    EXPECT_EQ(no_layers.image(), qvS::default_texture_image());

    qvTexture texture(nullptr, qvTEXTURE_IMAGE_RGB, qvTEXTURE_FILTER_NEAREST, qvTEXTURE_CLAMP,
                      qvTEXTURE_COMPOSITION_DECAL, 0, 0.5);
    // Dimensionality must be worked out again when an image is set later, not just on
    // construction.
    texture.image(row.get());
    EXPECT_EQ(texture.texture_type(), qvTEXTURE_TYPE_1D);
}

TEST_F(Textures, RenderTexturesKeepTheirTypeAndSizeWhenCopied) {
    struct Case {
        int width, height, depth, is_array;
        qvTextureType type;
    };
    // The type follows from the sizes and the array flag. A depth of 4 means a 2D array with the
    // flag and a 3D texture without it. At depth 1, a height of 8 means a 1D array with the flag
    // and a 2D texture without it.
    const Case cases[] = {
        {64, 64, 4, 1, qvTEXTURE_TYPE_2D_ARRAY}, {64, 64, 4, 0, qvTEXTURE_TYPE_3D},
        {64, 1, 1, 0, qvTEXTURE_TYPE_1D},        {64, 8, 1, 1, qvTEXTURE_TYPE_1D_ARRAY},
        {64, 8, 1, 0, qvTEXTURE_TYPE_2D},
    };
    for (const Case& c : cases) {
        const qvRenderTexture texture(utString("target"), c.width, c.height, c.depth, c.is_array,
                                      qvTEXTURE_IMAGE_RGBA, qvTEXTURE_FILTER_LINEAR,
                                      qvTEXTURE_CLAMP, 2);
        // Copying through the base pointer must keep the derived class, or the cast to
        // `qvRenderTexture` below would be invalid.
        const std::unique_ptr<qvTexture> copy(texture.copy_texture());
        EXPECT_EQ(copy->texture_type(), c.type) << c.width << " " << c.height << " " << c.depth;
        EXPECT_TRUE(copy->is_render_texture());
        const auto& render_copy = static_cast<const qvRenderTexture&>(*copy);
        EXPECT_EQ(render_copy.texture_height(), c.height);
        EXPECT_EQ(render_copy.texture_depth(), c.depth);
        // `width()` describes the 2-wide image that stands in for the target, not the 64 given;
        // the target's own sizes are read through the `texture_` methods. The copy shares that
        // image instead of duplicating it.
        EXPECT_EQ(copy->width(), 2) << "the placeholder's";
        EXPECT_STREQ(copy->image(first_layer)->name(), "target");
        EXPECT_EQ(copy->image(first_layer), texture.image(first_layer));
    }
}

TEST_F(Textures, PrintTheirSettings) {
    const std::string text = printed(row_texture(qvTEXTURE_NO_WRAP));
    // Starts with the closing brace of the base part, which fixes the order: base first, then
    // these lines without a gap.
    EXPECT_THAT(text, HasSubstr("}\ntexture is 1D\nTexture image is NULL\nImage width is 4\n"
                                "Image height is 1\nTexture image format is qvTEXTURE_IMAGE_RGB\n"
                                "Texture filter type is qvTEXTURE_FILTER_NEAREST\n"
                                "Texture wrap type is qvTEXTURE_NO_WRAP\n"));
    EXPECT_THAT(text, HasSubstr("Not using minimum and maximum t values for texture\n"
                                "Not using lower and upper colour ranges in texture\n}\n"));
    // Searching backwards from position 0 can match nowhere but at the start, so this tests a
    // prefix.
    EXPECT_EQ(text.rfind("qvTexture {\nqvBase {\n", 0), 0u);

    const qvVellTextureImage device(row.get(), qvTEXTURE_IMAGE_RGB);
    // One reference from the fixture's handle and one from `device`; the temporary texture printed
    // above no longer holds any.
    EXPECT_EQ(row->reference_count(), 2);
    std::ostringstream out;
    device.print(out, 0);
    EXPECT_THAT(out.str(), HasSubstr("qvVellTextureImage {\nqvVellImage {\n  Name:   row\n"));
}

TEST(TextureFlag, ComparesTheValueAsStoredAndTheUnit) {
    const qvTextureFlag on(1, 3);
    EXPECT_EQ(on.type(), qvTEXTURE_FLAG3);
    EXPECT_EQ(on.class_name(), utString("qvTextureFlag"));
    EXPECT_TRUE(on.equal(qvTextureFlag(1, 3)));
    // 2 and 1 are both "on", but the stored number is what counts.
    EXPECT_FALSE(on.equal(qvTextureFlag(2, 3)));
    EXPECT_FALSE(on.equal(qvTextureFlag(1, 4)));
    const std::unique_ptr<qvGraphicalElement> copy(on.copy());
    EXPECT_TRUE(on.equal(static_cast<const qvGraphicalAttribute&>(*copy)));
    // The terse form gives bare values in a fixed order, the flag's value before its unit, so
    // swapping them would show here.
    EXPECT_EQ(printed_tersely(on), "qvTextureFlag {\nqvBase {\n0\n}\n1\n3\n}\n");
    EXPECT_THAT(printed(on), HasSubstr("the_flag: 1\ntexture_unit: 3\n}\n"));
}

/// The tag classes of units 1 to 9 name their unit's record and default.
TEST(TextureUnitTags, NameTheRecordAndDefaultOfTheirUnit) {
    EXPECT_EQ(qvTexture3::class_name(), "qvTexture3");
    EXPECT_EQ(qvTexture3::type_name(), "qvTEXTURE3");
    // Codes are a base plus the unit. 43 for unit 9 puts the flags' base at 34, 45 for unit 1 puts
    // the coordinate generators' at 44, and 57 for unit 3 puts the textures' at 54. Renumbering
    // the types breaks these checks.
    EXPECT_EQ(qvTextureFlag9::qv_dynamic_type().type(), 43);
    EXPECT_EQ(qvTextureCoordGen1::s_qv_type_id.class_name(), "qvTextureCoordGen1");
    const std::unique_ptr<qvGraphicalAttribute> texture(qvTexture3::default_value());
    EXPECT_EQ(texture->type(), 57);
    const std::unique_ptr<qvGraphicalAttribute> planar(qvTextureCoordGen1::static_default_value());
    EXPECT_EQ(static_cast<const qvTextureCoordGen&>(*planar).texture_coord_gen_type(),
              qvCOORD_GEN_TYPE_PLANE);
    EXPECT_EQ(planar->type(), 45);
}

/// Each unit's default comes from its own type record.
TEST_F(Textures, HaveADefaultForEachTypeAndUnit) {
    for (int unit = 0; unit < qvTexture::max_units; ++unit) {
        // The table is indexed by type code, so the codes of a family must be consecutive over the
        // units.
        for (const int base : {qvTEXTURE_FLAG, qvTEXTURE_COORD_GEN, qvTEXTURE}) {
            const qvGraphicalElementTypeID& record = qv_element_records.by_code[base + unit];
            // Stops the test here, since calling a null function pointer on the next line would
            // crash it.
            ASSERT_NE(record.default_attribute_func_ptr(), nullptr) << base + unit;
            const std::unique_ptr<qvGraphicalAttribute> made(record.default_attribute_func_ptr()());
            // Fails if a unit's record was given another unit's factory: the object would then
            // carry the wrong code.
            EXPECT_EQ(made->type(), base + unit);
            EXPECT_EQ(made->att_type(), qvSHADING_ATTRIBUTE);
            // The virtual route must give the same default as the route through the record.
            const std::unique_ptr<qvGraphicalAttribute> again(made->default_value());
            EXPECT_TRUE(made->equal(*again)) << base + unit;
        }
        const std::unique_ptr<qvGraphicalAttribute> flag(
            qv_element_records.by_code[qvTEXTURE_FLAG + unit].default_attribute_func_ptr()());
        EXPECT_EQ(static_cast<const qvTextureFlag&>(*flag).value(), 0);
    }
}

} // namespace
