#pragma once

#include <qvs/base/attribute_enums.h>
#include <qvs/base/base.h>
#include <qvs/base/colour.h>
#include <qvs/base/driver_enums.h>
#include <qvs/base/long.h>
#include <qvs/base/pick_enums.h>
#include <qvs/base/shading_enums.h>
#include <qvs/base/text_enums.h>
#include <qvs/base/texture_enums.h>
#include <qvs/element/draw_quality.h>
#include <qvs/platform/container/page_arr.h>
#include <qvs/platform/curve/cs_nurb_curve.h>
#include <qvs/platform/curve/cs_nurb_surf.h>
#include <qvs/platform/geometry/box.h>
#include <qvs/platform/geometry/tri_block.h>
#include <qvs/platform/geometry/vector.h>
#include <qvs/platform/geometry/xform.h>
#include <qvs/shading/depth_cue_control.h>
#include <qvs/shading/screen_polygon.h>
#include <qvs/shading/shading_context.h>

#include <array>

#include <iosfwd>
#include <memory>
#include <optional>
#include <span>
#include <vector>

class csPolyline3;
class gsCapability;
class gsTessCurve;
class gsTessSurf;
class gsPickAperture;
class gsPickDetLineClip;
class gsPickDetZRange;
class gsPixelRectangle;
class gsPointList3;
class gsZbuffer;
struct gsShaderRows;
class qvAnnotationText;
class qvBezCurve;
class qvBezSurf;
class qvConicCurve;
class qvCurve;
class qvCurveOnSurf;
class qvFace;
class qvGraphicalElement;
class qvACharHeight;
class qvATextStyle;
class qvCamera;
class qvCharExpansion;
class qvCharacter;
class qvCharHeight;
class qvCharSpacing;
class qvCharUpVector;
class qvColourApproximation;
class qvColourTable;
class qvCurveApprox;
class qvFontBase;
class qvHatchStyle;
class qvImage;
class qvFloatPolyline3;
class qvFloatPolymark3;
class qvFloatPolyPrim3;
class qvInteriorStyle;
class qvLight;
class qvLightSet;
class qvLightState;
class qvLine;
class qvMarkerFont;
class qvMarkerPrecision;
class qvMarkerScale;
class qvMarkerType;
class qvMarkers;
class qvNewPlot;
class qvNurbCurve;
class qvNurbSurf;
class qvPointCloud;
class qvPointCloudAtts;
class qvPolygonMode;
class qvPolyline3;
class qvPolymark3;
class qvReflectionAttributes;
class qvRenderer;
class qvSLP;
class qvSoftwareShader;
class qvStructure;
class qvSurf;
class qvSurfApprox;
class qvTessellatedSurface;
class qvSurfCharacteristic;
class qvSurfDrawStyle;
class qvText;
class qvText2D;
class qvTextAlignment;
class qvTextCurveApprox;
class qvTextFont;
class qvTextKerning;
class qvTextPath;
class qvTextPrecision;
class qvTexture;
class qvTextureCoordGen;
class qvTextureFlag;
class qvTextureImage;
class qvTriangleBlock;
class qvTriangleBlockShading;
class qvView;
class qvWindow;
class qvZbufferFlag;
class wbxPolyline3;

/// In which coordinates a box given to culling lies.
enum qvBboxCoord : int {
    qvBBOX_MODELLING_COORDS, ///< the current modelling matrix applies
    qvBBOX_WORLD_COORDS,
};

/// Where a page of points stands in a polyline or polymarker handed over page by page.
enum qvDataPageId : int {
    qvFIRST_PAGE,
    qvMIDDLE_PAGE,
    qvLAST_PAGE,
    qvONLY_PAGE,
};

/// One level of a driver's modelling stack. The matrix is not owned: a level that has not set one
/// of its own shares the matrix of the level below.
struct gsMatrixStackElement {
    int is_local = 0;
    giXform3* matrix = nullptr;
};

/// The output device through which a renderer draws.
///
/// Every operation has a working default, so a plain driver of kind `qvDRIVER` can be made on any
/// window and driven; a concrete driver replaces what its device does better. Unsupported
/// operations report their error through `qvSerr` and return 0, null or nothing.
///
/// Device coordinates are pixels in x and y, and depth from 0 at the front to 1 at the back.
class qvDriver : public qvBase {
public:
    UT_DECLARE_TYPE(qvDriver, qvBase);

    /// Holds a reference to the window. A driver of kind `qvDRIVER` is complete on return; other
    /// kinds are completed by their own constructors.
    qvDriver(qvWindow* window, qvDriverType kind);
    qvDriver(const qvDriver&) = delete;
    qvDriver& operator=(const qvDriver&) = delete;
    ~qvDriver() override;

    /// \name Capabilities
    /// \{
    /// Sets `*list` to a new array of entries, to be released with `delete[]`, or to null, and
    /// returns the number of entries.
    virtual int operator()(qvDriverCapability capability, gsCapability** list) const;
    /// The answer for one value of the capability, such as a line style; 0 for a capability that
    /// the driver lacks or does not know.
    virtual int operator()(qvDriverCapability capability, int value) const;
    int operator()(qvDriverCapability capability) const { return (*this)(capability, 0); }
    /// Null: only the OpenGL driver describes itself.
    virtual const char* get_string(qvDriverString which);
    /// \}

    /// \name Frame and window
    /// \{
    /// Error 2040 when already begun, 2840 when the window cannot begin; the frame starts anyway.
    virtual void begin();
    /// Error 2050 when not begun; the window is ended anyway.
    virtual void end();
    virtual int begin_window();
    virtual void end_window();
    /// Error 2830 while begun.
    virtual void pre_view_begin(qvView* view);
    virtual void set_viewport() {}
    virtual void erase_quad(const giPoint3&, const giPoint3&, const giPoint3&, const giPoint3&,
                            const gsColour&) {}
    virtual void erase(const giBox2& /*dc_box*/, const gsColour&, qvEraseZbuffer) {}
    virtual void draw_view_border(const giBox2&, const gsColour&, qvLineStyleType) {}
    /// The device box that the driver draws into, in DC; it sets the sizes in pixels.
    virtual void window_size(const giBox2& dc_box);
    /// The largest name set that the driver handles itself; -1 for no limit.
    virtual int name_set_size_limit() { return -1; }
    virtual int last_pick_count() const { return 0; }
    int begun() const { return has_begun; }
    /// \}

