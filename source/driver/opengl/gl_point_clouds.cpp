// Point clouds through GL buffer objects. A cloud's points are uploaded once, in chunks of a
// thousand, into the buffers of a set that stays with the element; normals go as shorts and
// colours as bytes, and an index colour per point lets a frame read back which point lies where.

#include <qvs/driver/opengl/gl_driver.h>

#include "driver/opengl/gl_buffers.h"

#include <qvs/driver/opengl/program_contexts.h>
#include <qvs/driver/point_selection.h>
#include <qvs/driver/re_pager.h>
#include <qvs/element/point_cloud.h>
#include <qvs/element/point_cloud_attributes.h>
#include <qvs/element/reflection_attributes.h>
#include <qvs/element/shader_program.h>
#include <qvs/platform/window/vbo.h>
#include <qvs/render/view.h>
#include <qvs/shading/light_attributes.h>
#include <qvs/shading/light_set.h>
#include <qvs/shading/shading_context.h>
#include <qvs/texture/point_cloud_acc.h>

#include <GL/glew.h>

#include <cfloat>
#include <cstring>
#include <vector>

namespace {

// Bounds both the scratch arrays and each GL buffer, so a cloud of 2500 points needs at least
// three chunks.
constexpr int chunk_points = 1000;

// Numbers the lists of GL names in a set. Positions, normals and colours of chunk c sit at place c
// of their lists, beside count c in driver_data; the highlight colour has a single buffer for the
// whole cloud.
enum Slot : int {
    positions_slot,
    normals_slot,
    colours_slot,
    flags_slot,
    highlight_colour_slot,
    index_colours_slot
};

/// One chunk's worth of every content, kept for the process.
struct Scratch {
    std::vector<float> positions = std::vector<float>(3 * chunk_points);
    std::vector<short> normals = std::vector<short>(3 * chunk_points);
    std::vector<unsigned char> colours = std::vector<unsigned char>(3 * chunk_points);
    std::vector<unsigned char> index_colours = std::vector<unsigned char>(4 * chunk_points);
    std::vector<unsigned char> flags = std::vector<unsigned char>(chunk_points);
};

// Building and highlighting share this memory, so its contents hold only until the next chunk is
// packed, and two threads must not use it at once.
Scratch& scratch() {
    static Scratch memory;
    return memory;
}

/// A new GL buffer holding the bytes, appended to the list.
void append_buffer(std::vector<unsigned int>& list, const void* data, std::size_t bytes) {
    // The new buffer stays bound; callers bind 0 when they have appended their last.
    GLuint name = 0;
    glGenBuffers(1, &name);
    glBindBuffer(GL_ARRAY_BUFFER, name);
    qvOGLBuffers::fill(GL_ARRAY_BUFFER, data, bytes);
    list.push_back(name);
}

/// A unit component as a short: times 32767, toward zero.
short to_short(float component) {
    // 0.5 gives 16383.5 and so 16383, and -1 gives -32767. Components must lie between -1 and 1,
    // as larger ones do not fit a short.
    return static_cast<short>(component * 32767.0);
}

/// The GL blend state, put back on every exit.
class SavedBlend {
public:
    SavedBlend() {
        the_enabled = glIsEnabled(GL_BLEND);
        glGetIntegerv(GL_BLEND_SRC, &the_source);
        glGetIntegerv(GL_BLEND_DST, &the_destination);
    }
    SavedBlend(const SavedBlend&) = delete;
    SavedBlend& operator=(const SavedBlend&) = delete;
    ~SavedBlend() {
        if (the_enabled)
            glEnable(GL_BLEND);
        else
            glDisable(GL_BLEND);
        glBlendFunc(static_cast<GLenum>(the_source), static_cast<GLenum>(the_destination));
    }

private:
    GLboolean the_enabled = GL_FALSE;
    GLint the_source = GL_ONE;
    GLint the_destination = GL_ZERO;
};

/// Lets buffer sets of the driver's group be deleted at once while the driver's context is
/// current, and does the deletions that waited for it; afterwards they wait again.

} // namespace

// Decides whether drawing uses the shader program, and also whether highlighting and
// unhighlighting do anything at all.
bool qvGLDriver::point_cloud_highlight_enabled() const {
    return the_slp_ctx_id != -1 && the_slp && the_slp->program_id() != -1;
}

