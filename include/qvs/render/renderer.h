#pragma once

#include <qvs/base/base.h>
#include <qvs/base/colour.h>
#include <qvs/base/driver_enums.h>
#include <qvs/base/element_type.h>
#include <qvs/base/handle.h>
#include <qvs/base/instance_counter.h>
#include <qvs/base/pick_enums.h>
#include <qvs/base/shading_enums.h>
#include <qvs/base/structure_enums.h>
#include <qvs/base/text_enums.h>
#include <qvs/base/texture_enums.h>
#include <qvs/base/view_enums.h>
#include <qvs/driver/line_width_steps.h>
#include <qvs/driver/paper_size.h>
#include <qvs/element/drawable.h>
#include <qvs/platform/container/list.h>
#include <qvs/platform/geometry/box.h>
#include <qvs/platform/geometry/point.h>
#include <qvs/render/pick_path.h>

#include <iosfwd>
#include <memory>
#include <vector>

class csPolyline3;
class gsAttributeLockMask;
class gsCapability;
class gsDrawQuality;
class gsPickAperture;
class gsPixelRectangle;
class gsViewBorderHint;
class gsRenderAction;
class qvPrintFrame;
class qvACharHeight;
class qvATextStyle;
class qvAddToNameSet;
class qvAnnotationText;
class qvBackFaceFlag;
class qvBackFaceReflectionAttributes;
class qvBackFaceSurfColour;
class qvCamera;
class qvCameraIndex;
class qvCharExpansion;
class qvCharHeight;
class qvCharLineWidth;
class qvCharSpacing;
class qvCharUpVector;
class qvClientStructure;
class qvClipPlanes;
class qvColourApproximationIndex;
class qvBezCurve;
class qvBezSurf;
class qvConicCurve;
class qvCurve;
class qvCurveOnSurf;
class qvFace;
class qvNurbCurve;
class qvNurbSurf;
class qvSurf;
class qvCurveApprox;
class qvFloatPolyline3;
class qvFloatPolymark3;
class qvHatchStyle;
class qvInteriorStyle;
class qvLightSetIndex;
class qvLightState;
class qvLine;
class qvLineColour;
class qvLineWidth;
class qvLocalTransform;
class qvMarkerColour;
class qvMarkerPrecision;
class qvMarkerScale;
class qvMarkerType;
class qvMarkers;
class qvNameSetStack;
class qvNewPlot;
class qvPipeContextStack;
class qvPipelineContext;
class qvPickID;
class qvPointCloud;
class gsPointSelection;
class gsRGB;
class qvPointCloudAtts;
class qvPolygonMode;
class qvPolyline3;
class qvPolymark3;
class qvReflectionAttributes;
class qvReflectionModel;
class qvRendererUtestAcc;
class qvSLP;
class qvShadingMethod;
class qvSurfApprox;
class qvSurfCharacteristic;
class qvSurfColour;
class qvSurfDrawStyle;
class qvText;
class qvText2D;
class qvTextAlignment;
class qvTextColour;
class qvTextCurveApprox;
class qvTextFont;
class qvTextFontIndex;
class qvTextKerning;
class qvTextPath;
class qvTextPrecision;
class qvTexture;
class qvTextureCoordGen;
class qvTriangleBlock;
class qvTriangleBlockShading;
class qvZbufferFlag;
class qvGraphicalAttribute;
class qvGLDriver;
class qvColourApproximation;
class qvColourTable;
class qvDepthCueControl;
class qvDrawQuality;
class qvDriver;
class qvGraphicalElement;
class qvImage;
class qvLightSet;
class qvLightSetTable;
class qvLineStyle;
class qvMarkerFont;
class qvNameSet;
class qvStructure;
class qvTable;
class qvTextureFlag;
class utString;
class qvView;
class qvWindow;

/// Which faces the OpenGL driver leaves out; the renderer only keeps the value, 3 at first.
enum qvCullFace : int {};

/// The application's say in whether a called structure is drawn.
using qvVisFilterCallback = int (*)(qvStructure* structure, unsigned mask);

/// Asked at every structure that a pick enters; non-zero stops the pick with nothing found.
using qvPickPeekCallback = int (*)();

/// What the renderer keeps for the few parts that need it and nothing else reads.
struct qvRendererData {
    gsRenderAction* render_action = nullptr;
    qvHandle<qvTextureFlag> environment_texture_flag;
    int read_buffer = 0;
    qvCullFace cull_face = qvCullFace(3);
    /// Whether the pick-peek callback is asked.
    int pick_peek = 0;
    /// Set when the callback stopped the pick in progress, until the next pick begins.
    int pick_aborted = 0;
    gsLineWidthSteps line_width_steps;
    /// What the driver is given around each primitive of a pick.
    int refine_picks_value = 0;
};

/// Draws structure networks into a window through a table of drivers, one of them current.
///
/// A renderer is made on a window with a driver type and lives while referenced; views hold it.
/// It keeps tables of cameras, light sets, fonts, drivers and colour approximations by index, the
/// colour table that resolves index colours, and the geometry that maps NPC onto its window.
/// Between `begin` and `end` the current driver cannot change and `erase` is refused.
class qvRenderer : public qvDrawable, public qvBase {
public:
    UT_DECLARE_TYPE(qvRenderer, qvBase);
    QV_COUNT_INSTANCES(qvRenderer);

    /// Lists itself with `qvS` and makes the driver of `type` on `window` at index 0. A window and
    /// type that give no driver give a plain `qvDriver` there, and the error is reported.
    qvRenderer(qvWindow* window, qvDriverType type);
    qvRenderer(const qvRenderer&) = delete;
    qvRenderer& operator=(const qvRenderer&) = delete;
    ~qvRenderer() override;

