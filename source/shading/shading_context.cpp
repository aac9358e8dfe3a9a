/*
 * Gathers what shading needs: camera, lights, materials, textures and reflectance maps. Setters
 * store the new value and mark what was derived from it as stale. The light records are rebuilt
 * when next asked for, while the maps wait for `create_reflectance_maps`. Raw pointers select the
 * front or back material and are set again whenever the facing or its switch changes. Maps are
 * borrowed from the system's handler and have to be given back.
 */
#include <qvs/shading/shading_context.h>

#include <qvs/base/error_codes.h>
#include <qvs/base/print.h>
#include <qvs/element/attribute_array.h>
#include <qvs/element/reflection_attributes.h>
#include <qvs/element/shading_attributes.h>
#include <qvs/shading/light_attributes.h>
#include <qvs/shading/light_set.h>
#include <qvs/shading/reflectance_map_handler.h>
#include <qvs/system/system.h>
#include <qvs/texture/contour_generators.h>
#include <qvs/texture/texture.h>
#include <qvs/texture/texture_coord_gen.h>
#include <qvs/texture/texture_flag.h>

#include <ostream>

namespace {

/// A new copy of one of the system's default attributes; the class's own default while the
/// library is not open.
template <class Attribute>
qvHandle<Attribute> new_default(const Attribute& (qvAttributeArray::*get)() const) {
    // There is no array while the library is closed, so the class's own default steps in. The
    // handle owns the result either way, which lets the constructor read a value from it and let
    // it go.
    const qvAttributeArray* array = qvS::attribute_array();
    qvGraphicalElement* made = array ? (array->*get)().copy() : Attribute::static_default_value();
    return static_cast<Attribute*>(made);
}

/// s = 0 everywhere, from the node positions.
qvTextureCoordGen* new_default_generator(qvTriFeatureXYZ* positions) {
    const double plane[4] = {0, 0, 0, 0};
    return new qvTextureCoordGen3P(positions, qvWORLD, qvTEXTURE_S, plane, nullptr);
}

qvTexture* new_default_texture() {
    return new qvTexture(nullptr, qvTEXTURE_IMAGE_RGB, qvTEXTURE_FILTER_NEAREST, qvTEXTURE_REPEAT,
                         qvTEXTURE_COMPOSITION_DECAL, 0, 0.5);
}

/// Ends one booking of a map. Maps outlive a handler that went first, so then the borrower lets go.
template <class Map>
void give_back(Map*& map, void (qvReflectanceMapHandler::*take_back)(Map*, int*)) {
    if (!map)
        return;
    if (qvReflectanceMapHandler* handler = qvS::reflectance_map_handler())
        (handler->*take_back)(map, nullptr);
    else
        map->unreference();
    // Cleared so that a second call does nothing and the booking cannot be ended twice.
    map = nullptr;
}

} // namespace

// Multiplies light and material once per light rather than once per pixel: an ambient factor of
// 0.3 and a red of 0.5 give 0.15. The base colour is left out because it can vary by vertex. The
// light must not be null.
void qvShadingContextLightInfo::set(qvLight* light, const qvReflectionAttributes& attributes) {
    the_light = light;
    double rgb[3] = {};
    light->colour().rgb(rgb);
    const double* specular = attributes.specular_colour_x_specular();
    for (int k = 0; k < 3; ++k) {
        the_ambient[k] = attributes.ambient() * rgb[k];
        the_diffuse[k] = attributes.diffuse() * rgb[k];
        the_specular[k] = specular[k] * rgb[k];
    }
}

qvShadingContext::qvShadingContext()
    : the_light_state(new_default(&qvAttributeArray::light_state)),
      the_light_set(new qvLightSet(qvLIGHT_SET_DEFAULT)),
      the_surf_colour(new_default(&qvAttributeArray::surf_colour)->colour()),
      the_reflection_attributes(new_default(&qvAttributeArray::reflection_attributes)),
      the_back_face_on(new_default(&qvAttributeArray::back_face_flag)->value()),
      the_back_face_surf_colour(new_default(&qvAttributeArray::back_face_surf_colour)->colour()),
      the_back_face_reflection_attributes(
          new_default(&qvAttributeArray::back_face_reflection_attributes)),
      the_triangle_block_shading(
          new qvTriangleBlockShading(qvDO_USE_NORMAL_DATA, qvDO_NOT_USE_COLOUR_DATA)) {
    // Both generators share this one position object.
    const qvHandle<qvTriFeatureXYZ> positions = new qvTriFeatureXYZ;
    for (const int unit : {0, 1}) {
        the_texture_coord_gens[unit] = new_default_generator(positions.get());
        the_textures[unit] = new_default_texture();
    }
    // Needs the colours and attributes above, since it takes pointers to them.
    reset_current();
    build_light_info();
}

