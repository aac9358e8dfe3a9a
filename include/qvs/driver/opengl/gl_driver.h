#pragma once

#include <qvs/base/instance_counter.h>
#include <qvs/driver/driver.h>
#include <qvs/driver/opengl/fbo.h>
#include <qvs/driver/opengl/gl_bitmap_fonts.h>
#include <qvs/driver/opengl/gl_pick_hit.h>
#include <qvs/driver/pick_details.h>
#include <qvs/platform/container/list.h>

#include <functional>
#include <iosfwd>
#include <map>
#include <memory>
#include <optional>
#include <vector>

class giTriBlock;
class jxWindowQt;
class jxWindowWX;
class gsPointCloudAcc;
class gsPointSelection;
class jxVBO;
class qvClipPlanes;
class qvFBO;
class qvFBOTemplate;
class qvTexture;
class gsTexCoords;
class gsTexCoordsCache;
class qvOGLTexImage;
class qvOGLTexImageCache;
class qvOGLTexObject;
class qvOGLTexObjectCache;
class qvOGLTextureUnits;
class qvOGLTriColDrawer;
class qvOGLTriangleSubmission;
enum qvNormalSource : int;
struct GLUnurbs;

/// A part of GL's state for the driver's dump.
enum qvGLState : int {
    qvGL_ALL_STATE = 0, ///< The pending errors, then every part below in order.
    qvGL_SHADE_STATE = 1,
    qvGL_LINE_STATE = 2,
    qvGL_VIEWING_STATE = 3,
    qvGL_PIXEL_STATE = 4,
    qvGL_SURFACE_STATE = 5, ///< The evaluators.
    qvGL_TEXTURE_STATE = 6,
    qvGL_REST_OF_STATE = 7,
};

