// Highlighting a structure network by editing it, and undoing the edit from its change list.
//
// A change list holds records of two elements: a copy of the tag inserted into the structure, and
// what undoing that insertion needs: the attribute it replaced, the first element of the structure
// for the two blocks at its front, or a call to the nested change list of a called structure.

#include <qvs/render/highlight.h>

#include "element/structure_walk.h"
#include "render/highlight_tag.h"

#include <qvs/base/error.h>
#include <qvs/element/control_elements.h>
#include <qvs/element/line_attributes.h>
#include <qvs/element/marker_attributes.h>
#include <qvs/element/structure.h>
#include <qvs/element/structure_store.h>
#include <qvs/element/structure_utils.h>
#include <qvs/element/text_attributes.h>
#include <qvs/render/renderer.h>

#include <algorithm>

namespace {

/// Inserts the element before the one under the cursor, which stays on that one.
void insert_before_cursor(qvStructure& structure, qvGraphicalElement* element) {
    if (structure.position() <= 0) {
        structure.add_first(element);
        return;
    }
    structure.previous();
    structure.add(element);
    structure.next();
}

/// Puts the element in place of the one under the cursor.
void replace_at_cursor(qvStructure& structure, qvGraphicalElement* element) {
    structure.edit_mode(qvREPLACE);
    structure.add(element);
    structure.edit_mode(qvINSERT);
}

/// Whether an edit has still to highlight the structure: one reached by several calls is edited
/// once, so that one record undoes it, and an empty one has nothing to highlight.
bool to_edit(const qvStructure* structure, const std::vector<const qvStructure*>& visited) {
    return structure && !structure->empty() &&
           std::ranges::find(visited, structure) == visited.end();
}

/// The kinds of attribute that a highlight puts in and replaces.
bool is_highlight_kind(qvGraphicalElementType type) {
    return type == qvLINE_COLOUR || type == qvMARKER_COLOUR || type == qvTEXT_COLOUR ||
           type == qvLINE_STYLE;
}

/// The element at `at`, with the cursor on it, or null past the end, where the cursor stays.
const qvGraphicalElement* element_at(qvStructure& structure, int at) {
    if (at >= structure.nelements())
        return nullptr;
    structure.position(at);
    return structure.read();
}

} // namespace

qvHighlightStructure::qvHighlightStructure(qvStructureStore* store, qvRenderer* renderer,
                                           const gsColour* colour, const qvLineStyle* style,
                                           int text, int markers)
    : the_store(store), the_renderer(renderer),
      the_colour(colour ? std::make_unique<gsColour>(*colour) : nullptr),
      the_line_style(style ? new qvLineStyle(style->line_style_type()) : nullptr),
      the_text_flag(text), the_marker_flag(markers) {}

qvHighlightStructure::qvHighlightStructure(qvStructureStore* store, qvRenderer* renderer,
                                           qvStructure* structure, const gsColour& colour, int text,
                                           int markers)
    : qvHighlightStructure(store, renderer, &colour, nullptr, text, markers) {
    the_structure = structure;
}

qvHighlightStructure::qvHighlightStructure(qvStructureStore* store, qvRenderer* renderer,
                                           qvStructure* structure, int text, int markers)
    : qvHighlightStructure(store, renderer, &renderer->highlight_colour(),
                           &renderer->highlight_line_style(), text, markers) {
    the_structure = structure;
}

qvHighlightStructure::qvHighlightStructure(qvStructureStore* store, qvRenderer* renderer,
                                           qvStructure* structure, qvLineStyleType style)
    : qvHighlightStructure(store, renderer, nullptr, nullptr, 1, 1) {
    the_line_style = new qvLineStyle(style);
    the_structure = structure;
}

qvHighlightStructure::qvHighlightStructure(qvStructureStore* store, qvRenderer* renderer,
                                           qvStructure* structure, qvLineStyleType style,
                                           const gsColour& colour, int text, int markers)
    : qvHighlightStructure(store, renderer, &colour, nullptr, text, markers) {
    the_line_style = new qvLineStyle(style);
    the_structure = structure;
}

qvHighlightStructure::~qvHighlightStructure() {
    if (!is_edited)
        return;
    qvSerr(qvERR_HIGHLIGHT_STILL_EDITED);
    reset_structure_highlight(the_structure.get(), the_change_list.get());
    end_edit();
}

bool qvHighlightStructure::begin_edit() {
    qvStructure* list = the_store ? the_store->new_structure() : nullptr;
    if (!list)
        return false;
    the_change_list = list;
    is_edited = 1;
    return true;
}

void qvHighlightStructure::end_edit() {
    is_edited = 0;
    the_change_list = nullptr;
}

void qvHighlightStructure::edit() {
    if (is_edited)
        return qvSerr(qvERR_HIGHLIGHT_EDITED_TWICE);
    if (!begin_edit())
        return;
    Visited visited;
    set_structure_highlight(the_structure.get(), the_change_list.get(), visited);
}

void qvHighlightStructure::unedit() {
    if (!is_edited)
        return qvSerr(qvERR_HIGHLIGHT_NOT_EDITED);
    reset_structure_highlight(the_structure.get(), the_change_list.get());
    end_edit();
}

void qvHighlightStructure::remove_tag_and_block(qvStructure& structure, int count) {
    const int at = structure.position();
    structure.remove();
    for (int i = 0; i < count; ++i) {
        const qvGraphicalElement* element = element_at(structure, at);
        if (!element || !is_highlight_kind(element->type()))
            return qvSerr(qvERR_HIGHLIGHT_EDIT_LIST_CORRUPT);
        structure.remove();
    }
    element_at(structure, at);
}

