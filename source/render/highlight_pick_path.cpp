// Highlighting what a pick found: the picked primitive between two blocks, or the structure that
// holds it.

#include <qvs/render/highlight.h>

#include "render/highlight_tag.h"

#include <qvs/base/error.h>
#include <qvs/element/control_elements.h>
#include <qvs/element/index_attributes.h>
#include <qvs/element/line_attributes.h>
#include <qvs/element/marker_attributes.h>
#include <qvs/element/structure.h>
#include <qvs/element/structure_utils.h>
#include <qvs/element/text_attributes.h>
#include <qvs/render/pick_path.h>
#include <qvs/render/renderer.h>

namespace {

/// A new colour attribute of the type.
qvGraphicalElement* colour_attribute(qvGraphicalElementType type, const gsColour& colour) {
    // Kinds other than text and marker colours fall back to a line colour, matching
    // colour_type_of.
    switch (type) {
    case qvTEXT_COLOUR:
        return new qvTextColour(colour);
    case qvMARKER_COLOUR:
        return new qvMarkerColour(colour);
    default:
        return new qvLineColour(colour);
    }
}

/// The colour that a colour attribute in force carries, or the default when there is none.
gsColour colour_of(const qvGraphicalAttribute* attribute) {
    if (!attribute)
        return {};
    switch (attribute->type()) {
    case qvTEXT_COLOUR:
        return static_cast<const qvTextColour&>(*attribute).colour();
    case qvMARKER_COLOUR:
        return static_cast<const qvMarkerColour&>(*attribute).colour();
    // The cast is unchecked, so the attribute must be of one of the three colour kinds that
    // colour_type_of yields.
    default:
        return static_cast<const qvLineColour&>(*attribute).colour();
    }
}

} // namespace

qvHighlightPickPath::qvHighlightPickPath(qvStructureStore* store, qvRenderer* renderer,
                                         qvPickPath* path, const gsColour& colour, int text,
                                         int markers)
    : qvHighlightStructure(store, renderer, nullptr, colour, text, markers) {
    // The base is built with a null structure, and the real one is taken from the path here.
    hold_path(path);
}

qvHighlightPickPath::qvHighlightPickPath(qvStructureStore* store, qvRenderer* renderer,
                                         qvPickPath* path, int text, int markers)
    : qvHighlightStructure(store, renderer, nullptr, text, markers) {
    hold_path(path);
}

qvHighlightPickPath::qvHighlightPickPath(qvStructureStore* store, qvRenderer* renderer,
                                         qvPickPath* path, qvLineStyleType style)
    : qvHighlightStructure(store, renderer, nullptr, style) {
    hold_path(path);
}

qvHighlightPickPath::qvHighlightPickPath(qvStructureStore* store, qvRenderer* renderer,
                                         qvPickPath* path, qvLineStyleType style,
                                         const gsColour& colour, int text, int markers)
    : qvHighlightStructure(store, renderer, nullptr, style, colour, text, markers) {
    hold_path(path);
}

qvHighlightPickPath::~qvHighlightPickPath() {
    // Undone here, in the mode of the edit, before the structure highlighter goes.
    if (is_edited) {
        qvSerr(qvERR_HIGHLIGHT_STILL_EDITED);
        // This clears is_edited, so the base destructor finds nothing to undo. Left to itself,
        // that destructor would call reset_structure_highlight whatever the mode.
        unedit();
    }
}

void qvHighlightPickPath::hold_path(qvPickPath* path) {
    // A path without levels names nothing to highlight, as no path at all.
    if (!path || path->num_elements() == 0) {
        // the_pick_path stays null, which makes edit, unedit and render_elements report the same
        // error and do nothing.
        qvSerr(qvERR_HIGHLIGHT_NULL_PICK_PATH);
        return;
    }
    the_pick_path = path;
    // The last level of the path gives the structure that holds the picked primitive and the
    // position of the primitive in it.
    const gsPickPathElement& last = path->element(path->num_elements() - 1);
    the_structure = last.structure();
    the_position = last.pos();
}

void qvHighlightPickPath::edit(qvHighlightMode mode) {
    if (!the_pick_path)
        return qvSerr(qvERR_HIGHLIGHT_NULL_PICK_PATH);
    if (is_edited)
        return qvSerr(qvERR_HIGHLIGHT_EDITED_TWICE);
    // Fails when there is no store or it yields no change list; the structure is then untouched
    // and is_edited stays clear.
    if (!begin_edit())
        return;
    // Remembered because unedit and render_elements must follow the mode of this edit.
    the_mode = mode;
    if (mode == qvHIGHLIGHT_STRUCTURE) {
        Visited visited;
        set_structure_highlight(the_structure.get(), the_change_list.get(), visited);
    } else {
        set_primitive_highlight(the_structure.get(), the_change_list.get());
    }
}

void qvHighlightPickPath::unedit() {
    if (!the_pick_path)
        return qvSerr(qvERR_HIGHLIGHT_NULL_PICK_PATH);
    if (!is_edited)
        return qvSerr(qvERR_HIGHLIGHT_NOT_EDITED);
    // The two modes fill the change list differently: a primitive edit saves placeholders where a
    // structure edit saves what it replaced. Each list therefore has to go to its own reset.
    if (the_mode == qvHIGHLIGHT_STRUCTURE)
        reset_structure_highlight(the_structure.get(), the_change_list.get());
    else
        reset_primitive_highlight(the_structure.get(), the_change_list.get());
    // Comes last, as it drops the change list that the resets read.
    end_edit();
}