/// Writes the name of a display mode of GLU's NURBS, or "unknown".
void print_glu_display_mode(std::ostream& out, unsigned int mode);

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
    /// 1 when the context makes display lists and the renderer lets blocks keep them.
    int displist_enabled() const;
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
    int always_enable_zbuffer() const { return the_always_enable_zbuffer_flag; }
    void enable_backing_store(int) {}
    /// \}

    /// \name Picking and feedback
    /// Picking goes through GL's selection mode in one pass: the view camera is narrowed to the
    /// aperture, and after each primitive the hits that GL recorded for it are collected. Blocks
    /// name their ranges of triangles, which a refinement pass resolves to single triangles.
    /// \{
    /// Whether the triangle blocks that follow resolve their hits to triangles.
    void refine_picks(qvGraphicalElementType, int on) override { the_refine_picks = on; }
    /// 1 when the primitive drawn since the last call reached the pick region, with the nearest
    /// and farthest depth it reached there, from 0 at the front plane to -1 at the back; a
    /// refined block gives the triangles hit. Lines carry no clip details.
    int picked(gsPickDetLineClip& line_clip, gsPickDetZRange& z_range,
               intcoPageArr& indices) override;
    int last_pick_count() const override { return 0; }

    /// The hits of a selection buffer of `size` words that GL filled with `hits` records, in
    /// order; records without names are skipped, and none is read past the buffer's end.
    static void extract_hits(const unsigned int* buffer, int size, int hits,
                             gsOGLPickHitcoPageArr& out);
    /// After a block drawn under its range names in a first pick pass: draws each triangle of the
    /// nearest range hit under its own name, skipping masked ones, for the next `picked`. An
    /// overflowed buffer counts as one hit.
    static void refine_mesh_pick(const giTriBlock& block, const unsigned int* buffer, int size);

    /// While on, frames that are not pick passes capture GL's transformed vertices, with colour,
    /// instead of drawing them.
    void feedback_buffer_on(int on) { the_feedback_on = on; }
    int feedback_buffer_on() const { return the_feedback_on; }
    /// In floats. The buffer captured so far is dropped; inside a frame that captures, at its end.
    void feedback_buffer_size(int n);
    int feedback_buffer_size() const { return the_feedback_size; }
    /// The values captured in the last frame and their number; negative when they overflowed the
    /// buffer. Null before any capture.
    const float* feedback_buffer(int& count) const;
    /// The captured values, token by token.
    void print_feedback_buffer(std::ostream& out) const;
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
    /// The number of levels of the modelling stack; 1 just after `begin`.
    int modelling_stack_depth() const { return static_cast<int>(the_gl_matrix_stack.size()); }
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

    /// \name Pixels and images
    /// Pixels are words of red, green, blue and alpha bytes in that order in memory, at window
    /// positions: x to the right, y up from the bottom row.
    /// \{
    /// Makes the window current and sets GL up to draw pixels at window positions with no depth
    /// test, until `end_write_image`. Error 2750 when the window cannot begin, after which nothing
    /// reaches GL.
    void begin_write_image() override;
    void end_write_image() override;
    void read_pixels_row(int x, int y, qvLong* pixels, int n) override;
    void read_pixels_image(int x, int y, qvLong* pixels, int width, int height) override;
    /// With its lower-left corner at window position (x, y) while writing an image; otherwise at
    /// the device point (x, y), in a frame.
    void write_pixels_row(int x, int y, const qvLong* pixels, int n) override;
    /// As rows, but a device x or y of 0 is taken as 0.5 outside image writing, and the clip
    /// planes do not move the raster position away, though they still cut the pixels.
    void write_pixels_image(int x, int y, const qvLong* pixels, int width, int height) override;
    /// A new rectangle, which `free_pixels` releases; null with error 2000 for a negative size or
    /// when there is no memory.
    gsPixelRectangle* read_pixel_rect(int x, int y, int width, int height) override;
    /// 1 when written. Error 2010 for no rectangle or pixels, 1980 for another driver's, and 0.
    int write_pixel_rect(int x, int y, gsPixelRectangle* rectangle) override;
    /// 1 when released. Errors as for `write_pixel_rect`.
    int free_pixels(gsPixelRectangle* rectangle) override;
    /// Reads nothing: the driver draws in RGBA.
    int read_colour_table(qvColourTable&, int) override { return 0; }
    /// Turns lighting off, so that the raster position takes the current colour as it is.
    void raster_position(const giPoint3& point) override;
    /// `glBitmap`; the last three arguments are not used.
    void bitmap(int width, int height, double x_origin, double y_origin, double x_move,
                double y_move, const char* bits, int, int, int) override;
    /// \}

    /// \name GL errors and state
    /// \{
    /// Writes the pending GL errors to standard output.
    void check_gl_error() const;
    /// The error's name and those of the errors still pending, at most twelve.
    void print_gl_error(std::ostream& out, unsigned int error) const;
    /// The debugging dump: the driver's members, its `qvDriver` part at the given depth, GL's
    /// strings and GL's whole state. Outside a frame it begins and ends one of its own.
    void print(std::ostream& out, int depth) const override;
    /// One part of GL's state, asked of GL; another value writes nothing.
    void print_gl_state(std::ostream& out, qvGLState part) const;
    /// GL_LIGHT0 + i.
    void print_gl_light(std::ostream& out, unsigned int light) const;
    /// GL_FRONT or GL_BACK.
    void print_gl_material(std::ostream& out, unsigned int face) const;
    void print_gl_raster_pos(std::ostream& out) const;
    /// The label, the matrix's GL name and its four rows; `which` is GL_MODELVIEW_MATRIX,
    /// GL_PROJECTION_MATRIX or GL_TEXTURE_MATRIX.
    void print_gl_matrix(std::ostream& out, unsigned int which, const char* label) const;
    /// Each writes the GL name of a value of its kind, or "unknown".
    void print_gl_blend_function(std::ostream& out, unsigned int function) const;
    void print_gl_depth_func(std::ostream& out, unsigned int function) const;
    void print_gl_draw_buffer(std::ostream& out, unsigned int buffer) const;
    void print_gl_face(std::ostream& out, unsigned int face) const;
    void print_gl_fog_mode(std::ostream& out, unsigned int mode) const;
    void print_gl_hint(std::ostream& out, unsigned int hint) const;
    void print_gl_logic_op(std::ostream& out, unsigned int operation) const;
    void print_gl_material_mode(std::ostream& out, unsigned int mode) const;
    void print_gl_stencil_op(std::ostream& out, unsigned int operation) const;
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
    /// How many times GL's state may have been changed behind the drivers, by display lists
    /// replayed and attributes popped through the calls above: what a driver remembers having
    /// sent before a change is sent again.
    static long gl_state_touched();
    /// Counts a change of GL's state made behind every driver's back, such as a material that
    /// colour material or a list overwrote.
    static void gl_touch_state();
    /// Whether a list begun through `gl_new_list` is still open.
    static bool gl_list_open();
    /// \}

    /// \name Shader programs
    /// \{
    /// The driver's program context; -1 when shader programs were off when it was made, or GL is
    /// older than 2.
    int slp_ctx_id() const { return the_slp_ctx_id; }
    /// Returns GL to the fixed pipeline when a program is current, with the driver current; every
    /// line, marker and text operation, every point cloud and the end of every triangle block
    /// call it, and so it marks the frame as one that drew.
    void install_fixed_pipe();
    /// Selects the current shader-program attribute's program, with the texture units that a
    /// block uses (-1 for none) told to it as samplers; `program` is the GL program made current,
    /// 0 for the fixed pipeline.
    void install_the_slp(int colour_unit, int bump_unit, int environment_unit,
                         unsigned int& program);
    /// \}

    /// \name Point clouds
    /// The points go once into GL buffers, 1000 to a buffer, which a later draw uses again until
    /// the accessor's generation changes; they are drawn as GL points of the marker size, lit
    /// when the cloud has normals and shading is not flat.
    /// \{
    /// Picks through the accessor in a first pick pass without conventional picking; before GL 2
    /// draws as the software driver does.
    void point_cloud(const qvPointCloud& cloud) override;
    /// Flags the selected points, to be drawn in the colour by the current program; nothing
    /// without the cloud's buffers or a program that can highlight.
    void highlight_point_cloud(qvPointCloud& cloud, const gsPointSelection& selection,
                               const gsRGB& colour);
    void unhighlight_point_cloud(qvPointCloud& cloud);
    /// Whether the driver has a program context and the current shader-program attribute names a
    /// program.
    bool point_cloud_highlight_enabled() const;
    /// The number of GL buffers that a cloud's buffer set is made with.
    static constexpr int point_cloud_vbo_slots = 6;
    /// \}

    /// \name Framebuffer objects
    /// A selected framebuffer object receives everything drawn between `begin_window` and
    /// `end_window`, in place of the window.
    /// \{
    /// Builds and registers a framebuffer of the renderer's size; see the sized form.
    int fbo_add(const qvFBOTemplate& fbo_template, unsigned int& id);
    /// Builds a framebuffer object with the template's buffers, width by height pixels, and
    /// registers it under its GL name in `id`; 0 when a buffer cannot be made or GL finds the
    /// framebuffer incomplete.
    int fbo_add(const qvFBOTemplate& fbo_template, unsigned int& id, int width, int height);
    /// The framebuffer that drawing goes to from the next `begin_window`; 0 for the window.
    void fbo_select(unsigned int id) { the_selected_fbo = id; }
    /// Destroys a registered framebuffer object; nothing for another id.
    void fbo_remove(unsigned int id);
    /// Copies the buffers of the mask (1 colour, 2 depth, 4 stencil) over the renderer's size from
    /// one framebuffer to another, 0 being the window; 1 on success.
    int fbo_blt(unsigned int src, unsigned int dst, unsigned int mask, qvFBOFilterType filter);
    /// Colour buffer i (0 to 3) of the framebuffer bound now, from (x, y) up and to the right.
    void fbo_read_pixels(int x, int y, int w, int h, void* data, qvFBOColourFormat format,
                         unsigned int i);
    /// Leaves the framebuffer's list of draw buffers as it was.
    void fbo_write_pixels(int x, int y, int w, int h, const void* data, qvFBOColourFormat format,
                          unsigned int i);
    /// The colour attachments that GL allows, at most 4; 0 when GL cannot say.
    int fbo_max_colour_buffers();
    /// \}

    /// \name Lines and line styles
    /// Lines take the line colour with lighting off. None is drawn in a second pick pass, nor in
    /// the transparent phase unless clip planes that leave wireframes whole are held.
    /// \{
    using qvDriver::polyline3;
    /// The points from the element's start index on; fewer than two draw nothing.
    void polyline3(const qvFloatPolyline3& polyline) override;
    /// Fewer than two points draw nothing.
    void polyline3(const wbxPolyline3& polyline) override;
    /// No points draw nothing; one draws a strip of one vertex.
    void polyline(const csPolyline3& polyline) override;
    void draw_line(const qvLine& line) override;
    /// Separate segments from points 0 to 1, 2 to 3, and so on; fewer than two draw nothing.
    void draw_lines(const csPolyline3& points) override;
    /// One page of a strip: the first or only page begins it, the last or only page ends it.
    void polyline3_page(qvDataPageId page, const giPoint3* points, int n) override;
    /// A style outside the six is drawn solid.
    void line_style(qvLineStyleType style) override;
    void line_colour(const gsColour& colour) override;
    /// In pixels, scaled by the window's line-width scaling, at least 0.01.
    void line_width(double width) override;

    /// Around a display list that draws lines: what to give back afterwards. The first argument
    /// is not used.
    void display_list_line_draw_start(int, gsColour& colour, double& width, int& lights_on);
    /// After it: the width again when asked, and the colour and lighting as the list left them.
    /// The colour is not used.
    void display_list_line_draw_end(int restore_width, const gsColour& colour, double width,
                                    int lights_on_before);
    /// Lighting off and no colour known, as a list that draws lines expects.
    void sort_for_displist_line_drawing();
    /// Forgets what the driver sent of the materials, after GL may have been given others
    /// behind it.
    void forget_sent_material();
    /// While a walk fills a display list: the names of its lists, the open one first; null
    /// otherwise. GL only records what is sent meanwhile, so what must be done at once goes
    /// through `outside_display_list`.
    void compiling_into(intcoDList* names) {
        if (names)
            the_compiled_textures.clear();
        the_compiled_names = names;
        forget_sent_material();
    }
    intcoDList* compiled_names() const { return the_compiled_names; }
    /// The texture objects that the walk bound into the list it filled, for the list to keep:
    /// the list binds their names whenever it is called, whatever the driver's cache lets go.
    std::vector<std::shared_ptr<qvOGLTexObject>> take_compiled_textures() {
        return std::move(the_compiled_textures);
    }
    /// Does `work` on GL at once. While a display list is being compiled, the open list is
    /// closed around it and the compile goes on in a new piece, named first; the pieces stay
    /// side by side, so that however many there are, calling them nests no deeper.
    void outside_display_list(const std::function<void()>& work);
    /// Closes the open list of a compile. A compile cut into pieces gets a root list, named
    /// first, that calls the pieces in the order they were filled.
    void end_compiled_list();
    /// Gives GL every light of the set in force, as a list replayed now expects to find them: a
    /// list records which lights it switches on and off, never what they are, so that it is lit
    /// by the lights of the frame that calls it. Does nothing while a list is being compiled.
    void define_lights_for_list();
    /// \}

    /// \name Markers and annotation text
    /// Drawn as GL bitmaps at projected points, the same size in pixels whatever the view, from
    /// the built-in bitmap fonts; with lighting off, and skipped as lines are. Software precision
    /// hands the markers, and a text font with more than string precision the text, to the
    /// software path.
    /// \{
    using qvDriver::polymark3;
    void polymark3(const qvFloatPolymark3& polymark) override;
    void polymark3_page(qvDataPageId page, const giPoint3* points, int n) override;
    void markers3d(const qvMarkers& markers) override;
    /// The text in the 8 by 13 font from its point, or from the point moved by twice its offset
    /// in NPC, with a leader to it when connected.
    void annotation_text3d(const qvAnnotationText& text) override;
    void marker_type(const qvMarkerType& type) override;
    /// A new scale or unit has the marker font chosen again at the next markers.
    void marker_scale(const qvMarkerScale& scale) override;
    /// The marker font, of the four, whose glyphs are nearest the size in pixels.
    int marker_font_index() const { return the_hm_font_index; }
    /// \name Lighting, materials and depth cueing
    /// Shading attributes are stored in the shading context, then turned into GL's shade model,
    /// lighting, lights and light model. Materials are sent when the next shaded block is drawn.
    /// \{
    /// Error 470 for a method that GL cannot shade, under a specular reflection model.
    void shading_method(qvShadingMethodType method) override;
    void reflection_model(qvReflectionModelType model) override;
    void surf_colour(const gsColour& colour) override;
    void reflection_attributes(const qvReflectionAttributes& attributes) override;
    void back_face_flag(int on) override;
    void back_face_surf_colour(const gsColour& colour) override;
    void back_face_reflection_attributes(const qvReflectionAttributes& attributes) override;
    /// Error 720 for each light number that GL has no light for.
    void light_state(const qvLightState& state) override;
    /// Shading brings GL's shade model and lighting up to date, materials sends both materials.
    void sync_attributes(qvSyncAttributesType what) override;
    void lightset(qvLightSet* set) override;
    void reinstall_observer_lights() override;
    /// \}

    /// \name NURBS curves and surfaces
    /// Through GLU's NURBS renderer, in single precision. GLU's one sampling tolerance follows the
    /// curve or the surface approximation, whichever applies to what is drawn next.
    /// \{
    /// A chordal size in pixels becomes GLU's sampling tolerance, at least 1.
    void curve_approx(const qvCurveApprox& approx) override;
    void surf_approx(const qvSurfApprox& approx) override;
    /// Skipped as lines are.
    void nurb_curve(const qvNurbCurve& curve) override;
    /// By the interior style, its outline or filled, then by the surface characteristic, the
    /// outlines of the polygons that GLU cuts it into. Error 2430 when the base surface is not a
    /// NURBS one, 2710 for iso-parametric lines; nothing in a second pick pass.
    void nurb_surf(const qvNurbSurf& surface) override;
    /// \}

    /// \name Hardware z-buffer
    /// The GL depth buffer, with depths 0 to 1 mapped onto the driver's whole 32-bit z range.
    /// \{
    void zbuffer_flag(const qvZbufferFlag& flag) override;
    using qvDriver::zbuffer_flag;
    /// Error 730 for a mode other than off and z-buffer, which is still stored.
    void hlhsr_mode(qvHLHSRMode mode) override;
    using qvDriver::hlhsr_mode;
    /// The depth comparison and the depth clears of one frame: the frame's end puts back
    /// GL_LEQUAL and 1.0.
    void set_depth_func(unsigned int function) { the_depth_func = function; }
    unsigned int get_depth_func() const { return the_depth_func; }
    void set_zclear_depth(double depth) { the_zclear_depth = depth; }
    double get_zclear_depth() const { return the_zclear_depth; }
    /// \}

    /// \name Triangle blocks
    /// \{
    /// Forgets the haptic shape ids of every block.
    static void clear_shape_ids();
    /// The colour that names a triangle of a block in an index-coloured frame: ((triangle + 50)
    /// x 16) OR block, as red, green and blue bytes.
    static void indexes_to_rgb(int block, int triangle, unsigned char rgb[3]);
    /// 1, with the block and triangle, when the colour names a triangle; 0 otherwise.
    static int rgb_to_indexes(const unsigned char rgb[3], int& block, int& triangle);
    /// The most triangles in one GL primitive and in one display list, and the fewest in a strip:
    /// read from the environment on the first block drawn.
    static int max_tris_per_prim();
    static int max_tris_per_displist();
    static int min_strip_length();
    /// \}

    /// \name Textures
    /// \{
    /// The texture images of drivers on GL below 2.0, whose sides are powers of two, and of
    /// drivers on 2.0 and above. Made on first need and never deleted.
    static qvOGLTexImageCache* the_pot_tex_image_cache;
    static qvOGLTexImageCache* the_npot_tex_image_cache;
    /// The texture images of this driver's generation, and its own texture objects.
    qvOGLTexImageCache* tex_image_cache() const { return the_tex_image_cache; }
    qvOGLTexObjectCache* tex_object_cache() const { return the_tex_object_cache.get(); }
    /// Sends the coordinates of one node, or of one triangle for coordinates made from triangles,
    /// for one logical texture unit of the block being drawn.
    void set_tex_coords(int unit, int index) const;
    /// Uploads the pixels of the texture image to the bound texture object; 1 when GL reports no
    /// error, 0 after reporting one or for a target that cannot be uploaded.
    int install_texture(qvOGLTexImage* image);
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
    /// A face's material as the driver last sent it, as GL holds it in single precision.
    struct SentMaterial {
        float ambient[4];
        float diffuse[4];
        float specular[4];
        float emission[4];
        float shininess;
    };
    /// What GL holds of the front and the back material, sent by the driver, so that parts of a
    /// material already in effect are not sent again; empty while GL may hold something else.
    std::optional<SentMaterial> the_sent_material[2];
    /// The count of `gl_state_touched` when the materials were sent.
    long the_sent_material_touches = 0;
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
    /// The faces, 1 front and 2 back, whose installed material has a specular colour.
    int the_specular_faces = 0;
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
    intcoDList* the_compiled_names = nullptr;
    std::vector<std::shared_ptr<qvOGLTexObject>> the_compiled_textures;
    int the_tri_prim_count = 0;
    int the_displists_with_clip_planes = 1;
    unsigned int the_depth_func;
    double the_zclear_depth = 1.0;
    unsigned int the_selected_fbo = 0;

    /// The program context of the driver's share group, or -1.
    int the_slp_ctx_id = -1;
    /// \name Picking and feedback
    /// \{
    /// The view camera narrowed to the pick aperture, which the driver holds from its first pick
    /// on. While GL picks through it, `copy_camera` is the view camera, which stays the driver's
    /// own: what is measured in the view, such as offsets and sizes in NPC, is measured as drawn.
    qvCamera* pick_camera = nullptr;
    qvCamera* copy_camera = nullptr;
    std::vector<unsigned int> the_pick_buffer;
    int the_pick_buffer_size = 0;
    int the_refine_picks = 0;
    /// Set by a primitive that decided its own hit, with the details it found.
    int the_point_cloud_picked = 0;
    gsPickDetZRange the_point_cloud_z_range;
    gsPickDetLineClip the_point_cloud_line_clip;
    int the_feedback_on = 0;
    int the_feedback_size = 100000;
    std::vector<float> the_feedback_buffer;
    int the_feedback_count = 0;
    /// \}
    /// GLU's NURBS renderer, made with the driver.
    GLUnurbs* the_gl_nurbs_renderer = nullptr;
    /// The surface approximation, rather than the curve one, was given to GLU last.
    int surf_approx_set = 0;

    /// \name Lines, pixels, markers and annotation text
    /// \{
    /// 1 when the line, marker or text in hand is not to be drawn.
    int skip_line_drawing() const;
    /// Lighting off and the line colour sent.
    void sort_out_line_drawing_colour();
    /// The element's points from its start index on as GL vertices.
    void draw_polyprim3(const qvFloatPolyPrim3& primitive);
    /// Chooses the marker font when the scale has changed, turns lighting off and sends the marker
    /// colour.
    void start_markers(double size_in_pixels);
    /// Sends the line colour again.
    void end_markers();
    /// The clip planes of the frame, or null.
    const qvClipPlanes* clip_planes() const;
    /// Disables GL lighting when it is on, as lines, markers, text and raster positions need.
    void turn_gl_lighting_off();
    /// GL lighting on or off as a primitive wants it, whatever the one before left.
    void set_gl_lighting(bool on);
    /// Puts GL's raster position on the lower-left corner of the device pixel (x, y), whatever
    /// the transforms, viewport and clip planes, at window depth 0.5.
    static void raster_position_at_device(int x, int y);

    int zbuffer_was_enabled_before_begin_write_image = 0;
    std::unique_ptr<gsOGLFontDefs> the_text_font_defs;
    std::unique_ptr<gsOGLFontDefs> the_marker_font_defs;
    std::unique_ptr<gsSortableMarkerScaleList> the_marker_scale_list;
    int the_hm_font_index = 0;
    int the_hm_scale_changed = 1;
    gsOGLFontInfo the_hm_font_info;
    /// \name Lighting, z-buffer and triangle blocks
    /// \{
    /// GL fog from the depth-cue control, or none.
    void set_up_gl_depth_cueing();
    /// Draws the block shaded by GL, from a display list where one may be kept.
    void triangle_block_hard(const qvTriangleBlock& block) override;
    /// The edges of the block's triangles as GL line strips.
    void draw_triangle_block(const qvTriangleBlock& block) override;

    void enable_zbuffer_hard(int on) override;
    /// Leaves depth writes on.
    void clear_zbuffer_hard(const giBox2& dc_box) override;
    void resize_zbuffer_hard(int, int) override {}
    void min_max_zbuffer_values_hard(qvLong& min, qvLong& max, int& bit_planes) const override;
    /// Columns x0 to x1 of row y, in GL's window coordinates.
    void read_zbuffer_row_hard(int x0, int x1, int y, qvLong* values) const override;
    /// Writes the depths whatever lies there, through the depth buffer alone.
    void write_zbuffer_row_hard(int x0, int x1, int y, qvLong* values) override;

    /// The share group of this driver's buffer sets: the display-list share id, or for a window
    /// that shares nothing the window's own group, which every driver on the window joins.
    int the_vbo_group = 0;
    /// Whether the driver has drawn anything since its frame began, which makes the frame one
    /// that ages the buffers it keeps; every primitive passes through `install_fixed_pipe`.
    bool the_frame_drew = false;

    std::map<unsigned int, gsPrfNC<qvFBO>> the_fbos;
    /// The coordinates of a logical texture unit of the block: its generator's, taken from the
    /// block's cache where they still hold (`from_cache` 1), or made anew and kept in the block's
    /// cache or, for a generator that caches none, in `local_cache`. `generation` is that of the
    /// block's mesh, as the draw read it.
    gsTexCoords* create_texture_coords(int unit, const qvTriangleBlock& block, int dimension,
                                       qvNormalSource normal_source, std::uint64_t generation,
                                       int& from_cache, gsTexCoordsCache& local_cache);

    qvOGLTexImageCache* the_tex_image_cache = nullptr;
    std::unique_ptr<qvOGLTexObjectCache> the_tex_object_cache;
    /// GL's entry point that makes a texture unit active; null without multitexturing.
    void (*the_active_texture_fn)(unsigned int) = nullptr;
    /// The texture units of the block being drawn, or null.
    const qvOGLTextureUnits* the_texture_units = nullptr;

    /// The renderer's clip planes, held from the frame's begin to its end; null for none.
    qvClipPlanes* the_clip_planes = nullptr;
    int the_z_buffer_min = -2147483647 - 1;
    int the_z_buffer_max = 2147483647;
    double the_z_buffer_max_minus_min = 4294967295.0;
    double the_one_over_z_buffer_max_minus_min = 1.0 / 4294967295.0;
    /// \}