    /// \name Picking
    /// \{
    virtual void refine_picks(qvGraphicalElementType, int) {}
    virtual void pick_on();
    /// Whether the primitive drawn last hit the aperture. This driver cannot pick: it empties the
    /// details, reports error 450 and returns 0.
    virtual int picked(gsPickDetLineClip& line_clip, gsPickDetZRange& z_range,
                       intcoPageArr& sub_items);
    virtual void pick_off();
    /// Error 2310 unless picking, 2320 for `qvPICK_OFF`; either changes nothing.
    virtual void pick_mode(qvPickModeType mode);
    qvPickModeType pick_mode() const { return the_pick_mode; }
    /// Keeps a copy of a DC aperture; error 620 for another kind, which keeps the old one.
    virtual void set_aperture(const gsPickAperture& aperture);
    /// While the renderer culls, narrows the shared NPC cull extents to a DC aperture, so that a
    /// pick culls whatever lies outside it. Otherwise, and for another kind, nothing changes.
    /// Until the pick ends, a change of camera narrows them again, as the new camera sees the
    /// aperture: a camera with a viewport of its own maps it to other NPC.
    void set_npc_cull_box(const gsPickAperture& aperture);
    /// Writes the depths of the last hit and returns whether they are set.
    int z_pick_values(double& first, double& second) const;
    int max_pick_hits() const { return the_max_pick_hits; }
    void max_pick_hits(int hits) { the_max_pick_hits = hits; }
    /// Whether the driver must pick in two passes through the structures.
    int two_pass_picking() const { return two_pick_passes; }
    /// \}

    /// \name Attributes held as objects
    /// The driver shares the renderer's object by a counted reference; the curve approximations
    /// are copied into objects of the driver's own.
    /// \{
    virtual void curve_approx(const qvCurveApprox& approx);
    virtual void surf_draw_style(const qvSurfDrawStyle& style);
    virtual void surf_approx(const qvSurfApprox& approx);
    virtual void interior_style(const qvInteriorStyle& style);
    virtual void polygon_mode(const qvPolygonMode& mode);
    virtual void point_cloud_atts(const qvPointCloudAtts& atts);
    virtual void slp(const qvSLP& program);
    virtual void surf_characteristic(const qvSurfCharacteristic& characteristic);
    /// \}

    /// \name Primitives
    /// Points are in modelling coordinates. Lines are one pixel wide and styled by the current
    /// line style; they go to `line_dc` through the NPC route (clipped) or the model route (not
    /// clipped), whichever `the_npc_line_clip_flag` says when the polyline starts.
    /// \{
    /// The points from the element's start index on, widened to doubles 64 at a time.
    virtual void polyline3(const qvFloatPolyline3& polyline);
    /// Fewer than two points draw nothing.
    virtual void polyline3(const wbxPolyline3& polyline);
    /// Fewer than two points draw nothing.
    virtual void polyline(const csPolyline3& polyline);
    /// A marker at each point from the element's start index on, 64 points to a page.
    virtual void polymark3(const qvFloatPolymark3& polymark);
    /// The cloud's points as dots one pixel high in the surface colour, or in the points' own
    /// colours where the accessor has them, through `polymark3_page`; a run of points of one
    /// colour goes as one polymarker. The marker attributes are left as they were.
    virtual void point_cloud(const qvPointCloud& cloud);
    virtual void draw_line(const qvLine& line);
    /// Separate segments from points 0 to 1, 2 to 3, and so on; an odd last point is ignored.
    virtual void draw_lines(const csPolyline3& points);
    /// A segment between homogeneous points, always clipped in NPC, even where w changes sign.
    virtual void line(const giPoint4& from, const giPoint4& to);
    virtual void line(const giPoint3& from, const giPoint3& to);
    /// Only a plot driver starts a new plot.
    virtual void new_plot(const qvNewPlot&) {}
    /// The polygon that the curve's cache holds for the curve tolerance; see `draw_curve`.
    virtual void curve(const qvCurve& curve);
    virtual void curve_on_surf(const qvCurveOnSurf& curve);
    /// By the interior style: nothing when empty, the wireframe that the surface draw style asks
    /// for when hollow, the triangulation for the surface approximation when solid.
    virtual void surf(const qvSurf& surface);
    virtual void face(const qvFace& face);
    /// Error 170.
    virtual void nurb_curve(const qvNurbCurve& curve);
    /// Error 170.
    virtual void nurb_surf(const qvNurbSurf& surface);
    /// Each through the routine that the draw quality chose: the device's NURBS operations, or
    /// polygonised in software to the curve tolerance and kept in the element while the tolerance
    /// stays within 0.99 to 2 times the one it was made for.
    virtual void bez_curve(const qvBezCurve& curve);
    virtual void bez_surf(const qvBezSurf& surface);
    virtual void conic_curve(const qvConicCurve& curve);
    /// Draws a curve cache: a polyline as it is, else the polygon for the curve tolerance, made
    /// when none close enough is held. With curves not to be regenerated, the polygon held is
    /// drawn whatever the tolerance.
    void draw_curve(gsTessCurve& curve);
    /// Text at a point of the modelling xy plane, in the text font, drawn as lines: the glyph
    /// outlines, and their hatch lines while hatching is on. The height is in modelling units;
    /// nothing is drawn without a text font.
    virtual void text2d(const qvText2D& text);
    /// Text at a point, in the plane that the element's two vectors span; the first is the
    /// direction of writing. The vectors are taken as they are, so their lengths stretch the text.
    virtual void text3d(const qvText& text);
    /// Text that faces the viewer at its reference point, sized in the units of the annotation
    /// height whatever the modelling transform, perhaps moved by its offset with a leader back to
    /// the point. Nothing is drawn for a height of 0 or less.
    virtual void annotation_text3d(const qvAnnotationText& text);
    /// A marker at each point of the element; see `polymark3_page`.
    virtual void markers3d(const qvMarkers& markers);
    /// One page of a longer polyline. A middle or last page starts from the last point of the
    /// page before, so that the pages join.
    virtual void polyline3_page(qvDataPageId page, const giPoint3* points, int n);
    /// A marker at each of the points: the glyph of the marker type in the marker font, facing the
    /// viewer, centred on its point, as high as the marker scale says, in the marker colour.
    /// Error 2110 for hardware marker precision and 2120 without a marker font; either draws
    /// nothing.
    virtual void polymark3_page(qvDataPageId page, const giPoint3* points, int n);

    /// Fewer than two points draw nothing; more than a page go page by page.
    void polyline3(const qvPolyline3& polyline);
    /// Hands the points to `polymark3_page` page by page; nothing for no points.
    void polymark3(const qvPolymark3& polymark);
    /// A float polyline or polymarker; other kinds of element are ignored.
    void polyprim3(const qvFloatPolyPrim3& primitive);
    /// Draws the mesh by the routine that the draw quality chose: shaded by the device or in
    /// software, or as the edges of its triangles.
    void triangle_block(const qvTriangleBlock& block);
    /// \}