qvShadingContext::qvShadingContext(utCopy, const qvShadingContext& other) {
    become(utCOPY, other);
}

qvShadingContext::~qvShadingContext() {
    delete_reflectance_maps();
}

qvShadingContext& qvShadingContext::become(utCopy, const qvShadingContext& other) {
    // Bookings are not copied: this context returns its own maps and borrows again at the next
    // `create_reflectance_maps`.
    delete_reflectance_maps();
    // A handle takes the new object before it lets go of the old one, so a context can become
    // itself, or one that shares its objects.
    the_camera = other.the_camera;
    the_light_state = other.the_light_state;
    the_light_set = other.the_light_set;
    the_reflection_attributes = other.the_reflection_attributes;
    the_back_face_reflection_attributes = other.the_back_face_reflection_attributes;
    the_triangle_block_shading = other.the_triangle_block_shading;
    the_shading_method = other.the_shading_method;
    the_reflection_model = other.the_reflection_model;
    the_surf_colour = other.the_surf_colour;
    the_back_face_on = other.the_back_face_on;
    the_back_face_surf_colour = other.the_back_face_surf_colour;
    the_zbuffer_flag = other.the_zbuffer_flag;
    the_back_facing = other.the_back_facing;
    the_texture_flags = other.the_texture_flags;
    the_texture_coord_gens = other.the_texture_coord_gens;
    the_textures = other.the_textures;
    // The current pointers must aim at this context's members. Copied from the other, they would
    // follow its colours and dangle once it was gone.
    reset_current();
    build_light_info();
    return *this;
}

void qvShadingContext::camera(qvCamera* camera) {
    the_camera = camera;
    // The maps hold lights in view coordinates, so a new camera can make them stale. The flag
    // serves the specular maps too, through `lights_changed`.
    the_diff_map_out_of_date = 1;
}

void qvShadingContext::light_state(const qvLightState& state) {
    the_light_state->become(utCOPY, state);
    // The records hold products of light and material, so they must be built again before the next
    // use.
    cancel_light_info();
    the_diff_map_out_of_date = 1;
}

void qvShadingContext::light_set(const qvLightSet& set) {
    the_light_set->become(utCOPY, set);
    cancel_light_info();
    the_diff_map_out_of_date = 1;
}

void qvShadingContext::reflection_attributes(const qvReflectionAttributes& attributes) {
    the_reflection_attributes->become(utCOPY, attributes);
    // The material is part of the light records but not of the diffuse map, so that map stays
    // current.
    cancel_light_info();
    // Both facings' maps are made from the front material, the one current as a block begins.
    the_spec_maps_out_of_date[0] = the_spec_maps_out_of_date[1] = 1;
}

void qvShadingContext::back_face_on(int on) {
    the_back_face_on = on;
    reset_current();
}

void qvShadingContext::back_face_reflection_attributes(const qvReflectionAttributes& attributes) {
    the_back_face_reflection_attributes->become(utCOPY, attributes);
    // The light records are built from the front material, so they remain valid here.
    the_spec_maps_out_of_date[1] = 1;
}

void qvShadingContext::triangle_block_shading(const qvTriangleBlockShading& shading) {
    the_triangle_block_shading = new qvTriangleBlockShading(utCOPY, shading);
}

// Turns a unit out of range into -1; the setters below then ignore the request without an error.
int qvShadingContext::unit_in_range(int unit) {
    return unit >= 0 && unit < max_texture_units ? unit : -1;
}

void qvShadingContext::texture_flag(const qvTextureFlag& flag) {
    if (const int unit = unit_in_range(flag.texture_unit()); unit >= 0)
        the_texture_flags[unit] = flag.value();
}

void qvShadingContext::texture_coord_gen(const qvTextureCoordGen& generator) {
    if (const int unit = unit_in_range(generator.texture_unit()); unit >= 0)
        the_texture_coord_gens[unit] = generator.copy_texture_coord_gen();
}