    /// \name Statics
    /// \{
    /// The most nested levels of structures that a renderer walks: 20 at first. It can only be
    /// raised, and only while no renderer exists.
    static int max_stack_depth() { return s_max_stack_depth; }
    static void s_set_max_stack_depth(int depth);
    static qvCullingMode default_culling_mode() { return s_default_culling_mode; }
    /// Always 0: nothing counts the begins.
    static int nbegin(qvBeginState state);
    static int number_of_renderers() { return s_renderers_alive; }
    /// \}

    /// \name Frame and walks
    /// \{
    /// Begins the current driver, pushes its modelling stack and installs the default attributes:
    /// the immediate groups at once, the deferred ones when a primitive first needs them. Error 260
    /// when already begun.
    void begin();
    /// Error 750 when not begun.
    void end();
    int begun() const { return is_begun; }
    /// A whole frame for one root; a server structure is the driver's to draw.
    void render_network(qvStructure* root);
    /// Walks a root inside a frame already begun; error 740 outside one.
    void execute_structure(qvStructure* root);
    /// Walks the elements from `start` to `end`, each a base and an offset from it, with the
    /// strategy for filtering or not, and no break polling. With `err` the codes go there instead
    /// of being reported: 500 outside a frame and 570 for an empty range draw nothing; 510 to 560
    /// clamp and go on.
    void render_elements(qvStructure* structure, qvBasePosition start_base, int start_offset,
                         qvBasePosition end_base, int end_offset, int* err);
    /// `start` counts from the first element and `end` back from the last one: 0 is the last.
    void render_elements(qvStructure* structure, int start, int end, int* err);
    /// Draws an element at once; an attribute given by reference draws through a held copy.
    /// Outside a frame attributes reach the driver but are not recorded.
    void draw(const qvGraphicalElement& element) override;
    /// Holds the element while it draws, so one that nobody else holds is deleted after.
    void draw(qvGraphicalElement* element) override;
    void in_immediate_mode(int on) { are_in_immediate_mode = on; }
    /// Structures skipped by culling since the last `begin`.
    int num_culled_zones() const { return the_num_culled_zones; }
    /// Continues the walk that is running into a called structure, with the same strategy.
    void render_structure_using_fptr(qvStructure& structure) { (this->*fptr)(structure); }
    /// Which called structures a structure call draws; see `qvVisFilterOp`.
    void vis_filter(qvVisFilterOp op, unsigned mask, qvVisFilterCallback callback = nullptr);
    /// \}

    /// \name Attribute pipeline
    /// \{
    /// Enters a structure level: the driver's modelling stack and the locks of the level above go
    /// with it. 0, with one assertion report per frame, when the level would be too deep.
    int push_stack();
    /// Leaves a level, restoring what changed in it.
    void pop_stack();
    /// The attribute in force at the current depth, or null outside a walk.
    const qvGraphicalAttribute* get_from_stack(qvGraphicalElementType type) const;
    /// The default of a type, installed at every `begin`.
    const qvGraphicalAttribute* pipeline_query(qvGraphicalElementType type) const;
    /// Replaces a default; it takes effect at the next `begin`. Error 2330 while begun. A draw
    /// quality or z-buffer flag also goes to the current driver, error 2700 when it cannot be
    /// made current.
    void set_in_pipeline_context(const qvGraphicalAttribute* attribute);
    /// For the rest of the current structure and the structures it calls.
    void lock_attribute(qvGraphicalElementType type);
    void unlock_attribute(qvGraphicalElementType type);
    /// Edit the current name set, only while picking without pick-all, highlighting or hiding by
    /// name sets, and while there is a current name set.
    void add_to_name_set(const qvNameSet& names);
    void remove_from_name_set(const qvNameSet& names);
    /// Null while there is none.
    const qvNameSet* current_name_set() const;
    /// Installs the pending shading (for materials too) or surface group, then tells the driver.
    /// Nothing outside a frame.
    void sync_attributes(qvSyncAttributesType type);
    /// The deferred groups, each installed only when it has pending attributes.
    int install_deferred_line_attributes();
    int install_deferred_text_attributes();
    int install_deferred_mark_attributes();
    int install_deferred_shade_attributes();
    int install_deferred_surf_attributes();
    /// \}

    /// \name Draw quality
    /// \{
    /// The record of the driver at `index`: a negative index means the current driver, and so does
    /// one past the table, with error 1140. An empty entry gives driver 0's record, with error
    /// 2630, and a default record when that is empty too.
    const gsDrawQuality& draw_quality(int index) const;
    /// A copy of `quality` becomes the default of every frame, and the current driver merges it at
    /// once. Error 2330 while begun, which keeps the old default.
    void set_pipeline_draw_quality(const qvDrawQuality& quality);
    /// The default draw quality, held by the pipeline context.
    const qvDrawQuality* get_pipeline_draw_quality() const;
    /// \}