    /// \name Line, text and marker attributes
    /// An annotation attribute goes to the annotation members, told apart by its `type()`.
    /// \{
    virtual void line_style(qvLineStyleType style) { the_line_style = style; }
    virtual void line_colour(const gsColour& colour) { the_line_colour = colour; }
    /// In pixels.
    virtual void line_width(double width) { the_line_width = width; }
    virtual void char_height(const qvCharHeight& height);
    virtual void char_line_width(double width) { the_char_line_width = width; }
    virtual void char_spacing(const qvCharSpacing& spacing);
    virtual void char_expansion(const qvCharExpansion& expansion);
    virtual void char_upvector(const qvCharUpVector& up);
    virtual void text_path(const qvTextPath& path);
    virtual void text_precision(const qvTextPrecision& precision);
    virtual void text_kerning(const qvTextKerning& kerning);
    virtual void text_alignment(const qvTextAlignment& alignment);
    virtual void text_colour(const gsColour& colour) { the_text_colour = colour; }
    virtual void text_curve_approx(const qvTextCurveApprox& approx);
    virtual void hatch_style(const qvHatchStyle& style);
    virtual void annotation_text_style(const qvATextStyle& style);
    virtual void marker_type(const qvMarkerType& type);
    virtual void marker_scale(const qvMarkerScale& scale);
    virtual void marker_precision(const qvMarkerPrecision& precision);
    virtual void marker_colour(const gsColour& colour) { the_m_colour = colour; }
    /// \}

    /// \name Shading attributes
    /// Stored in the shading context, which keeps copies of the attribute objects. An attribute of
    /// a texture unit outside 0 to 9 is ignored.
    /// \{
    virtual void shading_method(qvShadingMethodType method);
    virtual void reflection_model(qvReflectionModelType model);
    virtual void surf_colour(const gsColour& colour);
    virtual void reflection_attributes(const qvReflectionAttributes& attributes);
    /// Whether back faces take the back-face colour and material.
    virtual void back_face_flag(int on);
    virtual void back_face_surf_colour(const gsColour& colour);
    virtual void back_face_reflection_attributes(const qvReflectionAttributes& attributes);
    virtual void texture_flag(const qvTextureFlag& flag);
    virtual void texture_coord_gen(const qvTextureCoordGen& generator);
    /// First has the texture's device image made by this driver when it has none.
    virtual void texture(const qvTexture& texture);
    virtual void triangle_block_shading(const qvTriangleBlockShading& shading);
    virtual void light_state(const qvLightState& state);
    virtual void zbuffer_flag(const qvZbufferFlag& flag);
    virtual void pick_id(int id) { the_pick_id = id; }
    virtual void sync_attributes(qvSyncAttributesType) {}
    /// Whether the primitives that follow take part in z-buffering.
    int zbuffer_flag() const;
    /// What the driver shades with.
    const qvShadingContext& shading_context() const { return *the_shading_context; }
    /// What shades triangle blocks in software; owned by the driver.
    qvSoftwareShader& software_shader() const { return *the_software_shader; }
    /// The pixel functions that user pixel rendering selects in the software shader, for pixels
    /// and for vertices; null for none. The functions must leave `*rgb` pointing at storage that
    /// outlives the call.
    void render_pixel_user_ptr(qvPixelFunction function);
    void render_vertex_pixel_user_ptr(qvPixelFunction function);
    /// \}

    /// \name Modelling transforms
    /// \{
    /// A new level that shares the matrix of the one below.
    virtual void push_modelling_stack();
    /// Level 0 is never removed.
    virtual void pop_modelling_stack();
    /// From modelling to world coordinates.
    virtual const giXform3& get_modelling() const;
    /// Replaces the top level's matrix, or combines it with `xform`: pre-concatenation makes
    /// `xform` act on points first.
    virtual void set_modelling(const giXform3& xform, qvXformType type);
    /// \}

    /// \name Shared objects and modes
    /// \{
    /// Holds the approximation by which colours become device pixels, and derives the one that
    /// pixel writes use: the approximation itself, or a dither made from it. Error 1940 for an
    /// indexed approximation and 2290 for an unknown kind, which then serve as they are. Null is
    /// ignored.
    virtual void set_colour_approximation(qvColourApproximation* approximation);
    /// Only once one has been set.
    const qvColourApproximation& colour_approximation() const { return *the_colour_approximation; }
    const qvColourApproximation& pixel_colour_approximation() const {
        return *the_pixel_colour_approximation;
    }
    /// Null until a colour approximation is set.
    const qvColourApproximation* pixel_colour_approximation_or_null() const {
        return the_pixel_colour_approximation;
    }
    /// Whether pixel writes dither at their device position.
    int pixel_dithering() const { return the_pixel_dithering_flag; }
    /// Whether the framework's pixels must still be encoded for the device.
    int encoding_of_pixels() const { return the_encoding_of_pixels_flag; }
    /// Copies the camera into the driver's own, which the driver draws with.
    virtual void camera(qvCamera* camera);
    const qvCamera& camera() const { return *the_camera; }
    /// Takes the set's lights, shared. The lights that move with the viewer get their world
    /// direction when the driver next needs it; a null set is ignored.
    virtual void lightset(qvLightSet* set);
    /// Stored, not held: the font must outlive its use.
    virtual void set_text_font(qvTextFont* font) { the_font = font; }
    virtual void set_marker_font(qvMarkerFont* font) { the_m_font = font; }
    /// Any mode but `qvHL_HSR_OFF` enables the z-buffer, sizes it to the device box and takes its
    /// depth range.
    virtual void hlhsr_mode(qvHLHSRMode mode);
    qvHLHSRMode hlhsr_mode() const { return the_hlhsr_mode; }
    virtual void clear_zbuffer_on_begin(int) {}
    virtual void enable_depth_cueing(int on) { the_depth_cueing_flag = on; }
    int enabled_depth_cueing() const { return the_depth_cueing_flag; }
    virtual void depth_cueing(const qvDepthCueControl& control);
    const qvDepthCueControl& depth_cueing() const { return *the_depth_cue_control; }
    virtual void antialias_lines(int on) { the_antialias_lines_flag = on; }
    int antialias_lines() const { return the_antialias_lines_flag; }
    /// Error 160: only a device that holds structures itself draws them.
    virtual void render_network(qvStructure& structure);
    /// Error 160.
    virtual void execute_structure(qvStructure& structure);
    virtual double pixels_per_mm() const { return the_pixels_per_mm; }
    /// Takes effect only on a driver that can draw in XOR.
    virtual void xor_mode(int on);
    int is_xor() const { return in_xor_mode; }
    /// \}

