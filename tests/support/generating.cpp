/*
 * Builds blocks of bare nodes, drives a texture coordinate generator over them and checks how
 * generators compare. The Generating constructor calls base_begin, at and at_normal each ask for
 * one result through base_generate, and the destructor calls base_end. The generator is held by
 * reference, so it must outlive the Generating object. The equality check is separate: it makes
 * and deletes its own generators.
 */
#include "support/generating.h"

#include <gtest/gtest.h>

#include <memory>

// Normals are either empty or as many as the points, since both are read by the same index.
giTriBlock nodes_at(const std::vector<giPoint3>& points, const std::vector<giVector3>& normals) {
    giTriBlock block;
    for (std::size_t i = 0; i < points.size(); ++i) {
        if (normals.empty())
            block.add_node(points[i]);
        else
            block.add_node(points[i], normals[i]);
    }
    return block;
}

Generating::Generating(qvTextureCoordGen& generator, const giTriBlock& block, const giXform3& model,
                       const qvCamera* camera)
    : the_generator(generator), the_model(model) {
    // The member copy of the model is passed, not the parameter, whose default is a temporary that
    // is gone once the constructor returns.
    generator.base_begin(camera ? *camera : the_camera, the_model, unread_context(), block);
}

giPoint3 Generating::at(int node) const {
    giPoint3 str;
    qvTextureXform* xform = nullptr;
    // A transform handed back through xform is not applied to the result.
    return the_generator.base_generate(gsSPolygonVertex(1), node, str, &xform) ? str : giPoint3();
}

giPoint3 Generating::at_normal(const giVector3& normal) const {
    gsSPolygonVertex vertex(1);
    vertex[qvSPOLYGON_MASK_NX] = normal.x;
    vertex[qvSPOLYGON_MASK_NY] = normal.y;
    vertex[qvSPOLYGON_MASK_NZ] = normal.z;
    giPoint3 str;
    qvTextureXform* xform = nullptr;
    // With -1 for the node, the normal reaches the generator only through the vertex.
    return the_generator.base_generate(vertex, -1, str, &xform) ? str : giPoint3();
}

const qvShadingContext& Generating::unread_context() {
    // The generators under test only keep the context's address, so any address serves.
    static const int stand_in = 0;
    return *reinterpret_cast<const qvShadingContext*>(&stand_in);
}

void expect_equalities(const GeneratorFamily& family) {
    const std::unique_ptr<qvTextureCoordGen> original(family.original());
    const std::unique_ptr<qvGraphicalElement> copy(original->copy());
    const auto& copied = static_cast<const qvGraphicalAttribute&>(*copy);
    EXPECT_TRUE(original->equal(copied)) << original->texture_coord_gen_type();
    EXPECT_TRUE(copied.equal(*original)) << original->texture_coord_gen_type();
    // These comparisons run one way only, from the original.
    for (const MakeGenerator& make : family.changed) {
        const std::unique_ptr<qvTextureCoordGen> changed(make());
        EXPECT_FALSE(original->equal(*changed)) << original->texture_coord_gen_type() << " against "
                                                << changed->texture_coord_gen_type();
    }
    for (const MakeGenerator& make : family.same) {
        const std::unique_ptr<qvTextureCoordGen> same(make());
        EXPECT_TRUE(original->equal(*same)) << original->texture_coord_gen_type();
    }
}