// Sends the cloud down one of three ways: picking through the accessor, the base driver for GL
// before version 2, or buffers that are built on the first draw and reused.
void qvGLDriver::point_cloud(const qvPointCloud& cloud) {
    if (the_pick_mode == qvPICK_SECOND_TIME)
        return;
    const gsPrf<gsPointCloudAcc> accessor = cloud.acc();
    if (!accessor)
        return;
    if (the_pick_mode == qvPICK_FIRST_TIME && the_point_cloud_atts &&
        !the_point_cloud_atts->enable_conventional_picking()) {
        pick_point_cloud(*accessor);
        return;
    }
    if (the_gl_major_version < 2) {
        qvDriver::point_cloud(cloud);
        return;
    }
    install_fixed_pipe();
    const ScopedVBOGroup group(the_vbo_group);

    const bool want_icp = the_point_cloud_atts && the_point_cloud_atts->create_icp();
    // Each share group draws from buffers of its own, which the cloud keeps beside the others'.
    jxVBO* set = cloud.vbo() ? cloud.vbo()->in_group(the_vbo_group) : nullptr;
    // A set is stale when the points have a new generation, or when it has index colours and none
    // are wanted or the reverse: empty() equal to want_icp covers both cases.
    if (set && (set->generation_idx() != accessor->generation_idx() ||
                set->vbos(index_colours_slot).empty() == want_icp)) {
        jxVBO* held = cloud.vbo();
        jxDisplistMan::delete_vbo_of_group(&held, the_vbo_group);
        // The head of the cloud's sets may be the one deleted, so the pointer that comes back is
        // stored again.
        cloud.vbo(held);
        set = nullptr;
    }
    if (!set)
        set = build_point_cloud_vbo(cloud, *accessor);
    draw_point_cloud_vbo(*set);
}

void qvGLDriver::pick_point_cloud(const gsPointCloudAcc& accessor) {
    // Cleared first, so that a miss leaves no range or clip from an earlier pick.
    the_point_cloud_z_range.set_invalid();
    the_point_cloud_line_clip.set_invalid();
    giPoint3 near, far;
    const auto* aperture = dynamic_cast<const gsDCPickAperture*>(the_pick_aperture.get());
    const giBox2 box = aperture ? aperture->dc_box() : giBox2();
    the_point_cloud_picked = accessor.pick(get_model2dc(), box, near, far);
    // A near point that still holds DBL_MAX is no real position; the pick then counts, but without
    // a range or clip.
    if (the_point_cloud_picked && near.x != -DBL_MAX && near.x != DBL_MAX && near.y != DBL_MAX &&
        near.z != DBL_MAX && !far.invalid()) {
        the_point_cloud_line_clip = gsPickDetLineClip(giClipStatus(1), near, far, 0.0, 0.0);
        const giXform3& to_npc = get_model2npc();
        the_point_cloud_z_range = gsPickDetZRange((to_npc * near).z, (to_npc * far).z);
    }
}

