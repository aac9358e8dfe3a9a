/*
 * Draws structures by walking their elements. render_structure chooses one strategy, keeps it in
 * fptr while the walk runs and puts render_structure_normal back afterwards; a structure it cannot
 * walk goes whole to the driver. The name sets decide which primitives are hidden or highlighted,
 * while other elements still draw, so that attribute changes take effect. render_elements applies
 * the same filters to a range of elements in a single structure.
 */
#include <qvs/render/renderer.h>

#include <qvs/base/error.h>
#include <qvs/base/name_set.h>
#include <qvs/driver/driver.h>
#include <qvs/element/client_structure.h>
#include <qvs/element/line_attributes.h>
#include <qvs/element/marker_attributes.h>
#include <qvs/element/text_attributes.h>
#include <qvs/render/attribute_pipeline.h>
#include <qvs/render/render_action.h>

#include "element/structure_walk.h"
#include "render/render_action_walk.h"

#include <algorithm>
#include <utility>

namespace {

/// The structure as one the renderer walks itself, or null for one the driver draws.
qvClientStructure* walkable(qvStructure& structure) {
    return structure.type() == qvCLIENT ? dynamic_cast<qvClientStructure*>(&structure) : nullptr;
}

bool share_a_name(const qvNameSet& a, const qvNameSet& b) {
    // Looping over the smaller set keeps the lookups few: sets of 2 and 50 names need at most 2.
    // An empty set shares nothing, so the answer is then false.
    const qvNameSet& fewer = a.size() <= b.size() ? a : b;
    const qvNameSet& more = &fewer == &a ? b : a;
    return std::ranges::any_of(fewer, [&more](int name) { return more.contains(name); });
}

} // namespace

template <class Draw>
void qvRenderer::walk_level(qvClientStructure& structure, Draw draw) {
    qv_walk_level(*this, std::as_const(structure), draw);
}

void qvRenderer::recompute_filters() {
    // Only the inclusion sets, slots 0 and 2, switch a filter on. An exclusion set alone can do
    // nothing, because valid_filter also demands a match in the inclusion set.
    highlighting = the_name_sets[0]->size() > 0;
    invisibility = the_name_sets[2]->size() > 0;
}

void qvRenderer::render_structure(qvStructure& structure) {
    recompute_filters();
    // A structure drawn by the driver leaves here, before fptr is touched or a single-shot action
    // is used up.
    if (!walkable(structure))
        return the_driver->execute_structure(structure);
    Strategy chosen = &qvRenderer::render_structure_normal;
    // The order of these tests is the priority: picking, then the name set filters, then a render
    // action, then culling. With a name in the highlight inclusion set, for example, neither the
    // action nor culling is chosen.
    if (is_pick_begun)
        chosen = &qvRenderer::render_and_pick_structure;
    else if (invisibility || highlighting)
        chosen = &qvRenderer::render_and_filter_structure;
    else if (the_data->render_action)
        chosen = &qvRenderer::render_structure_action;
    else if (the_culling_mode == qvCULLING_DRAW_MODE_ENABLED)
        chosen = &qvRenderer::render_structure_cull;
    else if (the_culling_mode == qvCULLING_DRAW_MODE_DEBUG)
        chosen = &qvRenderer::render_structure_cull_debug;
    fptr = chosen;
    (this->*fptr)(structure);
    fptr = &qvRenderer::render_structure_normal;
    // The action is looked up afresh, since it may have been replaced or removed during the walk.
    // A single-shot one is dropped here, so the next call chooses without it.
    if (the_data->render_action && the_data->render_action->single_shot())
        the_data->render_action = nullptr;
}

void qvRenderer::render_structure_action(qvStructure& structure) {
    // The action must be set; render_structure picks this strategy only after testing that.
    the_data->render_action->render_structure(*this, structure);
}

void qvRenderer::render_structure_normal(qvStructure& structure) {
    qvClientStructure* client = walkable(structure);
    if (!client)
        return the_driver->execute_structure(structure);
    walk_level(*client, [this](const qvGraphicalElement& element) { element.draw(this); });
}

namespace {

bool culled(const qvClientStructure& structure, const qvDriver& driver) {
    // An empty zone gives no box to test, so such a structure is drawn and not culled.
    return !structure.zone().empty() && driver.can_cull_bbox(structure.zone(), qvBBOX_WORLD_COORDS);
}

} // namespace