    /// \name Attribute entries
    /// Each does nothing while picking when its attribute does not apply to picking, nor when its
    /// type is locked at the current depth; otherwise it records the attribute and sends it to the
    /// current driver. Colours go through the colour table and the driver's approximation.
    /// \{
    void line_colour(const qvLineColour* colour);
    void line_style(const qvLineStyle* style);
    /// Millimetres become a step of the line-width thresholds, or pixels.
    void line_width(const qvLineWidth* width);
    /// Error 1260 for a missing or unusable font at an index other than 0.
    void textfont_index(const qvTextFontIndex* index);
    /// The annotation variants pass through these under their own types.
    void char_height(const qvCharHeight* height);
    void char_spacing(const qvCharSpacing* spacing);
    void char_expansion(const qvCharExpansion* expansion);
    void char_upvector(const qvCharUpVector* up);
    void char_line_width(const qvCharLineWidth* width);
    void text_path(const qvTextPath* path);
    void text_precision(const qvTextPrecision* precision);
    void text_alignment(const qvTextAlignment* alignment);
    void text_colour(const qvTextColour* colour);
    void text_curve_approx(const qvTextCurveApprox* approx);
    void text_kerning(const qvTextKerning* kerning);
    void hatch_style(const qvHatchStyle* style);
    void annotation_text_style(const qvATextStyle* style);
    void marker_type(const qvMarkerType* type);
    void marker_colour(const qvMarkerColour* colour);
    void marker_scale(const qvMarkerScale* scale);
    void marker_precision(const qvMarkerPrecision* precision);
    /// A missing light set falls back to entry 0.
    void lightset_index(const qvLightSetIndex* index);
    void light_state(const qvLightState* state);
    void shading_method(const qvShadingMethod* method);
    void reflection_model(const qvReflectionModel* model);
    void surf_colour(const qvSurfColour* colour);
    void reflection_attributes(const qvReflectionAttributes* attributes);
    void back_face_surf_colour(const qvBackFaceSurfColour* colour);
    void back_face_reflection_attributes(const qvBackFaceReflectionAttributes* attributes);
    void back_face_flag(const qvBackFaceFlag* flag);
    /// Every texture unit passes through these under its own type.
    void texture_flag(const qvTextureFlag* flag);
    void texture_coord_gen(const qvTextureCoordGen* generator);
    void texture(const qvTexture* texture);
    void triangle_block_shading(const qvTriangleBlockShading* shading);
    void zbuffer_flag(const qvZbufferFlag* flag);
    void interior_style(const qvInteriorStyle* style);
    void polygon_mode(const qvPolygonMode* mode);
    void point_cloud_atts(const qvPointCloudAtts* atts);
    void slp(const qvSLP* program);
    void surf_characteristic(const qvSurfCharacteristic* characteristic);
    void curve_approx(const qvCurveApprox* approx);
    void surf_draw_style(const qvSurfDrawStyle* style);
    void surf_approx(const qvSurfApprox* approx);
    /// A missing approximation falls back to entry 0.
    void colour_approximation_index(const qvColourApproximationIndex* index);
    /// A missing camera falls back to entry 0, and a missing entry 0 to a spare camera.
    void camera_index(const qvCameraIndex* index);
    /// Changes the driver's modelling transform; neither locked nor recorded, it is undone when
    /// its structure ends.
    void local_transform(const qvLocalTransform* transform);
    /// \}

    /// \name Primitive entries
    /// Each installs the deferred groups that its primitive needs, then hands it to the driver.
    /// \{
    void line(const qvLine& line);
    void polyline(const csPolyline3& polyline);
    void polyline3(const qvPolyline3& polyline);
    void polyline3(const qvFloatPolyline3& polyline);
    void polymark3(const qvPolymark3& polymarker);
    void polymark3(const qvFloatPolymark3& polymarker);
    /// Only markers with at least one position.
    void markers3d(const qvMarkers& markers);
    /// The text entries draw only text of some length, and error 1280 without a usable font.
    void text2d(const qvText2D& text);
    void text3d(const qvText& text);
    void annotation_text3d(const qvAnnotationText& text);
    void conic_curve(const qvConicCurve& curve);
    void curve(const qvCurve& curve);
    void curve_on_surf(const qvCurveOnSurf& curve);
    void nurb_curve(const qvNurbCurve& curve);
    void bez_curve(const qvBezCurve& curve);
    void surf(const qvSurf& surface);
    void face(const qvFace& face);
    void nurb_surf(const qvNurbSurf& surface);
    void bez_surf(const qvBezSurf& surface);
    void point_cloud(const qvPointCloud& cloud);
    void triangle_block(const qvTriangleBlock& block);
    void new_plot(const qvNewPlot& mark);
    /// \}

    /// \name Cameras, light sets, fonts and colour approximations
    /// Tables hold their entries; an index past the end adds empty entries up to it.
    /// \{
    /// Gives the camera the viewport box as its window size, stores it, and sends it to the driver
    /// when begun and `index` is the current camera. A null camera empties the entry, as
    /// `unset_camera` does.
    void set_camera(qvCamera* camera, int index);
    void unset_camera(int index);
    /// Null for an empty entry or an index outside the table.
    qvCamera* camera(int index) const;
    int camera_index() const { return the_current_camera_table_index; }
    void set_lightset(qvLightSet* set, int index);
    qvLightSet* lightset(int index) const;
    int lightset_index() const { return the_current_lightset_table_index; }
    int get_textfont_index() const { return the_current_font_table_index; }
    /// Stores the font, which may be null; when begun and `index` is the current font, the driver
    /// takes it at once, error 1260 when it cannot draw at an index other than 0.
    void set_text_font(qvTextFont* font, int index);
    /// Null for an empty entry or an index outside the table.
    qvTextFont* get_text_font(int index) const;
    /// Holds the font, which may be null, and gives it to the current driver; the font held
    /// already changes nothing.
    void set_marker_font(qvMarkerFont* font);
    qvMarkerFont* marker_font() const { return the_marker_font.get(); }
    /// The box of `count` characters of `text` in the font at `index`, laid out as the font lays
    /// it out (`qvFontBase::text_extent`), about the anchor that the alignments put at the origin;
    /// `concat_point`, when not null, receives where text that follows would start. Error 1270
    /// and the box (0,0)-(0,0) for a missing or unusable font.
    giBox2 text_extent(const char* text, int count, int index, double height, double expansion,
                       double spacing, qvTextPathType path, qvHorizontalAlignmentType horizontal,
                       qvVerticalAlignmentType vertical, qvTextKerningType kerning,
                       giPoint2* concat_point = nullptr) const;
    /// The same without kerning, in the font that the attribute names.
    giBox2 text_extent(const char* text, int count, const qvTextFontIndex& index, double height,
                       double expansion, double spacing, qvTextPathType path,
                       qvHorizontalAlignmentType horizontal, qvVerticalAlignmentType vertical,
                       giPoint2* concat_point = nullptr) const;
    /// Whether the current text font can draw.
    int text_font_is_ok() const { return text_font_ok; }
    /// Sent to the driver at once, begun or not, when `index` is the current one.
    void set_colour_approximation(qvColourApproximation* approximation, int index);
    qvColourApproximation* colour_approximation(int index) const;
    int colour_approximation_index() const { return the_current_colour_approximation_table_index; }
    /// \}

