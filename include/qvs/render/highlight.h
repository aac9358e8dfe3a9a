#pragma once

/// \file
/// Highlighting by editing: highlight colours and line styles put into the structures themselves,
/// so that every later redraw shows them, and taken out again exactly.

#include <qvs/base/attribute_enums.h>
#include <qvs/base/base.h>
#include <qvs/base/colour.h>
#include <qvs/base/element_type.h>
#include <qvs/base/handle.h>
#include <qvs/base/instance_counter.h>
#include <qvs/base/pick_enums.h>

#include <cstdint>
#include <memory>
#include <vector>

class qvGraphicalElement;
class qvLineStyle;
class qvPickPath;
class qvRenderer;
class qvStructure;
class qvStructureStore;

/// Highlights a structure and every structure it calls: a block at the front of each makes the
/// highlight colour (of lines, and of text and markers when asked) and line style current, and the
/// line, text and marker colours and line styles inside are replaced by the highlight's. Surface
/// colours do not change, so a highlight shows on lines and edges.
///
/// Every insertion is preceded by a tag, application data of owner `qvAPPLICATION_OWNER_QVS` and
/// sub-owner 1 with a value of its own, and recorded in a change list, a structure made by the
/// store, so that `unedit` puts back the former elements, as copies, in their former order. Each
/// structure is edited once however many calls reach it; empty ones are left alone. The
/// application redraws to show the change.
class qvHighlightStructure : public qvBase {
public:
    QV_COUNT_INSTANCES(qvHighlightStructure);

    /// The highlighters hold the structure. The store and the renderer must outlive them.
    /// In the colour given, with no line style.
    qvHighlightStructure(qvStructureStore* store, qvRenderer* renderer, qvStructure* structure,
                         const gsColour& colour, int text, int markers);
    /// In the renderer's highlight colour and line style.
    qvHighlightStructure(qvStructureStore* store, qvRenderer* renderer, qvStructure* structure,
                         int text, int markers);
    /// In a line style alone, which also reaches text and markers.
    qvHighlightStructure(qvStructureStore* store, qvRenderer* renderer, qvStructure* structure,
                         qvLineStyleType style);
    qvHighlightStructure(qvStructureStore* store, qvRenderer* renderer, qvStructure* structure,
                         qvLineStyleType style, const gsColour& colour, int text, int markers);
    qvHighlightStructure(const qvHighlightStructure&) = delete;
    qvHighlightStructure& operator=(const qvHighlightStructure&) = delete;
    /// Still edited: error 1370, and the edit is undone.
    ~qvHighlightStructure() override;

    /// Error 640 when edited already.
    void edit();
    /// Error 650 when not edited; 660 for each record that no longer matches the structure, which
    /// is left as it is while the other records are undone.
    void unedit();
    int edited() const { return is_edited; }

protected:
    /// The structures edited by one `edit`.
    using Visited = std::vector<const qvStructure*>;

    /// What every constructor sets but the structure, which it then holds; a derived class finds
    /// its own.
    qvHighlightStructure(qvStructureStore* store, qvRenderer* renderer, const gsColour* colour,
                         const qvLineStyle* style, int text, int markers);

    void set_structure_highlight(qvStructure* structure, qvStructure* change_list,
                                 Visited& visited);
    void reset_structure_highlight(qvStructure* structure, qvStructure* change_list);
    /// Appends a record: the tag's datum with a copy of the element, or with a call to a new
    /// nested change list, which it returns.
    qvStructure* add_to_change_list(qvStructure* change_list, std::intptr_t datum,
                                    const qvGraphicalElement* element, int make_nested);
    /// Removes the tag under the cursor and the `count` attributes of its block after it, leaving
    /// the cursor on what followed them. An element of another kind, or none, means that the
    /// application took the block apart: what is left of it stays, with error 660.
    static void remove_tag_and_block(qvStructure& structure, int count);
    /// Begins an edit: the change list is made and held. False when the store makes none.
    bool begin_edit();
    /// Ends an unedit, letting the change list go.
    void end_edit();

    qvHandle<qvStructure> the_structure;
    qvStructureStore* the_store;
    qvRenderer* the_renderer;
    int is_edited = 0;
    qvHandle<qvStructure> the_change_list;
    std::unique_ptr<gsColour> the_colour;
    qvHandle<qvLineStyle> the_line_style;
    int the_text_flag;
    int the_marker_flag;
};

/// Highlights what a pick found: the picked primitive alone, between a block that makes the
/// highlight current and one that brings back what was in force, or the whole structure that
/// holds it, as `qvHighlightStructure` does. A highlighter made without a path reports error 670
/// then and at every call.
class qvHighlightPickPath : public qvHighlightStructure {
public:
    QV_COUNT_INSTANCES(qvHighlightPickPath);

    /// As the structure highlighters, for the structure of the path's last level. The path is
    /// held.
    qvHighlightPickPath(qvStructureStore* store, qvRenderer* renderer, qvPickPath* path,
                        const gsColour& colour, int text, int markers);
    qvHighlightPickPath(qvStructureStore* store, qvRenderer* renderer, qvPickPath* path, int text,
                        int markers);
    qvHighlightPickPath(qvStructureStore* store, qvRenderer* renderer, qvPickPath* path,
                        qvLineStyleType style);
    qvHighlightPickPath(qvStructureStore* store, qvRenderer* renderer, qvPickPath* path,
                        qvLineStyleType style, const gsColour& colour, int text, int markers);
    ~qvHighlightPickPath() override;

    /// The primitive highlight replays the path through the renderer, which must not be begun.
    /// Errors 670, and 640 when edited already.
    void edit(qvHighlightMode mode);
    /// Errors 670, and 650 when not edited.
    void unedit();
    /// Draws the highlighted part again at once, with the attributes in force along the path: the
    /// primitive, after its opening block while edited, or the whole structure. Error 670.
    void render_elements();

private:
    void hold_path(qvPickPath* path);
    void set_primitive_highlight(qvStructure* structure, qvStructure* change_list);
    void reset_primitive_highlight(qvStructure* structure, qvStructure* change_list);
    /// Adds after the cursor a colour attribute of the kind that colours the primitive.
    void set_correct_colour_type(qvStructure* structure, qvGraphicalElementType type,
                                 const gsColour& colour);
    /// The kind of colour attribute that colours a primitive of the type.
    qvGraphicalElementType colour_type_of(qvGraphicalElementType type) const;

    qvHighlightMode the_mode = qvHIGHLIGHT_PRIMITIVE;
    qvHandle<qvPickPath> the_pick_path;
    int the_position = -1;
};