    /// \name Images and pixels
    /// Pixels are 32-bit words 0x00BBGGRR, unless the pixel colour approximation encodes them
    /// otherwise. The defaults that cannot work report error 1900 and leave buffers alone.
    /// \{
    /// A new texture image, owned by the caller, or null for an image that is not a Vell image.
    virtual qvTextureImage* make_texture_image(const qvImage* image,
                                               qvTextureImageFormat format) const;
    virtual void begin_write_image() { the_write_image_flag = 1; }
    virtual void end_write_image() { the_write_image_flag = 0; }
    int begun_write_image() const { return the_write_image_flag; }
    virtual void read_pixels_row(int x, int y, qvLong* pixels, int n);
    /// Rows y to y + rows - 1 into successive runs of n pixels.
    virtual void read_pixels_image(int x, int y, qvLong* pixels, int n, int rows);
    virtual void write_pixels_row(int x, int y, const qvLong* pixels, int n);
    /// Run r of n pixels into row y + r.
    virtual void write_pixels_image(int x, int y, const qvLong* pixels, int n, int rows);
    virtual gsPixelRectangle* read_pixel_rect(int x, int y, int width, int height);
    virtual int write_pixel_rect(int x, int y, gsPixelRectangle* rectangle);
    virtual int free_pixels(gsPixelRectangle* rectangle);
    virtual int read_colour_table(qvColourTable& table, int start);
    /// An index colour with index 0 and black components.
    virtual gsColour read_colour_table_entry(int pixel);
    virtual void keep_colourmap() { the_cmap = 0; }
    virtual void raster_position(const giPoint3& point);
    virtual void bitmap(int width, int height, double x_origin, double y_origin, double x_move,
                        double y_move, const char* bits, int a, int b, int c);
    /// \}

    /// \name Buffers, dump and mapping
    /// \{
    virtual void select_buffer(qvDoubleBuffer) {}
    virtual qvDoubleBuffer draw_buffer() { return qvBUFFER_FRONT; }
    virtual void swap_buffers() {}
    /// Error 2640.
    virtual void make_double_buffered(int on);
    virtual int initialise_hardware_marker_font(std::istream&) { return 0; }
    /// The whole state; held objects too when `depth` is above 1.
    virtual void print(std::ostream& out, int depth) const;
    virtual void map_window(int) {}
    /// \}

    /// \name Z-buffer
    /// Each calls the hard or the soft routine that the draw quality chose.
    /// \{
    /// Enabling also sizes the z-buffer to the device box and takes its depth range.
    void enable_zbuffer(int on);
    /// The box is in DC.
    void clear_zbuffer(const giBox2& box);
    void resize_zbuffer(int width, int height);
    void min_max_zbuffer_values(qvLong& min, qvLong& max, int& bit_planes) const;
    /// Columns x0 to x1 of row y into values[0] to values[x1 - x0].
    void read_zbuffer_row(int x0, int x1, int y, qvLong* values) const;
    /// values[0] to values[x1 - x0] into columns x0 to x1 of row y, with no depth test.
    void write_zbuffer_row(int x0, int x1, int y, qvLong* values);
    /// Whether the z-buffer is enabled and the z-buffer flag attribute is on.
    int zbuffer_enabled() const;
    /// Shares another software z-buffer; null is refused.
    void software_zbuffer(gsZbuffer* zbuffer);
    const gsZbuffer& software_zbuffer() const { return *the_software_zbuffer; }
    /// \}

    /// \name Draw quality
    /// \{
    gsDrawQuality& draw_quality() { return the_draw_quality; }
    /// Takes the entries that the attribute sets and chooses the routines again.
    void draw_quality(const qvDrawQuality* attribute);
    /// The tolerance of `curve_approx` in modelling units.
    double get_curve_tolerance() const { return curve_tolerance(); }
    /// \}

    /// \name Cached transforms and culling
    /// \{
    const giXform3& get_model2npc() const;
    const giXform3& get_model2dc() const;
    const giXform3& get_model2view() const;
    const giXform3& get_world2npc() const;
    /// Whether the model-to-NPC transform only scales (by positive factors) and translates.
    int model2npc_is_scaling_matrix() const;
    /// 0, or the rotation about the screen normal in tenths of a degree of a transform that keeps
    /// the modelling xy plane parallel to the screen.
    int model2npc_is_flat_rotation_matrix() const;
    /// 1 when the box lies wholly outside the NPC cull extents.
    int can_cull_bbox(const giBox3& box, qvBboxCoord coord) const;
    /// The box's extent in NPC x and y, as the parallel test sees it.
    giBox2 get_npc_cull_box(const giBox3& box, qvBboxCoord coord) const;
    /// Shared by all drivers: (-1, -1)-(1, 1) unless a pick narrows it.
    static const giBox2& npc_cull_extents() { return s_npc_cull_extents; }
    /// An empty box restores (-1, -1)-(1, 1).
    static void set_npc_cull_extents(const giBox2& box);
    /// \}

    /// \name State
    /// \{
    qvDriverType type() const { return the_driver_type; }
    /// Null for a driver made without one.
    qvRenderer* renderer() const { return the_renderer; }
    qvWindow* window() const { return the_window; }
    qvTwoPassTransparencyMode two_pass_transparency_mode() const { return the_two_pass_trans_mode; }
    void two_pass_transparency_mode(qvTwoPassTransparencyMode mode) {
        the_two_pass_trans_mode = mode;
    }
    int num_tpt_skipped_tblocks() const { return the_num_tpt_skipped_tblocks; }
    int allow_back_facing_when_transparent() const {
        return the_allow_back_facing_when_transparent;
    }
    void allow_back_facing_when_transparent(int on) { the_allow_back_facing_when_transparent = on; }
    /// \}

protected:
    friend class qvRenderer;

    /// Which routine draws a kind of primitive: the software pipeline's, the device's, or, for
    /// triangle blocks, the edges of the triangles.
    enum Routine : int { SOFT_ROUTINE, HARD_ROUTINE, WIREFRAME_ROUTINE };

    /// The texture that every frame leaves in unit 0: null until the first `end` of any driver, and
    /// again after the library closes.
    static const qvTexture* shared_default_texture();

    /// Completes construction: resets the draw quality for the kind and chooses the routines.
    void constructed();

