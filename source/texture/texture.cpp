/*
 * Holds a texture's image layers and sampling settings, and samples and blends texels in software.
 * A sample goes through filter, which turns s and t into a column and row with texel_index and
 * reads the pixel of layer 0; compose then blends that texel into a colour. Setting layer 0
 * through image also resets the size, the texture type and the driver's texture image, so
 * constructors that need other values assign them afterwards. There are two comparisons: a
 * tolerant one for attribute equality and an exact one for checking a held copy. Render textures
 * add a size of their own over a small stand-by image.
 */
#include <qvs/texture/texture.h>

#include <qvs/base/error.h>
#include <qvs/base/error_codes.h>
#include <qvs/driver/driver.h>
#include <qvs/system/system.h>

#include <algorithm>
#include <cmath>
#include <ostream>
#include <typeinfo>

// One buffer shared by all textures: filter hands out a pointer to it, so a texel must be used or
// copied before the next call to filter on any texture.
double qvTexture::the_texel[4] = {};

void qvVellTextureImage::print(std::ostream& out, int full) const {
    qvPrintFrame frame(out, "qvVellTextureImage");
    if (image())
        image()->print(out, full);
}

qvTexture::qvTexture(const qvImage* image, qvTextureImageFormat format, qvTextureFilterType filter,
                     qvTextureWrapType wrap, qvTextureCompositionType composition, int unit,
                     double combine_factor)
    : the_format(format), the_filter(filter), the_wrap(wrap), the_composition(composition),
      the_combine_factor(combine_factor), the_unit(unit) {
    this->image(image ? image : qvS::default_texture_image());
}

qvTexture::qvTexture(const Layers& layers, const LayerTypes& layer_types,
                     qvTextureImageFormat format, qvTextureFilterType filter,
                     qvTextureWrapType wrap, qvTextureCompositionType composition, int unit,
                     double combine_factor)
    : qvTexture(nullptr, format, filter, wrap, composition, unit, combine_factor) {
    // Without layers the texture keeps the default image that the delegated constructor has set.
    if (layers.empty())
        return;
    // Setting layer 0 first takes the size and dimensionality from it.
    image(layers[0].get());
    the_layers.become(layers);
    the_layer_types.become(layer_types);
}

qvTexture::qvTexture(utCopy, const qvTexture& other)
    : the_format(other.the_format), the_filter(other.the_filter), the_wrap(other.the_wrap),
      the_composition(other.the_composition), the_s_range(other.the_s_range),
      the_t_range(other.the_t_range), the_colour_range(other.the_colour_range),
      the_combine_factor(other.the_combine_factor), the_unit(other.the_unit) {
    // This must come before the assignments below, because image resets the texture type and
    // clears the texture image.
    if (!other.the_layers.empty())
        image(other.image());
    the_layers.become(other.the_layers);
    the_layer_types.become(other.the_layer_types);
    // Layer 0 alone cannot tell a 3D or array texture from a 2D one.
    the_texture_type = other.the_texture_type;
    the_texture_image = other.the_texture_image;
}

qvGraphicalAttribute* qvTexture::static_default_value() {
    return static_base_default_value(0);
}

// The null image makes the constructor fall back on the default texture image. Each call creates a
// new object.
qvGraphicalAttribute* qvTexture::static_base_default_value(int unit) {
    return new qvTexture(nullptr, qvTEXTURE_IMAGE_RGB, qvTEXTURE_FILTER_NEAREST, qvTEXTURE_REPEAT,
                         qvTEXTURE_COMPOSITION_DECAL, unit, 0.5);
}

// Replaces layer 0 and leaves further layers alone. An image that is not a qvVellImage leaves a
// null layer and a size of 0, for which filter finds no texel. The texture image is dropped
// because it was built from the previous picture, so make_texture_image has to be called again.
void qvTexture::image(const qvImage* image) {
    if (the_layers.empty()) {
        the_layers.set_size(1);
        the_layer_types.set_size(1);
    }
    const auto* vell = dynamic_cast<const qvVellImage*>(image);
    the_layers[0] = vell;
    the_layer_types[0] = qvTX_LAYER_COLOUR;
    the_width = vell ? vell->width() : 0;
    the_height = vell ? vell->height() : 0;
    the_texture_type = the_height == 1 ? qvTEXTURE_TYPE_1D : qvTEXTURE_TYPE_2D;
    the_texture_image = nullptr;
}