qvClientStructure* qvRenderer::structure_to_cull(qvStructure& structure) {
    qvClientStructure* client = walkable(structure);
    if (!client)
        the_driver->execute_structure(structure);
    // Null tells the caller that nothing is left to do: either the driver has drawn the structure
    // or it has no elements.
    return client && !client->empty() ? client : nullptr;
}

void qvRenderer::render_structure_cull(qvStructure& structure) {
    qvClientStructure* client = structure_to_cull(structure);
    if (!client)
        return;
    if (culled(*client, *the_driver)) {
        // A culled structure is skipped as a whole, so its attribute elements do not run either.
        ++the_num_culled_zones;
        return;
    }
    walk_level(*client, [this](const qvGraphicalElement& element) { element.draw(this); });
}

void qvRenderer::render_structure_cull_debug(qvStructure& structure) {
    qvClientStructure* client = structure_to_cull(structure);
    if (!client)
        return;
    // The picture is turned round for debugging: what culling would remove is drawn in full, and
    // what it would keep loses its primitives.
    if (culled(*client, *the_driver)) {
        // fptr is switched for the length of this draw, so that code consulting it meanwhile finds
        // the normal strategy, and is then set back for the rest of the walk.
        fptr = &qvRenderer::render_structure_normal;
        render_structure_normal(*client);
        fptr = &qvRenderer::render_structure_cull_debug;
        return;
    }
    walk_level(*client, [this](const qvGraphicalElement& element) {
        if (!element.isa(qvPRIMITIVE))
            element.draw(this);
    });
}

void qvRenderer::render_and_filter_structure(qvStructure& structure) {
    qvClientStructure* client = walkable(structure);
    if (!client)
        return the_driver->execute_structure(structure);
    walk_level(*client, [this](const qvGraphicalElement& element) {
        // Only primitives are filtered. The other elements must run even around hidden ones, since
        // they may change the names and attributes that later primitives depend on.
        if (element.isa(qvPRIMITIVE))
            draw_filtered(element);
        else
            element.draw(this);
    });
}

void qvRenderer::draw_filtered(const qvGraphicalElement& element) {
    // Invisibility is tested first, so a primitive that matches both filters is hidden and not
    // highlighted.
    if (invisibility && valid_filter(qvINVISIBILITY_FILTER))
        return;
    if (highlighting && valid_filter(qvHIGHLIGHT_FILTER))
        return highlight_primitive(&element);
    element.draw(this);
}

int qvRenderer::valid_filter(qvFilterType filter) {
    // Asked afresh for each primitive: an element's own draw may have edited the filter sets
    // through `name_set` since the last one, and nothing would tell.
    const qvNameSet* current = current_name_set();
    // A filter's two sets sit side by side: filter 1 uses slots 2 and 3. The filter values must
    // keep to this numbering.
    const qvNameSet& inclusion = *the_name_sets[2 * filter];
    const qvNameSet& exclusion = *the_name_sets[2 * filter + 1];
    // Exclusion wins over inclusion. With current names 3 and 7, an inclusion set of 7 and an
    // exclusion set of 3, the answer is no. Without a current set it is no as well.
    return current && share_a_name(*current, inclusion) && !share_a_name(*current, exclusion);
}

void qvRenderer::highlight_primitive(const qvGraphicalElement* element) {
    const qvGraphicalElementType type = element->type();
    // The primitive's own group goes first, or its pending colour would cover the highlight.
    if (type == qvTEXT2D || type == qvTEXT || type == qvANNOTATION_TEXT) {
        install_deferred_text_attributes();
        the_driver->text_colour(*the_highlight_colour);
        element->draw(this);
        // The highlight colour was given straight to the driver, so the pipeline stack still holds
        // the primitive's own colour, and that is what is put back.
        if (const qvGraphicalAttribute* colour = get_from_stack(qvTEXT_COLOUR))
            the_driver->text_colour(indirect(static_cast<const qvTextColour&>(*colour)));
    } else if (type == qvMARKERS) {
        install_deferred_mark_attributes();
        the_driver->marker_colour(*the_highlight_colour);
        element->draw(this);
        if (const qvGraphicalAttribute* colour = get_from_stack(qvMARKER_COLOUR))
            the_driver->marker_colour(indirect(static_cast<const qvMarkerColour&>(*colour)));
    } else {
        // Primitives that are neither text nor markers come here, surfaces included, and are
        // highlighted through line colour and line style alone.
        install_deferred_line_attributes();
        the_driver->line_colour(*the_highlight_colour);
        the_driver->line_style(the_highlight_line_style->line_style_type());
        element->draw(this);
        if (const qvGraphicalAttribute* colour = get_from_stack(qvLINE_COLOUR))
            the_driver->line_colour(indirect(static_cast<const qvLineColour&>(*colour)));
        if (const qvGraphicalAttribute* style = get_from_stack(qvLINE_STYLE))
            the_driver->line_style(static_cast<const qvLineStyle&>(*style).line_style_type());
    }
}

