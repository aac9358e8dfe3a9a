/*
 * Puts a shading context's textures on GL's texture units for one triangle block and sends the
 * coordinates that go with its vertices. Constructing a qvOGLTextureUnits assigns layers to
 * physical units and makes or reuses coordinates through create_texture_coords. After that
 * install() binds the images and sets the GL state, send() serves the vertices, and the destructor
 * switches the units off. From install() until destruction the driver points at the object, which
 * is how the driver's own set_tex_coords reaches it. A logical unit is one of the context's
 * texture units and covers a run of consecutive physical units, one for each layer placed.
 */
#include "driver/opengl/gl_texture_units.h"

#include "driver/opengl/gl_triangle_submission.h"

#include <qvs/driver/opengl/gl_driver.h>
#include <qvs/driver/opengl/gl_texture_caches.h>
#include <qvs/driver/opengl/gl_utils.h>
#include <qvs/element/reflection_attributes.h>
#include <qvs/render/camera.h>
#include <qvs/render/renderer.h>
#include <qvs/shading/shading_context.h>
#include <qvs/tblock/tri_utils.h>
#include <qvs/tblock/triangle_block.h>
#include <qvs/texture/texture.h>
#include <qvs/texture/texture_flag.h>
#include <qvs/texture/texture_utils.h>

#include <GL/glew.h>

#include <algorithm>
#include <memory>

// Static members, so one pair serves all drivers rather than one each. Both stay null until
// something assigns them.
qvOGLTexImageCache* qvGLDriver::the_pot_tex_image_cache = nullptr;
qvOGLTexImageCache* qvGLDriver::the_npot_tex_image_cache = nullptr;

namespace {

// The result depends on the context as well as the wrap type: qvTEXTURE_NO_WRAP becomes
// GL_CLAMP_TO_BORDER only where border clamping is available. The GL_CLAMP it otherwise gets
// blends edge texels with the border colour under linear filtering, and install_unit sets up its
// filter with that in mind.
GLenum gl_wrap(qvTextureWrapType wrap, bool border_clamp) {
    switch (wrap) {
    case qvTEXTURE_REPEAT:
        return GL_REPEAT;
    case qvTEXTURE_NO_WRAP:
        return border_clamp ? GL_CLAMP_TO_BORDER : GL_CLAMP;
    case qvTEXTURE_CLAMP_TO_EDGE:
        return GL_CLAMP_TO_EDGE;
    default:
        return GL_CLAMP;
    }
}

} // namespace

// Returns coordinates for one context unit, reused from the block's feature pool if they still fit
// and generated otherwise. The caller gets a plain pointer and must not delete it: the pool's
// cache or local_cache owns the object, so the pointer is good only while that cache keeps it.
// from_cache is 1 only on reuse.
gsTexCoords* qvGLDriver::create_texture_coords(int unit, const qvTriangleBlock& block,
                                               int dimension, qvNormalSource normal_source,
                                               std::uint64_t generation, int& from_cache,
                                               gsTexCoordsCache& local_cache) {
    from_cache = 0;
    const qvShadingContext& context = *the_shading_context;
    const qvTextureCoordGen& generator = context.texture_coord_gen(unit);
    const giXform3& model = get_modelling();
    const giTriBlock& mesh = *block.triangle_block();
    const qvTextureCoordGenType type = generator.texture_coord_gen_type();
    // Only the two 3V generator types, and only with triangle normals, give one coordinate per
    // triangle; other combinations give one per node. The choice decides which generator runs
    // below and whether send() later indexes by triangle or by node.
    const bool per_triangle = normal_source == qvNORMALS_OF_TRIANGLES &&
                              (type == qvCOORD_GEN_TYPE_3V || type == qvCOORD_GEN_TYPE_3V_VIEW);
    // The cache is the block's, whatever the constness of the element that holds it.
    auto& pool = const_cast<gsTriFeaturePool&>(block.feature_pool());

    if (generator.cache_coords()) {
        if (const gsTexCoordsCache* cached = pool.get<gsNodeTexCoordsCache>()) {
            const giBoxArrPoint3* nodes = mesh.get<giNodeXYZ>();
            const gsQuantizedVectors3* normals =
                per_triangle ? block.tri_normals(generation) : nullptr;
            // The number of points that the cached set is tested against: triangle normals for
            // per-triangle coordinates, nodes otherwise, and 0 if the mesh lacks them. A set made
            // for another number of points would be indexed wrongly when vertices are sent.
            const int count =
                per_triangle ? (normals ? normals->size() : 0) : (nodes ? nodes->size() : 0);
            if (gsTexCoords* coords =
                    cached->reusable(unit, generator, model, generation, dimension, count,
                                     per_triangle ? 1 : 0, context.camera().qworld2view())) {
                from_cache = 1;
                return coords;
            }
        }
    }

    // Generation runs between the context's begin and end calls for this unit, so a return added
    // in between would leave the mapping begun.
    context.begin_texture_mapping(unit, model, mesh);
    auto coords = std::make_unique<gsTexCoords>();
    if (per_triangle) {
        gsTextureUtils::generate_texture_from_triangles(generator, dimension, block, *coords);
        coords->from_triangles(1);
    } else {
        gsTextureUtils::generate_texture(generator, dimension, mesh, *coords);
        coords->from_triangles(0);
    }
    context.end_texture_mapping(unit);

    // Taken before release() empties the unique_ptr, since the pointer is still needed for the
    // return value.
    gsTexCoords* made = coords.get();
    // Coordinates that the generator does not want cached go to the caller's local cache, so that
    // they still have an owner while they are drawn.
    gsTexCoordsCache& keeper =
        generator.cache_coords() ? pool.check_out<gsNodeTexCoordsCache>() : local_cache;
    keeper.initialise(unit, coords.release(), generator, model, generation,
                      context.camera().qworld2view());
    return made;
}

