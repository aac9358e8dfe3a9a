// Picking: the renderer walks the network as a redraw would, into a driver switched into pick
// mode, and after every primitive asks the driver whether it was hit. Each hit is kept as the
// chain of structure calls above it, which is built once and copied only for the hits kept.

#include <qvs/render/renderer.h>

#include <qvs/base/error.h>
#include <qvs/base/name_set.h>
#include <qvs/driver/driver.h>
#include <qvs/driver/pick_details.h>
#include <qvs/driver/pick_driver.h>
#include <qvs/element/client_structure.h>
#include <qvs/element/element_store.h>
#include <qvs/element/index_attributes.h>
#include <qvs/render/attribute_pipeline.h>
#include <qvs/render/view.h>
#include <qvs/system/system.h>

#include "element/pick_box.h"
#include "element/structure_walk.h"

#include <algorithm>
#include <climits>
#include <cmath>
#include <optional>
#include <typeinfo>
#include <utility>

qvPickPeekCallback qvRenderer::s_pick_peek_callback = nullptr;

namespace {

/// The pick inclusion set among the renderer's six.
constexpr int pick_inclusion_set = 4;

template <class T>
void put(T* out, T value) {
    if (out)
        *out = value;
}

/// The attributes that a replay draws as it meets them: they change the name set or the modelling
/// transform, which the pipeline does not keep by type.
bool replayed_at_once(qvGraphicalElementType type) {
    return type == qvADD_TO_NAME_SET || type == qvREMOVE_FROM_NAME_SET || type == qvLOCAL_TRANSFORM;
}

/// Whether the box, in the coordinates of the transform in force, lies outside the view to which
/// culling has narrowed the driver's: outside the aperture. The view is taken a little wider, for
/// the rounding between this test and the driver's own.
bool outside_aperture(const giBox3& box, qvDriver& driver) {
    if (box.empty())
        return true;
    const giXform3& modelling = driver.get_modelling();
    if (!modelling.identity()) {
        for (int k = 0; k < 16; ++k) {
            if (!std::isfinite(modelling.matrix().data()[k]))
                return false;
        }
        if (!modelling.affine())
            return false;
    }
    constexpr double margin = 1e-9;
    const giBox2 view = qvDriver::npc_cull_extents();
    if (!driver.camera().perspective()) {
        const giXform3& to_npc = driver.get_model2npc();
        if (qv_keeps_w(to_npc))
            return qvBesideInXY(to_npc, view)(box);
        return !driver.get_npc_cull_box(box, qvBBOX_MODELLING_COORDS).crosses(view, margin);
    }
    qvDriver::set_npc_cull_extents(
        giBox2(view.min.x - margin, view.min.y - margin, view.max.x + margin, view.max.y + margin));
    const bool outside = driver.can_cull_bbox(box, qvBBOX_MODELLING_COORDS);
    qvDriver::set_npc_cull_extents(view);
    return outside;
}

/// Whether nothing below the structure can meet the aperture.
bool misses_aperture(const qvClientStructure& structure, qvDriver& driver) {
    return qvPickBox::keeps_out(
        structure, [&driver](const giBox3& box) { return outside_aperture(box, driver); });
}

/// The test of `outside_aperture` for the calls that a walk may pass by, with what it needs found
/// once for a run of them: only an element that is drawn can change the transform in force or
/// the view.
class PassingBy {
public:
    explicit PassingBy(qvDriver& driver) : the_driver(driver) {}

    /// After an element has been drawn.
    void forget() { the_is_known = false; }

    bool misses_aperture(const qvClientStructure& structure) {
        if (!the_is_known)
            learn();
        if (!the_is_parallel)
            return ::misses_aperture(structure, the_driver);
        return qvPickBox::keeps_out(
            structure, [this](const giBox3& box) { return box.empty() || (*the_beside)(box); });
    }

private:
    /// Whether the boxes can be tested by their image in NPC, as `outside_aperture` tests them.
    void learn() {
        the_is_known = true;
        the_is_parallel = false;
        const giXform3& modelling = the_driver.get_modelling();
        if (the_driver.camera().perspective() ||
            (!modelling.identity() && !(finite(modelling) && modelling.affine())))
            return;
        const giXform3& to_npc = the_driver.get_model2npc();
        the_is_parallel = qv_keeps_w(to_npc);
        if (the_is_parallel)
            the_beside.emplace(to_npc, qvDriver::npc_cull_extents());
    }

    static bool finite(const giXform3& xform) {
        return std::all_of(xform.matrix().data(), xform.matrix().data() + 16,
                           [](double entry) { return std::isfinite(entry); });
    }

    qvDriver& the_driver;
    bool the_is_known = false;
    bool the_is_parallel = false;
    std::optional<qvBesideInXY> the_beside;
};

} // namespace

