#pragma once

/// \file
/// The walks that an application can install on a renderer in place of its own: flattening a
/// network into one structure, drawing within a time budget, drawing every n-th primitive and
/// drawing a network slice by slice. All of them are single-shot.

#include <qvs/base/element_type.h>
#include <qvs/platform/container/list.h>
#include <qvs/platform/container/set.h>
#include <qvs/platform/geometry/vector.h>
#include <qvs/render/render_action.h>

#include <array>
#include <memory>
#include <vector>

class giXform3;
class gsStructureToDispList;
class qvDispListAppElement;
class qvGraphicalElement;
class qvLocalTransform;
class qvPipelineContext;

using qvGraphicalAttributeTypecoSet = coSet<qvGraphicalAttributeType>;

/// Copies a network into one flat structure while drawing it. Before each primitive the flat
/// structure receives the attributes of the groups the primitive needs, and only those whose value
/// changed since they were last written; local transforms are copied, and undone at the end of
/// the structure that holds them. Calls marked `qvSTRUCTURE_CALL_PROPERTY_NO_FLATTEN` stay calls;
/// calls marked `qvSTRUCTURE_CALL_PROPERTY_FLATTEN_AS_DISPLIST` become display-list elements
/// when the renderer draws through OpenGL with display lists.
///
/// Primitives are shared between the source and the flat structure, not copied. Times are
/// those of `qkHighResTime`: once `time_limit` has passed since the first walk began, primitives
/// are still copied but no longer drawn.
class gsStructureFlattener : public gsRenderAction {
public:
    using FlattenCallback = qvDispListAppElement* (*)(qvStructure& structure, int& refuse);
    using EndFlattenCallback = void (*)(qvStructure& structure, qvDispListAppElement* element);

    /// Holds both structures until it is destroyed.
    gsStructureFlattener(qvStructure* source, qvStructure* flat, double time_limit);
    gsStructureFlattener(const gsStructureFlattener&) = delete;
    gsStructureFlattener& operator=(const gsStructureFlattener&) = delete;
    /// Ends the flat structure with a return to the fixed-function pipeline when the source chose
    /// a shader program, then lets both structures go.
    ~gsStructureFlattener() override;

    int single_shot() const override { return 1; }
    void render_structure(qvRenderer& renderer, qvStructure& structure) override;

    qvStructure* source_structure() const { return the_source; }
    qvStructure* flat_structure() const { return the_flat; }
    /// 1 when a display list made of cached curve polylines asks for one more ordinary redraw.
    int final_refresh_non_flattened() const { return the_final_refresh_non_flattened; }
    void set_final_refresh_non_flattened(int on) { the_final_refresh_non_flattened = on; }
    /// 1 when the flat structure, with what it calls, holds no display-list element.
    int flat_root_matches() const;

    static int allow_flattening_as_displists() { return the_allow_flatten_as_displist_flag; }
    static void allow_flattening_as_displists(int on) { the_allow_flatten_as_displist_flag = on; }
    /// The callback may supply the element for a call, or refuse a display list for it.
    static void set_flatten_to_displist_callback(FlattenCallback callback) {
        the_flatten_callback = callback;
    }
    /// Told of every display-list element put in a flat structure.
    static void set_end_flatten_to_displist_callback(EndFlattenCallback callback) {
        the_end_flatten_callback = callback;
    }
    /// Whether application elements are copied into the flat structure as primitives are.
    static void treat_app_elements_as_prims(int on) { the_treat_app_elements_as_prims = on; }
    /// Starts or stops timing the making of display lists, from zero.
    static void time_displist_use(int on);
    /// Writes the number of display lists made to standard output; the seconds they took.
    static double displist_time();

protected:
    /// Writes the renderer's current attribute of the type when it differs from the last written.
    void install_attribute(qvRenderer& renderer, qvGraphicalElementType type);
    /// Writes the attributes that changed, of every group when `all` is non-zero, else of the
    /// groups in the set.
    void install_attributes(qvRenderer& renderer, int all,
                            const qvGraphicalAttributeTypecoSet& groups);
    /// The modelling transform without the view-space translation of `view_space`, which may be
    /// null; the translation goes to `view_offset`, whose x is the lowest double when there is
    /// none.
    void save_local_transform(qvLocalTransform* view_space, qvRenderer& renderer,
                              giXform3& modelling, giVector3& view_offset);
    void make_displist_start(qvRenderer& renderer, qvStructure* structure, int& make, int& draw);
    void make_displist_end(qvRenderer& renderer, qvStructure* structure, qvStructure* flat);
    /// 1 when the structure, or one that it calls, holds a primitive.
    int have_primitives(qvStructure& structure);
    /// Adds to `count` the display-list elements of the structure and of those it calls.
    void count_display_list_elements(qvStructure& structure, int& count, int& depth) const;

private:
    /// Every attribute type of a level that set it, so that leaving the level marks it changed.
    void changed(qvGraphicalElementType type);
    void walk_and_copy(qvRenderer& renderer, qvStructure& structure);
    bool within_time_limit();

    double the_time_limit;
    int the_limit_exceeded = 0;
    double the_start_time = -1.0;
    qvStructure* the_source;
    qvStructure* the_flat;
    qvPipelineContext* the_context;
    int the_kept_call = 0;
    std::vector<qvLocalTransform*> the_view_space_stack;
    int the_call_depth = 0;
    int the_recording = 0;
    std::unique_ptr<gsStructureToDispList> the_builder;
    std::unique_ptr<intcoDList> the_displist_ids;
    qvDispListAppElement* the_supplied_element = nullptr;
    int the_final_refresh_non_flattened = 0;
    int the_shader_program_flag = 0;