qvStructure* qvHighlightStructure::add_to_change_list(qvStructure* change_list, std::intptr_t datum,
                                                      const qvGraphicalElement* element,
                                                      int make_nested) {
    if (change_list->nelements() > 0)
        change_list->last();
    change_list->edit_mode(qvINSERT);
    change_list->add(qv_highlight_tag(datum));
    if (!make_nested) {
        // A structure whose first element is null records that null.
        if (element)
            change_list->add(*element);
        else
            change_list->add(static_cast<qvGraphicalElement*>(nullptr));
        return nullptr;
    }
    qvStructure* nested = the_store->new_structure();
    change_list->add(new qvStructureCall(nested));
    return nested;
}

void qvHighlightStructure::set_structure_highlight(qvStructure* structure, qvStructure* change_list,
                                                   Visited& visited) {
    // No deeper than a renderer draws the network.
    const qvWalkLevel<struct Highlight> level;
    if (!change_list || !to_edit(structure, visited) || !level.entered())
        return;
    visited.push_back(structure);
    structure->first();
    const qvGraphicalElement* first = structure->read();
    structure->edit_mode(qvINSERT);

    bool at_front = true;
    const auto open_block = [&] {
        const int datum = qvunique_value();
        if (at_front) {
            structure->add_first(qv_highlight_tag(datum));
            structure->first();
        } else {
            structure->add(qv_highlight_tag(datum));
        }
        at_front = false;
        add_to_change_list(change_list, datum, first, 0);
    };
    if (the_colour) {
        open_block();
        structure->add(new qvLineColour(*the_colour));
        if (the_text_flag)
            structure->add(new qvTextColour(*the_colour));
        if (the_marker_flag)
            structure->add(new qvMarkerColour(*the_colour));
    }
    if (the_line_style) {
        open_block();
        structure->add(new qvLineStyle(the_line_style->line_style_type()));
    }
    // The elements that were there before the blocks, each looked at once, null ones passed over.
    const int after_blocks = at_front ? 0 : structure->position() + 1;
    qv_each_element(*structure, [&](const qvGraphicalElement& element, int index) {
        if (index < after_blocks)
            return qvInsertedBefore{};
        const qvGraphicalElementType type = element.type();
        qvGraphicalElement* replacement = nullptr;
        if (the_colour && type == qvLINE_COLOUR)
            replacement = new qvLineColour(*the_colour);
        else if (the_line_style && type == qvLINE_STYLE)
            replacement = new qvLineStyle(the_line_style->line_style_type());
        else if (the_colour && the_text_flag && type == qvTEXT_COLOUR)
            replacement = new qvTextColour(*the_colour);
        else if (the_colour && the_marker_flag && type == qvMARKER_COLOUR)
            replacement = new qvMarkerColour(*the_colour);
        qvStructure* called = replacement ? nullptr : qv_called_structure(&element);
        // A call that leads to nothing new to edit gets no tag and no record.
        if (!replacement && !to_edit(called, visited))
            return qvInsertedBefore{};
        const int datum = qvunique_value();
        structure->position(index);
        insert_before_cursor(*structure, qv_highlight_tag(datum).copy());
        if (replacement) {
            add_to_change_list(change_list, datum, &element, 0);
            // The element goes here, and with it perhaps its last reference.
            replace_at_cursor(*structure, replacement);
        } else {
            set_structure_highlight(called, add_to_change_list(change_list, datum, nullptr, 1),
                                    visited);
        }
        return qvInsertedBefore{1};
    });
}

void qvHighlightStructure::reset_structure_highlight(qvStructure* structure,
                                                     qvStructure* change_list) {
    if (!structure || !change_list)
        return;
    structure->first();
    const int records = change_list->nelements() / 2;
    for (int k = 0; k < records; ++k) {
        change_list->position(2 * k);
        const qvGraphicalElement* marker = change_list->read();
        change_list->next();
        const qvGraphicalElement* saved = change_list->read();
        if (!marker || marker->type() != qvAPPLICATION_DATA) {
            qvSerr(qvERR_HIGHLIGHT_EDIT_LIST_CORRUPT);
            continue;
        }
        const int from = structure->position();
        if (qv_point_at_application_data(structure, static_cast<const qvApplicationData&>(*marker),
                                         0, qvNO_REWIND, qvNO_PEEK, qvMATCH_DATA) < 0) {
            // Back where the search began, so that the records after it still find their tags.
            structure->position(from);
            qvSerr(qvERR_HIGHLIGHT_EDIT_LIST_CORRUPT);
            continue;
        }
        if (k == 0) {
            int block = 1;
            if (the_colour)
                block += (the_text_flag ? 1 : 0) + (the_marker_flag ? 1 : 0);
            remove_tag_and_block(*structure, block);
            continue;
        }
        if (k == 1 && the_colour && the_line_style) {
            remove_tag_and_block(*structure, 1);
            continue;
        }
        const int at = structure->position();
        structure->remove();
        const qvGraphicalElementType kind = saved ? saved->type() : qvGRAPHICAL_ELEMENT;
        if (kind != qvSTRUCTURE_CALL && !is_highlight_kind(kind))
            continue;
        // The application may have taken out the replaced attribute or the call since the edit.
        const qvGraphicalElement* current = element_at(*structure, at);
        if (!current || current->type() != kind) {
            qvSerr(qvERR_HIGHLIGHT_EDIT_LIST_CORRUPT);
            continue;
        }
        if (kind == qvSTRUCTURE_CALL)
            reset_structure_highlight(static_cast<const qvStructureCall&>(*current).structure(),
                                      static_cast<const qvStructureCall&>(*saved).structure());
        else
            replace_at_cursor(*structure, saved->copy());
    }
}
