#pragma once

#include <qvs/render/camera.h>
#include <qvs/texture/texture_coord_gen.h>

#include <functional>
#include <vector>

/// A block of one node for each point, with the normals given, and no triangles.
giTriBlock nodes_at(const std::vector<giPoint3>& points,
                    const std::vector<giVector3>& normals = {});

/// Runs a generator over the nodes of a block, as a driver does, from construction to
/// destruction.
class Generating {
public:
    /// Without a camera, with `the_camera`, which may be changed afterwards.
    Generating(qvTextureCoordGen& generator, const giTriBlock& block,
               const giXform3& model = giXform3(), const qvCamera* camera = nullptr);
    Generating(const Generating&) = delete;
    Generating& operator=(const Generating&) = delete;
    ~Generating() { the_generator.base_end(); }

    /// s, t and r of the node, or an unset point when there are none.
    giPoint3 at(int node) const;
    /// The same for a vertex that carries the normal, with no node.
    giPoint3 at_normal(const giVector3& normal) const;

    /// A shading context for generators that only keep its address.
    static const qvShadingContext& unread_context();

    qvCamera the_camera;

private:
    qvTextureCoordGen& the_generator;
    giXform3 the_model;
};

/// Makes a new generator, which the caller owns.
using MakeGenerator = std::function<qvTextureCoordGen*()>;

/// A generator, with others that must differ from it and others that must equal it.
struct GeneratorFamily {
    MakeGenerator original;
    std::vector<MakeGenerator> changed;
    std::vector<MakeGenerator> same = {};
};

/// Expects the original to equal its copy both ways, to differ from each changed generator and to
/// equal each of the same.
void expect_equalities(const GeneratorFamily& family);