// The old texture image is let go before the driver is asked for a new one, so this object does
// not hold both at the same time.
void qvTexture::make_texture_image(const qvDriver& driver) const {
    the_texture_image = nullptr;
    the_texture_image = driver.make_texture_image(image(), the_format);
}

int qvTexture::Range::excludes(double value) const {
    if (!use)
        return 0;
    return inside ? value < min || value > max : value < min && value > max;
}

// Bounds are inclusive and all three channels must lie within them. filter treats a colour inside
// the range as no texel at all.
int qvTexture::ColourRange::contains(const double* rgb) const {
    for (int i = 0; i < 3; ++i) {
        if (rgb[i] < lower[i] || rgb[i] > upper[i])
            return 0;
    }
    return 1;
}

// Turns a coordinate into a column or row from 0 to size - 1, or -1 for no texel. With a size of
// 4, 0.6 gives 2.4 and so 2. At 1.0 the column is 4, one past the end: repeating gives 0, clamping
// gives 3 and no wrapping gives -1.
int qvTexture::texel_index(double coordinate, int size, const Range& range) const {
    if (range.excludes(coordinate))
        return -1;
    // Worked in doubles, which hold every index exactly and cannot overflow.
    const double position = size * coordinate;
    // Catches coordinates that are infinite or not a number, and products that overflow;
    // converting such a value to int would be undefined.
    if (!std::isfinite(position))
        return -1;
    const double column = std::trunc(position);
    const bool clamps = the_wrap != qvTEXTURE_REPEAT;
    // Truncation goes toward zero, so both -0.1 and 0.1 give column 0 and negative coordinates
    // need their own branch. With a size of 4, -0.1 repeats to 3, and -0.3 gives column -1 and so
    // 2.
    if (coordinate < 0) {
        if (the_wrap == qvTEXTURE_NO_WRAP)
            return -1;
        if (clamps)
            return 0;
        // The column before `column`, wrapped: the remainder is taken first, so that a huge
        // column does not swallow the step back.
        return size - 1 + static_cast<int>(std::fmod(column, size));
    }
    if (column < size)
        return static_cast<int>(column);
    if (the_wrap == qvTEXTURE_NO_WRAP)
        return -1;
    return clamps ? size - 1 : static_cast<int>(std::fmod(column, size));
}

// Returns 1 when a texel was found. The pointer is set before any test, so it is valid even when 0
// is returned, though the buffer may then hold a rejected or an earlier colour. Despite its name,
// it reads the single pixel that the coordinates fall in and does not consult the_filter.
int qvTexture::filter(double s, double t, const double** texel) const {
    *texel = the_texel;
    const qvVellImage* layer = the_layers.empty() ? nullptr : image(0);
    if (!layer || the_width <= 0 || the_height <= 0)
        return 0;
    const int i = texel_index(s, the_width, the_s_range);
    if (i < 0)
        return 0;
    const int j = texel_index(t, the_height, the_t_range);
    if (j < 0)
        return 0;
    layer->get_pixel(i, j, the_texel);
    if (the_colour_range.use && the_colour_range.contains(the_texel))
        return 0;
    // Alpha is fetched only for the one format in which compose reads it.
    if (the_format == qvTEXTURE_IMAGE_RGBA)
        layer->get_alpha(i, j, &the_texel[3]);
    return 1;
}

// Changes colour in place for decal and modulate; other compositions leave it as it is.
void qvTexture::compose(const double* texel, double* colour) const {
    const bool decal = the_composition == qvTEXTURE_COMPOSITION_DECAL;
    const bool modulate = the_composition == qvTEXTURE_COMPOSITION_MODULATE;
    if (!decal && !modulate)
        return;
    switch (the_format) {
    case qvTEXTURE_IMAGE_RGB:
        for (int i = 0; i < 3; ++i)
            colour[i] = decal ? texel[i] : colour[i] * texel[i];
        return;
    // Decal mixes by the texel's alpha: with an alpha of 0.25, a texel of 1 over a colour of 0.2
    // gives 0.25 + 0.15 = 0.4. Modulate multiplies and ignores alpha.
    case qvTEXTURE_IMAGE_RGBA:
        for (int i = 0; i < 3; ++i)
            colour[i] =
                decal ? texel[i] * texel[3] + colour[i] * (1 - texel[3]) : colour[i] * texel[i];
        return;
    case qvTEXTURE_IMAGE_ALPHA:
        qvSerr(qvERR_TEXTURE_COMPOSITION_MISMATCH);
        return;
    // Luminance has one value, held in the first channel, which scales all three colour channels.
    // It has no colour to put in place of the old one, so decal reports a mismatch and leaves the
    // colour unchanged.
    case qvTEXTURE_IMAGE_LUMINANCE:
    case qvTEXTURE_IMAGE_LUMINANCE_ALPHA:
        if (decal) {
            qvSerr(qvERR_TEXTURE_COMPOSITION_MISMATCH);
            return;
        }
        for (int i = 0; i < 3; ++i)
            colour[i] *= texel[0];
        return;
    default:
        return;
    }
}