// Has an effect only while a qvOGLTextureUnits is installed; at other times the call is ignored.
void qvGLDriver::set_tex_coords(int unit, int index) const {
    if (the_texture_units)
        the_texture_units->set_tex_coords(unit, index);
}

// Uploads the image as level 0 of whatever texture is bound to its target on the active unit, so
// the caller must bind first. No other mipmap level is supplied, which is why install_unit uses
// only the GL_LINEAR and GL_NEAREST filters.
int qvGLDriver::install_texture(qvOGLTexImage* image) {
    const GLsizei width = image->ogl_image_width();
    const GLsizei height = image->ogl_image_height();
    const GLsizei depth = image->ogl_image_depth();
    const auto internal = GLint(image->ogl_internal_data_format());
    const GLenum target = image->ogl_texture_type();
    const GLenum format = image->ogl_data_format();
    const GLenum type = image->ogl_data_type();
    const void* pixels = image->ogl_pixels();
    qvOGLUtils::check_ogl_ok(__FILE_NAME__, __LINE__);
    // The buffers are packed, whatever the bytes of a row come to.
    GLint alignment = 4;
    glGetIntegerv(GL_UNPACK_ALIGNMENT, &alignment);
    // With GL's default alignment of 4, a packed RGB row 5 pixels wide, 15 bytes long, would be
    // read as 16, and each further row would start one more byte off. The old value is put back on
    // both ways out, the unknown target included.
    glPixelStorei(GL_UNPACK_ALIGNMENT, 1);
    switch (target) {
    case GL_TEXTURE_1D:
        glTexImage1D(target, 0, internal, width, 0, format, type, pixels);
        break;
    case GL_TEXTURE_2D:
    case GL_TEXTURE_1D_ARRAY_EXT:
        glTexImage2D(target, 0, internal, width, height, 0, format, type, pixels);
        break;
    case GL_TEXTURE_3D:
    case GL_TEXTURE_2D_ARRAY_EXT:
        // GLEW holds this entry point as a function pointer, which is null if the context does not
        // provide it; the upload is then skipped.
        if (glTexImage3D)
            glTexImage3D(target, 0, internal, width, height, depth, 0, format, type, pixels);
        break;
    default:
        glPixelStorei(GL_UNPACK_ALIGNMENT, alignment);
        return 0;
    }
    glPixelStorei(GL_UNPACK_ALIGNMENT, alignment);
    return qvOGLUtils::report_ogl_error(__FILE_NAME__, __LINE__);
}