    /// \name Colour
    /// \{
    /// Error 1340 for null, which keeps the old table.
    void set_colour_table(qvColourTable* table);
    const qvColourTable& colour_table() const { return *the_colour_table; }
    /// Error 1350 for a colour that is not an index colour, which stores nothing.
    void set_colour_table_entry(int index, const gsColour& colour);
    void background_colour(const gsColour& colour) { the_background_colour = colour; }
    const gsColour& background_colour() const { return the_background_colour; }
    /// \}

    /// \name Highlighting
    /// \{
    void set_highlight_colour(const gsColour& colour);
    /// Holds a copy.
    void set_highlight_line_style(const qvLineStyle& style);
    const gsColour& highlight_colour() const { return *the_highlight_colour; }
    const qvLineStyle& highlight_line_style() const { return *the_highlight_line_style; }
    /// In order: highlight, invisibility and pick sets, each inclusion then exclusion.
    qvNameSet& name_set(int which) const { return *the_name_sets[which]; }
    /// \}

    /// \name Picking
    /// Which primitives of a network lie under an aperture in device coordinates, and by which
    /// chain of structure calls each was reached. A driver that cannot pick, or any driver while
    /// software picking is forced, gives way to a pick driver for the length of the pick. Only
    /// primitives whose name set passes the pick filter are found, unless everything is pickable;
    /// with an empty pick inclusion set that is nothing (warning 2400).
    /// \{
    /// The first primitive hit in the order of the walk, whatever the method asks, as a new path
    /// owned by the caller; null with `qvNO_PICK` when there is none. Error 2380 for a null root.
    qvPickPath* pick_one(qvStructure* root, qvPickOneMethod method, const gsPickAperture& aperture,
                         qvPickStatus* status);
    /// Up to `max_paths` paths, in the order of the walk, as a new list owned by the caller; the
    /// walk stops at the first hit beyond them, and `*more` says whether there was one. Null with a
    /// count of 0, `qvNO_PICK` and `qvNO_MORE_HITS` when nothing was hit or the pick-peek callback
    /// stopped the pick. Error 2380 for a null root.
    qvPickPathList* pick_all(qvStructure* root, qvPickAllMethod method,
                             const gsPickAperture& aperture, int max_paths, int* npaths,
                             qvPickStatus* status, qvPickMoreStatus* more);
    /// Replays the attributes along the path, to its primitive or only to the structure that
    /// holds it, so that the driver draws with what was in force there. Only inside a frame:
    /// error 740 outside one.
    void accumulate_state(const qvPickPath* path, qvAccumulateMode mode);
    /// The value handed to the driver around each primitive of a pick; the type is not kept.
    void refine_picks(qvGraphicalElementType type, int value);
    void enable_pick_peek() { the_data->pick_peek = 1; }
    void disable_pick_peek() { the_data->pick_peek = 0; }
    int pick_peek() const { return the_data->pick_peek; }
    /// Shared by all renderers; null removes it.
    static void set_pick_peekCB(qvPickPeekCallback callback) { s_pick_peek_callback = callback; }
    /// Whether the pick driver stands in for every driver, and no second pass is made.
    void set_use_software_picking(int on) { use_software_picking = on; }
    int get_use_software_picking() const { return use_software_picking; }
    /// Whether picks pass over the pick name sets, so that everything drawn can be hit.
    void everything_pickable(int on) { can_pick_all = on; }
    int everything_pickable() const { return can_pick_all; }
    /// Whether a structure gives at most its first hit, unless a pick identifier follows it.
    void set_only_pick_first_in_struct(int on) { only_pick_first_in_struct = on; }
    int get_only_pick_first_in_struct() const { return only_pick_first_in_struct; }
    /// Whether a pick identifier gives at most the first hit after it.
    void set_only_pick_first_after_id(int on) { only_pick_first_after_id = on; }
    int get_only_pick_first_after_id() const { return only_pick_first_after_id; }
    /// Whether a pick is in progress.
    int picking() const { return is_pick_begun; }
    /// The pick-identifier attribute's entry: while picking, the hits that follow carry its value.
    void pick_id(const qvPickID* id);
    /// \}

    /// \name Stored switches
    /// \{
    void set_culling_mode(qvCullingMode mode) { the_culling_mode = mode; }
    qvCullingMode culling_mode() const { return the_culling_mode; }
    void cull_face(qvCullFace face) { the_data->cull_face = face; }
    qvCullFace cull_face() const { return the_data->cull_face; }
    void select_read_buffer(int buffer) { the_data->read_buffer = buffer; }
    int select_read_buffer() const { return the_data->read_buffer; }
    /// Not held.
    void render_action(gsRenderAction* action) { the_data->render_action = action; }
    gsRenderAction* render_action() const { return the_data->render_action; }
    /// Held.
    void environment_texture_flag(qvTextureFlag* flag);
    qvTextureFlag* environment_texture_flag() const {
        return the_data->environment_texture_flag.get();
    }
    /// Thresholds in millimetres, in increasing order.
    void line_width_steps(const doublecoSList& thresholds);
    const gsLineWidthSteps& line_width_steps() const { return the_data->line_width_steps; }
    void allow_opengl_multitexture(int on) { the_allow_opengl_multitexture = on; }
    int allow_opengl_multitexture() const { return the_allow_opengl_multitexture; }
    void enable_ogl_displist(int on) { the_ogl_displist_enabled = on; }
    int ogl_displist_enabled() const { return the_ogl_displist_enabled; }
    void enable_two_sided_lighting(int on) { the_two_sided_lighting_enabled = on; }
    int two_sided_lighting_enabled() const { return the_two_sided_lighting_enabled; }
    void set_erase_stencil_buffer(int on) { the_erase_stencil_buffer = on; }
    int get_erase_stencil_buffer() const { return the_erase_stencil_buffer; }
    int always_reset_scissor_box() const { return the_always_reset_scissor_box; }
    /// Also tells every OpenGL driver of the table; a driver made later is told when it is made.
    void always_enable_zbuffer(int on);
    int always_enable_zbuffer() const { return the_always_enable_zbuffer; }
    /// The current driver's flag.
    void allow_back_facing_when_transparent(int on);
    int allow_back_facing_when_transparent() const;
    qvVisFilterOp vis_filter_op() const { return the_vis_filter_op; }
    unsigned vis_mask() const { return the_vis_filter_mask; }
    qvVisFilterCallback vis_filter_callback() const { return the_vis_filter_callback; }
    /// Every view drawn by this renderer tells its receivers that it changed.
    void edited() const;
    /// \}