// Images are compared by identity, not by their pixels. The coordinate and colour ranges take no
// part, and the combine factor may differ by up to 1e-5; same_as_its_copy is the stricter test.
int qvTexture::texture_equal(const qvTexture& other) const {
    if (the_texture_type != other.the_texture_type || num_layers() != other.num_layers() ||
        the_format != other.the_format || the_unit != other.the_unit ||
        the_filter != other.the_filter || the_wrap != other.the_wrap ||
        the_composition != other.the_composition ||
        std::abs(the_combine_factor - other.the_combine_factor) > 1e-5)
        return 0;
    for (int layer = 0; layer < num_layers(); ++layer) {
        if (image(layer) != other.image(layer) || layer_type(layer) != other.layer_type(layer))
            return 0;
    }
    return 1;
}

// Tells whether held still matches what copying this texture now would give. Every setting is
// compared exactly, ranges and texture image included, so even a tiny change makes the copy out of
// date.
int qvTexture::same_as_its_copy(const qvTexture& held) const {
    if (typeid(*this) != typeid(held))
        return 0;
    // Only the two classes whose full state is compared here can match. Any further derived class
    // returns 0, since it might hold members that this test does not know about.
    if (typeid(*this) == typeid(qvRenderTexture)) {
        const auto &mine = static_cast<const qvRenderTexture&>(*this),
                   &theirs = static_cast<const qvRenderTexture&>(held);
        if (mine.texture_width() != theirs.texture_width() ||
            mine.texture_height() != theirs.texture_height() ||
            mine.texture_depth() != theirs.texture_depth())
            return 0;
    } else if (typeid(*this) != typeid(qvTexture)) {
        return 0;
    }
    // A copy takes its size from its first image, and a copy without layers has none.
    const qvVellImage* first = the_layers.empty() ? nullptr : image(0);
    // The size is read from the image as it is now and not from the_width and the_height, so an
    // image that has changed size since the copy was made counts as a difference.
    const int width = first ? first->width() : 0, height = first ? first->height() : 0;
    const auto same_range = [](const Range& a, const Range& b) {
        return a.use == b.use && a.inside == b.inside && a.min == b.min && a.max == b.max;
    };
    const ColourRange &colours = the_colour_range, &held_colours = held.the_colour_range;
    if (held.the_width != width || held.the_height != height ||
        held.the_texture_type != the_texture_type ||
        held.the_texture_image.get() != the_texture_image.get() || held.the_format != the_format ||
        held.the_filter != the_filter || held.the_wrap != the_wrap ||
        held.the_composition != the_composition || held.the_unit != the_unit ||
        !(held.the_combine_factor == the_combine_factor) ||
        !same_range(held.the_s_range, the_s_range) || !same_range(held.the_t_range, the_t_range) ||
        held_colours.use != colours.use ||
        !std::equal(colours.lower, colours.lower + 3, held_colours.lower) ||
        !std::equal(colours.upper, colours.upper + 3, held_colours.upper) ||
        held.num_layers() != num_layers())
        return 0;
    for (int layer = 0; layer < num_layers(); ++layer) {
        if (held.image(layer) != image(layer) || held.layer_type(layer) != layer_type(layer))
            return 0;
    }
    return 1;
}

int qvTexture::are_equal(const qvGraphicalAttribute& other) const {
    return texture_equal(peer(other));
}