    /// \name Software line pipeline
    /// A driver that draws vectors itself replaces `line_dc` and receives every segment that the
    /// pipeline makes, in DC: x and y in pixels, z from 0 at the front to 1 at the back.
    /// \{
    /// Around each polyline; `n` is the number of points that it was started with.
    virtual void polyline_start(int /*n*/) {}
    virtual void polyline_end() {}
    /// Projects a clipped segment of homogeneous NPC into DC. A w of exactly 0 maps with the factor
    /// 1e20.
    virtual void line_npc(giPoint4& from, giPoint4& to);
    virtual void npc_polyline_start(int n, const giPoint3& point);
    /// Clips the segment from the last point, unclipped, to this one.
    virtual void npc_polyline_draw_to(const giPoint3& point);
    virtual void npc_polyline_end();
    virtual void model_polyline_start(int n, const giPoint3& point);
    virtual void model_polyline_draw_to(const giPoint3& point);
    virtual void model_polyline_end();
    /// Styles the segment by the fount's patterns at 5 pixels a character and rasterises it, with
    /// the depth test when the z-buffer is enabled: truncated to whole pixels, one pixel wide, each
    /// pixel through `write_pixels_row`. Lines pass the depth test only where they are nearer than
    /// what is stored, and store no depth. Non-finite segments draw nothing; the others are first
    /// cut to a box 32768 pixels beyond the device window on every side.
    virtual void line_dc(giPoint3& from, giPoint3& to);
    /// Whether anything of a DC segment is left to draw: nothing of a non-finite one; of another,
    /// what lies within 32768 pixels of the device window, which leaves the ends of every segment
    /// that stays that close unchanged.
    int cut_to_guard_box(giPoint3& from, giPoint3& to) const;

    /// Asks for the NPC route, with its clipping, even where the camera would not need it.
    void want_npc_line_clip(int on);
    int want_npc_line_clip() const { return the_want_npc_line_clip_flag; }
    /// Takes the NPC route when asked to, or when the camera is perspective or clips at the front
    /// or back plane.
    void set_npc_line_clip_flag();
    /// \}

    /// The size of a buffer indexed by device coordinates that holds the device box: the box's
    /// extent, and the room before it when the box does not start at the origin.
    void device_buffer_size(int& width, int& height) const;

    /// \name Draw quality and routines
    /// \{
    void reset_draw_quality() { reset_draw_quality(the_draw_quality); }
    /// Writes the defaults of the driver's kind; entries 11, 12 and 15 keep what they hold.
    void reset_draw_quality(gsDrawQuality& record) const;
    /// Chooses the drawing routines, then the z-buffer routines.
    void sort_out_function_ptrs();
    void sort_out_zbuffer_function_ptrs();
    double curve_tolerance() const;
    double text_curve_tolerance() const;
    /// From a tolerance in pixels to one in modelling units, by the transforms' largest scale.
    double calculate_curve_tolerance(double dc_tolerance) const;
    /// The surface approximation in force as a tolerance in modelling units, through the current
    /// transforms: a deviation in pixels or millimetres by the transforms' largest scale, a chordal
    /// size in pixels as half of it (a chord bows no further from an arc of at most half a turn).
    double surface_tolerance() const;
    /// The pixels that a modelling unit comes to at least, in whatever direction: the transforms'
    /// smallest scale.
    double least_pixels_per_model_unit() const;
    /// \}

    /// \name Curves and surfaces
    /// \{
    void tess_prim(const qvGraphicalElement& element);
    /// The wireframe of a surface or a face.
    void draw_elem(const qvGraphicalElement& element);
    /// The curve kinds that the surface draw style shows, loops last, each in its own line
    /// attributes or in those in force before the surface, which it leaves in force.
    void draw_surf(gsTessSurf& surface);
    /// The triangulation of a surface or a face.
    void shade_elem(const qvGraphicalElement& element);
    void shade_surf(const qvSurf& surface);
    void shade_face(const qvFace& face);
    /// Through `nurb_curve` and `nurb_surf`, on NURBS that the driver keeps and reuses.
    virtual void bez_curve_hard(const qvBezCurve& curve);
    virtual void bez_surf_hard(const qvBezSurf& surface);
    virtual void conic_curve_hard(const qvConicCurve& curve);
    /// Cubic Bezier curves by forward differences; others draw nothing.
    virtual void bez_curve_soft(const qvBezCurve& curve);
    /// Error 170.
    virtual void bez_surf_soft(const qvBezSurf& surface);
    virtual void conic_curve_soft(const qvConicCurve& curve);
    /// Notes the tolerance that a device drew the curve at, as the soft routes note theirs.
    static void note_curve_tolerance(const qvNurbCurve& curve, double tolerance);
    /// \}

    /// \name Triangle blocks
    /// \{
    /// Shades every triangle in software through the software shader, flat, Gouraud or Phong as
    /// the shading context asks, lit in world coordinates. Error 2170 for another shading method
    /// with a reflection model. A block without positions or triangles draws nothing; a triangle
    /// with a node outside the positions is skipped; normals or colours fewer than the nodes are
    /// not used. The break flag stops the block between triangles.
    virtual void triangle_block_soft(const qvTriangleBlock& block);
    /// The device's shading: here the software's, through the virtual call.
    virtual void triangle_block_hard(const qvTriangleBlock& block) { triangle_block_soft(block); }
    /// The edges of the triangles through `polyline`, with the current line attributes. Triangles
    /// that follow one another as in a strip share one polyline, of at most 32 triangles. A block
    /// without positions or triangles draws nothing; a triangle with a node outside the positions
    /// is left out.
    virtual void draw_triangle_block(const qvTriangleBlock& block);
    /// Projects the triangle's corners into the polygon's slots: SX, SY in pixels, SZ in z-buffer
    /// units, SW 1, and X, Y, Z in world coordinates; a negative node leaves its slot alone. Sets
    /// the context's facing, reports a change of it through `facing_changed` when not null, and
    /// adds texture unit 0's coordinates. A triangle that reaches to or behind a perspective eye
    /// is cut just in front of it by `shade_triangle`, which the caller then draws with.
    qvTriangleStatus transform_triangle(const giBoxArrPoint3& nodes, const giTriangle& triangle,
                                        gsSPolygon& polygon, const giXform3& model2npc,
                                        int* facing_changed);
    /// Gives `shade_triangle` the polygon, cut first when `transform_triangle` found it reaching
    /// behind the eye.
    void shade_triangle(gsSPolygon& polygon, int vertex_lighting);
    /// For a device that shades blocks but cannot texture them: bakes texture unit 0 into the
    /// block's node colours, which it adds when missing, and turns colour data on. Returns 1 when
    /// it turned colour data on, for `reset_vctm_shading_context` after the draw.
    int set_up_vctm(const qvTriangleBlock& block);
    void reset_vctm_shading_context();
    /// For each corner of the current triangle, the polygon slot that holds it; shared by all
    /// drivers.
    static std::array<int, 3> the_triangle_vertex_order;
    /// \}

