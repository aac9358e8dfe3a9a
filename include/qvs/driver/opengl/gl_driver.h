#pragma once

#include <qvs/base/instance_counter.h>
#include <qvs/driver/driver.h>

#include <iosfwd>
#include <optional>
#include <vector>

class jxWindowQt;
class jxWindowWX;

/// One level of the OpenGL driver's modelling stack, mirroring what GL's model-view stack holds
/// for it.
struct gsGlMatrixStackElement {
    /// The level adds nothing to the camera: its GL matrix is the camera's view alone.
    int is_identity = 1;
    /// The GL model-view level that holds this level's matrix; a level with the id of the one
    /// below shares its matrix.
    int id = 0;
    /// A transform was set at this level.
    int modified = 0;
    /// The level's own matrix was pushed on GL's stack. When GL's stack is full it is not, and
    /// popping the level loads the matrix below again instead.
    int gl_pushed = 0;
    /// From modelling to world coordinates.
    giXform3 modelling;
};

/// The driver that draws through OpenGL, in the compatibility profile, on a widget window whose
/// window-system window owns a GL context.
///
/// Every GL call happens while the driver's window is current. The few operations that may be
/// called outside a frame begin and end by themselves. While drawing, the driver answers from its
/// mirror of GL's matrices rather than asking GL.
class qvGLDriver : public qvDriver {
public:
    UT_DECLARE_TYPE(qvGLDriver, qvDriver);
    QV_COUNT_INSTANCES(qvGLDriver);

    /// \name Set-up and capabilities
    /// \{
    /// Probes GL's version, extensions and limits on the window; error 2810 when the version text
    /// cannot be read, which leaves version 1.1.
    explicit qvGLDriver(qvWindow* window);
    ~qvGLDriver() override;

    /// Before the window goes: frees what depends on it.
    void pre_destroy();

    using qvDriver::operator();
    int operator()(qvDriverCapability capability, gsCapability** list) const override;
    int operator()(qvDriverCapability capability, int value) const override;
    /// GL's own text, which GL owns; null when it has none.
    const char* get_string(qvDriverString which) override;
    /// Reads nothing: the driver has built-in marker fonts.
    int initialise_hardware_marker_font(std::istream&) override { return 1; }

    /// GL's state name for a parameter; all bits set outside 1 to 234.
    static unsigned int qv_param_to_gl_param(qvDriverParam param);
    /// Entry `index` of the GL state, read inside a frame; -1, 0 and -1.0 when GL reports an error
    /// or the index lies outside the 16 values that a state can have.
    int get_int(qvDriverParam param, int index) const;
    int get_bool(qvDriverParam param, int index) const;
    double get_float(qvDriverParam param, int index) const;

    qvGLVendor gl_vendor() const { return the_gl_vendor; }
    int gl_major_version() const { return the_gl_major_version; }
    int gl_minor_version() const { return the_gl_minor_version; }

    /// 0 means that the context makes no display lists.
    int displist_share_id() const { return the_displist_share_id; }
    void set_displist_share_id(int id) { the_displist_share_id = id; }
    void enable_displists_with_clip_planes(int on) { the_displists_with_clip_planes = on; }

    /// 1 when the window took the setting.
    int vertical_sync(int on);
    qvVerticalSyncState vertical_sync() const;

    int mono_output() const { return the_mono_output; }
    void mono_output(int on) { the_mono_output = on; }
    int white_background() const { return the_white_background; }
    void white_background(int on) { the_white_background = on; }
    double line_width_scaling() const { return the_line_width_scaling; }
    void line_width_scaling(double factor) { the_line_width_scaling = factor; }
    int gl_want_depth_cueing() const { return gl_want_depth_cueing_flag; }
    void gl_want_depth_cueing(int on) { gl_want_depth_cueing_flag = on; }
    /// Keeps the depth buffer on in every frame.
    void always_enable_zbuffer(int on) { the_always_enable_zbuffer_flag = on; }
    void enable_backing_store(int) {}
    /// \}

