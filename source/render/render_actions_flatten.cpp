/*
 * Copies a network of structures into one flat structure while the renderer draws it. Attributes
 * are not copied where they are met: their types are marked as changed, and the values in force
 * are written just before a primitive that needs their group. Local transforms and primitives are
 * added in walking order. A structure call is walked into, kept as a call, or turned into a
 * display list element. The renderer's stack supplies the current values, and the_context
 * remembers those last written, so that equal values are not written twice.
 */
#include <qvs/render/render_actions.h>

#include "element/structure_walk.h"
#include "render/render_action_walk.h"

#include <qvs/driver/opengl/gl_display_list_compiler.h>
#include <qvs/element/control_elements.h>
#include <qvs/element/draw_quality.h>
#include <qvs/element/element_store.h>
#include <qvs/element/local_transform.h>
#include <qvs/element/polygon_attributes.h>
#include <qvs/element/shader_program.h>
#include <qvs/platform/utility/clock.h>
#include <qvs/render/attribute_pipeline.h>
#include <qvs/system/system.h>

#include <algorithm>
#include <iostream>
#include <limits>

int gsStructureFlattener::the_allow_flatten_as_displist_flag = 1;
gsStructureFlattener::FlattenCallback gsStructureFlattener::the_flatten_callback = nullptr;
gsStructureFlattener::EndFlattenCallback gsStructureFlattener::the_end_flatten_callback = nullptr;
int gsStructureFlattener::the_time_displist_flag = 0;
double gsStructureFlattener::the_displist_time = 0.0;
double gsStructureFlattener::the_displist_start_time = 0.0;
int gsStructureFlattener::the_displists_made = 0;
int gsStructureFlattener::the_treat_app_elements_as_prims = 0;

namespace {

// Put in the x of a view offset to say that no view-space transform was in force when the
// modelling transform was saved.
constexpr double not_taken = std::numeric_limits<double>::lowest();

// The walk hands out const elements, but the flat structure takes a pointer to the same element,
// not a copy.
qvGraphicalElement* shared(const qvGraphicalElement& element) {
    return const_cast<qvGraphicalElement*>(&element);
}

qvClientStructure* client_of(qvStructure* structure) {
    return structure && structure->type() == qvCLIENT ? dynamic_cast<qvClientStructure*>(structure)
                                                      : nullptr;
}

} // namespace

gsStructureFlattener::gsStructureFlattener(qvStructure* source, qvStructure* flat,
                                           double time_limit)
    : the_time_limit(time_limit), the_source(source), the_flat(flat),
      the_context(new qvPipelineContext(0, 0)) {
    // The source, the flat structure and the context are each referenced here and released in the
    // destructor.
    if (the_source)
        the_source->reference();
    if (the_flat)
        the_flat->reference();
    the_context->reference();
    // Nothing has been written yet, so every type counts as changed.
    const qvElementStore& store = *qvS::element_store();
    for (int i = 0; i < store.max_attributes(); ++i)
        changed(store.attribute_type(i));
}

gsStructureFlattener::~gsStructureFlattener() {
    // Added while the reference to the flat structure is still held, and only if the walk met a
    // shader program.
    if (the_shader_program_flag && the_flat)
        the_flat->add(new qvSLP(-1, nullptr));
    the_context->unreference();
    if (the_flat)
        the_flat->unreference();
    if (the_source)
        the_source->unreference();
}

void gsStructureFlattener::time_displist_use(int on) {
    the_time_displist_flag = on;
    // Both totals start again at each call, whether timing is turned on or off.
    the_displist_time = 0.0;
    the_displists_made = 0;
}

double gsStructureFlattener::displist_time() {
    std::cout << "Number calls to make display lists was " << the_displists_made << std::endl;
    return the_displist_time;
}

// Queues an attribute type to be looked at before the next primitive that needs its group. Local
// transforms are left out, as walk_and_copy writes them itself.
void gsStructureFlattener::changed(qvGraphicalElementType type) {
    if (type < 0 || type == qvLOCAL_TRANSFORM)
        return;
    if (std::ssize(the_is_changed) <= type)
        the_is_changed.resize(std::size_t(type) + 1, 0);
    // The flag keeps a type from being queued twice, however often it is set between two
    // primitives.
    if (the_is_changed[type])
        return;
    const qvGraphicalAttributeType group = qvS::element_store()->attribute_isa(type);
    // the_changed has one list for each group, so a type without a valid group has no place in it.
    if (group < 0 || group >= qvMAX_ATTRIBUTE_TYPE)
        return;
    the_is_changed[type] = 1;
    the_changed[group].push_back(type);
}