jxVBO* qvGLDriver::build_point_cloud_vbo(const qvPointCloud& cloud,
                                         const gsPointCloudAcc& accessor) {
    auto* vbo = new jxVBO(point_cloud_vbo_slots, the_vbo_group, accessor.generation_idx(),
                          qvOGLBuffers::delete_names);
    // The set joins the cloud before it is filled, so the next draw finds it; the caller gets a
    // pointer to use, not to delete.
    if (cloud.vbo())
        cloud.vbo()->hold(vbo);
    else
        cloud.vbo(vbo);
    gsRGB marker_rgb;
    the_m_colour.rgb(marker_rgb);
    accessor.reset(marker_rgb);

    const bool normals = accessor.got_point_normals();
    const bool colours = accessor.got_point_colours();
    const bool icp = the_point_cloud_atts && the_point_cloud_atts->create_icp();
    Scratch& chunk = scratch();
    const float* batch_positions = nullptr;
    const float* batch_normals = nullptr;
    const unsigned char* batch_colours = nullptr;
    int batch_size = 0;
    int next_index = 0;

    // Each turn does one thing: fetch a batch from the accessor, upload the chunk, or copy a run
    // of points from batch to chunk. Batch and chunk sizes need not match.
    gsRePager pager;
    int flush, count, need_source, need_destination, run, from, to;
    while (pager.more(flush, count, need_source, batch_size, need_destination, chunk_points, run,
                      from, to)) {
        if (need_source) {
            batch_size = accessor.next_points();
            batch_positions = accessor.vertices();
            batch_normals = normals ? accessor.normals() : nullptr;
            batch_colours = colours ? accessor.colours() : nullptr;
        } else if (flush) {
            // One count per uploaded chunk, in the same order as the buffers; drawing and
            // highlighting both walk this list.
            vbo->driver_data().push_back(count);
            const auto n = static_cast<std::size_t>(count);
            append_buffer(vbo->vbos(positions_slot), chunk.positions.data(), n * 3 * sizeof(float));
            if (normals)
                append_buffer(vbo->vbos(normals_slot), chunk.normals.data(), n * 3 * sizeof(short));
            if (colours)
                append_buffer(vbo->vbos(colours_slot), chunk.colours.data(), n * 3);
            if (icp)
                append_buffer(vbo->vbos(index_colours_slot), chunk.index_colours.data(), n * 4);
        } else if (run > 0) {
            // With run 200, from 800 and to 0, floats 2400 to 2999 of the batch become floats 0 to
            // 599 of the chunk.
            std::memcpy(&chunk.positions[3 * to], batch_positions + 3 * from,
                        3 * sizeof(float) * static_cast<std::size_t>(run));
            if (batch_normals) {
                for (int k = 0; k < 3 * run; ++k)
                    chunk.normals[3 * to + k] = to_short(batch_normals[3 * from + k]);
            }
            if (batch_colours)
                std::memcpy(&chunk.colours[3 * to], batch_colours + 3 * from,
                            3 * static_cast<std::size_t>(run));
            if (icp) {
                for (int k = 0; k < run; ++k) {
                    // Code 0 would name no point, so point i takes code i + 1.
                    unsigned char* rgba = &chunk.index_colours[4 * (to + k)];
                    // next_index runs on over all chunks, so the first point of the second
                    // thousand, point 1000, gets code 1001. The code fills bytes 0, 1 and 3; byte
                    // 2 is the same for every point.
                    gs_int_rgb_encode(next_index + k + 1, rgba[0], rgba[1], rgba[3]);
                    rgba[2] = 0x7B;
                }
            }
            next_index += run;
        }
    }
    // While a buffer is bound, GL takes client array pointers as offsets into it, which would
    // break later drawing from plain memory.
    glBindBuffer(GL_ARRAY_BUFFER, 0);
    return vbo;
}