// Works out the assignment and the coordinates but leaves binding and enabling to install(). The
// environment flag must be set in the context before prepare() runs, because prepare() picks its
// units by reading the context's flags.
qvOGLTextureUnits::qvOGLTextureUnits(qvGLDriver& driver, const qvTriangleBlock& block,
                                     qvNormalSource normals, std::uint64_t generation)
    : the_driver(driver) {
    qvShadingContext& context = *driver.the_shading_context;
    const qvRenderer* renderer = driver.the_renderer;
    // Environment reflection borrows the renderer's environment flag for its unit.
    const qvTextureFlag* environment = renderer ? renderer->environment_texture_flag() : nullptr;
    if (environment && context.reflection_attributes().reflect_environment()) {
        the_environment_flag_unit = environment->texture_unit();
        // Kept so that the destructor can give the context its own flag back. A unit number of 0
        // or more in the_environment_flag_unit is the sign that there is something to restore.
        the_environment_flag_before = context.texture_flag(the_environment_flag_unit);
        context.texture_flag(*environment);
    }
    // All of these must hold: the driver's multitexture flag, a loaded function for choosing the
    // active unit, and the renderer's consent if there is a renderer. Otherwise prepare() places a
    // single layer and coordinates go out through the plain glTexCoord calls.
    the_multitexture = driver.the_has_multitexture && driver.the_active_texture_fn &&
                       (!renderer || renderer->allow_opengl_multitexture());
    prepare(block, normals, generation);
}

// The GL part is undone only if install() ran, while the borrowed environment flag is restored in
// either case, since the constructor had already changed it.
qvOGLTextureUnits::~qvOGLTextureUnits() {
    if (the_installed) {
        for (int p = 0; p < the_num_physical; ++p) {
            const Logical& logical = the_units[std::size_t(the_physical[std::size_t(p)].logical)];
            activate(p);
            glDisable(logical.dimension <= 1 ? GL_TEXTURE_1D : GL_TEXTURE_2D);
            if (logical.sphere_map) {
                glDisable(GL_TEXTURE_GEN_S);
                glDisable(GL_TEXTURE_GEN_T);
            }
        }
        // Whatever binds a texture next, here or on another driver of the context, binds it on
        // the unit that plain coordinates go to.
        activate(0);
    }
    the_driver.the_texture_units = nullptr;
    if (the_environment_flag_unit >= 0)
        the_driver.the_shading_context->texture_flag(
            qvTextureFlag(the_environment_flag_before, the_environment_flag_unit));
}

// A logical unit that starts at physical unit 1 and has two layers placed gives {1, 2}. A context
// unit that got no physical unit gives an empty vector.
std::vector<int> qvOGLTextureUnits::physical_units(int unit) const {
    std::vector<int> physical;
    for (const Logical& logical : units()) {
        for (int k = 0; logical.unit == unit && k < logical.num_physical; ++k)
            physical.push_back(logical.first_physical + k);
    }
    return physical;
}

qvOGLTextureLayout qvOGLTextureUnits::layout() const {
    qvOGLTextureLayout layout;
    layout.multitexture = the_multitexture;
    for (const Logical& logical : units())
        layout.units[std::size_t(layout.num_units++)] = {logical.unit, logical.first_physical,
                                                         logical.num_physical, logical.dimension,
                                                         logical.sphere_map};
    return layout;
}