void qvRenderer::refine_picks(qvGraphicalElementType, int value) {
    the_data->refine_picks_value = value;
}

void qvRenderer::pick_id(const qvPickID* id) {
    if (!is_pick_begun || !attribute_unlocked(id->type()))
        return;
    the_pick_id = id->get_pick_id();
    do_pickid_pick = 1;
    the_pipeline_context_stack->set(*id);
    the_driver->pick_id(the_pick_id);
}

qvPickPath* qvRenderer::pick_one(qvStructure* root, qvPickOneMethod method,
                                 const gsPickAperture& aperture, qvPickStatus* status) {
    put(status, qvNO_PICK);
    if (!root) {
        qvSerr(qvERR_RENDERER_PICK_NULL_STRUCTURE);
        return nullptr;
    }
    int err = 0;
    begin_pick_one(method, aperture, &err);
    pick_passes(*root, aperture, true);
    return end_pick_one(status);
}

qvPickPathList* qvRenderer::pick_all(qvStructure* root, qvPickAllMethod method,
                                     const gsPickAperture& aperture, int max_paths, int* npaths,
                                     qvPickStatus* status, qvPickMoreStatus* more) {
    put(npaths, 0);
    put(status, qvNO_PICK);
    put(more, qvNO_MORE_HITS);
    if (!root) {
        qvSerr(qvERR_RENDERER_PICK_NULL_STRUCTURE);
        return nullptr;
    }
    int err = 0;
    begin_pick_all(method, aperture, max_paths, &err);
    pick_passes(*root, aperture, false);
    return end_pick_all(npaths, status, more);
}

void qvRenderer::pick_passes(qvStructure& root, const gsPickAperture& aperture, bool one,
                             qvView* view) {
    if (root.type() != qvCLIENT)
        return the_driver->render_network(root);
    const auto begin_pass = [this, view] { view ? view->begin() : begin(); };
    const auto end_pass = [this, view] { view ? view->end() : end(); };
    const bool culling = the_culling_mode == qvCULLING_DRAW_MODE_ENABLED;
    the_driver->pick_mode(qvPICK_FIRST_TIME);
    const int max_hits = the_driver->max_pick_hits();
    if (one && !the_name_sets[pick_inclusion_set]->size())
        the_driver->max_pick_hits(1);
    begin_pass();
    // After `begin`, which gives the driver its camera, through which the aperture is seen.
    if (culling)
        the_driver->set_npc_cull_box(aperture);
    qvPickBox::forget_checks();
    render_structure(root);
    end_pass();
    the_driver->max_pick_hits(max_hits);
    if (do_second_pick_pass()) {
        reset_pick_variables();
        second_pick_pass = 1;
        the_driver->pick_mode(qvPICK_SECOND_TIME);
        begin_pass();
        qvPickBox::forget_checks();
        render_structure(root);
        end_pass();
    }
    if (culling)
        qvDriver::set_npc_cull_extents(giBox2());
}

void qvRenderer::begin_pick_one(qvPickOneMethod, const gsPickAperture& aperture, int* err) {
    pick_one_method = qvPICK_FIRST;
    max_pick_paths = 1;
    npicks_needed = 1;
    begin_pick(aperture, err);
}

void qvRenderer::begin_pick_all(qvPickAllMethod, const gsPickAperture& aperture, int max_paths,
                                int* err) {
    pick_all_method = qvPICK_ALL;
    max_pick_paths = max_paths;
    // One hit more than can be kept tells that there were more.
    npicks_needed = max_paths == INT_MAX ? INT_MAX : max_paths + 1;
    begin_pick(aperture, err);
}

void qvRenderer::begin_pick(const gsPickAperture& aperture, int* err) {
    the_data->pick_aborted = 0;
    the_local_pick_driver_index = -1;
    put(err, 0);
    if (!can_pick_all && !the_name_sets[pick_inclusion_set]->size())
        qvSerr(qvERR_PICK_INCLUSION_SET_EMPTY);
    delete return_pick_list;
    return_pick_list = new qvPickPathList;
    if (!renderer_pick_path)
        renderer_pick_path = new qvPickPath;
    reset_pick_variables();
    if (use_software_picking || !(*the_driver)(qvCAN_PICK)) {
        the_local_pick_driver_index = the_current_driver_table_index;
        auto* stand_in = new qvPickDriver;
        stand_in->set_pixels_per_mm(the_driver->pixels_per_mm());
        stand_in->reference();
        stand_in->the_renderer = this;
        the_driver = stand_in;
        the_driver_type = stand_in->type();
        stand_in->set_marker_font(the_marker_font.get());
        if (!the_window_box.empty())
            stand_in->window_size(the_viewport_box);
        the_name_set_size_limit = stand_in->name_set_size_limit();
    }
    the_driver->set_aperture(aperture);
    the_driver->pick_on();
}