void qvGLDriver::draw_point_cloud_vbo(const jxVBO& vbo) {
    glPointSize(static_cast<GLfloat>(marker_scale_in_pixels()));
    const SavedBlend blend;
    const bool normals = !vbo.vbos(normals_slot).empty();
    const bool colours = !vbo.vbos(colours_slot).empty();
    const bool index_colours = !vbo.vbos(index_colours_slot).empty();
    const bool flags = !vbo.vbos(flags_slot).empty();
    // Lighting needs normals, a shading method other than flat and a reflection model. A set that
    // has index colours is left unlit, as shading would change the bytes to be read back.
    const bool lit = normals && the_shading_context->shading_method() != qvFLAT_SHADING &&
                     the_shading_context->reflection_model() != qvREFLECTION_NONE && !index_colours;
    const bool draw_icp =
        index_colours && the_point_cloud_atts && the_point_cloud_atts->draw_for_icp();

    if (lit) {
        if (the_observer_lights_invalid_flag) {
            the_observer_lights_invalid_flag = 0;
            reinstall_observer_lights();
        }
        set_gl_lighting(true);
        sort_out_front_facing_material();
        // The colour goes after the tracking is on, so that every GL takes it into the material.
        glColorMaterial(GL_FRONT, GL_DIFFUSE);
        glEnable(GL_COLOR_MATERIAL);
        // The tracked colour stands for the whole diffuse term, so the coefficient is multiplied
        // in: red 0.8 with 0.5 sends 0.4.
        const double kd = the_shading_context->reflection_attributes().diffuse();
        glColor4f(static_cast<GLfloat>(the_m_colour.red() * kd),
                  static_cast<GLfloat>(the_m_colour.green() * kd),
                  static_cast<GLfloat>(the_m_colour.blue() * kd), 1.0f);
        // The colour went straight to GL and not through set_colour, so the remembered one no
        // longer holds.
        current_colour.reset();
    } else {
        set_gl_lighting(false);
        set_colour(the_m_colour);
    }

    unsigned int program = 0;
    if (point_cloud_highlight_enabled())
        use_point_cloud_program(vbo, lit, program);

    glEnableClientState(GL_VERTEX_ARRAY);
    if (normals)
        glEnableClientState(GL_NORMAL_ARRAY);
    const bool colour_array = colours || draw_icp;
    if (colour_array)
        glEnableClientState(GL_COLOR_ARRAY);
    // -1 stands for no flags to send: none in the set, no program, or a program without that
    // attribute. The later steps test only this.
    GLint flag_location = -1;
    if (flags && program != 0) {
        flag_location = glGetAttribLocation(program, "qvHighlightFlag");
        if (flag_location != -1)
            glEnableVertexAttribArray(static_cast<GLuint>(flag_location));
    }

    const std::vector<int>& counts = vbo.driver_data();
    for (std::size_t c = 0; c < counts.size(); ++c) {
        // Set once, before the first chunk. Factors ONE and ZERO give source times 1 plus frame
        // times 0, so the drawn colour replaces what was there.
        if (c == 0) {
            // Index colours must reach the frame exactly as their four bytes.
            if (index_colours) {
                glEnable(GL_BLEND);
                glBlendFunc(GL_ONE, GL_ZERO);
            } else {
                glDisable(GL_BLEND);
            }
        }
        if (counts[c] == 0)
            continue;
        // GL hands back one error flag per call, so this loops until those left by earlier calls
        // are gone.
        while (glGetError() != GL_NO_ERROR) {
        }
        // The pointer call records the buffer bound at that moment, so each bind must come before
        // its pointer call; null then means offset 0.
        glBindBuffer(GL_ARRAY_BUFFER, vbo.vbos(positions_slot)[c]);
        glVertexPointer(3, GL_FLOAT, 0, nullptr);
        if (normals) {
            glBindBuffer(GL_ARRAY_BUFFER, vbo.vbos(normals_slot)[c]);
            glNormalPointer(GL_SHORT, 0, nullptr);
        }
        if (draw_icp) {
            glBindBuffer(GL_ARRAY_BUFFER, vbo.vbos(index_colours_slot)[c]);
            glColorPointer(4, GL_UNSIGNED_BYTE, 0, nullptr);
        } else if (colours) {
            glBindBuffer(GL_ARRAY_BUFFER, vbo.vbos(colours_slot)[c]);
            glColorPointer(3, GL_UNSIGNED_BYTE, 0, nullptr);
        }
        if (flag_location != -1) {
            glBindBuffer(GL_ARRAY_BUFFER, vbo.vbos(flags_slot)[c]);
            // Not normalised, so a flag byte of 1 reaches the shader as 1.0 and not as 1/255.
            glVertexAttribPointer(static_cast<GLuint>(flag_location), 1, GL_UNSIGNED_BYTE, GL_FALSE,
                                  1, nullptr);
        }
        glDrawArrays(GL_POINTS, 0, counts[c]);
    }

    glBindBuffer(GL_ARRAY_BUFFER, 0);
    glDisableClientState(GL_VERTEX_ARRAY);
    glDisableClientState(GL_NORMAL_ARRAY);
    if (colour_array)
        glDisableClientState(GL_COLOR_ARRAY);
    if (flag_location != -1)
        glDisableVertexAttribArray(static_cast<GLuint>(flag_location));
    glDisable(GL_COLOR_MATERIAL);
    // The colour material overwrote the front diffuse colour: the next shaded block sends its own.
    if (lit) {
        material_changed = 1;
        gl_touch_state();
    }
    install_fixed_pipe();
}