void gsStructureFlattener::install_attribute(qvRenderer& renderer, qvGraphicalElementType type) {
    const qvGraphicalAttribute* current = renderer.get_from_stack(type);
    if (!current)
        return;
    const qvGraphicalAttribute* written = the_context->query(type);
    // Compares by value: a colour set to red, changed to blue and set back to red between two
    // primitives writes nothing.
    if (written && written->equal(*current))
        return;
    // The flat structure gets its own copy, and the context keeps the same one to compare with
    // next time.
    auto* copy = static_cast<qvGraphicalAttribute*>(current->copy());
    the_context->set(copy);
    the_flat->add(copy);
}

void gsStructureFlattener::install_attributes(qvRenderer& renderer, int all,
                                              const qvGraphicalAttributeTypecoSet& groups) {
    // Only the types that may have changed since they were last written are looked at, each
    // group in the order of the element store.
    const qvElementStore& store = *qvS::element_store();
    for (int group = 0; group < qvMAX_ATTRIBUTE_TYPE; ++group) {
        std::vector<qvGraphicalElementType>& types = the_changed[group];
        // Types of a group not asked for stay queued. A line color changed before a surface is
        // written only when a primitive that needs line attributes follows.
        if (types.empty() || (!all && !groups.contains(qvGraphicalAttributeType(group))))
            continue;
        // Makes the order of writing independent of the order in which the types were changed.
        std::ranges::sort(types, {}, [&store](qvGraphicalElementType type) {
            return store.attribute_index(type);
        });
        for (const qvGraphicalElementType type : types) {
            install_attribute(renderer, type);
            // Cleared along with the queue; otherwise changed() would take the type as still
            // queued and ignore it.
            the_is_changed[type] = 0;
        }
        types.clear();
    }
}

// Takes down the transform in force, so that it can be put back when the level ends. A view-space
// offset is kept apart from the modelling part, because the two are written back as separate
// elements.
void gsStructureFlattener::save_local_transform(qvLocalTransform* view_space, qvRenderer& renderer,
                                                giXform3& modelling, giVector3& view_offset) {
    const qvDriver* driver = renderer.driver(-1);
    const giXform3 current = driver ? driver->get_modelling() : giXform3();
    // Without a view-space transform the modelling transform is complete as it stands, and the
    // sentinel tells the caller to write no offset.
    if (!view_space || !driver) {
        modelling = current;
        view_offset.x = not_taken;
        return;
    }
    // The offset is given in view space and has to be brought into model space before it can be
    // taken out of the modelling transform. An offset that becomes (2, 0, 0) there is removed by a
    // translation of (-2, 0, 0).
    const giXform3 view_to_model = driver->get_model2view().inverse();
    view_offset = view_space->view_space_transform();
    const giVector3 offset = view_to_model * view_offset;
    modelling = current * giXform3(giXformTranslate, -offset.x, -offset.y, -offset.z);
}

int gsStructureFlattener::have_primitives(qvStructure& structure) {
    // As deep as a renderer would draw the structure, so that a network calling itself ends.
    if (!client_of(&structure))
        return 0;
    int found = 0;
    qv_walk_structure<struct HavePrimitives>(
        structure, [&](const qvGraphicalElement& element, int) {
            qvStructure* called = qv_called_structure(&element);
            // A primitive in a called structure counts as well. Returning false ends the walk at
            // the first one found.
            found = element.isa(qvPRIMITIVE) || (called && have_primitives(*called));
            return !found;
        });
    return found;
}

void gsStructureFlattener::count_display_list_elements(qvStructure& structure, int& count,
                                                       int& depth) const {
    if (!client_of(&structure))
        return;
    qv_walk_structure<struct CountDisplayLists>(
        structure, [&](const qvGraphicalElement& element, int) {
            // Counts display list elements here and in the structures called from here.
            if (element.type() == qvAPPLICATION_PRIMITIVE &&
                qvDispListAppElement::ut_dynamic_cast(
                    static_cast<const qvApplicationPrimitive*>(&element)))
                ++count;
            else if (qvStructure* called = qv_called_structure(&element))
                count_display_list_elements(*called, count, depth);
        });
}

