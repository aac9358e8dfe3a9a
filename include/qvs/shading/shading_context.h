#pragma once

#include <qvs/base/base.h>
#include <qvs/base/colour.h>
#include <qvs/base/handle.h>
#include <qvs/base/shading_enums.h>
#include <qvs/platform/container/page_arr.h>
#include <qvs/platform/geometry/xform.h>

#include <array>
#include <iosfwd>
#include <vector>

class giTriBlock;
class gsSPolygonVertex;
class qvBackFaceReflectionAttributes;
class qvCamera;
class qvDiffReflectanceMap;
class qvLight;
class qvLightSet;
class qvLightState;
class qvReflectionAttributes;
class qvShadingContext;
class qvSpecReflectanceMap;
class qvTexture;
class qvTextureCoordGen;
class qvTextureFlag;
class qvTriangleBlockShading;

/// Colours one pixel: points `*rgb` at its red, green and blue, nominally 0 to 1. Only the fields
/// of the vertex whose bits are set in the mask hold values.
using qvPixelFunction = void (*)(int x, int y, const gsSPolygonVertex& vertex, int mask,
                                 const qvShadingContext& context, double** rgb);

/// Texture unit numbers.
using qvLTUIdxcoPageArr = coPageArr<int>;

/// The lighting terms of one light that is on: its colour as the front material gives it back.
class qvShadingContextLightInfo {
public:
    /// Holds the light, and works out its terms from the material.
    void set(qvLight* light, const qvReflectionAttributes& attributes);

    qvLight* light() const { return the_light.get(); }
    /// Each copies red, green and blue into the caller's array.
    void ambient_colour(double rgb[3]) const { copy(the_ambient, rgb); }
    void diffuse_colour(double rgb[3]) const { copy(the_diffuse, rgb); }
    void specular_colour(double rgb[3]) const { copy(the_specular, rgb); }

private:
    static void copy(const double* from, double* to) {
        to[0] = from[0];
        to[1] = from[1];
        to[2] = from[2];
    }

    qvHandle<qvLight> the_light;
    double the_ambient[3] = {};
    double the_diffuse[3] = {};
    double the_specular[3] = {};
};

/// The shading state that a driver draws with: camera, lights, materials, colours, ten texture
/// units, and what is derived from them, the lighting terms of the lights that are on and the
/// reflectance maps.
///
/// Attribute objects are held by counted reference. The setters of the light set, the light state
/// and both materials copy into the object held, which a context copied from this one shares.
/// Both kinds of lighting terms are worked out with the front material, also on back faces.
class qvShadingContext : public qvBase {
public:
    UT_DECLARE_TYPE(qvShadingContext, qvBase);

    static constexpr int max_texture_units = 10;

    /// The system's default attributes, the eight default lights with none of them on, and on
    /// units 0 and 1 the default texture with a generator of s = 0 from the node positions.
    qvShadingContext();
    /// Shares the other's attribute objects and texture units; see `become`.
    qvShadingContext(utCopy, const qvShadingContext& other);
    qvShadingContext(const qvShadingContext&) = delete;
    qvShadingContext& operator=(const qvShadingContext&) = delete;
    /// Gives the reflectance maps back and releases what it holds.
    ~qvShadingContext() override;

    /// Takes the other's camera, values, attribute objects and texture units (shared, not copied)
    /// and gives its reflectance maps back. The saved pixel function and which maps are out of date
    /// stay this context's own.
    qvShadingContext& become(utCopy, const qvShadingContext& other);

    /// \name State
    /// \{
    /// Only once a camera is set.
    const qvCamera& camera() const { return *the_camera; }
    /// Borrowed: it must outlive its use. The diffuse map goes out of date.
    void camera(qvCamera* camera);
    const qvLightState& light_state() const { return *the_light_state; }
    /// Copies the state; the lighting terms and the diffuse map go out of date.
    void light_state(const qvLightState& state);
    const qvLightSet& light_set() const { return *the_light_set; }
    /// Takes the other set's lights, shared; the lighting terms and the diffuse map go out of date.
    void light_set(const qvLightSet& set);
    qvShadingMethodType shading_method() const { return the_shading_method; }
    void shading_method(qvShadingMethodType method) { the_shading_method = method; }
    qvReflectionModelType reflection_model() const { return the_reflection_model; }
    void reflection_model(qvReflectionModelType model) { the_reflection_model = model; }
    const gsColour& surf_colour() const { return the_surf_colour; }
    void surf_colour(const gsColour& colour) { the_surf_colour = colour; }
    const qvReflectionAttributes& reflection_attributes() const {
        return *the_reflection_attributes;
    }
    /// Copies the material; the lighting terms and the front specular map go out of date.
    void reflection_attributes(const qvReflectionAttributes& attributes);
    /// Whether back faces take the back-face colour and material.
    int back_face_on() const { return the_back_face_on; }
    void back_face_on(int on);
    const gsColour& back_face_surf_colour() const { return the_back_face_surf_colour; }
    void back_face_surf_colour(const gsColour& colour) { the_back_face_surf_colour = colour; }
    const qvBackFaceReflectionAttributes& back_face_reflection_attributes() const {
        return *the_back_face_reflection_attributes;
    }
    /// Copies the material; the back specular map goes out of date.
    void back_face_reflection_attributes(const qvReflectionAttributes& attributes);
    const qvTriangleBlockShading& triangle_block_shading() const {
        return *the_triangle_block_shading;
    }
    /// Holds a copy.
    void triangle_block_shading(const qvTriangleBlockShading& shading);
    int zbuffer_flag() const { return the_zbuffer_flag; }
    void zbuffer_flag(int on) { the_zbuffer_flag = on; }
    /// \}