namespace {

// The switch has no default, so a value outside the listed types drops through to the text at the
// end.
const char* texture_type_text(qvTextureType type) {
    switch (type) {
    case qvTEXTURE_TYPE_1D:
        return "texture is 1D";
    case qvTEXTURE_TYPE_2D:
        return "texture is 2D";
    case qvTEXTURE_TYPE_3D:
        return "texture is 3D";
    case qvTEXTURE_TYPE_1D_ARRAY:
        return "texture is array of 1D textures";
    case qvTEXTURE_TYPE_2D_ARRAY:
        return "texture is array of 2D textures";
    }
    return "texture is of unknown type";
}

// When a range is off its limits are left out, as they have no effect on sampling.
void print_range(qvPrintFrame& frame, char axis, int use, double min, double max) {
    if (!use) {
        frame.line("Not using minimum and maximum ", axis, " values for texture");
        return;
    }
    frame.line("Using minimum and maximum ", axis, " values for texture")
        .field("Minimum " + std::string(1, axis) + " is ", min)
        .field("Maximum " + std::string(1, axis) + " is ", max);
}

} // namespace

void qvTexture::print(std::ostream& out) const {
    qvPrintFrame frame(out, "qvTexture", *this);
    frame.line(texture_type_text(the_texture_type));
    if (the_texture_image) {
        frame.line("Texture image is :");
        the_texture_image->print(out, 0);
    } else {
        frame.line("Texture image is NULL");
    }
    frame.field("Image width is ", the_width)
        .field("Image height is ", the_height)
        .enum_field("Texture image format is ", the_format)
        .enum_field("Texture filter type is ", the_filter)
        .enum_field("Texture wrap type is ", the_wrap)
        .enum_field("Texture compose type is ", the_composition);
    print_range(frame, 's', the_s_range.use, the_s_range.min, the_s_range.max);
    print_range(frame, 't', the_t_range.use, the_t_range.min, the_t_range.max);
    const ColourRange& colours = the_colour_range;
    // The colour bounds are the last thing printed, so returning here skips nothing else.
    if (!colours.use) {
        frame.line("Not using lower and upper colour ranges in texture");
        return;
    }
    frame.line("Using lower and upper colour ranges in texture")
        .line("lower colour is < ", colours.lower[0], " , ", colours.lower[1], " , ",
              colours.lower[2], " > ")
        .line("upper colour is < ", colours.upper[0], " , ", colours.upper[1], " , ",
              colours.upper[2], " > ");
}

// Render textures

namespace {

// A depth above 1 decides first, whatever the height. Otherwise a height below 2 means 1D even
// when an array was asked for. So a height of 8 and a depth of 1 give an array of 1D textures if
// is_array is set, and a plain 2D texture if not.
qvTextureType render_texture_type(int height, int depth, int is_array) {
    if (depth > 1)
        return is_array ? qvTEXTURE_TYPE_2D_ARRAY : qvTEXTURE_TYPE_3D;
    if (height < 2)
        return qvTEXTURE_TYPE_1D;
    return is_array ? qvTEXTURE_TYPE_1D_ARRAY : qvTEXTURE_TYPE_2D;
}

} // namespace

qvRenderTexture::qvRenderTexture(const utString& name, int width, int height, int depth,
                                 int is_array, qvTextureImageFormat format,
                                 qvTextureFilterType filter, qvTextureWrapType wrap, int unit)
    : qvRenderTexture(name, width, height, format, filter, wrap, qvTEXTURE_COMPOSITION_DECAL, unit,
                      0.5) {
    // Both assignments must follow the delegated constructor, which sets a depth of 1 and, through
    // its image of height 2, the type 2D.
    the_texture_depth = depth;
    texture_type(render_texture_type(height, depth, is_array));
}

// The base class gets a 2 by 2 image that carries the name, so its own width and height are 2. The
// size asked for is kept apart in the_texture_width and the_texture_height, which are the ones to
// read for a render texture.
qvRenderTexture::qvRenderTexture(const utString& name, int width, int height,
                                 qvTextureImageFormat format, qvTextureFilterType filter,
                                 qvTextureWrapType wrap, qvTextureCompositionType composition,
                                 int unit, double combine_factor)
    : qvTexture(new qvVellImage(name.c_str(), 2, 2), format, filter, wrap, composition, unit,
                combine_factor),
      the_texture_width(width), the_texture_height(height), the_texture_depth(1) {}