void qvRenderer::reset_pick_variables() {
    renderer_pick_path->clear();
    npicks = 0;
    do_pickid_pick = 1;
    is_pick_begun = 1;
    second_pick_pass = 0;
}

int qvRenderer::do_second_pick_pass() {
    if (!the_driver->two_pass_picking() || use_software_picking)
        return 0;
    const int count = the_driver->last_pick_count();
    if (count < 1)
        return 0;
    npicks_needed = std::min(npicks_needed, count);
    return 1;
}

bool qvRenderer::pick_peek_aborts() {
    if (!s_pick_peek_callback || !the_data->pick_peek || !s_pick_peek_callback())
        return false;
    the_data->pick_aborted = 1;
    if (return_pick_list->nelements() > 0)
        return_pick_list->remove_range(0, return_pick_list->nelements() - 1);
    return true;
}

bool qvRenderer::pickable() {
    if (can_pick_all)
        return true;
    if (invisibility && valid_filter(qvINVISIBILITY_FILTER))
        return false;
    return valid_filter(qvPICK_FILTER);
}

void qvRenderer::render_and_pick_structure(qvStructure& structure) {
    if (the_data->pick_aborted || pick_peek_aborts())
        return;
    qvClientStructure* client = structure_to_cull(structure);
    if (!client)
        return;
    const int entry_pick_id = the_pick_id;
    const int entry_do_pickid_pick = do_pickid_pick;
    int first_in_struct = only_pick_first_in_struct;
    int found = 0;
    int clear_on_exit = 0;
    if (the_culling_mode == qvCULLING_DRAW_MODE_ENABLED && !client->zone().empty() &&
        the_driver->can_cull_bbox(client->zone(), qvBBOX_WORLD_COORDS))
        return;
    // A box passes by every structure below this one too, of which an application's callbacks
    // would have been told: with those installed, only zones cull. Only the narrowed view says
    // where the aperture is, and a box is worked out with every local transform applied, as a
    // lock would not have them. The root is left to be walked: the aperture is rarely beside the
    // whole network, and its box rests on all of it.
    // Asked each time, since a callback may install another.
    const auto boxes_cull = [this] {
        return the_culling_mode == qvCULLING_DRAW_MODE_ENABLED &&
               the_vis_filter_op != qvVIS_FILTER_CALLBACK &&
               !(s_pick_peek_callback && the_data->pick_peek);
    };
    if (boxes_cull() && renderer_pick_path->num_elements() > 0 &&
        attribute_unlocked(qvLOCAL_TRANSFORM) && misses_aperture(*client, *the_driver))
        return;
    if (!push_stack())
        return;
    // The same test, made before the call is even followed, where nothing of the application's
    // would have run on the way in: no visibility callback, no pick peek, and a call and a
    // structure of the library's own.
    PassingBy passing(*the_driver);
    // Whatever an element does when it is drawn, an application's code among it, may change
    // what the tests found.
    const auto drawing = [&passing] {
        qvPickBox::forget_checks();
        passing.forget();
    };
    const auto passes_by = [this, &passing, &boxes_cull](const qvGraphicalElement& call) {
        if (!boxes_cull() || !attribute_unlocked(qvLOCAL_TRANSFORM) ||
            typeid(call) != typeid(qvStructureCall))
            return false;
        const qvStructure* called = static_cast<const qvStructureCall&>(call).structure();
        if (!called || typeid(*called) != typeid(qvClientStructure))
            return false;
        const auto& structure = static_cast<const qvClientStructure&>(*called);
        // A zone that culls the structure ends its walk, once the call is followed, before
        // anything of it is drawn: the same test, with nothing drawn since, passes it by.
        if (!structure.zone().empty() &&
            the_driver->can_cull_bbox(structure.zone(), qvBBOX_WORLD_COORDS))
            return true;
        return passing.misses_aperture(structure);
    };
    // An abort deeper down ends the walk of every structure above it too.
    qv_each_element(*client, [&](const qvGraphicalElement& element, int position) {
        if (the_data->pick_aborted)
            return false;
        if (!element.isa(qvPRIMITIVE)) {
            if (element.type() == qvSTRUCTURE_CALL) {
                if (passes_by(element))
                    return npicks < npicks_needed;
                renderer_pick_path->add_element(client, the_pick_id, position);
                drawing();
                element.draw(this);
                renderer_pick_path->remove_last();
            } else {
                drawing();
                element.draw(this);
            }
        } else {
            if (!do_pickid_pick && !first_in_struct)
                return true;
            const int refine = the_data->refine_picks_value;
            the_driver->refine_picks(qvTRIANGLE_BLOCK, refine);
            drawing();
            element.draw(this);
            the_driver->refine_picks(qvTRIANGLE_BLOCK, 0);
            gsPickDetLineClip line_clip;
            gsPickDetZRange z_range;
            intcoPageArr sub_items;
            if (the_driver->picked(line_clip, z_range, sub_items) && !found && pickable()) {
                if (only_pick_first_in_struct || only_pick_first_after_id) {
                    if (second_pick_pass) {
                        found = 1;
                    } else {
                        first_in_struct = 0;
                        do_pickid_pick = 0;
                    }
                    if (only_pick_first_after_id && the_pick_id == entry_pick_id)
                        clear_on_exit = 1;
                }
                add_pick(client, the_pick_id, position, line_clip, z_range, sub_items);
                ++npicks;
            }
        }
        return npicks < npicks_needed;
    });
    pop_stack();
    do_pickid_pick = clear_on_exit ? 0 : entry_do_pickid_pick;
}