    /// \name Texture units
    /// The getters take a unit from 0 to 9 that holds what is asked for. The setters ignore an
    /// attribute of a unit outside 0 to 9.
    /// \{
    int texture_flag(int unit) const { return the_texture_flags[unit]; }
    void texture_flag(const qvTextureFlag& flag);
    qvTextureCoordGen& texture_coord_gen(int unit) const { return *the_texture_coord_gens[unit]; }
    /// Holds a copy in the generator's unit.
    void texture_coord_gen(const qvTextureCoordGen& generator);
    const qvTexture& texture(int unit) const { return *the_textures[unit]; }
    /// Holds a copy in the texture's unit, or keeps the one held when a new copy would be the same.
    void texture(const qvTexture& texture);
    /// Empties every unit's generator and texture.
    void release_textures();
    /// Begins the unit's generator on a block drawn with this context's camera; `model` and the
    /// block must live until `end_texture_mapping`.
    void begin_texture_mapping(int unit, const giXform3& model, const giTriBlock& block) const;
    void end_texture_mapping(int unit) const;
    /// The units whose texture flag is on, in increasing order.
    void get_texture_units_in_use(qvLTUIdxcoPageArr& units) const;
    /// \}

    /// \name Facing
    /// \{
    /// The colour and material of the face being drawn: the back-face ones while back facing with
    /// back faces on, otherwise the front ones.
    const gsColour& current_surf_colour() const { return *the_current_colour; }
    const qvReflectionAttributes& current_reflection_attributes() const {
        return *the_current_reflection_attributes;
    }
    int is_back_facing() const { return the_back_facing; }
    void make_back_facing(int back_facing);
    /// The function that the textured pixel function colours with before it applies the texture.
    qvPixelFunction render_pixel_ptr_saved() const { return the_render_pixel_ptr_saved; }
    void render_pixel_ptr_saved(qvPixelFunction function) { the_render_pixel_ptr_saved = function; }
    /// \}

    /// \name Lighting terms
    /// Worked out again, when a change has left them out of date, on the first question.
    /// \{
    /// How many lights are on and in the light set.
    int num_light_info() const;
    /// Light `i` below `num_light_info()`, in the order of the light state's on-list.
    const qvShadingContextLightInfo* light_info(int i) const;
    /// \}

    /// \name Reflectance maps
    /// Lent by the system's handler, from `create_reflectance_maps` to `delete_reflectance_maps`.
    /// \{
    /// Obtains the maps that are missing, and tests again those that a change has put out of date.
    /// Writes 0, or the handler's error, or 2270 when a needed map could not be had; it reports
    /// nothing. Needs a camera.
    void create_reflectance_maps(int* error);
    /// Gives all three maps back.
    void delete_reflectance_maps();
    /// Each is null while there is none.
    const qvDiffReflectanceMap* diff_reflectance_map() const { return the_diff_map; }
    /// The back face's map while back facing, else the front's.
    const qvSpecReflectanceMap* spec_reflectance_map() const {
        return the_spec_maps[the_back_facing ? 1 : 0];
    }
    /// \}

    /// With a depth above 0 the reflectance maps as well, at one level less.
    void print(std::ostream& out, int depth) const;

private:
    /// Points the current colour and material at the face being drawn.
    void reset_current();
    void cancel_light_info() const { the_light_infos_valid = 0; }
    void build_light_info() const;
    void build_light_info_if_needed() const {
        if (!the_light_infos_valid)
            build_light_info();
    }
    /// A unit from 0 to 9, or -1.
    static int unit_in_range(int unit);

    qvCamera* the_camera = nullptr;
    qvHandle<qvLightState> the_light_state;
    qvHandle<qvLightSet> the_light_set;
    qvShadingMethodType the_shading_method = qvFLAT_SHADING;
    qvReflectionModelType the_reflection_model = qvREFLECTION_NONE;
    gsColour the_surf_colour;
    qvHandle<qvReflectionAttributes> the_reflection_attributes;
    int the_back_face_on = 0;
    gsColour the_back_face_surf_colour;
    qvHandle<qvBackFaceReflectionAttributes> the_back_face_reflection_attributes;
    std::array<int, max_texture_units> the_texture_flags{};
    std::array<qvHandle<qvTextureCoordGen>, max_texture_units> the_texture_coord_gens;
    std::array<qvHandle<qvTexture>, max_texture_units> the_textures;
    qvHandle<qvTriangleBlockShading> the_triangle_block_shading;
    const gsColour* the_current_colour = &the_surf_colour;
    const qvReflectionAttributes* the_current_reflection_attributes = nullptr;
    int the_back_facing = 0;
    qvPixelFunction the_render_pixel_ptr_saved = nullptr;
    qvDiffReflectanceMap* the_diff_map = nullptr;
    /// Front, then back.
    std::array<qvSpecReflectanceMap*, 2> the_spec_maps{};
    int the_diff_map_out_of_date = 0;
    std::array<int, 2> the_spec_maps_out_of_date{};
    mutable int the_light_infos_valid = 0;
    /// Grows to the longest on-list seen; the first `the_light_info_count` records are in use.
    mutable std::vector<qvShadingContextLightInfo> the_light_infos;
    mutable int the_light_info_count = 0;
    int the_zbuffer_flag = 1;
};

/// The context at depth 0.
std::ostream& operator<<(std::ostream& out, const qvShadingContext& context);
