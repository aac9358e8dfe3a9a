#pragma once

#include <qvs/texture/tex_coords.h>
#include <qvs/texture/texture.h>

#include <array>
#include <cstdint>
#include <span>
#include <vector>

class qvGLDriver;
class qvTextureFlag;
class qvTriangleBlock;
enum qvNormalSource : int;

/// What a display list of a textured block holds of its texture units, beside the coordinates:
/// which GL units each logical unit's coordinates went to, with how many components, and through
/// which of GL's entry points. A list is replayed only under the layout it was compiled with.
struct qvOGLTextureLayout {
    struct Unit {
        int unit = -1;
        int first_physical = 0;
        int num_physical = 0;
        int dimension = 0;
        bool sphere_map = false;
        bool operator==(const Unit&) const = default;
    };
    std::array<Unit, qvTexture::max_units> units{};
    int num_units = 0;
    bool multitexture = false;
    bool operator==(const qvOGLTextureLayout&) const = default;
};

/// The texture units of one triangle block on the OpenGL driver, from preparation to undoing.
///
/// Every layer of the texture of every logical unit in use gets a GL texture unit of its own, the
/// lowest logical unit's layers first; layers beyond the units that GL has are left out. Made, the
/// object has every unit's coordinates, taken from the block's cache where they still hold;
/// `install` binds and sets up the GL units, and the destructor switches them off again.
class qvOGLTextureUnits {
public:
    /// `generation` is the generation of the block's mesh, as the draw read it.
    qvOGLTextureUnits(qvGLDriver& driver, const qvTriangleBlock& block, qvNormalSource normals,
                      std::uint64_t generation);
    qvOGLTextureUnits(const qvOGLTextureUnits&) = delete;
    qvOGLTextureUnits& operator=(const qvOGLTextureUnits&) = delete;
    ~qvOGLTextureUnits();

    /// Whether any unit is to be drawn.
    bool in_use() const { return the_num_physical > 0; }
    /// Whether every unit's coordinates came from the block's cache, so that a display list
    /// compiled with them still shows the block.
    bool from_cache() const { return the_from_cache; }
    /// Coordinates with seams, or with triangles that cannot share them, rule out strips.
    bool strips_disabled() const { return the_strips_disabled; }
    /// The GL units of the last colour, bump and environment layers; -1 for none.
    int colour_unit() const { return the_colour_unit; }
    int bump_unit() const { return the_bump_unit; }
    int environment_unit() const { return the_environment_unit; }
    /// Where the program in use takes each vertex's bitangent; -1 for nowhere.
    void bitangent_location(int location) { the_bitangent_location = location; }
    /// The GL units that serve a logical unit, in layer order.
    std::vector<int> physical_units(int unit) const;
    qvOGLTextureLayout layout() const;

    /// Binds every GL unit's texture object and sets its parameters, environment and enables.
    void install();
    /// Sends the coordinates of a vertex for every unit, before its normal and position. The
    /// triangle is the one being drawn, or -1 inside a strip.
    void send(int node, int triangle) const;
    void set_tex_coords(int unit, int index) const;

private:
    /// GL has at most this many units for fixed-function texturing.
    static constexpr int max_physical = 32;

    struct Logical {
        int unit = 0;
        /// Its GL units follow one another: one for each layer drawn.
        int first_physical = 0;
        int num_physical = 0;
        gsTexCoords* coords = nullptr;
        bool sphere_map = false;
        int dimension = 2;
    };
    struct Physical {
        int logical = 0; ///< index into the logical units
        int layer = 0;
    };

    std::span<const Logical> units() const {
        return {the_units.data(), std::size_t(the_num_units)};
    }
    std::span<Logical> units() { return {the_units.data(), std::size_t(the_num_units)}; }

    void prepare(const qvTriangleBlock& block, qvNormalSource normals, std::uint64_t generation);
    void derive_bitangents(const giTriBlock& mesh, gsTexCoords& coords) const;
    void install_unit(int p);
    /// Makes GL unit p active, when GL has more than one.
    void activate(int p) const;
    void send_coords(const Logical& logical, int index) const;
    /// The combine factor, or the environment reflection factor while it reflects.
    double combine_factor(int logical) const;

    qvGLDriver& the_driver;
    // Fixed room, so that a block's texturing allocates nothing.
    std::array<Logical, qvTexture::max_units> the_units{};
    int the_num_units = 0;
    std::array<Physical, max_physical> the_physical{};
    int the_num_physical = 0;
    gsTexCoordsCache the_local_cache;
    bool the_multitexture = false;
    bool the_installed = false;
    bool the_from_cache = true;
    bool the_strips_disabled = false;
    int the_colour_unit = -1;
    int the_bump_unit = -1;
    int the_environment_unit = -1;
    /// Where a program reads bitangents; -1 without one.
    int the_bitangent_location = -1;
    mutable int the_triangle = -1;
    /// The environment unit and its flag before reflection took it over, or -1.
    int the_environment_flag_unit = -1;
    int the_environment_flag_before = 0;
};