void qvShadingContext::texture(const qvTexture& texture) {
    const int unit = unit_in_range(texture.texture_unit());
    if (unit < 0)
        return;
    // A steady redraw installs the same textures frame after frame: a copy held already stays
    // when a new one would be no different from it.
    if (const qvTexture* held = the_textures[unit].get(); held && texture.same_as_its_copy(*held))
        return;
    the_textures[unit] = texture.copy_texture();
}

// Empties every unit. A generator has to be installed again before `begin_texture_mapping`, which
// follows the handle without a test.
void qvShadingContext::release_textures() {
    the_texture_coord_gens = {};
    the_textures = {};
}

// The camera and the unit's generator must be set by now. `end_texture_mapping` closes what this
// opens.
void qvShadingContext::begin_texture_mapping(int unit, const giXform3& model,
                                             const giTriBlock& block) const {
    the_texture_coord_gens[unit]->base_begin(*the_camera, model, *this, block);
}

void qvShadingContext::end_texture_mapping(int unit) const {
    the_texture_coord_gens[unit]->base_end();
}

void qvShadingContext::get_texture_units_in_use(qvLTUIdxcoPageArr& units) const {
    units.clear();
    for (int unit = 0; unit < max_texture_units; ++unit) {
        if (the_texture_flags[unit])
            units.append(unit);
    }
}

void qvShadingContext::make_back_facing(int back_facing) {
    the_back_facing = back_facing;
    reset_current();
}

// The back material counts only when the surface faces away and the switch is on; otherwise both
// sides look like the front. The attribute setters change their objects in place, so these raw
// pointers stay good between calls.
void qvShadingContext::reset_current() {
    const bool back = the_back_facing && the_back_face_on;
    the_current_colour = back ? &the_back_face_surf_colour : &the_surf_colour;
    the_current_reflection_attributes =
        back ? the_back_face_reflection_attributes.get() : the_reflection_attributes.get();
}

int qvShadingContext::num_light_info() const {
    build_light_info_if_needed();
    return the_light_info_count;
}

// The index must be below `num_light_info`; it is not checked. A later rebuild can move the
// records, so the pointer should not be kept across a change of lights.
const qvShadingContextLightInfo* qvShadingContext::light_info(int i) const {
    build_light_info_if_needed();
    return &the_light_infos[i];
}

void qvShadingContext::build_light_info() const {
    the_light_infos_valid = 1;
    const int on = the_light_state->number_on();
    // The list grows but never shrinks, so a steady redraw does not allocate again.
    if (static_cast<int>(the_light_infos.size()) < on)
        the_light_infos.resize(on);
    // Packs the records without gaps: if three lights are on and the second is missing from the
    // set, records 0 and 1 are filled and the count is 2.
    int count = 0;
    for (int i = 0; i < on; ++i) {
        // A number beyond the set, or an empty entry, gives no light.
        if (qvLight* light = (*the_light_set)[the_light_state->light_is_on(i)])
            the_light_infos[count++].set(light, *the_reflection_attributes);
    }
    // Records out of use let their lights go.
    for (int i = count; i < static_cast<int>(the_light_infos.size()); ++i)
        the_light_infos[i] = {};
    the_light_info_count = count;
}