private:
    friend class qvOGLTextureUnits;
    /// One pass of the surface through GLU, each trim curve a loop of its own; errors 2440 and
    /// 2450 skip a trim curve that is not a plane NURBS or polyline.
    void draw_nurb_surf(const qvNurbSurf& surface);
    /// Reads the canvas's settings, the line-style length among them.
    void take_window_settings(double& line_style_length_mm);
    /// Every vendor is taken as the one whose pixel offsets the driver uses.
    void find_vendor();
    /// Error 2810 when GL's version text is there but cannot be read.
    void find_major_and_minor_gl_versions();
    void probe_extensions();
    /// Takes the texture-image cache of the driver's GL generation and makes its object cache.
    void set_up_texture_caches();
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
    /// How deep GL's model-view stack may go, 0 until read.
    mutable int the_max_modelview_depth = 0;
    /// Unless lines are skipped: the line colour, and `glBegin` of the mode when there are at least
    /// `least` points; whether it began.
    bool begin_lines(int points, int least, unsigned int mode);
    /// Builds the text and marker fonts and the marker scale list.
    void set_up_bitmap_fonts();
    /// Markers at n points as glyphs of the selected marker font, where allowed and the type and
    /// size call for them, or as GL points; `vertex(i, raster)` sends point i as a raster
    /// position or a vertex.
    template <class Vertex>
    void draw_hardware_markers(int n, const Vertex& vertex, bool glyphs_allowed);
    /// Whether markers of the type and size are drawn as glyphs rather than GL points.
    bool bitmap_markers(double size_in_pixels) const;

    /// \name Picking and feedback
    /// \{
    /// Sizes the selection buffer for the most hits and enters selection under the base name.
    void begin_selection();
    void end_selection();
    /// Installs in GL a copy of the camera narrowed to a device-coordinate aperture, if there is
    /// one.
    void set_pick_aperture(const qvCamera* camera);
    /// Puts the view camera back after a pick pass.
    void unset_pick_aperture();
    /// In a first pick pass with refinement asked for, resolves the block's hits to triangles.
    void refine_block_pick(const giTriBlock& block);
    void begin_feedback();
    void end_feedback();
    /// Set inside a frame that captures feedback, when the buffer may not be dropped.
    int the_feedback_active = 0;
    std::optional<int> the_pending_feedback_size;
    /// \}

    /// \name Lighting, triangle blocks
    /// \{
    void sort_out_shading();
    void def_light_model(qvReflectionModelType model);
    /// Adds the specular colour after texturing only while a face's material has one.
    void sort_out_colour_control();
    /// GL light i from the light, in world coordinates under the view.
    void set_light(int i, const qvLight* light);
    /// Enables the lights that are on and disables those that are off; a light switched on that
    /// was off is defined again. Light numbers that GL lacks are left out, with an error when
    /// `report` is set.
    void set_light_state(const qvLightState& state, bool report = true);
    /// Defines the lights of the set for which `wanted` holds, in number order, in world space.
    template <class Wanted>
    void define_lights(Wanted wanted);
    /// Whether a list is being compiled, by a walk or through `gl_new_list`.
    bool recording_list() const { return the_compiled_names != nullptr || gl_list_open(); }
    /// Does light definitions at once, never into a list: outside the list a walk compiles,
    /// and not at all while a list opened through `gl_new_list`, which cannot be split, is open.
    void define_outside_lists(const std::function<void()>& work);
    void sort_out_front_facing_material();
    void sort_out_back_facing_material();
    void install_material(unsigned int face, const qvReflectionAttributes& attributes,
                          const gsColour& colour);
    /// Sends the parts of the material that the face or faces do not hold already.
    void send_material(unsigned int face, const SentMaterial& wanted);
    /// Whether capping of the clip planes is on.
    bool capping() const;
    /// The haptic context's shape id for the block, or the null id.
    int haptic_shape_id(const giTriBlock& mesh, bool& newly_shaped) const;
    void begin_haptic_shape(int shape_id, const giTriBlock* new_block) const;
    void end_haptic_shape() const;
    /// Culls the faces that the renderer asks to, or none.
    void set_up_face_culling();
    /// Takes the renderer's clip planes for the frame and sets the stencil for capping.
    void set_up_clip_plane_capping();
    /// Gives GL the clip planes that are on, from world coordinates under the camera's view.
    void load_clip_planes(const qvCamera& camera);
    /// \}

    /// \name Point clouds
    /// \{
    void pick_point_cloud(const gsPointCloudAcc& accessor);
    /// The cloud's buffers for the driver's group, made and kept with the cloud's others.
    jxVBO* build_point_cloud_vbo(const qvPointCloud& cloud, const gsPointCloudAcc& accessor);
    void draw_point_cloud_vbo(const jxVBO& vbo);
    /// The uniforms of the point program, and the program selected with them.
    void use_point_cloud_program(const jxVBO& vbo, bool lit, unsigned int& program);
    /// \}

    /// The GL texture name to attach for a render texture, whose storage is made the first time;
    /// 0 on failure.
    unsigned int fbo_initialise_texture(qvTexture* texture);
    /// Binds, clears and unbinds every framebuffer object, and forgets them.
    void fbo_remove_all();
};