// Works in two passes. The first hands out physical units to the layers of the switched-on
// textures; the second settles dimension and coordinates for each logical unit. The second needs
// the first to be complete, because whether bitangents are wanted depends on a bump layer that may
// belong to any of the units.
void qvOGLTextureUnits::prepare(const qvTriangleBlock& block, qvNormalSource normals,
                                std::uint64_t generation) {
    const qvShadingContext& context = *the_driver.the_shading_context;
    // At least 1, so a driver that reports no units still gets one, and at most max_physical, the
    // bound for the units handed out below.
    const int most =
        the_multitexture ? std::clamp(the_driver.the_max_texture_units, 1, max_physical) : 1;
    for (int unit = 0; unit < qvTexture::max_units; ++unit) {
        if (!context.texture_flag(unit))
            continue;
        const qvTexture& texture = context.texture(unit);
        Logical logical;
        logical.unit = unit;
        logical.first_physical = the_num_physical;
        for (int layer = 0; layer < texture.num_layers(); ++layer) {
            const int p = the_num_physical;
            // Layers without an image take no physical unit, and layers beyond the limit are
            // dropped. With a limit of 2, a one-layer texture followed by a two-layer one fills
            // units 0 and 1, and the last layer is not drawn.
            if (p >= most || !texture.image(layer))
                continue;
            ++logical.num_physical;
            // the_num_units is the index that this logical unit will have once it is stored after
            // the loop. It is stored only if a layer was placed, so a physical unit never refers
            // to a missing logical one.
            the_physical[std::size_t(p)] = {the_num_units, layer};
            ++the_num_physical;
            switch (texture.layer_type(layer)) {
            case qvTX_LAYER_BUMP:
                the_bump_unit = p;
                break;
            case qvTX_LAYER_ENVIRONMENT:
                the_environment_unit = p;
                break;
            default:
                // If several layers are of the same kind, the last one placed is the one
                // remembered; the same goes for the bump and environment units above.
                the_colour_unit = p;
                break;
            }
        }
        if (logical.num_physical > 0)
            the_units[std::size_t(the_num_units++)] = logical;
    }

    const giTriBlock& mesh = *block.triangle_block();
    for (Logical& logical : units()) {
        const qvTexture& texture = context.texture(logical.unit);
        const qvTextureCoordGenType type =
            context.texture_coord_gen(logical.unit).texture_coord_gen_type();
        if (gsTextureUtils::has_seam(type))
            the_strips_disabled = true;
        logical.sphere_map = type == qvCOORD_GEN_TYPE_SPHERE;
        const qvVellImage* first = texture.image(0);
        // An image one row high is treated as a 1D texture, and this test comes before the
        // generator type: a cylinder mapping with such an image still gets dimension 1, not 3.
        if (first && first->height() == 1)
            logical.dimension = 1;
        else if (type == qvCOORD_GEN_TYPE_CYLINDER || type == qvCOORD_GEN_TYPE_PLANE)
            logical.dimension = 3;
        // GL generates sphere-map coordinates itself, so coords stays null for these units, and
        // send_coords relies on that.
        if (logical.sphere_map)
            continue;
        int from_cache = 0;
        logical.coords =
            the_driver.create_texture_coords(logical.unit, block, logical.dimension, normals,
                                             generation, from_cache, the_local_cache);
        // One unit whose coordinates had to be generated makes the answer false for the whole set,
        // whatever the later units find.
        the_from_cache = the_from_cache && from_cache;
        // Triangles among the spanners are sent other coordinates than their neighbours at the
        // same nodes, which the shared vertices of a strip cannot carry.
        if (logical.coords->spanners())
            the_strips_disabled = true;
        if (the_bump_unit >= 0 && !logical.coords->bi_tangents())
            derive_bitangents(mesh, *logical.coords);
    }
}

void qvOGLTextureUnits::derive_bitangents(const giTriBlock& mesh, gsTexCoords& coords) const {
    // Bitangents follow the nodes and need both s and t.
    const giTriArr* triangles = mesh.get<giTriNodes>();
    const giBoxArrPoint3* nodes = mesh.get<giNodeXYZ>();
    const giNormArr* normals = mesh.get<giNodeNorm>();
    // Bitangents are stored one per node, so the coordinates must match the nodes one for one and
    // every node needs a normal. If anything is missing the coordinates are left without
    // bitangents, and send_coords then sends none.
    if (!triangles || !nodes || !normals || normals->size() < nodes->size() ||
        coords.from_triangles() || coords.num_dimensions() < 2 ||
        coords.num_points() != nodes->size())
        return;
    giBoxArrPoint2 points;
    coords.get_2d(points);
    auto bitangents = std::make_unique<gsBiTangents>(nodes->size());
    gsTriUtils::derive_texture_tangents(*triangles, *nodes, *normals, points, *bitangents);
    // The coordinates take ownership, so bitangents made for a cached set stay with it, and the
    // test in prepare() does not derive them again on reuse.
    coords.set_bi_tangents(bitangents.release());
}

void qvOGLTextureUnits::install() {
    for (int p = 0; p < the_num_physical; ++p)
        install_unit(p);
    // Set after the units are in place; it tells the destructor that there is GL state to undo.
    the_installed = true;
    the_driver.the_texture_units = this;
}

void qvOGLTextureUnits::activate(int p) const {
    // Without multitexturing there is one unit, the one that plain coordinates go to; another
    // frame or driver may have left GL on any other.
    if (the_driver.the_active_texture_fn)
        the_driver.the_active_texture_fn(qvOGLUtils::ptu_name(p));
}

// The reflection factor takes precedence over the texture's own while the environment flag is
// borrowed.
double qvOGLTextureUnits::combine_factor(int logical) const {
    const qvShadingContext& context = *the_driver.the_shading_context;
    if (the_environment_flag_unit >= 0)
        return context.reflection_attributes().environment_reflection_factor();
    return context.texture(the_units[std::size_t(logical)].unit).combine_factor();
}