    /// \name Driver table
    /// Index 0 holds the default driver, 1 its rubber-band partner, 2 the double-buffer driver, 3
    /// the rubber-band partner of 2, 4 only a plot driver; added drivers follow. With an `err`
    /// pointer the code of a refused or failed creation goes there (0 on success) instead of being
    /// reported; error 2770, a partner that cannot draw in XOR, is always reported.
    /// \{
    /// A creation that fails enters a plain `qvDriver` on the window all the same.
    void add_driver(qvDriverIndex index, qvWindow* window, qvDriverType type, int* err);
    /// At the first empty index from 5 on, or past the end. The index, or -1.
    int add_driver(qvWindow* window, qvDriverType type, int* err);
    /// Holds the driver.
    int add_driver(qvDriver* driver, int* err);
    /// 1 when that entry is now current; 0 when entry 0 was taken instead, or nothing changed.
    /// Error 1130 while begun.
    int select_driver(int index);
    /// Errors 1180 for entry 0 and 1160 for the current entry, which stay.
    void remove_driver(int index);
    /// Removes any entry. Until another is selected the renderer has no current driver.
    void remove_driver_and_wreck(int index);
    /// Exchanges entries 0 and 2, and 1 and 3 when both are filled, erasing first; the background
    /// colour over the viewport box without a colour, else the colour over the window box. 0 when
    /// there is nothing to swap or, with error 1130, while begun.
    int swap_drivers(const gsColour* colour);
    /// A negative index means the current driver, and so does one past the table, with error
    /// 1140. Null for an empty entry.
    qvDriver* driver(int index) const;
    qvWindow* window(int index) const;
    /// `qvMAX_DRIVER_TYPE` for an empty entry.
    qvDriverType driver_type(int index) const;
    qvDriverType driver_type() const { return the_driver_type; }
    int ndrivers() const;
    int current_driver_index() const { return the_current_driver_table_index; }
    /// Writes the index of the first driver of the type, or -1, and returns whether there is one.
    int has_driver(qvDriverType type, int* index) const;
    /// A negative index asks the current driver; -1 for an index outside the table or an empty
    /// entry, without an error.
    int driver_capability(int index, qvDriverCapability capability, int value) const;
    int driver_capability(qvDriverCapability capability, int value) const {
        return driver_capability(-1, capability, value);
    }
    /// The number of entries described in `*list`, or -1.
    int driver_capability(int index, qvDriverCapability capability, gsCapability** list) const;
    /// Null for an empty entry.
    const char* get_driver_string(qvDriverString which, int index) const;
    /// Whether the last creation made the driver asked for.
    int driver_add_ok() const { return the_driver_add_ok; }
    /// \}

    /// \name OpenGL
    /// What only an OpenGL current driver has; other drivers give the neutral answers.
    /// \{
    /// The current driver when it draws through OpenGL, else null.
    qvGLDriver* get_opengl_driver() const;
    /// Inside a frame of their own, the OpenGL driver's highlighting of the cloud's selected points
    /// in the colour, and its removal; nothing for another driver.
    void highlight_point_cloud(qvPointCloud& cloud, const gsPointSelection& selection,
                               const gsRGB& colour);
    void unhighlight_point_cloud(qvPointCloud& cloud);
    /// The GL state at `index` of the parameter, read inside a frame of the driver: 0, -1 and
    /// -1.0 for any other driver.
    int get_driver_bool(qvDriverParam param, int index) const;
    int get_driver_int(qvDriverParam param, int index) const;
    double get_driver_float(qvDriverParam param, int index) const;
    /// 1 when the window took the setting; 0 for any other driver.
    int vertical_sync(int on);
    /// `qvVSYNC_UNAVAILABLE` for any other driver.
    qvVerticalSyncState vertical_sync() const;
    /// Lets every OpenGL driver of the table free what depends on its window, each within a frame
    /// of its own. Every entry is selected in turn, so the last one is current afterwards.
    void pre_destroy();
    /// \}

    /// \name Window geometry
    /// In device coordinates. The viewport box is the part of the window box that NPC covers.
    /// \{
    /// Recomputes the viewport box, gives it to every camera and driver and the pixels per
    /// millimetre to every camera. The same box again, within 1e-5, changes nothing.
    void size(const giBox2& window_box);
    /// The box (0, 0) to (width - 1, height - 1).
    void size(int width, int height);
    /// The viewport box.
    const giBox2& size() const { return the_viewport_box; }
    /// The window box; empty until `size` is first called.
    const giBox2& window_size() const { return the_window_box; }
    /// Of the viewport box, in pixels.
    double width() const { return the_viewport_box.width() + 1; }
    double height() const { return the_viewport_box.height() + 1; }
    /// NPC keeps height / width = `ratio`, from the window box's minimum corner.
    void fixed_aspect_ratio(double ratio);
    /// The ratio of the paper within its borders, which also sets the pixels per millimetre.
    void fixed_aspect_ratio(const gsPaperSize& paper);
    /// The part of the unit square that the window shows; the aspect ratio is no longer fixed.
    void fixed_npc_area(const giBox2& area);
    const giBox2& npc_area() const { return the_npc_area; }
    double aspect_ratio() const { return the_aspect_ratio; }
    int aspect_ratio_fixed() const { return is_aspect_ratio_fixed; }
    const gsPaperSize& paper_size() const { return the_paper_size; }
    int paper_size_set() const { return is_paper_size_set; }
    double pixels_per_mm() const { return the_pixels_per_mm; }
    /// \}