    /// \name Frame, windows and buffers
    /// \{
    /// Error 2840 when the window cannot begin, after which nothing reaches GL; 2670, 2680 or
    /// 2690 when a GL matrix stack was left deeper than 1, which it pops back.
    void begin() override;
    /// Error 2670 when GL's model-view stack is not back at depth 1.
    void end() override;
    int begin_window() override;
    void end_window() override;
    void set_viewport() override;
    /// Clears the box in DC to the colour, and the depths when asked and the z-buffer is on.
    void erase(const giBox2& dc_box, const gsColour& colour, qvEraseZbuffer and_zbuffer) override;
    /// Fills the quadrilateral, in the current modelling coordinates, with no depth test.
    void erase_quad(const giPoint3& p0, const giPoint3& p1, const giPoint3& p2, const giPoint3& p3,
                    const gsColour& colour) override;
    /// A one-pixel frame around the box in DC. Called outside a frame: error 2040 inside one.
    void draw_view_border(const giBox2& dc_box, const gsColour& colour,
                          qvLineStyleType style) override;
    void keep_colourmap() override {}
    void map_window(int) override {}
    /// These do nothing on a single-buffered window, whose one buffer is the front. Error 2700
    /// when the window cannot begin, 2780 when its swap fails.
    void select_buffer(qvDoubleBuffer which) override;
    qvDoubleBuffer draw_buffer() override;
    void swap_buffers() override;
    /// GL's viewport and scissor box from a box in DC. The viewport takes whole pixels from the
    /// box's lower corner and is one pixel wider and higher than the box's extent; with a border
    /// the scissor box lies one pixel inside.
    void set_view_port_and_scissor_box(const giBox2& dc_box);
    /// The GL name of the framebuffer object drawn into; 0 for the window.
    unsigned int selected_fbo() const { return the_selected_fbo; }
    /// \}

    /// \name Transforms and camera
    /// \{
    void push_modelling_stack() override;
    void pop_modelling_stack() override;
    const giXform3& get_modelling() const override;
    void set_modelling(const giXform3& xform, qvXformType type) override;
    /// Loads GL's projection, model-view matrix and viewport for the camera, then keeps it.
    void camera(qvCamera* camera) override;
    using qvDriver::camera;
    /// From DC to modelling coordinates.
    const giXform3& get_dc2model() const;
    /// GL's projection matrix as it stands.
    static const giXform3& qprojection();
    /// \}

    /// \name GL errors and state
    /// \{
    /// Writes the pending GL errors to standard output.
    void check_gl_error() const;
    /// The error's name and those of the errors still pending, at most twelve.
    void print_gl_error(std::ostream& out, unsigned int error) const;
    /// Whether GL's colour, lighting and line width are what the driver believes; 1 while picking.
    int verify_ogl_state() const;
    /// The depths of the pixels in GL's window coordinates, from 0 to 1.
    void read_zbuffer(int x, int y, int width, int height, float* depths) const;

    /// Single GL calls for code that draws on the driver's behalf, with the driver current.
    static void gl_blend_func(unsigned int source, unsigned int destination);
    static void gl_call_list(unsigned int list);
    static void gl_delete_lists(unsigned int list, int range);
    static void gl_depth_func(unsigned int function);
    static void gl_disable(unsigned int capability);
    static void gl_enable(unsigned int capability);
    static void gl_end_list();
    static unsigned int gl_gen_lists(int range);
    static int gl_is_enabled(unsigned int capability);
    static void gl_new_list(unsigned int list, unsigned int mode);
    static void gl_pop_attrib();
    static void gl_pop_matrix();
    static void gl_push_attrib(unsigned int mask);
    static void gl_push_matrix();
    static void gl_stencil_func(unsigned int function, int reference, unsigned int mask);
    static void gl_stencil_op(unsigned int fail, unsigned int depth_fail, unsigned int pass);
    /// \}