    /// The attribute types that may differ from what was last written, for each group, with a
    /// flag per type so that a type is listed once.
    std::array<std::vector<qvGraphicalElementType>, qvMAX_ATTRIBUTE_TYPE> the_changed;
    std::vector<unsigned char> the_is_changed;
    /// The attribute types set at each open level of the copying walk.
    std::vector<std::vector<qvGraphicalElementType>> the_set_at_level;

    static int the_allow_flatten_as_displist_flag;
    static FlattenCallback the_flatten_callback;
    static EndFlattenCallback the_end_flatten_callback;
    static int the_time_displist_flag;
    static double the_displist_time;
    static double the_displist_start_time;
    static int the_displists_made;
    static int the_treat_app_elements_as_prims;
};

/// The two categories of primitive that a calibration keeps apart.
enum gsPrimType : int {
    gsPRIM_OTHER = 0,
    /// Triangle blocks, surfaces and faces.
    gsPRIM_SURFACE = 1,
};

/// Draws primitives only while the time spent drawing them stays within a budget, in the seconds
/// of `qkHighResTime`, and counts and times them per category. The counts go on across walks.
class gsStructureCallibration : public gsRenderAction {
public:
    explicit gsStructureCallibration(double budget) : the_budget(budget) {}

    int single_shot() const override { return 1; }
    void render_structure(qvRenderer& renderer, qvStructure& structure) override;

    int initialised() const { return the_start_time > 0; }
    /// Since the first walk began.
    double elapsed_time() const;
    double draw_time(gsPrimType type) const { return the_draw_time[type]; }
    int prims_drawn(gsPrimType type) const { return the_drawn[type]; }
    int prims_total(gsPrimType type) const { return the_met[type]; }
    /// When the last primitive drawn ended.
    double last_draw_time() const { return the_last_time; }
    /// 1 when every primitive met was drawn.
    int success() const;

private:
    int start_prim(gsPrimType type);
    void end_prim();

    double the_budget;
    double the_start_time = -1.0;
    int the_in_progress = 0;
    double the_prim_start = 0.0;
    gsPrimType the_prim_type = gsPRIM_OTHER;
    std::array<int, 2> the_met{};
    std::array<int, 2> the_drawn{};
    std::array<double, 2> the_draw_time{};
    double the_last_time = 0.0;
    int the_inside_app_primitive = 0;
};

/// Draws every n-th primitive: 0, n, 2n and so on, counting across walks. In the transparent
/// phase of two-pass transparency it leaves out line, text and marker attributes and primitives
/// of the groups up to the surfaces, since those were drawn in the opaque phase.
class gsStructureSkipper : public gsRenderAction {
public:
    /// A fraction of at least 0.5 draws every second primitive, one above 1e-5 every
    /// (1 / fraction)-th; otherwise every n-th, and at least every one.
    gsStructureSkipper(int n, double fraction);

    int single_shot() const override { return 1; }
    void render_structure(qvRenderer& renderer, qvStructure& structure) override;

    int num_prims_drawn() const { return the_drawn; }
    int step() const { return the_step; }

private:
    int the_step;
    int the_number = 0;
    int the_drawn = 0;
    static int the_outside_transparent_phase;
};

/// Draws only the primitives whose running number lies in a window that `next_slice` moves on,
/// so that a network can be drawn in slices:
///
///     do { slicer.next_slice(); renderer.render_action(&slicer); redraw(); }
///     while (slicer.another_slice_needed());
class gsStructureSlicer : public gsRenderAction {
public:
    /// A size below 1 is taken as 1.
    explicit gsStructureSlicer(int size) : the_size(size < 1 ? 1 : size) {}

    int single_shot() const override { return 1; }
    void render_structure(qvRenderer& renderer, qvStructure& structure) override;

    /// The slice after the last primitive drawn, counted from the first primitive again.
    void next_slice();
    /// 1 until a walk met no primitive beyond the slice; 1 before the first walk.
    int another_slice_needed() const { return !the_walked || the_met_beyond; }

private:
    int the_size;
    int the_number = 0;
    int the_met_beyond = 0;
    int the_walked = 0;
    /// Of the structures being walked, so that a new walk from a root is told apart.
    int the_depth = 0;
    int the_first = 0;
    int the_last = 0;
    int the_last_drawn = -1;
};

/// One step of a path through a network: a structure, not held, and a position in it.
struct gsStructureStackItem {
    qvStructure* structure = nullptr;
    int position = 0;
};

/// A stack of structures and positions for walking structure paths. Every operation but `push`
/// needs an item on the stack.
class gsStructureStack {
public:
    gsStructureStack() = default;
    gsStructureStack(const gsStructureStack&) = delete;
    gsStructureStack& operator=(const gsStructureStack&) = delete;

    void push(qvStructure* structure, int position) { the_items.push_back({structure, position}); }
    /// Removes the top item, giving back its structure and position.
    qvStructure* pop(int& position);
    void pop() { the_items.pop_back(); }
    qvStructure* current() const { return the_items.back().structure; }
    int position() const { return the_items.back().position; }
    void set_position(int position) { the_items.back().position = position; }
    int empty() const { return the_items.empty(); }
    int size() const { return static_cast<int>(the_items.size()); }

private:
    std::vector<gsStructureStackItem> the_items;
};

/// What a curve primitive has cached of its drawing.
class gsGraphicalStats {
public:
    /// The number of points of the element's cached polyline, whether it has one made to a
    /// tolerance, and the lowest and highest tolerance of what is cached; zeros for an element that
    /// caches nothing.
    static void count_cached_data(const qvGraphicalElement* element, int& npoints, int& found,
                                  double& tol_min, double& tol_max);
};