// Sets up one physical unit: finds the image and its texture object, uploads if needed, then sets
// parameters, texture environment and enables. Everything after activate() acts on the active
// unit, so that call has to come first.
void qvOGLTextureUnits::install_unit(int p) {
    qvGLDriver& driver = the_driver;
    const Physical& physical = the_physical[std::size_t(p)];
    const Logical& logical = the_units[std::size_t(physical.logical)];
    const qvTexture& texture = driver.the_shading_context->texture(logical.unit);
    activate(p);

    const qvTextureWrapType wrap = texture.wrap();
    GLenum filter = texture.filter() == qvTEXTURE_FILTER_LINEAR ? GL_LINEAR : GL_NEAREST;
    int edge_opacity = 0;
    // Without border clamping the wrap mode will be GL_CLAMP, so linear filtering is forced
    // whatever the texture asks for, and the image is requested from the cache with edge_opacity
    // set.
    if (wrap == qvTEXTURE_NO_WRAP && !driver.the_has_border_clamp) {
        filter = GL_LINEAR;
        edge_opacity = 1;
    }
    const GLenum gl_wrap_mode = gl_wrap(wrap, driver.the_has_border_clamp);

    auto* layer = const_cast<qvVellImage*>(texture.image(physical.layer));
    qvOGLTexImage* image = driver.the_tex_image_cache->texture_image(layer, texture, edge_opacity);
    const std::shared_ptr<qvOGLTexObject>& shared =
        driver.the_tex_object_cache->shared_texture_object(image);
    qvOGLTexObject* object = shared.get();
    // A list being filled binds the name whenever it is called: it keeps the object.
    if (driver.the_compiled_names && std::ranges::find(driver.the_compiled_textures, shared) ==
                                         driver.the_compiled_textures.end())
        driver.the_compiled_textures.push_back(shared);
    const GLenum target = image->ogl_texture_type();

    const auto set_parameters = [&] {
        constexpr GLfloat border[4] = {0, 0, 0, 0};
        // A transparent black border, so that with border clamping what lies outside the image has
        // zero alpha.
        glTexParameterfv(target, GL_TEXTURE_BORDER_COLOR, border);
        glTexParameteri(target, GL_TEXTURE_WRAP_S, GLint(gl_wrap_mode));
        glTexParameteri(target, GL_TEXTURE_WRAP_T, GLint(gl_wrap_mode));
        if (target == GL_TEXTURE_3D)
            glTexParameteri(target, GL_TEXTURE_WRAP_R, GLint(gl_wrap_mode));
        glTexParameteri(target, GL_TEXTURE_MAG_FILTER, GLint(filter));
        glTexParameteri(target, GL_TEXTURE_MIN_FILTER, GLint(filter));
        object->filter(filter);
    };
    // The object records the unit it was last loaded for. As long as it is used on the same unit
    // again, the upload is skipped and only the bind and the parameters are repeated.
    const bool moved = object->bound_physical_texture_unit() != p;
    // The object is filled at once even while a display list is compiled, which would only
    // record the upload: what is drawn directly afterwards finds the texture loaded, and calling
    // the list uploads nothing.
    if (moved) {
        driver.outside_display_list([&] {
            glBindTexture(target, object->texture_object());
            object->bound_physical_texture_unit(p);
            set_parameters();
            if (image->ogl_pixels())
                driver.install_texture(image);
        });
    }
    // Needed even straight after the upload: while a list is compiled, the bind above was carried
    // out outside it, and this one is what the list records.
    glBindTexture(target, object->texture_object());
    // Textures that differ in filter alone share an object, and a replayed list may have left
    // another filter on it, so its parameters go with every use; a list records them, so that
    // it replays with its own.
    set_parameters();

    const qvTextureCompositionType composition = texture.composition();
    if (composition == qvTEXTURE_COMPOSITION_DECAL) {
        glTexEnvi(GL_TEXTURE_ENV, GL_TEXTURE_ENV_MODE, GL_DECAL);
    } else if (composition == qvTEXTURE_COMPOSITION_COMBINE &&
               driver.the_has_texture_env_combine > 0) {
        // GL_INTERPOLATE gives source0 * source2 + source1 * (1 - source2). With a factor of 0.25
        // the result is a quarter texture and three quarters the colour from the previous stage. A
        // driver without this extension falls through to GL_MODULATE.
        const GLfloat colour[4] = {1, 1, 1, GLfloat(combine_factor(physical.logical))};
        glTexEnvi(GL_TEXTURE_ENV, GL_TEXTURE_ENV_MODE, GL_COMBINE);
        glTexEnvfv(GL_TEXTURE_ENV, GL_TEXTURE_ENV_COLOR, colour);
        glTexEnvi(GL_TEXTURE_ENV, GL_COMBINE_RGB, GL_INTERPOLATE);
        glTexEnvi(GL_TEXTURE_ENV, GL_SOURCE0_RGB, GL_TEXTURE);
        glTexEnvi(GL_TEXTURE_ENV, GL_OPERAND0_RGB, GL_SRC_COLOR);
        glTexEnvi(GL_TEXTURE_ENV, GL_SOURCE1_RGB, GL_PREVIOUS);
        glTexEnvi(GL_TEXTURE_ENV, GL_OPERAND1_RGB, GL_SRC_COLOR);
        // The weight is the constant colour's alpha.
        glTexEnvi(GL_TEXTURE_ENV, GL_SOURCE2_RGB, GL_CONSTANT);
        glTexEnvi(GL_TEXTURE_ENV, GL_OPERAND2_RGB, GL_SRC_ALPHA);
    } else {
        glTexEnvi(GL_TEXTURE_ENV, GL_TEXTURE_ENV_MODE, GL_MODULATE);
    }

    if (logical.dimension == 1) {
        glEnable(GL_TEXTURE_1D);
        return;
    }
    glEnable(GL_TEXTURE_2D);
    if (logical.sphere_map) {
        glTexGeni(GL_S, GL_TEXTURE_GEN_MODE, GL_SPHERE_MAP);
        glTexGeni(GL_T, GL_TEXTURE_GEN_MODE, GL_SPHERE_MAP);
        glEnable(GL_TEXTURE_GEN_S);
        glEnable(GL_TEXTURE_GEN_T);
    }
}