void qvRenderer::add_pick(qvStructure* structure, int pick_id, int position,
                          const gsPickDetLineClip& line_clip, const gsPickDetZRange& z_range,
                          const intcoPageArr& sub_items) {
    if (return_pick_list->nelements() >= max_pick_paths)
        return;
    auto* path = new qvPickPath(*renderer_pick_path);
    path->add_element(structure, pick_id, position, line_clip, z_range, sub_items);
    return_pick_list->add(path);
}

void qvRenderer::end_pick() {
    the_driver->pick_off();
    if (the_local_pick_driver_index >= 0) {
        qvDriver* stand_in = the_driver;
        the_driver = nullptr;
        stand_in->unreference();
        select_driver(the_local_pick_driver_index);
        the_local_pick_driver_index = -1;
    }
    is_pick_begun = 0;
}

qvPickPath* qvRenderer::end_pick_one(qvPickStatus* status) {
    end_pick();
    qvPickPath* result = nullptr;
    if (return_pick_list->nelements() > 0 && !the_data->pick_aborted) {
        result = new qvPickPath(*static_cast<const qvPickPath*>(return_pick_list->element(0)));
        put(status, qvOK_PICK);
    } else {
        put(status, qvNO_PICK);
    }
    delete return_pick_list;
    return_pick_list = nullptr;
    return result;
}

qvPickPathList* qvRenderer::end_pick_all(int* npaths, qvPickStatus* status,
                                         qvPickMoreStatus* more) {
    end_pick();
    if (npicks > 0 && !the_data->pick_aborted) {
        put(status, qvOK_PICK);
        put(more, npicks <= max_pick_paths ? qvNO_MORE_HITS : qvMORE_HITS);
        put(npaths, return_pick_list->nelements());
        return std::exchange(return_pick_list, nullptr);
    }
    delete return_pick_list;
    return_pick_list = nullptr;
    put(npaths, 0);
    put(status, qvNO_PICK);
    put(more, qvNO_MORE_HITS);
    return nullptr;
}

void qvRenderer::accumulate_state(const qvPickPath* path, qvAccumulateMode mode) {
    const int saved_invisibility = invisibility;
    // So that the name-set elements change the current name set.
    invisibility = 1;
    if (!is_begun) {
        qvSerr(qvERR_EXECUTE_STRUCTURE_NOT_BEGUN);
        invisibility = saved_invisibility;
        return;
    }
    const int levels =
        path ? path->num_elements() - (mode == qvACCUMULATE_TO_STRUCTURE ? 1 : 0) : 0;
    for (int i = 0; i < levels; ++i) {
        const gsPickPathElement& level = path->element(i);
        const qvStructure* structure = level.structure();
        if (!structure)
            continue;
        // The elements before the call or the primitive of this level; a structure shortened
        // since the pick is replayed to its end and no further.
        qv_each_element(*structure, [&](const qvGraphicalElement& element, int index) {
            if (index >= level.pos())
                return false;
            if (element.isa(qvATTRIBUTE)) {
                const qvGraphicalElementType type = element.type();
                if (replayed_at_once(type))
                    element.draw(this);
                else if (attribute_unlocked(type))
                    the_pipeline_context_stack->set(
                        static_cast<const qvGraphicalAttribute&>(element));
            }
            return true;
        });
    }
    const qvElementStore& store = *qvS::element_store();
    for (int index = 0; index < store.max_attributes(); ++index) {
        const qvGraphicalElementType type = store.attribute_type(index);
        if (replayed_at_once(type))
            continue;
        if (const qvGraphicalAttribute* attribute = the_pipeline_context_stack->get(type))
            attribute->draw(this);
    }
    invisibility = saved_invisibility;
}