    /// \name Software text and markers
    /// \{
    /// A height in the given units as world units of the camera: an NPC height is that part of the
    /// viewport's height, one in millimetres or pixels first a part of the renderer's height in
    /// pixels, and the result the same part of the view window's height. 0 for a degenerate
    /// viewport or renderer, and for unknown units.
    double height_in_world(double height, qvACharHeightUnits units) const;
    /// The marker scale in pixels; 0 for unknown units.
    double marker_scale_in_pixels() const;
    /// Lays out and draws the string in the text font. `glyph` comes in as the scaling from font
    /// to text units and is changed. `scaling` says that model to NPC only scales, `rotation` is
    /// its turn in the screen plane in tenths of a degree; with either, a device that draws
    /// bitmaps may draw the characters as bitmaps. No characters for a height or expansion of 0.
    void draw_text(const char* text, int length, giXform3& glyph, int scaling, int rotation);
    /// One glyph from its contours: line segments as polylines; a glyph without contours as its
    /// outline.
    void draw_outline_parts(qvCharacter* character, double tolerance);
    /// \}

    /// \name Z-buffer routines
    /// \{
    virtual void enable_zbuffer_hard(int on) { the_zbuffer_enabled_flag = on; }
    virtual void enable_zbuffer_soft(int on) { the_zbuffer_enabled_flag = on; }
    virtual void clear_zbuffer_hard(const giBox2& box);
    virtual void clear_zbuffer_soft(const giBox2& box);
    virtual void resize_zbuffer_hard(int width, int height);
    virtual void resize_zbuffer_soft(int width, int height);
    virtual void min_max_zbuffer_values_hard(qvLong& min, qvLong& max, int& bit_planes) const;
    virtual void min_max_zbuffer_values_soft(qvLong& min, qvLong& max, int& bit_planes) const;
    virtual void read_zbuffer_row_hard(int x0, int x1, int y, qvLong* values) const;
    virtual void read_zbuffer_row_soft(int x0, int x1, int y, qvLong* values) const;
    virtual void write_zbuffer_row_hard(int x0, int x1, int y, qvLong* values);
    virtual void write_zbuffer_row_soft(int x0, int x1, int y, qvLong* values);
    /// \}

    /// \name Transform caches
    /// \{
    virtual void calculate_model2npc() const;
    virtual void calculate_model2view() const;
    void calculate_world2npc() const;
    int can_cull_bbox_in_perspective(const giBox3& box, qvBboxCoord coord) const;
    /// Save and bring back the cached transforms around drawing in a local frame.
    void preserve_model2npc_etc();
    void restore_model2npc_etc();
    void modelling_or_camera_changed();
    /// \}

    /// \name View-dependent lights
    /// \{
    /// Gives the observer, sky and environment lights of the shading context their world direction
    /// for the driver's camera.
    virtual void reinstall_observer_lights();
    /// Stores the direction in a light that moves with the viewer; other lights are left alone.
    static void set_view_dependent_light_world_direction(qvLight& light,
                                                         const giVector3& direction);
    /// \}

public:
    // Operations of this library's own come after all the others, so that the others keep their
    // common order in the dispatch table.

    /// The buffers whose rows the software shader may test and write itself, in place of the
    /// row operations, for one block: none here, so that every span goes through them.
    virtual gsShaderRows shader_rows();

protected:
    qvRenderer* the_renderer = nullptr;
    qvWindow* the_window;
    qvCamera* the_camera;
    int in_xor_mode = 0;
    int the_has_xor_mode_flag = 0;
    int the_has_bitmap_rendering_flag = 0;
    int picking = 0;
    qvPickModeType the_pick_mode = qvPICK_OFF;
    std::unique_ptr<gsPickAperture> the_pick_aperture;
    /// The aperture that the NPC cull extents were narrowed to, while a pick runs.
    std::unique_ptr<gsPickAperture> the_cull_aperture;
    int the_max_pick_hits = 10000;
    int two_pick_passes = 0;
    int the_z_pick_flag = 0;
    double the_z_pick_first = 1.0;
    double the_z_pick_second = 1.0;
    qvDriverType the_driver_type;
    giBox2 dc_window;
    /// Minimum x, minimum y, maximum x, maximum y.
    int dc_window_int[4] = {};
    int npx_ren = 1;
    int npy_ren = 1;
    int npx_win = 1;
    int npy_win = 1;
    double the_pixels_per_mm = 1.0;
    int rubber_flag = 0;

    int the_want_npc_line_clip_flag = 0;
    int the_npc_line_clip_flag = 0;
    /// The transform of the polyline being drawn: model to DC on the model route, model to NPC on
    /// the other; null between polylines.
    const giXform3* the_polyline_xform = nullptr;
    giPoint4 the_npc_polyline_point;
    giPoint3 the_dc_polyline_point;

    qvLineStyleType the_line_style = qvSOLID_LINE;
    double the_line_width = 1.0;
    gsColour the_line_colour{1, 1, 1, 1};
    gsColour the_text_colour{1, 1, 1, 1};

    qvTextFont* the_font = nullptr;
    qvHorizontalAlignmentType the_h_alignment = qvMAX_HORIZONTAL_ALIGNMENT_TYPE;
    qvVerticalAlignmentType the_v_alignment = qvMAX_VERTICAL_ALIGNMENT_TYPE;
    qvTextPrecisionType the_precision = qvMAX_TEXT_PRECISION_TYPE;
    qvTextKerningType the_kerning = qvTEXT_KERNING_OFF;
    int the_max_bitmap_height = 20;
    int the_max_bitmap_height_pixels = 80;
    qvTextPathType the_path = qvMAX_TEXT_PATH_TYPE;
    double the_height = 1.0;
    double the_char_line_width = 1.0;
    double the_spacing = 1.0;
    double the_expansion = 1.0;
    giVector2 the_upvector;
    int the_upvector_is_default = 0;
    qvTextCurveApprox* the_text_curve_approx;
    qvHatchStyleType the_hatch_type = qvHATCH_ON;
    int the_number_hatches = 16;
    qvHorizontalAlignmentType the_a_h_alignment = qvMAX_HORIZONTAL_ALIGNMENT_TYPE;
    qvVerticalAlignmentType the_a_v_alignment = qvMAX_VERTICAL_ALIGNMENT_TYPE;
    qvTextPathType the_a_path = qvMAX_TEXT_PATH_TYPE;
    double the_a_height = 1.0;
    qvACharHeightUnits the_a_height_units = qvA_CHAR_HEIGHT_UNITS_WORLD;
    giVector2 the_a_upvector;
    qvATextStyleType the_a_style = qvMAX_A_TEXT_STYLE_TYPE;

    int the_hardware_m_font_ok = 1;
    qvMarkerFont* the_m_font = nullptr;
    qvMarkerSymbol the_m_type = qvMAX_MARKER_SYMBOL;
    qvMarkerPrecisionType the_m_precision = qvMAX_MARKER_PRECISION_TYPE;
    double the_m_scale = 0.0;
    qvACharHeightUnits the_m_scale_units = qvA_CHAR_HEIGHT_UNITS_PIXELS;
    gsColour the_m_colour{1, 1, 1, 1};

