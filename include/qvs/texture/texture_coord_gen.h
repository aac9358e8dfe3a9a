#pragma once

#include <qvs/base/handle.h>
#include <qvs/base/texture_enums.h>
#include <qvs/element/graphical_element.h>
#include <qvs/shading/screen_polygon.h>
#include <qvs/shading/tri_feature.h>
#include <qvs/texture/texture_xform.h>

class qvCamera;
class qvShadingContext;

/// Whether a generator is between `base_begin` and `base_end`.
enum qvTextureCoordGenState : int { qvTEXTURE_COORD_GEN_IDLE, qvTEXTURE_COORD_GEN_BEGUN };

/// Decides the texture coordinates (s, t and r) of the nodes of the triangle blocks that follow,
/// on one of ten texture units, by mapping one per-node feature of the block. Its type is
/// `qvTEXTURE_COORD_GEN` plus the unit.
///
/// A generator runs in a bracket around each block: `base_begin`, `base_generate` for any
/// nodes, `base_end`. An optional texture transform moves the (s, t) that it hands out.
class qvTextureCoordGen
    : public qvAttributeOf<qvTextureCoordGen, qvTEXTURE_COORD_GEN, qvSHADING_ATTRIBUTE> {
public:
    static constexpr int max_units = 10;

    ~qvTextureCoordGen() override = default;
    qvTextureCoordGen& operator=(const qvTextureCoordGen&) = delete;

    /// The default of unit 0.
    static qvGraphicalAttribute* static_default_value();
    /// A 10 by 10 plane generator on the world's xy plane, without a texture transform.
    static qvGraphicalAttribute* static_base_default_value(int unit);

    qvGraphicalElementType type() const override {
        return qvGraphicalElementType(qvTEXTURE_COORD_GEN + the_unit);
    }
    qvGraphicalElement* copy() const override { return copy_texture_coord_gen(); }
    qvGraphicalAttribute* default_value() const override {
        return static_base_default_value(the_unit);
    }
    void draw(qvRenderer* renderer) const override;
    void print(std::ostream& out) const override;

    virtual qvTextureCoordGenType texture_coord_gen_type() const = 0;
    /// `m` with the interpolation bits of the fields that the coordinates go to, S and T.
    virtual int mask(int m) const;
    /// The number of coordinates that the shader interpolates.
    virtual int number_st() const { return 2; }
    /// Whether coordinates are valid only for the model transform they were made with.
    virtual int depends_on_model_xform() const { return 1; }
    /// Whether coordinates are valid only for the camera's world-to-view transform they were made
    /// under.
    virtual int depends_on_camera() const { return 0; }
    /// A new copy of the same class, idle and without a block, with a count of 0.
    virtual qvTextureCoordGen* copy_texture_coord_gen() const = 0;

    /// Stores what the block is drawn with and calls `begin`, which binds the feature to it.
    /// The objects must live until `base_end`.
    void base_begin(const qvCamera& camera, const giXform3& model, const qvShadingContext& context,
                    const giTriBlock& block);
    void base_end();
    /// Calls `generate`; where that gives a coordinate, also hands out the texture transform,
    /// which may be null, and which the caller applies to (s, t). Else `xform` is left alone.
    int base_generate(const gsSPolygonVertex& vertex, int node, giPoint3& str,
                      qvTextureXform** xform) const;

    qvTriFeature* feature() const { return the_feature.get(); }
    qvTextureXform* get_texture_xform() const { return the_xform.get(); }
    qvTextureXform* get_xform() const { return the_xform.get(); }
    qvTextureCoordGenState state() const { return the_state; }
    /// 0 asks callers to make the coordinates again at every draw instead of keeping them.
    int cache_coords() const { return the_cache_coords; }
    void cache_coords(int on) { the_cache_coords = on; }
    int texture_unit() const { return the_unit; }

    const qvCamera* camera() const { return the_camera; }
    const giXform3* model_xform() const { return the_model; }
    const qvShadingContext* shading_context() const { return the_context; }
    const giTriBlock* tri_block() const { return the_block; }

protected:
    /// Holds a reference on the feature, which must not be null, and on the transform, if any.
    qvTextureCoordGen(qvTriFeature* feature, qvTextureXform* xform, int unit);
    /// Shares the feature and copies the transform's list, but not its steps; the copy has no
    /// block and has not begun.
    qvTextureCoordGen(utCopy, const qvTextureCoordGen& other);
    qvTextureCoordGen(const qvTextureCoordGen& other) : qvTextureCoordGen(utCOPY, other) {}

    /// Binds the feature to the current block.
    virtual void begin();
    /// Writes s, t and r of a node and returns 1, or returns 0 where the node has none. A
    /// negative node asks for the normal to come from the vertex.
    virtual int generate(const gsSPolygonVertex& vertex, int node, giPoint3& str) const = 0;
    virtual void end() {}

    /// Whether the current block has the feature, so that it can be read.
    bool feature_ready() const { return the_feature_ready; }
    /// The feature as the family that the subclass gave.
    template <class Feature>
    Feature& feature_as() const {
        return static_cast<Feature&>(*the_feature);
    }
    /// The same kind of feature, unit and texture transform.
    int texture_coord_gen_equal(const qvTextureCoordGen& other) const;
    /// `other` as a generator of this kind, or null: its type must be a generator's.
    template <class Generator>
    static const Generator* same_kind(const qvGraphicalAttribute& other,
                                      qvTextureCoordGenType kind) {
        const int code = other.type();
        if (code < qvTEXTURE_COORD_GEN || code >= qvTEXTURE_COORD_GEN + max_units)
            return nullptr;
        const auto& generator = static_cast<const qvTextureCoordGen&>(other);
        return generator.texture_coord_gen_type() == kind
                   ? static_cast<const Generator*>(&generator)
                   : nullptr;
    }

private:
    const qvCamera* the_camera = nullptr;
    const giXform3* the_model = nullptr;
    const qvShadingContext* the_context = nullptr;
    const giTriBlock* the_block = nullptr;
    qvHandle<qvTriFeature> the_feature;
    qvHandle<qvTextureXform> the_xform;
    qvTextureCoordGenState the_state = qvTEXTURE_COORD_GEN_IDLE;
    int the_cache_coords = 1;
    int the_unit;
    bool the_feature_ready = false;
};

/// Gives the generator class `Self`, derived from `Base`, its kind and its copy.
template <class Self, qvTextureCoordGenType Kind, class Base = qvTextureCoordGen>
class qvTextureCoordGenOf : public Base {
public:
    qvTextureCoordGenType texture_coord_gen_type() const override { return Kind; }
    qvTextureCoordGen* copy_texture_coord_gen() const override {
        return new Self(utCOPY, static_cast<const Self&>(*this));
    }

protected:
    using Base::Base;
};
