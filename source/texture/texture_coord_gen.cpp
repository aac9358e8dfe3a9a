/*
 * Brackets the generation of texture coordinates for a triangle block and passes each vertex to
 * the generate() of the concrete generator. base_begin() stores the camera, model, context and
 * block, then begin() checks the feature out of the block. base_generate() runs once per vertex
 * and hands back the transform for the caller to apply, and base_end() closes the bracket.
 */
#include <qvs/texture/texture_coord_gen.h>

#include <qvs/texture/projection_generators.h>

#include <ostream>

qvTextureCoordGen::qvTextureCoordGen(qvTriFeature* feature, qvTextureXform* xform, int unit)
    : the_feature(feature), the_xform(xform), the_unit(unit) {}

// The copy gets a transform list of its own, or none where the other has none. Block and state are
// not carried over, so the copy needs its own base_begin() before it reads from a block.
qvTextureCoordGen::qvTextureCoordGen(utCopy, const qvTextureCoordGen& other)
    : the_camera(other.the_camera), the_model(other.the_model), the_context(other.the_context),
      the_feature(other.the_feature),
      the_xform(other.the_xform ? new qvTextureXform(utCOPY, *other.the_xform) : nullptr),
      the_cache_coords(other.the_cache_coords), the_unit(other.the_unit) {}

qvGraphicalAttribute* qvTextureCoordGen::static_default_value() {
    return static_base_default_value(0);
}

qvGraphicalAttribute* qvTextureCoordGen::static_base_default_value(int unit) {
    const giWorkplane3 xy_plane(giORIGIN, {0, 0, 1}, {0, 1, 0});
    return new qvTextureCoordGenPlane(xy_plane, 10.0, 10.0, nullptr, unit);
}

int qvTextureCoordGen::mask(int m) const {
    return m | gsSPolygon::imask(qvSPOLYGON_MASK_S) | gsSPolygon::imask(qvSPOLYGON_MASK_T);
}

void qvTextureCoordGen::base_begin(const qvCamera& camera, const giXform3& model,
                                   const qvShadingContext& context, const giTriBlock& block) {
    // Only addresses are kept, so the four arguments must outlive the calls up to base_end(). They
    // are set before begin(), which reads the_block.
    the_camera = &camera;
    the_model = &model;
    the_context = &context;
    the_block = &block;
    the_state = qvTEXTURE_COORD_GEN_BEGUN;
    the_feature_ready = false;
    begin();
}

void qvTextureCoordGen::base_end() {
    the_state = qvTEXTURE_COORD_GEN_IDLE;
    end();
}

void qvTextureCoordGen::begin() {
    the_feature_ready = the_block && the_feature->checkout_feature(*the_block);
}

int qvTextureCoordGen::base_generate(const gsSPolygonVertex& vertex, int node, giPoint3& str,
                                     qvTextureXform** xform) const {
    const int generated = generate(vertex, node, str);
    // *xform is written only on success, so callers set it to null first and read null as nothing
    // to apply.
    if (generated)
        *xform = the_xform.get();
    return generated;
}

int qvTextureCoordGen::texture_coord_gen_equal(const qvTextureCoordGen& other) const {
    // Features are compared by type alone; camera, model and block play no part.
    if (the_feature->type() != other.the_feature->type() || the_unit != other.the_unit)
        return 0;
    if (!the_xform || !other.the_xform)
        return !the_xform && !other.the_xform;
    return the_xform->equal(*other.the_xform);
}

void qvTextureCoordGen::print(std::ostream& out) const {
    qvPrintFrame frame(out, "qvTextureCoordGen");
    out << "textured feature is ";
    the_feature->print(out);
    frame.line("number of parameter values interpolated is ", number_st())
        .line("texture transform is ", static_cast<const void*>(the_xform.get()));
}