    qvHLHSRMode the_hlhsr_mode = qvHL_HSR_OFF;
    qvCurveApprox* the_curve_approx;
    const qvSurfDrawStyle* the_surf_draw_style;
    const qvSurfApprox* the_surf_approx;
    const qvInteriorStyle* the_interior_style;
    const qvPolygonMode* the_polygon_mode;
    const qvPointCloudAtts* the_point_cloud_atts;
    const qvSLP* the_slp;
    const qvSurfCharacteristic* the_surf_charac;

    mutable double the_curve_tolerance = 1.0;
    mutable qvCurveApproxType the_cached_curve_approx_type = qvMAX_CURVE_APPROX_TYPE;
    mutable double the_cached_curve_approx_value = 0.1;
    mutable int xforms_changed_for_curve_tolerance = 0;
    mutable double the_text_curve_tolerance = 1.0;
    mutable qvCurveApproxType the_cached_text_curve_approx_type = qvMAX_CURVE_APPROX_TYPE;
    mutable double the_cached_text_curve_approx_value = 0.1;
    mutable int xforms_changed_for_text_curve_tolerance = 0;

    int the_pick_id = 0;
    int the_nplanes = 1;
    int the_cmap = 0;
    int the_zbuffer_enabled_flag = 0;
    int using_hardware_zbuffer_flag = 0;
    qvLong the_zmin = 0;
    qvLong the_zmax = 1;
    double the_zmax_minus_the_zmin = 1.0;
    int the_number_zbuffer_bit_planes = 32;
    qvTwoPassTransparencyMode the_two_pass_trans_mode = qvTPT_MODE_OFF;
    int the_num_tpt_skipped_tblocks = 0;
    int the_allow_back_facing_when_transparent = 1;
    int the_vctm_saved_colour_flag = 1;
    int the_depth_cueing_flag = 0;
    std::unique_ptr<qvDepthCueControl> the_depth_cue_control;
    int the_antialias_lines_flag = 0;

    /// \name Modelling stack and cached transforms
    /// \{
    giXform3 the_identity;
    std::vector<gsMatrixStackElement> the_matrix_stack;
    /// Matrices handed to levels at their first `set_modelling`; they come back as their levels are
    /// popped, and all at `begin`.
    std::vector<std::unique_ptr<giXform3>> the_working_xforms;
    int the_working_xforms_position = 0;
    /// \}

    /// Owned, but a triangle block may put a copy in its place while it draws.
    qvShadingContext* the_shading_context;
    qvSoftwareShader* the_software_shader;
    gsDrawQuality the_draw_quality;
    gsZbuffer* the_software_zbuffer = nullptr;
    int the_observer_lights_invalid_flag = 0;

    /// The NURBS forms of the last Bezier curve, Bezier surface and conic drawn by the device.
    std::unique_ptr<csNurbCurve3> cached_nurb_curve;
    std::unique_ptr<csNurbSurf> cached_nurb_surf;
    std::unique_ptr<csNurbCurve3> cached_conic_nurb_curve;

    Routine the_bez_curve_routine = SOFT_ROUTINE;
    Routine the_bez_surf_routine = SOFT_ROUTINE;
    Routine the_conic_curve_routine = SOFT_ROUTINE;
    Routine the_triangle_block_routine = SOFT_ROUTINE;

    using EnableZbufferFunction = void (qvDriver::*)(int);
    using ClearZbufferFunction = void (qvDriver::*)(const giBox2&);
    using ResizeZbufferFunction = void (qvDriver::*)(int, int);
    using MinMaxZbufferFunction = void (qvDriver::*)(qvLong&, qvLong&, int&) const;
    using ReadZbufferRowFunction = void (qvDriver::*)(int, int, int, qvLong*) const;
    using WriteZbufferRowFunction = void (qvDriver::*)(int, int, int, qvLong*);
    EnableZbufferFunction the_enable_zbuffer_function = &qvDriver::enable_zbuffer_soft;
    ClearZbufferFunction the_clear_zbuffer_function = &qvDriver::clear_zbuffer_soft;
    ResizeZbufferFunction the_resize_zbuffer_function = &qvDriver::resize_zbuffer_soft;
    MinMaxZbufferFunction the_min_max_zbuffer_values_function =
        &qvDriver::min_max_zbuffer_values_soft;
    ReadZbufferRowFunction the_read_zbuffer_row_function = &qvDriver::read_zbuffer_row_soft;
    WriteZbufferRowFunction the_write_zbuffer_row_function = &qvDriver::write_zbuffer_row_soft;

    int is_constructed_flag = 0;
    int has_begun = 0;
    int the_write_image_flag = 0;
    qvColourApproximation* the_colour_approximation = nullptr;
    qvColourApproximation* the_pixel_colour_approximation = nullptr;
    int the_pixel_dithering_flag = 1;
    int the_encoding_of_pixels_flag = 1;

private:
    /// Sets solid lines of a colour and width for text or markers, and brings back the line
    /// colour, style and width in force before when it goes.
    class ScopedCharacterLines {
    public:
        ScopedCharacterLines(qvDriver& driver, const gsColour& colour, double width);
        ScopedCharacterLines(const ScopedCharacterLines&) = delete;
        ScopedCharacterLines& operator=(const ScopedCharacterLines&) = delete;
        ~ScopedCharacterLines();

    private:
        qvDriver& the_driver;
        gsColour the_colour;
        qvLineStyleType the_style;
        double the_width;
    };

    /// A level of the modelling stack for a local frame, popped when it goes; `preserve` also
    /// keeps the cached transforms of the drawing around it, and brings them back.
    class ScopedLocalFrame {
    public:
        ScopedLocalFrame(qvDriver& driver, bool preserve);
        ScopedLocalFrame(const ScopedLocalFrame&) = delete;
        ScopedLocalFrame& operator=(const ScopedLocalFrame&) = delete;
        ~ScopedLocalFrame();

    private:
        qvDriver& the_driver;
        bool the_preserve;
    };