// Brings the diffuse map and both specular slots up to date, keeping each map that still fits. A
// null `error` is replaced by a local code, so the rest can write to it freely.
void qvShadingContext::create_reflectance_maps(int* error) {
    int code = 0;
    if (!error)
        error = &code;
    *error = 0;
    qvReflectanceMapHandler* handler = qvS::reflectance_map_handler();
    if (!handler || !the_camera) {
        *error = qvERR_REFLECTANCE_MAP_FAILED;
        return;
    }
    // The lights in view coordinates, converted only when a map needs them.
    qvHandle<qvLightSet> converted;
    const auto lights = [&] {
        if (!converted)
            converted =
                qvReflectanceMap::convert_lights(*the_camera, *the_light_set, *the_light_state);
        return converted.get();
    };
    // The handler writes its code, or 0, at each request; a map that is missing at the end is
    // reported all the same.
    const auto get_diff = [&] { the_diff_map = handler->get_diff_map(lights(), error); };
    const auto get_spec = [&](int slot) {
        the_spec_maps[slot] =
            handler->get_spec_map(lights(), *the_current_reflection_attributes, error);
        // Cleared even when the handler had no map to give; the slot is then null, and that alone
        // makes the next call try again.
        the_spec_maps_out_of_date[slot] = 0;
    };

    // Read before the flag is cleared below, because the specular slots need to know it too.
    const bool lights_changed = the_diff_map_out_of_date;
    if (!the_diff_map) {
        get_diff();
    } else if (lights_changed && !the_diff_map->useable(*lights())) {
        // Given back before the new request, so that a full shelf can reuse its place. Changed
        // settings need not mean changed lights, which is why the map is compared first.
        give_back(the_diff_map, &qvReflectanceMapHandler::return_diff_map);
        get_diff();
    }
    the_diff_map_out_of_date = 0;

    // Each slot follows the material that its maps are made from, whatever became of the other
    // slot's: a map kept from an earlier material would light that facing with its highlight.
    for (int slot = 0; slot < 2; ++slot) {
        qvSpecReflectanceMap*& map = the_spec_maps[slot];
        if (!map) {
            // An empty slot is filled whatever the flags say. The next branch leaves a current map
            // alone, and that spares converting the lights on a steady redraw.
            get_spec(slot);
        } else if (!the_spec_maps_out_of_date[slot] && !lights_changed) {
        } else if (map->useable(*lights(), *the_current_reflection_attributes)) {
            the_spec_maps_out_of_date[slot] = 0;
        } else {
            give_back(map, &qvReflectanceMapHandler::return_spec_map);
            get_spec(slot);
        }
    }

    // A missing map in slot 1 matters only while the back face has its own look.
    const bool missing =
        !the_diff_map || !the_spec_maps[0] || (the_back_face_on && !the_spec_maps[1]);
    // Keeps a code that the handler has already given, which says more about the cause.
    if (missing && *error == 0)
        *error = qvERR_REFLECTANCE_MAP_FAILED;
}

void qvShadingContext::delete_reflectance_maps() {
    give_back(the_diff_map, &qvReflectanceMapHandler::return_diff_map);
    give_back(the_spec_maps[0], &qvReflectanceMapHandler::return_spec_map);
    give_back(the_spec_maps[1], &qvReflectanceMapHandler::return_spec_map);
}

void qvShadingContext::print(std::ostream& out, int depth) const {
    qvPrintFrame frame(out, "qvShadingContext");
    out << "  light state is ";
    the_light_state->print(out);
    out << "  light set is ";
    the_light_set->print(out);
    frame.line("  shading_method is ", the_shading_method)
        .line("  reflection_model is ", the_reflection_model);
    out << "  surf_colour is ";
    the_surf_colour.print(out);
    out << "  reflection_attributes is ";
    the_reflection_attributes->print(out);
    frame.line("  back_face_on is ", the_back_face_on);
    out << "  back_face_surf_colour is ";
    the_back_face_surf_colour.print(out);
    out << "  back_face_reflection_attributes is ";
    the_back_face_reflection_attributes->print(out);
    // Only the first two units are shown.
    frame.line("  texture flag 0 is ", the_texture_flags[0])
        .line("  texture flag 1 is ", the_texture_flags[1]);
    for (int unit = 0; unit < 2; ++unit) {
        if (!the_texture_flags[unit])
            continue;
        out << "  texture coordinate generation method " << unit << " is ";
        if (the_texture_coord_gens[unit])
            the_texture_coord_gens[unit]->print(out);
        else
            frame.line("NULL");
        out << "  texture " << unit << " is ";
        if (the_textures[unit])
            the_textures[unit]->print(out);
        else
            frame.line("NULL");
    }
    // The maps appear from depth 1 on and are printed one level less deep, so their cell values
    // need a depth of 2.
    if (depth <= 0)
        return;
    if (the_diff_map) {
        out << "diffuse reflectance map is ";
        the_diff_map->print(out, depth - 1);
    } else {
        frame.line("diffuse reflectance map is NULL");
    }
    if (const qvSpecReflectanceMap* map = spec_reflectance_map()) {
        out << "specular reflectance map is ";
        map->print(out, depth - 1);
    } else {
        frame.line("specular reflectance map is NULL");
    }
}

std::ostream& operator<<(std::ostream& out, const qvShadingContext& context) {
    context.print(out, 0);
    return out;
}