    /// \name Erasing and buffers
    /// \{
    /// The viewport box in the background colour. Error 2600 while begun, which erases nothing;
    /// error 2700 when the driver's window cannot begin, which erases all the same.
    void erase(qvEraseZbuffer and_zbuffer);
    /// A box in DC in a colour, index colours through the colour table.
    void erase(const giBox2& box, const gsColour& colour, qvEraseZbuffer and_zbuffer);
    void erase_quad(const giPoint3& a, const giPoint3& b, const giPoint3& c, const giPoint3& d,
                    const gsColour& colour);
    /// A box in DC.
    void clear_zbuffer(const giBox2& box);
    /// Only a driver that can double-buffer swaps, and then erases its back buffer if asked.
    void swap_buffers(qvDoubleBufferSwap mode);
    void select_buffer(qvDoubleBuffer buffer);
    qvDoubleBuffer draw_buffer() const;
    /// \}

    /// \name View hints
    /// What the view being drawn hands over from its `begin` to its `end`.
    /// \{
    /// Not held; null clears.
    void set_view_border_hint(const gsViewBorderHint* hint) { the_view_border_hint = hint; }
    int border_hint_set() const { return the_view_border_hint != nullptr; }
    /// Held; null clears.
    void set_clip_planes_hint(qvClipPlanes* planes);
    /// Null when there is none.
    qvClipPlanes* clip_planes_hint_set() const { return the_clip_planes_hint.get(); }
    /// \}

    /// \name Images and pixels
    /// Positions are window pixels, from (0, 0) at the device origin; the window is the viewport
    /// box. Outside a frame, each phase begins the driver's window for itself. Image pixels are
    /// 0xAABBGGRR words.
    /// \{
    /// Also reads the driver's colour map when its pixels index one. Error 1830 when reading is
    /// begun already, 2290 for a colour approximation of no known type.
    void begin_read_image();
    /// Error 1840 when reading is not begun.
    void end_read_image();
    /// A new image of |w| by |h| pixels from window pixel (x, y), which the caller owns, or null.
    /// Errors 1850 outside a reading phase, 1800 for a start outside the window, 1810 for a
    /// rectangle that leaves it, 1790 for a type other than `qvVELL_IMAGE`, and 2290 when the
    /// driver's pixels index a colour map that it did not give. Pixels that the driver does not
    /// fill are 0.
    qvImage* read_image(qvImageType type, const char* name, int x, int y, int w, int h,
                        qvSetAlpha set_alpha, short alpha);
    /// The whole window, opaque, in a reading phase of its own.
    qvImage* read_image(const utString& name);
    /// Error 1910 when writing is begun already.
    void begin_write_image();
    /// Error 1920 when writing is not begun.
    void end_write_image();
    /// Draws the w by h block of the image from its pixel (sx, sy) with that pixel at window pixel
    /// (x, y): in one driver call when `whole` is not 0, else row by row. What lies outside the
    /// image or the window is left out. Errors 1930 outside a writing phase, 1820 for a start
    /// outside the window, 1880 without memory, 1790 for a type other than `qvVELL_IMAGE`.
    void write_image(const qvImage* image, int x, int y, int sx, int sy, int w, int h, int whole);
    /// The whole image; nothing for null.
    void write_image(const qvImage* image, int x, int y, int whole);
    /// The driver's; released by `free_pixels`.
    gsPixelRectangle* read_pixel_rect(int x, int y, int width, int height);
    /// 0 for null.
    int write_pixel_rect(int x, int y, gsPixelRectangle* rectangle);
    /// 0 for null.
    int free_pixels(gsPixelRectangle* rectangle);
    /// The driver's colour map from entry `start` on, keeping it first.
    int get_driver_cmap(qvColourTable& table, int start);
    /// \}

    /// \name Display settings of the current driver
    /// \{
    /// Outside a frame the driver's window is begun around the change; error 2700 when it cannot.
    void set_hlhsr_mode(qvHLHSRMode mode);
    qvHLHSRMode hlhsr_mode() const;
    int in_xor_mode() const;
    /// The driver chosen as by `driver(index)`.
    int in_xor_mode(int index) const;
    void enable_depth_cueing(int on);
    int enabled_depth_cueing() const;
    void depth_cueing(const qvDepthCueControl& control);
    const qvDepthCueControl& depth_cueing() const;
    void antialias_lines(int on);
    int antialias_lines() const;
    int get_antialias_lines() const { return antialias_lines(); }
    void two_pass_transparency_mode(qvTwoPassTransparencyMode mode);
    qvTwoPassTransparencyMode two_pass_transparency_mode() const;
    int num_tpt_skipped_tblocks() const;
    /// Error 2830 while begun, which does not tell the driver.
    void pre_view_begin(qvView* view);
    /// \}

    /// \name Debug output
    /// \{
    /// Above level 0 the held objects too, above level 1 each table entry's own print, inside a
    /// frame of the renderer's own when it is not begun already.
    void print(std::ostream& out, int level);
    /// A negative index prints the current driver.
    void print_driver(std::ostream& out, int index, int level) const;
    static void print_nbegin_calls(std::ostream& out);
    /// \}

protected:
    /// The draw-quality attribute's entry, also while picking: the driver merges the settings set
    /// in it, and the level records the driver's complete record, so that leaving the level puts
    /// back every setting. Nothing when its type is locked.
    void draw_quality(const qvDrawQuality* quality);

private:
    friend class qvDriver;
    friend class qvDrawQuality;
    friend class qvNameSetStack;
    friend class qvPipeContextStack;
    friend class qvRendererUtestAcc;
    friend class qvView;