void qvGLDriver::use_point_cloud_program(const jxVBO& vbo, bool lit, unsigned int& program) {
    int lights = 0;
    if (lit) {
        const qvLightState& state = the_shading_context->light_state();
        for (int i = 0; i < the_shading_context->light_set().nelements(); ++i)
            lights += state.light_no_is_on(i) != 0;
    }
    const bool flags = !vbo.vbos(flags_slot).empty();
    const qvHandle<qvSLPUniforms> uniforms(new qvSLPUniforms);
    const auto add = [&](qvSLPUniform* uniform) { uniforms->add(uniform); };
    add(new qvSLPUniform("qvUniClipping", qvSLP_UNIFORM_INT,
                         the_clip_planes && the_clip_planes->any_active() ? 1 : 0));
    add(new qvSLPUniform("qvUniLighting", qvSLP_UNIFORM_INT, lit ? 1 : 0));
    add(new qvSLPUniform("qvUniNumLights", qvSLP_UNIFORM_INT, lights));
    add(new qvSLPUniform("qvUniHilightFactor", qvSLP_UNIFORM_DOUBLE,
                         the_m_type == qvMARKER_CROSS ? 1.1 : 1.0));
    if (flags && !vbo.vbos(highlight_colour_slot).empty()) {
        unsigned char rgb[3] = {};
        glBindBuffer(GL_ARRAY_BUFFER, vbo.vbos(highlight_colour_slot)[0]);
        // The highlight colour is kept only in its buffer, so it is read back here: byte 51
        // becomes 0.2. If mapping fails, the zeros stay and the colour is black.
        if (const void* mapped = glMapBuffer(GL_ARRAY_BUFFER, GL_READ_ONLY)) {
            std::memcpy(rgb, mapped, 3);
            glUnmapBuffer(GL_ARRAY_BUFFER);
        }
        glBindBuffer(GL_ARRAY_BUFFER, 0);
        add(new qvSLPUniform("qvUniHilightColour", qvSLP_UNIFORM_DOUBLE, rgb[0] / 255.0,
                             rgb[1] / 255.0, rgb[2] / 255.0));
    }
    add(new qvSLPUniform("qvUniHilightPoints", qvSLP_UNIFORM_INT, flags ? 1 : 0));

    utStringcoSet missing;
    qvSLPCtxMan& manager = qvSLPCtxMan::singleton();
    // The driver's own uniforms go first; the user program's follow in a second call, and only if
    // the first succeeded.
    if (manager.use_program(the_slp_ctx_id, the_slp->program_id(), uniforms.get(), program,
                            missing) &&
        the_slp->uniforms())
        manager.use_program(the_slp_ctx_id, the_slp->program_id(), the_slp->uniforms(), program,
                            missing);
}

void qvGLDriver::highlight_point_cloud(qvPointCloud& cloud, const gsPointSelection& selection,
                                       const gsRGB& colour) {
    jxVBO* vbo = cloud.vbo() ? cloud.vbo()->in_group(the_vbo_group) : nullptr;
    // There must be a set from an earlier draw. A set built later has no flags, so the highlight
    // must then be asked for again.
    if (!vbo || !point_cloud_highlight_enabled())
        return;
    const ScopedVBOGroup group(the_vbo_group);
    // Buffers are appended, so the old ones go first; otherwise place 0 would still hold the old
    // colour.
    if (!vbo->vbos(highlight_colour_slot).empty()) {
        vbo->delete_objects(highlight_colour_slot);
        vbo->delete_objects(flags_slot);
    }
    const unsigned char rgb[3] = {static_cast<unsigned char>(colour.red()),
                                  static_cast<unsigned char>(colour.green()),
                                  static_cast<unsigned char>(colour.blue())};
    append_buffer(vbo->vbos(highlight_colour_slot), rgb, 3);
    std::vector<unsigned char>& flags = scratch().flags;
    // The index in the cloud of the chunk's first point: with counts 1000, 1000 and 500, the third
    // chunk starts at 2000.
    int start = 0;
    for (const int n : vbo->driver_data()) {
        if (n == 0)
            continue;
        for (int k = 0; k < n; ++k)
            flags[k] = static_cast<unsigned char>(selection.member(start + k) & 0xff);
        append_buffer(vbo->vbos(flags_slot), flags.data(), static_cast<std::size_t>(n));
        start += n;
    }
    glBindBuffer(GL_ARRAY_BUFFER, 0);
}

void qvGLDriver::unhighlight_point_cloud(qvPointCloud& cloud) {
    jxVBO* vbo = cloud.vbo() ? cloud.vbo()->in_group(the_vbo_group) : nullptr;
    if (!vbo || !point_cloud_highlight_enabled())
        return;
    const ScopedVBOGroup group(the_vbo_group);
    // With both lists empty, the next draw sends qvUniHilightPoints as 0 and no flags.
    vbo->delete_objects(highlight_colour_slot);
    vbo->delete_objects(flags_slot);
}