int gsStructureFlattener::flat_root_matches() const {
    if (!the_flat)
        return 1;
    int count = 0, depth = 0;
    count_display_list_elements(*the_flat, count, depth);
    // A flat structure that holds a display list element does not match; without a flat structure
    // there is nothing to differ.
    return count == 0;
}

// Decides how a call becomes a display list. With make 0 the call is flattened in the ordinary
// way. With make 1 and draw 0 the callback has supplied the element, and nothing is drawn. With
// make 1 and draw 1 recording has begun, and the caller must draw the call and then use
// make_displist_end.
void gsStructureFlattener::make_displist_start(qvRenderer& renderer, qvStructure* structure,
                                               int& make, int& draw) {
    draw = 0;
    if (!the_allow_flatten_as_displist_flag || !structure ||
        !gsStructureToDispList::displist_enabled(renderer)) {
        make = 0;
        return;
    }
    make = 1;
    // Cleared so that an element from an earlier call can't be taken for this one.
    the_supplied_element = nullptr;
    if (the_flatten_callback) {
        int refuse = 0;
        // The callback can refuse, supply an element, or return null without refusing, in which
        // case the list is built here.
        qvDispListAppElement* supplied = the_flatten_callback(*structure, refuse);
        if (refuse) {
            make = 0;
            return;
        }
        the_supplied_element = supplied;
    }
    if (the_supplied_element)
        return;
    if (the_time_displist_flag)
        the_displist_start_time = qkHighResTime::time();
    auto builder = std::make_unique<gsStructureToDispList>(structure);
    if (!builder->can_make_displist()) {
        make = 0;
        return;
    }
    // The builder and the ids stay alive until make_displist_end, which needs both.
    the_builder = std::move(builder);
    the_displist_ids = std::make_unique<intcoDList>();
    the_builder->begin_make_displist(renderer, the_displist_ids.get(), 1);
    // While this is set, render_structure only draws, so what goes into the display list is not
    // also copied to the flat structure.
    the_recording = 1;
    draw = 1;
}

// Completes a make_displist_start that left make at 1. Whichever way the element came about, it is
// added to the flat structure before the end callback gets it.
void gsStructureFlattener::make_displist_end(qvRenderer& renderer, qvStructure* structure,
                                             qvStructure* flat) {
    qvDispListAppElement* element = the_supplied_element;
    if (element) {
        flat->add(element);
        the_supplied_element = nullptr;
    } else {
        the_builder->end_make_displist(renderer, 1);
        element = the_builder->create_app_element(renderer, the_displist_ids.get());
        flat->add(element);
        // Released only after the element has been created from them.
        the_builder.reset();
        the_displist_ids.reset();
        the_recording = 0;
        if (the_time_displist_flag) {
            the_displist_time +=
                qkHighResTime::time_diff(the_displist_start_time, qkHighResTime::time());
            ++the_displists_made;
        }
    }
    if (the_end_flatten_callback)
        the_end_flatten_callback(*structure, element);
    if (element->npoints_in_cached_polylines() > 0)
        the_final_refresh_non_flattened = 1;
}

bool gsStructureFlattener::within_time_limit() {
    // Once the limit has been passed this stays so, and the clock is not read again. The limit
    // itself still counts as within.
    if (!the_limit_exceeded)
        the_limit_exceeded =
            qkHighResTime::time_diff(the_start_time, qkHighResTime::time()) > the_time_limit;
    return !the_limit_exceeded;
}

void gsStructureFlattener::render_structure(qvRenderer& renderer, qvStructure& structure) {
    // A negative start time means that the walk has not begun, so nested structures share the time
    // of the outermost one.
    if (the_start_time < 0)
        the_start_time = qkHighResTime::time();
    // A called structure starts with the view-space transform of its caller; the outermost one
    // starts with none.
    qvLocalTransform* in_force =
        the_call_depth == 0 || the_view_space_stack.empty() ? nullptr : the_view_space_stack.back();
    // Each level has an entry of its own, so a view-space transform met inside does not change the
    // caller's.
    the_view_space_stack.push_back(in_force);
    // Inside a display list or a kept call the elements are drawn but not copied, as the list or
    // the call stands for them.
    if (the_recording || the_kept_call)
        qv_walk_level(renderer, structure,
                      [&renderer](const qvGraphicalElement& element) { element.draw(&renderer); });
    else
        walk_and_copy(renderer, structure);
    the_view_space_stack.pop_back();
}