    using Strategy = void (qvRenderer::*)(qvStructure& structure);

    /// \name Walks
    /// \{
    /// Chooses the strategy for a root and walks it.
    void render_structure(qvStructure& structure);
    void render_structure_normal(qvStructure& structure);
    /// Skips a structure whose zone box lies wholly outside the view.
    void render_structure_cull(qvStructure& structure);
    /// The structure that culling looks at: null for an empty one, or one the driver has drawn.
    qvClientStructure* structure_to_cull(qvStructure& structure);
    /// Draws only what culling would skip, with the attributes and calls above it.
    void render_structure_cull_debug(qvStructure& structure);
    /// The installed render action walks the structure.
    void render_structure_action(qvStructure& structure);
    /// Hides and highlights primitives by the current name set.
    void render_and_filter_structure(qvStructure& structure);
    /// Whether the current name set passes the filter, as the sets are now.
    int valid_filter(qvFilterType filter);
    void highlight_primitive(const qvGraphicalElement* element);
    /// The primitive drawn as the filters say: hidden, highlighted or plain.
    void draw_filtered(const qvGraphicalElement& element);
    /// Draws the elements of a client structure within a level of its own, polling the break flag
    /// before every tenth; `draw` takes each element that is there.
    template <class Draw>
    void walk_level(qvClientStructure& structure, Draw draw);
    void recompute_filters();
    void name_set_changed();
    /// \}

    /// \name Picking
    /// \{
    /// Each begins a pick with its own limits; `*err` is set to 0.
    void begin_pick_one(qvPickOneMethod method, const gsPickAperture& aperture, int* err);
    void begin_pick_all(qvPickAllMethod method, const gsPickAperture& aperture, int max_paths,
                        int* err);
    /// Puts a pick driver in place of a driver that cannot pick and gives the driver the aperture.
    void begin_pick(const gsPickAperture& aperture, int* err);
    void reset_pick_variables();
    /// The passes of one pick on a client root, each in a frame of the view's when one is given
    /// and else of the renderer's own.
    void pick_passes(qvStructure& root, const gsPickAperture& aperture, bool one,
                     qvView* view = nullptr);
    /// Whether the driver wants a second pass; it may lower the number of hits needed.
    int do_second_pick_pass();
    /// The pick strategy: draws each primitive into the picking driver and records its hit.
    void render_and_pick_structure(qvStructure& structure);
    /// Whether the pick-peek callback stops the pick, which it then empties.
    bool pick_peek_aborts();
    /// Whether the name sets let a hit count.
    bool pickable();
    /// Keeps a hit while the list has room: the chain of calls above it and its own level.
    void add_pick(qvStructure* structure, int pick_id, int position,
                  const gsPickDetLineClip& line_clip, const gsPickDetZRange& z_range,
                  const intcoPageArr& sub_items);
    /// Takes the pick driver away again, if one stood in.
    void end_pick();
    qvPickPath* end_pick_one(qvPickStatus* status);
    qvPickPathList* end_pick_all(int* npaths, qvPickStatus* status, qvPickMoreStatus* more);
    /// \}

    /// \name Locks
    /// \{
    int attribute_unlocked(qvGraphicalElementType type) const;
    /// Off accepts every attribute; on takes the status from the current depth's mask.
    void attribute_locking(int on);
    /// At `begin` and each `push_stack`: depth 0 unlocks all, a deeper level copies the one above.
    void set_attribute_lock_mask();
    void change_lock(qvGraphicalElementType type, bool locked);
    /// The current name set, copied for the current level when it first changes there; null
    /// while name sets are not in use or there is none.
    qvNameSet* name_set_to_edit();
    /// Whether an attribute entry goes on: not while picking unless `while_picking`, nor locked.
    bool applies(const qvGraphicalAttribute& attribute, bool while_picking) const;
    /// \}

    /// \name Entries
    /// \{
    /// Records the attribute and calls `send` when it applies.
    template <class Send>
    void enter(const qvGraphicalAttribute& attribute, bool while_picking, Send send);
    template <class Width>
    double width_in_pixels(const Width& width) const;
    /// Gives the driver the font, and notes whether it can draw; error 1260 for a missing or
    /// unusable font at an index other than 0.
    void set_driver_text_font(qvTextFont* font, int index);
    /// Installs the line and text groups and tells whether the text can be drawn: error 1280
    /// without a usable font.
    bool text_can_draw();
    /// \}

    /// An index colour as the colour table has it; any other colour as it is.
    gsColour from_colour_table(const gsColour& colour) const;
    /// Index colours through the colour table, then the driver's approximation unless it is RGB.
    /// The result lives until the next call.
    const gsColour& indirect(const gsColour& colour);
    /// The same through the renderer's own current approximation, for erasing.
    gsColour erase_colour(const gsColour& colour) const;

    /// \name Driver table
    /// \{
    void driver_add(int index, qvWindow* window, qvDriverType type, int* err);
    void driver_add(int index, qvDriver* driver, int* err);
    /// What the driver needs of its renderer when it enters the table at `index`.
    void enter_driver(int index, qvDriver* driver);
    /// Enters a driver at the current index, then lets the old one go with its window begun.
    void replace_current_driver(qvDriver* driver);
    int first_free_added_index() const;
    qvDriver* entry(int index) const;
    /// The driver that `driver(index)` answers with, without reporting.
    qvDriver* chosen_driver(int index) const;
    void remove_entry(int index);
    void hand_over_xor_mode(int previous_index, const qvDriver* previous);
    void hand_over_display_settings(const qvDriver& previous);
    /// A plot driver takes the renderer's pixels per millimetre and, with a fixed paper, the paper.
    void fit_plot_driver(qvDriver& driver) const;
    void destroy_drivers();
    /// \}