    /// \name Shader programs
    /// \{
    /// The driver's program context; -1 when shader programs were off when it was made, or GL is
    /// older than 2.
    int slp_ctx_id() const { return the_slp_ctx_id; }
    /// Returns GL to the fixed pipeline when a program is current, with the driver current; every
    /// line, marker and text operation, every point cloud and the end of every triangle block
    /// call it.
    void install_fixed_pipe();
    /// \}

protected:
    void calculate_model2npc() const override;

    /// Sends a colour to GL, black for every colour on a monochrome output and for white on a
    /// white background. Does nothing while picking.
    void set_colour(const gsColour& colour);
    /// Loads GL for a new camera, keeping the modelling of every level.
    void install_camera(const qvCamera* new_camera, const qvCamera* old_camera);
    /// Lets GL rescale or renormalise normals under a scaling transform.
    void sort_out_normal_scaling(const giXform3& xform);

    qvWindow* the_widget_window;
    jxWindowQt* the_qt_window;
    jxWindowWX* the_wx_window;
    /// The colour index of clears and drawing in colour-index mode; -1 for RGBA.
    int white_pixel = -1;
    int the_mono_output = 0;
    int the_white_background = 0;
    double the_line_width_scaling = 1.0;
    /// The colour last sent, if any.
    std::optional<gsColour> current_colour;
    int material_changed = 0;
    int back_face_material_changed = 0;
    int the_has_hardware_zbuffer = 0;
    int zbuffer_cleared = 0;
    int the_zbuffer_bit_planes = 24;
    int can_read_write_zbuffer = 1;
    int the_always_enable_zbuffer_flag = 0;
    int double_buffered = 0;
    int gl_want_depth_cueing_flag = 1;
    int gl_has_depth_cueing_flag = 1;
    int gl_has_line_antialiasing = 1;
    int the_has_multitexture = 0;
    int the_has_border_clamp = 0;
    int the_has_texture_float = 0;
    int the_has_texture_array = 0;
    int the_has_separate_specular = 0;
    int the_has_texture_env_combine = 0;
    int the_has_swap_control = 0;
    int the_has_fbo = 0;
    int the_has_rescale_normal = 0;
    int the_gl_lights_on = 0;
    int the_gl_lighting_wanted = 0;
    int the_gl_max_lights = 0;
    int the_max_texture_units = 0;
    std::vector<gsGlMatrixStackElement> the_gl_matrix_stack;
    int the_gl_matrix_id = 0;
    mutable giXform3 the_modelling_xform;
    mutable giXform3 the_dc2model;
    mutable int the_dc2model_valid = 0;
    /// One stipple list for each line style.
    unsigned int line_style_display_list[6] = {};
    qvGLVendor the_gl_vendor = qvGL_UNKNOWN_VENDOR;
    int the_gl_major_version = 1;
    int the_gl_minor_version = 1;
    int the_displist_share_id = 0;
    int the_tri_prim_count = 0;
    int the_displists_with_clip_planes = 1;
    unsigned int the_depth_func;
    double the_zclear_depth = 1.0;
    unsigned int the_selected_fbo = 0;

    /// The program context of the driver's share group, or -1.
    int the_slp_ctx_id = -1;

private:
    /// Reads the window's settings and builds the stipple lists.
    void take_window_settings(double& line_style_length_mm);
    void probe_version();
    void probe_extensions();
    void build_stipple_lists(double line_style_length_mm);
    void erase_area(const giBox2& dc_box, const gsColour& colour, int erase_framebuffer,
                    qvEraseZbuffer erase_zbuffer);
    /// GL's state of a fresh frame, after the window has begun.
    void reset_frame_state();
    /// The camera's view as GL's model-view matrix holds it: the eye moved to the origin.
    static giXform3 eye_view(const qvCamera& camera);
    /// What GL's model-view matrix holds for a level under the camera.
    giXform3 gl_modelview(const gsGlMatrixStackElement& level, const qvCamera& camera) const;
    /// Loads every GL level that a level owns again, for a new camera.
    void rebuild_gl_matrix_stack(const qvCamera& camera);
    int gl_matrix_stack_has_room() const;
};