void qvRenderer::render_elements(qvStructure* structure, qvBasePosition start_base,
                                 int start_offset, qvBasePosition end_base, int end_offset,
                                 int* err) {
    if (!structure)
        return;
    recompute_filters();
    qvClientStructure* client = walkable(*structure);
    if (!client)
        return;
    if (!is_begun)
        return qv_report_error(qvERR_RENDER_ELEMENTS_NOT_BEGUN, err);
    // Highlighting is turned off for a pick, so only invisibility can still filter. The next
    // recompute_filters works the flag out again from the name sets.
    if (is_pick_begun)
        highlighting = 0;
    fptr = is_pick_begun                  ? &qvRenderer::render_and_pick_structure
           : invisibility || highlighting ? &qvRenderer::render_and_filter_structure
                                          : &qvRenderer::render_structure_normal;
    // If the level could not be pushed, nothing is drawn. The level object lives to the end of
    // this block, so it spans the whole range.
    if (const qvPushedLevel level(*this); level.pushed()) {
        const int last = client->nelements() - 1;
        const auto position = [&](qvBasePosition base, int offset) {
            // An offset that points out of the structure is reported and becomes 0. With 10
            // elements, the beginning with -4 gives 0, and the end with 2 gives 9.
            if (base == qvBEGINNING && offset < 0) {
                qv_report_error(qvERR_RENDER_OFFSET_BEFORE_BEGINNING, err);
                offset = 0;
            } else if (base == qvEND && offset > 0) {
                qv_report_error(qvERR_RENDER_OFFSET_AFTER_END, err);
                offset = 0;
            }
            // From the beginning an offset is the index itself. From the end it counts back from
            // the last element, so with 10 elements an offset of -3 gives 6. Any other base counts
            // from the structure's current position.
            return base == qvBEGINNING ? offset
                   : base == qvEND     ? last + offset
                                       : client->position() + offset;
        };
        int start = position(start_base, start_offset);
        int end = position(end_base, end_offset);
        const auto clamp = [err](int& value, bool outside, int code, int to) {
            if (outside) {
                qv_report_error(code, err);
                value = to;
            }
        };
        // The lower bound must be applied before the upper one. In an empty structure last is -1,
        // so 0 becomes -1 and the range stays empty; the other way round it would end at 0.
        clamp(start, start < 0, qvERR_RENDER_START_NEGATIVE, 0);
        clamp(start, start > last, qvERR_RENDER_START_TOO_LARGE, last);
        clamp(end, end < 0, qvERR_RENDER_END_NEGATIVE, 0);
        clamp(end, end > last, qvERR_RENDER_END_TOO_LARGE, last);
        if (start > end)
            qv_report_error(qvERR_RENDER_START_AFTER_END, err);
        // An empty structure clamps to -1 .. -1, where there is nothing to draw.
        qv_each_element(*client, start, end, [&](const qvGraphicalElement& element, int) {
            if (element.isa(qvPRIMITIVE) && (invisibility || highlighting))
                draw_filtered(element);
            else
                element.draw(this);
        });
    }
    fptr = &qvRenderer::render_structure_normal;
}

void qvRenderer::render_elements(qvStructure* structure, int start, int end, int* err) {
    // The end is an offset from the last element, not an index: with 10 elements, 2 and -1 draw
    // elements 2 to 8, and an end of 0 means up to the last.
    render_elements(structure, qvBEGINNING, start, qvEND, end, err);
}