    /// \name Window geometry
    /// \{
    void calculate_npc_area(const giBox2& window_box);
    /// Runs `size` again with the window box, when there is one.
    void resize();
    int in_zbuffer_mode() const;
    /// The border of the view border hint around a box in DC.
    void draw_border(const giBox2& box);
    /// \}

    /// The renderer's own draw-quality attribute of a depth, made on first use.
    qvDrawQuality& draw_quality_cache(int depth);

    void print_fields(qvPrintFrame& frame) const;
    void print_tables(qvPrintFrame& frame, std::ostream& out, int level) const;

    qvDriver* the_driver = nullptr;
    qvDriverType the_driver_type = qvMAX_DRIVER_TYPE;
    int is_begun = 0;
    int are_in_immediate_mode = 1;

    /// \name Picking
    /// \{
    int is_pick_begun = 0;
    int use_software_picking = 0;
    qvPickOneMethod pick_one_method = qvPICK_FIRST;
    qvPickAllMethod pick_all_method = qvPICK_ALL;
    int the_local_pick_driver_index = -1;
    int max_pick_paths = 1;
    int can_pick_all = 0;
    int only_pick_first_in_struct = 0;
    int only_pick_first_after_id = 0;
    int do_pickid_pick = 0;
    int the_pick_id = 0;
    int npicks = 0;
    int npicks_needed = 0;
    int second_pick_pass = 0;
    /// The chain of structure calls above the primitive being drawn; kept from pick to pick.
    qvHandle<qvPickPath> renderer_pick_path;
    /// The paths of the pick in progress; not held, as it goes to the caller or is deleted.
    qvPickPathList* return_pick_list = nullptr;
    /// \}

    /// The name set of the pipeline's current level, a copy that the pipeline made.
    qvAddToNameSet* the_current_name_set = nullptr;
    qvHandle<qvNameSet> the_name_sets[6];
    int the_name_set_size_limit = -1;
    int current_name_set_changed = 0;
    int highlighting = 0;
    int invisibility = 0;
    Strategy fptr = &qvRenderer::render_structure_normal;
    /// Whether this frame has reported a structure nested too deeply.
    int depth_reported = 0;
    std::unique_ptr<gsColour> the_highlight_colour;
    qvHandle<qvLineStyle> the_highlight_line_style;

    qvHandle<qvTable> the_camera_table;
    int the_current_camera_table_index = 0;
    qvHandle<qvLightSetTable> the_lightset_table;
    int the_current_lightset_table_index = 0;
    qvHandle<qvTable> the_font_table;
    int the_current_font_table_index = 0;
    qvHandle<qvTable> the_driver_table;
    int the_current_driver_table_index = -1;
    qvHandle<qvTable> the_colour_approximation_table;
    int the_current_colour_approximation_table_index = 0;
    qvHandle<qvColourTable> the_colour_table;
    qvColourTable* the_image_colour_table = nullptr;
    gsColour the_indirect_colour;

    /// \name Image transfer
    /// \{
    int image_read_begun = 0;
    int image_read_begin_called_make_current = 0;
    int image_write_begun = 0;
    int image_write_begin_called_make_current = 0;
    /// \}

    const gsViewBorderHint* the_view_border_hint = nullptr;
    qvHandle<qvClipPlanes> the_clip_planes_hint;

    int text_font_ok = 0;
    /// What every driver receives when it is selected; null while the renderer has none.
    qvHandle<qvMarkerFont> the_marker_font;
    int the_always_enable_zbuffer = 0;
    int the_always_reset_scissor_box = 1;
    int the_erase_stencil_buffer = 0;

    qvHandle<qvPipelineContext> the_pipeline_context;
    qvHandle<qvPipeContextStack> the_pipeline_context_stack;
    /// One per level of nesting.
    std::unique_ptr<gsAttributeLockMask[]> the_lock_masks;
    int all_unlocked = 1;

    /// \name Window geometry
    /// \{
    giBox2 the_window_box;
    giBox2 the_viewport_box{0, 0, 1, 1};
    giBox2 the_npc_area{0, 0, 1, 1};
    double the_aspect_ratio = 1.0;
    int is_aspect_ratio_fixed = 0;
    gsPaperSize the_paper_size{1.0, 1.0, 0.0};
    int is_paper_size_set = 0;
    double the_pixels_per_mm = 1.0;
    /// \}

    int the_driver_add_ok = 0;
    gsColour the_background_colour{0};
    /// One per level of nesting, empty until used. The handles keep each entry alive while the
    /// attribute stacks, which hold what they record, let it go on every pop.
    std::vector<qvHandle<qvDrawQuality>> the_draw_quality_cache;
    qvHandle<qvCamera> the_spare_camera;
    qvCullingMode the_culling_mode;
    int the_num_culled_zones = 0;

    qvVisFilterOp the_vis_filter_op = qvVIS_FILTER_NONE;
    unsigned the_vis_filter_mask = 0;
    qvVisFilterCallback the_vis_filter_callback = nullptr;

    int the_allow_opengl_multitexture = 1;
    int the_ogl_displist_enabled = 0;
    int the_two_sided_lighting_enabled = 1;
    std::unique_ptr<qvRendererData> the_data;

    static int s_max_stack_depth;
    static qvCullingMode s_default_culling_mode;
    static qvPickPeekCallback s_pick_peek_callback;
    static int s_renderers_alive;
    static int s_renderers_constructed;
    static int s_begin_counts[qvBEGIN_MAX];
};

/// Read access to a renderer's pipeline, for inspection.
class qvRendererUtestAcc {
public:
    static const qvGraphicalAttribute* get_from_stack(const qvRenderer& renderer,
                                                      qvGraphicalElementType type) {
        return renderer.get_from_stack(type);
    }
    static const qvPipeContextStack& get_stack(const qvRenderer& renderer) {
        return *renderer.the_pipeline_context_stack;
    }
};
