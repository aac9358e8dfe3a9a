#pragma once

#include <qvs/base/array.h>
#include <qvs/base/handle.h>
#include <qvs/base/texture_enums.h>
#include <qvs/element/graphical_element.h>
#include <qvs/platform/utility/string.h>
#include <qvs/texture/image.h>

class qvDriver;

/// The dimensionality of a texture.
enum qvTextureType : int {
    qvTEXTURE_TYPE_1D,
    qvTEXTURE_TYPE_2D,
    qvTEXTURE_TYPE_3D,
    qvTEXTURE_TYPE_1D_ARRAY, ///< an array of one-dimensional textures
    qvTEXTURE_TYPE_2D_ARRAY, ///< an array of two-dimensional textures
};

/// What a layer of a texture is for.
enum qvTxLayerType : int { qvTX_LAYER_COLOUR, qvTX_LAYER_BUMP, qvTX_LAYER_ENVIRONMENT };

/// What a driver makes of a texture's image for drawing. It holds a reference on the image.
class qvTextureImage : public qvBase {
public:
    UT_DECLARE_TYPE(qvTextureImage, qvBase);

    const qvImage* image() const { return the_image.get(); }
    virtual void print(std::ostream& out, int full) const = 0;

protected:
    explicit qvTextureImage(const qvImage* image) : the_image(image) {}

private:
    qvCHandle<qvImage> the_image;
};

/// The device texture image of the drivers that draw textures in software.
class qvVellTextureImage : public qvTextureImage {
public:
    UT_DECLARE_TYPE(qvVellTextureImage, qvTextureImage);

    qvVellTextureImage(const qvVellImage* image, qvTextureImageFormat format)
        : qvTextureImage(image), the_format(format) {}

    qvTextureImageFormat format() const { return the_format; }
    void print(std::ostream& out, int full) const override;

private:
    qvTextureImageFormat the_format;
};

/// Paints an image onto the primitives that follow, on one of ten texture units. Its type is
/// `qvTEXTURE` plus the unit.
///
/// The image may have several layers; the software path and `filter` read layer 0 only.
class qvTexture : public qvAttributeOf<qvTexture, qvTEXTURE, qvSHADING_ATTRIBUTE> {
public:
    using Layers = qvArray<qvCHandle<qvVellImage>>;
    using LayerTypes = qvArray<qvTxLayerType>;
    static constexpr int max_units = 10;

    /// A null image stands for the system's default texture image, a 2 by 2 checker.
    qvTexture(const qvImage* image, qvTextureImageFormat format, qvTextureFilterType filter,
              qvTextureWrapType wrap, qvTextureCompositionType composition, int unit,
              double combine_factor);
    /// One image and one role for each layer. The size and dimensionality are layer 0's; with no
    /// layers, the default texture image is the one layer.
    qvTexture(const Layers& layers, const LayerTypes& layer_types, qvTextureImageFormat format,
              qvTextureFilterType filter, qvTextureWrapType wrap,
              qvTextureCompositionType composition, int unit, double combine_factor);
    /// Shares the layers and the device texture image.
    qvTexture(utCopy, const qvTexture& other);
    qvTexture(const qvTexture& other) : qvTexture(utCOPY, other) {}
    qvTexture& operator=(const qvTexture&) = delete;

    /// The default of unit 0.
    static qvGraphicalAttribute* static_default_value();
    /// The default texture of a unit: the default image, RGB, nearest, repeated, as a decal.
    static qvGraphicalAttribute* static_base_default_value(int unit);

    qvGraphicalElementType type() const override {
        return qvGraphicalElementType(qvTEXTURE + the_unit);
    }
    qvGraphicalElement* copy() const override { return copy_texture(); }
    qvGraphicalAttribute* default_value() const override {
        return static_base_default_value(the_unit);
    }
    void draw(qvRenderer* renderer) const override;
    void print(std::ostream& out) const override;

    /// Finds the texel nearest to (s, t) in layer 0 and points `texel` at its red, green, blue
    /// and alpha, which stay valid until the next call on any texture. Returns 0 for no texel:
    /// outside a range in use, beyond the image with `qvTEXTURE_NO_WRAP`, for coordinates that
    /// give no finite position, or on an empty image.
    virtual int filter(double s, double t, const double** texel) const;
    virtual int is_render_texture() const { return 0; }
    /// Combines a texel from `filter` with the red, green and blue of `colour`, in place. Reports
    /// error 2540 for a format that the composition cannot use.
    virtual void compose(const double* texel, double* colour) const;
    /// A new copy of the same class, with a count of 0.
    virtual qvTexture* copy_texture() const { return new qvTexture(utCOPY, *this); }
    /// The same dimensionality, format, filter, wrap, composition, unit and combine factor, and the
    /// same image objects in the same roles.
    virtual int texture_equal(const qvTexture& other) const;
    /// 1 when `held` is in every field what `copy_texture` would make of this texture now, down
    /// to the private ranges and the device texture image, so that the holder of an earlier copy
    /// can keep it. A texture of a class of its own, neither a plain nor a render texture, cannot
    /// tell, and gives 0.
    int same_as_its_copy(const qvTexture& held) const;