namespace {

/// The attribute groups that a primitive needs written before it.
void groups_for(const qvGraphicalPrimitive& primitive, qvRenderer& renderer,
                qvGraphicalAttributeTypecoSet& groups, bool& install_style) {
    switch (primitive.prim_type()) {
    case qvLINE_PRIMITIVE:
    case qvPOLYLINE_PRIMITIVE:
    case qvCURVE_PRIMITIVE:
        groups.add(qvLINE_ATTRIBUTE);
        break;
    case qvTEXT_PRIMITIVE:
        groups.add(qvTEXT_ATTRIBUTE);
        break;
    case qvMARKER_PRIMITIVE:
        groups.add(qvMARKER_ATTRIBUTE);
        break;
    case qvSURF_PRIMITIVE: {
        const auto* style =
            static_cast<const qvInteriorStyle*>(renderer.get_from_stack(qvINTERIOR_STYLE));
        // Any other style, or none on the stack, draws the surface with lines, so it needs line
        // attributes and the style itself.
        if (style && style->interior_type() == qvINTERIOR_SOLID) {
            groups.add(qvSHADING_ATTRIBUTE);
            groups.add(qvSURF_ATTRIBUTE);
            groups.add(qvOTHER_ATTRIBUTE);
        } else {
            groups.add(qvLINE_ATTRIBUTE);
            install_style = true;
        }
        if (primitive.type() == qvPOINT_CLOUD)
            for (const qvGraphicalAttributeType group :
                 {qvLINE_ATTRIBUTE, qvMARKER_ATTRIBUTE, qvOTHER_ATTRIBUTE, qvSHADING_ATTRIBUTE})
                groups.add(group);
        break;
    }
    case qvTRIANGLE_PRIMITIVE: {
        const auto* quality =
            static_cast<const qvDrawQuality*>(renderer.get_from_stack(qvDRAW_QUALITY));
        // Blocks drawn as outlines need line attributes in place of shading and surface ones.
        if (quality && quality->triangle_block_rendering() == qvDRAW_TRIANGLE_BLOCK) {
            groups.add(qvLINE_ATTRIBUTE);
        } else {
            groups.add(qvSHADING_ATTRIBUTE);
            groups.add(qvSURF_ATTRIBUTE);
            groups.add(qvOTHER_ATTRIBUTE);
        }
        break;
    }
    // No group is added, and walk_and_copy answers that by writing all the changed attributes.
    default:
        break;
    }
}

} // namespace