    /// The renderer's height in pixels, or the device box's without a renderer.
    double renderer_height() const;
    /// A frame at the point whose x, y and z run along the view's axes at one view unit per local
    /// unit: the inverse of model to view, or its transpose when that is a rotation, moved there.
    giXform3 screen_aligned_frame(const giPoint3& at) const;
    /// Where the first character of a laid-out text starts, from its box, the font's bottom line
    /// in text units, and the pen after the first step.
    static giPoint2 text_start(qvTextPathType path, const giBox2& box, double bottom,
                               const giPoint2& pen);
    /// Draws the glyph from a bitmap that it keeps for this pixel height, or else from one that the
    /// text font renders on the device (and that the glyph then keeps, unrotated, while caching is
    /// on), and says whether it did.
    bool draw_kept_bitmap(qvCharacter& character, int code, int pixel_height, int rotation);
    /// The glyph's outline as polylines.
    void draw_glyph_outline(qvCharacter& character, double tolerance);
    /// The glyph's hatch lines, while hatching is on, cut from its outline at `tolerance` in the
    /// font's units: the tolerance that the outline is drawn at. When the outline was taken
    /// already for drawing, the hatches are cut from that one.
    void draw_glyph_hatches(qvCharacter& character, const qvFontBase& font, double tolerance,
                            bool outline_taken);
    /// What every marker of a call shares: its glyph, the cell that centres it, its height in
    /// world units over the font's, and the outline tolerance in font units.
    struct MarkerShape {
        qvCharacter* character;
        giBox2 cell;
        double scale;
        double tolerance;
    };
    /// The shape of the current marker; none, after reporting why, when it cannot be drawn.
    std::optional<MarkerShape> marker_shape() const;
    /// Triangulates the surface or face for the surface approximation and shades the mesh.
    void shade_triangulation(const qvTessellatedSurface& surface);
    /// The soft routes' rule for the polyline that a Bezier or conic element keeps: made for
    /// tolerance t0, it serves t from 0.99 t0 to 2 t0; outside that it is remade, unless curves
    /// are not to be regenerated. It is remade at once, at any setting, when it was made with
    /// another maximum of lines or from control points other than `points`. `make` gives a new
    /// polyline, or null.
    template <class Element, class Make>
    void keep_or_remake(const Element& element, double t, int max_lines,
                        std::span<const giPoint3> points, Make make) const;
    /// The markers at n points; `point(i)` gives point i.
    template <class Points>
    void draw_markers(const Points& point, int n);
    /// Set while a point cloud draws a batch, whose pages then share one marker shape.
    const MarkerShape* the_batch_marker_shape = nullptr;

    using PageFunction = void (qvDriver::*)(qvDataPageId, const giPoint3*, int);

    /// Hands the points to `page` page by page, or in one call when they fit the first page.
    void send_point_pages(const gsPointList3& points, PageFunction page);
    /// Hands the element's points, widened, to `page` 64 at a time; nothing when there are fewer
    /// than `least`.
    void send_float_pages(const qvFloatPolyPrim3& primitive, int least, PageFunction page);
    /// A polyline through the points; nothing for fewer than two.
    void route_points(std::span<const giPoint3> points);
    /// One start, draw-to and end sequence on the route in force.
    void route_polyline(int n, const giPoint3& first, std::span<const giPoint3> rest);
    /// The start, a draw-to and the end of `route_polyline` apart, for a polyline that comes in
    /// pages.
    void route_polyline_start(int n, const giPoint3& first);
    void route_polyline_draw_to(const giPoint3& point);
    void route_polyline_end();
    /// Integer pixels, truncated toward zero; depths in z-buffer units.
    void line_dc_2d(int x1, int y1, int x2, int y2);
    void line_dc_3d(int x1, int y1, double z1, int x2, int y2, double z2);
    /// The pixel word of the line colour.
    qvLong line_pixel() const;
    /// The depth stored at a pixel; the clear value outside the z-buffer.
    qvLong stored_depth(int x, int y) const;
    /// From a DC depth of 0 to 1 to z-buffer units, unclamped.
    double zbuffer_depth(double z) const { return z * the_zmax_minus_the_zmin + the_zmin; }

    /// The four cached transforms, kept together so that preserving them exchanges one pointer.
    struct CachedXforms {
        giXform3 world2npc, model2npc, model2dc, model2view;
    };
    /// What says which cached transforms are up to date.
    struct CacheState {
        int world2npc_valid = 0;
        int model2npc_valid = 0;
        int model2view_valid = 0;
        int model2npc_is_scaling = 0;
        int model2npc_is_scaling_known = 0;
    };

    /// The top level's matrix, taken from the pool when it still shares the level below's.
    giXform3& own_top_matrix(const giXform3& below, bool& fresh);
    /// The pixel approximation that follows from the colour approximation.
    void set_pixel_colour_approximation();
    /// A dither of the colour approximation, or the old pixel approximation when it is one.
    qvColourApproximation* dither_of_colour_approximation(qvColourApproximation* old,
                                                          int old_dithering) const;
    /// A curve tolerance from its cache, or computed and cached for this approximation.
    double cached_tolerance(qvCurveApproxType type, double value, double& tolerance,
                            qvCurveApproxType& cached_type, double& cached_value,
                            int& xforms_changed) const;
    /// The z-buffer's size for the device box: its extent, and room for where the box starts.
    void resize_zbuffer_to_device_box();
    /// Takes the depth range of the z-buffer routines in use, where they can tell it.
    void refresh_zbuffer_range();
    /// Gives the held attribute object up for a new one, referencing the new one first.
    template <class Attribute>
    static void hold(const Attribute*& held, const Attribute& given);

    void print_capabilities(std::ostream& out) const;
    void print_members(std::ostream& out) const;
    void print_zbuffer_range(std::ostream& out) const;
    void print_held_objects(std::ostream& out, int depth) const;

    class SoftTriangles;
    /// Corners of the triangle being drawn that lie at or behind the eye, homogeneous, while
    /// `transform_triangle` leaves the cut to `shade_triangle`.
    struct EyeCut {
        bool pending = false;
        double w[3] = {};
    };
    /// Cuts a triangle just in front of the eye and divides what is left. `w` holds each corner's
    /// homogeneous weight; the corners with more are already divided, the others not. The new
    /// corners carry the fields of the mask and those of `also`.
    static void cut_in_front_of_eye(gsSPolygon& polygon, const double* w, int also);
    /// The facing of a projected convex polygon from its corners in order.
    static qvTriangleStatus facing_of(const gsSPolygon& polygon);
    /// Projects a node into a polygon slot: SX, SY, SZ divided by the weight, which goes to `w`,
    /// unless it is too small, when they stay homogeneous for the cut in front of the eye; and X,
    /// Y, Z in world coordinates.
    void project_corner(const giPoint3& position, const giXform3& model2npc,
                        gsSPolygonVertex& vertex, double& w) const;
    /// What follows the placing of the corners, whose weights are in `the_eye_cut`: the status and
    /// the context's facing, and texture unit 0's coordinates.
    qvTriangleStatus settle_triangle(const giTriangle& triangle, gsSPolygon& polygon,
                                     int* facing_changed);
    EyeCut the_eye_cut;

    giXform3 the_base_matrix;
    std::unique_ptr<CachedXforms> the_cache;
    std::unique_ptr<CachedXforms> the_preserved_xforms;
    mutable CacheState the_cache_state;
    CacheState the_preserved_cache_state;

    static constinit giBox2 s_npc_cull_extents;
};