// Call before the vertex itself is issued, since GL attaches the current coordinates to it. A
// negative triangle means that none is known: per-triangle units are then skipped and keep the
// coordinate last sent. The triangle is remembered for the spanner test in send_coords.
void qvOGLTextureUnits::send(int node, int triangle) const {
    the_triangle = triangle;
    for (const Logical& logical : units()) {
        const bool per_triangle = logical.coords && logical.coords->from_triangles();
        if (per_triangle && triangle < 0)
            continue;
        send_coords(logical, per_triangle ? triangle : node);
    }
}

void qvOGLTextureUnits::set_tex_coords(int unit, int index) const {
    for (const Logical& logical : units()) {
        if (logical.unit == unit)
            send_coords(logical, index);
    }
}

void qvOGLTextureUnits::send_coords(const Logical& logical, int index) const {
    if (logical.sphere_map || !logical.coords)
        return;
    const gsTexCoords& coords = *logical.coords;
    // An index outside the coordinates sends nothing, so the vertex takes whatever coordinate is
    // current in GL.
    if (index < 0 || index >= coords.num_points())
        return;
    if (coords.bi_tangents() && the_bitangent_location >= 0 && glVertexAttrib3fv &&
        index < coords.bi_tangents()->size())
        glVertexAttrib3fv(GLuint(the_bitangent_location), coords.bi_tangents()->get_floats(index));
    giPoint3 str;
    coords.get(index, str);
    if (coords.num_dimensions() == 1) {
        if (the_multitexture) {
            for (int k = 0; k < logical.num_physical; ++k)
                glMultiTexCoord1fARB(qvOGLUtils::ptu_name(logical.first_physical + k),
                                     GLfloat(str.x));
        } else {
            glTexCoord1f(GLfloat(str.x));
        }
        return;
    }
    // A spanning triangle gets (0, 0) at each of its corners, so it shows a single point of the
    // texture instead of the whole image squeezed backwards across it. The test uses the triangle
    // given to the last send().
    if (coords.spanners() && the_triangle >= 0 && coords.spanners()->contains(the_triangle))
        str = giPoint3(0, 0, 0);
    if (the_multitexture)
        glMultiTexCoord2fARB(qvOGLUtils::ptu_name(logical.first_physical), GLfloat(str.x),
                             GLfloat(str.y));
    else
        glTexCoord2f(GLfloat(str.x), GLfloat(str.y));
}
