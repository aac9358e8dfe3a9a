#pragma once

/// \file
/// Texture coordinates made for a whole triangle block, and the cache that keeps them with the
/// block from one frame to the next.

#include <qvs/base/handle.h>
#include <qvs/platform/container/set.h>
#include <qvs/platform/geometry/tri_block.h>
#include <qvs/tblock/bi_tangents.h>
#include <qvs/texture/texture_coord_gen.h>

#include <array>
#include <cstdint>
#include <iosfwd>
#include <memory>
#include <vector>

/// One texture coordinate of 1 to 3 components for each node of a block, or for each triangle.
/// Components are kept as floats; one that has no value holds the largest double, which becomes
/// infinity.
class gsTexCoords {
public:
    /// Empty.
    gsTexCoords() = default;
    /// Two components for each point.
    explicit gsTexCoords(const giBoxArrPoint2& points);
    /// With copies of the spanners and of the bitangents.
    gsTexCoords(utCopy, const gsTexCoords& other);
    gsTexCoords& operator=(const gsTexCoords&) = delete;

    /// Sizes an empty set for `count` coordinates of `dimensions` components, 1 to 3.
    void initialise(int dimensions, int count);
    /// Stores x as s, and y as t and z as r where the set has them.
    void set(int i, const giPoint3& str);
    /// (s, t, r), with 0 for the components that the set has not.
    void get(int i, giPoint3& str) const;
    /// Appends (s, t) of every coordinate; t is 0 in a set of one component.
    void get_2d(giBoxArrPoint2& points) const;
    void get(giBoxArrPoint2& points) const { get_2d(points); }

    int num_points() const { return the_num_points; }
    int num_dimensions() const { return the_num_dimensions; }
    /// Whether the set holds a coordinate.
    int initialized() const { return the_num_points > 0; }

    /// The triangles that cannot share their nodes' coordinates: they cross a seam, or touch a
    /// node without a coordinate. Null when there are none; owned by the set.
    intcoSet* spanners() const { return the_spanners.get(); }
    /// Takes over the set, which may be null.
    void spanners(intcoSet* triangles) { the_spanners.reset(triangles); }
    /// Owned by the set; null until some are given.
    gsBiTangents* bi_tangents() const { return the_bi_tangents.get(); }
    /// Takes over the bitangents, which may be null, and deletes those it held.
    void set_bi_tangents(gsBiTangents* bi_tangents) { the_bi_tangents.reset(bi_tangents); }
    /// Whether there is one coordinate for each triangle instead of each node.
    int from_triangles() const { return the_from_triangles; }
    void from_triangles(int on) { the_from_triangles = on; }

    void print(std::ostream& out) const;

private:
    int the_num_points = 0;
    int the_num_dimensions = 0;
    std::vector<float> the_s, the_t, the_r;
    std::unique_ptr<intcoSet> the_spanners;
    std::unique_ptr<gsBiTangents> the_bi_tangents;
    int the_from_triangles = 0;
};

/// For each of the ten texture units, the coordinates made last, with a copy of the generator,
/// the model transform and the generation of the mesh that they were made with.
class gsTexCoordsCache {
public:
    /// The tolerance within which a model transform still matches the cached one.
    static constexpr double model_tolerance = 0.001;

    gsTexCoordsCache() = default;
    /// Shares the other's generators and copies its coordinates and transforms.
    gsTexCoordsCache(utCopy, const gsTexCoordsCache& other);
    gsTexCoordsCache(const gsTexCoordsCache&) = delete;
    gsTexCoordsCache& operator=(const gsTexCoordsCache&) = delete;

    /// Takes over `coords` in place of the unit's coordinates, and keeps a copy of `gen`, the
    /// transform and the generation of the mesh (`coFeaturePool::generation`) beside them.
    /// `view` is the camera's world-to-view transform, kept for a generator that reads the camera.
    void initialise(int unit, gsTexCoords* coords, const qvTextureCoordGen& gen,
                    const giXform3& model, std::uint64_t generation,
                    const giXform3& view = giXform3());

    /// Null when the unit has none.
    gsTexCoords* coords(int unit) const { return the_units[unit].coords.get(); }
    /// Meaningful only while the unit has coordinates.
    qvTextureCoordGen* coord_gen(int unit) const { return the_units[unit].generator.get(); }
    /// The model transform that the unit's coordinates were made with.
    const giXform3& get_modelling(int unit) const { return the_units[unit].model; }
    /// The model transform of the latest `initialise` on any unit; the identity before any.
    const giXform3& get_modelling() const { return the_latest_model; }

    /// The unit's coordinates when they can stand for new ones, or null: they must have been made
    /// by an equal generator, under the same model transform (within `model_tolerance`) where the
    /// generator depends on it, under the same camera's world-to-view transform (exactly) where it
    /// reads the camera, from the mesh at the same generation, and have the number of components,
    /// the count and the kind (per node or per triangle) wanted.
    gsTexCoords* reusable(int unit, const qvTextureCoordGen& gen, const giXform3& model,
                          std::uint64_t generation, int dimensions, int count, int from_triangles,
                          const giXform3& view = giXform3()) const;

private:
    struct Unit {
        qvHandle<qvTextureCoordGen> generator;
        std::unique_ptr<gsTexCoords> coords;
        giXform3 model;
        giXform3 view;
        std::uint64_t generation = 0;
    };

    std::array<Unit, qvTextureCoordGen::max_units> the_units;
    giXform3 the_latest_model;
};

/// The texture-coordinate cache of a triangle block, as one of the block's features.
struct gsNodeTexCoordsCache : coFeature<gsNodeTexCoordsCache, gsTexCoordsCache> {};