    /// Makes the image layer 0 and drops the device texture image. A null or non-Vell image
    /// leaves the layer empty.
    void image(const qvImage* image);
    const qvImage* image() const { return image(0); }
    const qvVellImage* image(int layer) const { return the_layers[layer].get(); }
    qvTxLayerType layer_type(int layer) const { return the_layer_types[layer]; }
    int num_layers() const { return the_layers.size(); }
    const Layers& layers() const { return the_layers; }

    /// Null until a driver makes one.
    const qvTextureImage* texture_image() const { return the_texture_image.get(); }
    /// Has the driver make the device texture image of layer 0 in the texture's image format, in
    /// place of the one held before. The image is the driver's cache, so a const texture keeps one
    /// too.
    void make_texture_image(const qvDriver& driver) const;

    qvTextureType texture_type() const { return the_texture_type; }
    /// Texels in a row and rows of layer 0.
    int width() const { return the_width; }
    int height() const { return the_height; }
    qvTextureImageFormat texture_image_format() const { return the_format; }
    void texture_image_format(qvTextureImageFormat format) { the_format = format; }
    qvTextureFilterType filter() const { return the_filter; }
    void filter(qvTextureFilterType filter) { the_filter = filter; }
    qvTextureWrapType wrap() const { return the_wrap; }
    void wrap(qvTextureWrapType wrap) { the_wrap = wrap; }
    qvTextureCompositionType composition() const { return the_composition; }
    /// The weight of the texture where OpenGL blends it with the colour.
    double combine_factor() const { return the_combine_factor; }
    int texture_unit() const { return the_unit; }

protected:
    void texture_type(qvTextureType type) { the_texture_type = type; }

private:
    int are_equal(const qvGraphicalAttribute& other) const override;

    /// The part of a coordinate axis that shows the texture.
    struct Range {
        int use = 0;
        int inside = 1; ///< 0 shows all but the gap between a maximum and a greater minimum
        double min = 0.0, max = 1.0;

        int excludes(double value) const;
    };

    struct ColourRange {
        int use = 0; ///< texels within the range are not shown
        double lower[3] = {0.5, 0.5, 0.5};
        double upper[3] = {1.0, 1.0, 1.0};

        int contains(const double* rgb) const;
    };

    /// The column or row of a coordinate, or -1 for none.
    int texel_index(double coordinate, int size, const Range& range) const;

    Layers the_layers;
    LayerTypes the_layer_types;
    qvTextureType the_texture_type = qvTEXTURE_TYPE_2D;
    mutable qvHandle<const qvTextureImage> the_texture_image;
    int the_width = 0;
    int the_height = 0;
    qvTextureImageFormat the_format;
    qvTextureFilterType the_filter;
    qvTextureWrapType the_wrap;
    qvTextureCompositionType the_composition;
    Range the_s_range, the_t_range;
    ColourRange the_colour_range;
    double the_combine_factor;
    int the_unit;

    static double the_texel[4];
};

/// A texture whose contents the system renders on the GPU. Layer 0 is a 2 by 2 placeholder named
/// after it; the size it declares is its own.
class qvRenderTexture : public qvTexture {
public:
    /// A depth above 1 makes a 3D texture, or an array of 2D ones when `is_array` is set; else a
    /// height below 2 makes it 1D, and `is_array` an array of 1D ones.
    qvRenderTexture(const utString& name, int width, int height, int depth, int is_array,
                    qvTextureImageFormat format, qvTextureFilterType filter, qvTextureWrapType wrap,
                    int unit);
    /// Two-dimensional, of depth 1.
    qvRenderTexture(const utString& name, int width, int height, qvTextureImageFormat format,
                    qvTextureFilterType filter, qvTextureWrapType wrap,
                    qvTextureCompositionType composition, int unit, double combine_factor);
    qvRenderTexture(utCopy, const qvRenderTexture& other)
        : qvTexture(utCOPY, other), the_texture_width(other.the_texture_width),
          the_texture_height(other.the_texture_height), the_texture_depth(other.the_texture_depth) {
    }

    qvTexture* copy_texture() const override { return new qvRenderTexture(utCOPY, *this); }
    int is_render_texture() const override { return 1; }

    int texture_width() const { return the_texture_width; }
    int texture_height() const { return the_texture_height; }
    int texture_depth() const { return the_texture_depth; }

private:
    int the_texture_width;
    int the_texture_height;
    int the_texture_depth;
};