qvGraphicalElementType qvHighlightPickPath::colour_type_of(qvGraphicalElementType type) const {
    // With its flag off, text or a marker gets a line colour instead.
    if ((type == qvTEXT2D || type == qvTEXT || type == qvANNOTATION_TEXT) && the_text_flag)
        return qvTEXT_COLOUR;
    if (type == qvMARKERS && the_marker_flag)
        return qvMARKER_COLOUR;
    return qvLINE_COLOUR;
}

void qvHighlightPickPath::set_correct_colour_type(qvStructure* structure,
                                                  qvGraphicalElementType type,
                                                  const gsColour& colour) {
    // The highlight colour and the colour that restores the state both come through here, so they
    // are of the same kind for a given primitive.
    structure->add(colour_attribute(colour_type_of(type), colour));
}

void qvHighlightPickPath::set_primitive_highlight(qvStructure* structure,
                                                  qvStructure* change_list) {
    // The structure may have lost the picked element since the pick: then there is nothing to
    // highlight.
    if (!structure || the_position < 0 || the_position >= structure->nelements())
        return;
    structure->position(the_position);
    const qvGraphicalElement* picked = structure->read();
    if (!picked)
        return;
    const qvGraphicalElementType type = picked->type();
    // Each tag carries its own value, by which the undo finds it again even if the elements have
    // moved.
    const int opening = qvunique_value();
    const int closing = qvunique_value();
    the_renderer->begin();
    // The state is gathered before anything is inserted, so the stack holds what applied to the
    // primitive without the highlight. The closing block is built from it.
    the_renderer->accumulate_state(the_pick_path.get(), qvACCUMULATE_TO_PRIMITIVE);

    structure->edit_mode(qvINSERT);
    // The closing block goes in first. Being behind the primitive, it leaves the_position valid,
    // whereas the opening block shifts the primitive and all that follows it.
    structure->position(the_position);
    structure->add(qv_highlight_tag(closing));
    // If no such colour is in force, the closing block gets a default one.
    const gsColour in_force = colour_of(the_renderer->get_from_stack(colour_type_of(type)));
    set_correct_colour_type(structure, type, in_force);
    if (const qvGraphicalAttribute* style = the_renderer->get_from_stack(qvLINE_STYLE))
        structure->add(style->copy());

    // There is no element before position 0 to insert after, so the tag is added at the front and
    // the cursor is set on it. Either way the attributes added next land between the tag and the
    // primitive.
    if (the_position == 0) {
        structure->add_first(qv_highlight_tag(opening));
        structure->first();
    } else {
        structure->position(the_position - 1);
        structure->add(qv_highlight_tag(opening));
    }
    if (the_colour)
        set_correct_colour_type(structure, type, *the_colour);
    if (the_line_style)
        structure->add(the_line_style.get());

    // The undo reads only the tags, but records are two elements long. The placeholder fills the
    // second place, which puts the tags at positions 0 and 2 of the change list.
    const qvPickID placeholder(0);
    add_to_change_list(change_list, opening, &placeholder, 0);
    add_to_change_list(change_list, closing, &placeholder, 0);
    the_renderer->end();
}

void qvHighlightPickPath::reset_primitive_highlight(qvStructure* structure,
                                                    qvStructure* change_list) {
    if (!structure || !change_list)
        return;
    // Record 0 is the opening tag and record 1 the closing one, in the order in which they were
    // added. The second condition stops early on a short list.
    for (int record = 0; record < 2 && 2 * record < change_list->nelements(); ++record) {
        change_list->position(2 * record);
        const qvGraphicalElement* marker = change_list->read();
        if (!marker || marker->type() != qvAPPLICATION_DATA)
            return qvSerr(qvERR_HIGHLIGHT_EDIT_LIST_CORRUPT);
        // The search starts from the front for each tag, so a missing opening tag doesn't keep the
        // closing one from being found.
        structure->first();
        if (qv_point_at_application_data(structure, static_cast<const qvApplicationData&>(*marker),
                                         0, qvNO_REWIND, qvNO_PEEK, qvMATCH_DATA) < 0) {
            qvSerr(qvERR_HIGHLIGHT_EDIT_LIST_CORRUPT);
            continue;
        }
        remove_tag_and_block(*structure,
                             record == 0 ? (the_colour ? 1 : 0) + (the_line_style ? 1 : 0) : 2);
    }
}

void qvHighlightPickPath::render_elements() {
    if (!the_pick_path)
        return qvSerr(qvERR_HIGHLIGHT_NULL_PICK_PATH);
    qvStructure* structure = the_structure.get();
    the_renderer->begin();
    if (the_mode == qvHIGHLIGHT_STRUCTURE) {
        the_renderer->accumulate_state(the_pick_path.get(), qvACCUMULATE_TO_STRUCTURE);
        the_renderer->render_elements(structure, 0, 0, nullptr);
    } else {
        the_renderer->accumulate_state(the_pick_path.get(), qvACCUMULATE_TO_PRIMITIVE);
        // An edit puts a tag and at most two attributes before the primitive. One picked at
        // position 5 stands at 8 when both a colour and a line style are set, and the range has to
        // reach that far.
        const int end = the_position + (is_edited ? 3 : 0);
        the_renderer->render_elements(structure, qvBEGINNING, the_position, qvBEGINNING, end,
                                      nullptr);
    }
    the_renderer->end();
}