// Handles each element in a fixed order: note what it changes, draw it, write the attributes it
// needs, then add it. The renderer's stack must be up to date when attributes are written, and
// they must precede the primitive in the flat structure.
void gsStructureFlattener::walk_and_copy(qvRenderer& renderer, qvStructure& structure) {
    qvClientStructure* client = client_of(&structure);
    if (!client) {
        if (qvDriver* driver = renderer.driver(-1))
            driver->execute_structure(structure);
        return;
    }
    // Returns before the_set_at_level grows, so the two stacks stay level when the renderer's is
    // full.
    if (!renderer.push_stack())
        return;
    the_set_at_level.emplace_back();
    giXform3 saved_modelling;
    giVector3 saved_offset;
    bool transform_saved = false;
    // The outermost level writes these two at once, without waiting for a primitive.
    if (the_call_depth == 0) {
        install_attribute(renderer, qvDRAW_QUALITY);
        install_attribute(renderer, qvCAMERA_INDEX);
    }
    qvGraphicalAttributeTypecoSet groups;
    // Unlike the walk in qv_walk_level, this callback does not ask the break flag.
    qv_each_element(*client, [&](const qvGraphicalElement& each, int) {
        const qvGraphicalElement* element = &each;
        const qvGraphicalElementType type = element->type();
        groups.clear();
        bool no_group_needed = true, copy = false, primitive = false;
        if (type == qvLOCAL_TRANSFORM) {
            // Saved before the first transform of the level is drawn, while the driver still has
            // the outer value. Later ones must not overwrite it.
            if (!transform_saved) {
                save_local_transform(the_view_space_stack.back(), renderer, saved_modelling,
                                     saved_offset);
                transform_saved = true;
            }
            auto* transform = static_cast<qvLocalTransform*>(shared(*element));
            // Works as a switch: a view-space transform met while one is in force ends it.
            if (transform->coordinate_system() == qvLOCAL_TRANSFORM_COORD_SYS_VIEW)
                the_view_space_stack.back() = the_view_space_stack.back() ? nullptr : transform;
        } else if (type == qvSHADER_LANGUAGE_PROGRAM) {
            the_shader_program_flag = 1;
        }
        if (element->isa(qvATTRIBUTE)) {
            // Transforms are copied where they stand, since several may build on one another;
            // other attributes wait for a primitive.
            copy = type == qvLOCAL_TRANSFORM;
            if (!copy) {
                changed(type);
                the_set_at_level.back().push_back(type);
            }
        } else if (element->isa(qvPRIMITIVE)) {
            copy = primitive = true;
            bool install_style = false;
            groups_for(static_cast<const qvGraphicalPrimitive&>(*element), renderer, groups,
                       install_style);
            no_group_needed = groups.size() == 0;
            if (install_style) {
                install_attribute(renderer, qvINTERIOR_STYLE);
                install_attribute(renderer, qvSURF_DRAW_STYLE);
            }
            if (static_cast<const qvGraphicalPrimitive&>(*element).prim_type() ==
                qvTRIANGLE_PRIMITIVE)
                install_attribute(renderer, qvDRAW_QUALITY);
        } else if (type == qvAPP_ELEMENT && the_treat_app_elements_as_prims) {
            copy = primitive = true;
        }

        int keep_call = 0, as_displist = 0, displist_draw = 0;
        qvStructure* called = nullptr;
        if (type == qvSTRUCTURE_CALL) {
            const auto& call = static_cast<const qvStructureCall&>(*element);
            called = call.structure();
            keep_call = call.get_property(qvSTRUCTURE_CALL_PROPERTY_NO_FLATTEN);
            as_displist = call.get_property(qvSTRUCTURE_CALL_PROPERTY_FLATTEN_AS_DISPLIST);
            // Raised before the call is drawn, so that the nested render_structure knows that it
            // is not the outermost.
            ++the_call_depth;
            if (keep_call) {
                // A kept call may use any attribute, so all the changed ones are written ahead of
                // it, unless it draws no primitives.
                if (called && have_primitives(*called))
                    install_attributes(renderer, 1, {});
                the_flat->add(shared(*element));
                the_kept_call = 1;
            }
            if (as_displist)
                make_displist_start(renderer, called, as_displist, displist_draw);
        }

        // Past the time limit primitives are no longer drawn but are still copied, so the flat
        // structure is complete even if the picture is not. Attributes and calls are drawn
        // regardless, as the copying depends on the renderer's state.
        const bool draw = as_displist ? displist_draw != 0 : !primitive || within_time_limit();
        if (draw)
            element->draw(&renderer);

        if (type == qvSTRUCTURE_CALL) {
            --the_call_depth;
            if (keep_call)
                the_kept_call = 0;
            if (as_displist)
                make_displist_end(renderer, called, the_flat);
        }
        if (primitive) {
            // A primitive without groups of its own gets all the changed attributes; otherwise
            // only its groups are written.
            install_attributes(renderer, no_group_needed, groups);
            install_attribute(renderer, qvSHADER_LANGUAGE_PROGRAM);
        }
        if (copy)
            the_flat->add(shared(*element));
    });
    // The flat structure has no levels to restore a transform by itself, so the saved one is
    // written out: first the modelling part, replacing what is there, and then any view-space
    // offset.
    if (transform_saved) {
        the_flat->add(new qvLocalTransform(saved_modelling, qvXFORM_REPLACE));
        if (saved_offset.x != not_taken)
            the_flat->add(new qvLocalTransform(qvLOCAL_TRANSFORM_VIEW_SPACE, saved_offset));
    }
    // What this level set goes back to the outer values as it is left.
    for (const qvGraphicalElementType type : the_set_at_level.back())
        changed(type);
    the_set_at_level.pop_back();
    // Balances the push above; from here the renderer's stack gives the caller's values again,
    // which the types just queued will be compared with.
    renderer.pop_stack();
}
