#pragma once

/// \file
/// Compiling the drawing of a structure network into a GL display list, and the application
/// primitive that replays such a list in later redraws.

#include <qvs/element/application_primitive.h>
#include <qvs/platform/container/list.h>
#include <qvs/platform/geometry/box.h>

#include <array>
#include <cstdint>
#include <iosfwd>

class jxDisplist;
class qvRenderer;
class qvStructure;
class qvView;

/// The categories into which the compiler sorts what a network holds; indices of a count array.
enum qvContentCategory : int {
    qvCONTAINS_APP_ELEMENT,
    qvCONTAINS_APPLICATION_PRIMITIVE,
    qvCONTAINS_LINE_ATTRIBUTE,
    qvCONTAINS_LINE_WIDTH_ATTRIBUTE,
    qvCONTAINS_TEXT_ATTRIBUTE,
    qvCONTAINS_MARKER_ATTRIBUTE,
    qvCONTAINS_SHADE_ATTRIBUTE,
    qvCONTAINS_TEXTURE_ATTRIBUTE,
    qvCONTAINS_OTHER_ATTRIBUTE,
    qvCONTAINS_LOCK_ATTRIBUTE,
    qvCONTAINS_STRUCTURE_CALL,
    qvCONTAINS_LOCAL_TRANSFORM,
    /// Local transforms in another coordinate system than the world's, or of another type than
    /// pre-concatenation: a list cannot hold them.
    qvCONTAINS_NON_STANDARD_LOCAL_TRANSFORM,
    qvCONTAINS_LINE_PRIMITIVE,
    qvCONTAINS_CURVE_PRIMITIVE,
    qvCONTAINS_TEXT_PRIMITIVE,
    qvCONTAINS_MARKER_PRIMITIVE,
    qvCONTAINS_TRIANGLE_PRIMITIVE,
    qvCONTAINS_SURFACE_PRIMITIVE,
    qvNUM_CONTENT_CATEGORIES,
};

/// How a compiler subclass may treat application elements; the default compiler ignores it.
enum qvExpandAppElements : int { qvEXPAND_APP_ELEMENTS, qvDONT_EXPAND_APP_ELEMENTS };

/// The bits of a display-list element's structure mask.
enum : unsigned {
    /// Lines, curves or markers, with no text and no surfaces.
    QVS_ONLY_LINE_BIT = 1,
    QVS_LINE_WIDTH_BIT = 2,
    QVS_MARKER_BIT = 4,
    QVS_LOCAL_TRANSFORM_BIT = 8,
};

/// Replays a compiled GL display list in place of the structure it was compiled from. It is
/// shared, never copied (`copy` returns the element itself), and owns its list.
class qvDispListAppElement : public qvApplicationPrimitive {
public:
    UT_DECLARE_TYPE(qvDispListAppElement, qvApplicationPrimitive);

    /// Takes the list. `push_mask` is what glPushAttrib saves around the replay, 0 for nothing;
    /// `structure_mask` holds the `QVS_..._BIT`s of the compiled structure.
    qvDispListAppElement(jxDisplist* list, const giBox3& box, unsigned push_mask,
                         unsigned structure_mask);
    qvDispListAppElement(jxDisplist* list, unsigned push_mask, unsigned structure_mask)
        : qvDispListAppElement(list, giBox3(), push_mask, structure_mask) {}
    qvDispListAppElement(const qvDispListAppElement&) = delete;
    qvDispListAppElement& operator=(const qvDispListAppElement&) = delete;
    ~qvDispListAppElement() override;

    /// Calls the list on an OpenGL driver, and nothing once the list is deleted. The line style,
    /// line width and material in force are the same afterwards as before.
    void draw(qvRenderer* renderer) const override;
    /// Of the structure it was compiled from.
    giBox3 bounding_box() const override { return the_box; }
    void print(std::ostream& out) const override;

    /// Deletes the GL lists now; the element then draws nothing.
    void delete_displist();
    /// Saves and restores every GL attribute group around the replay, or none.
    void push_and_pop_attributes(int on) { the_push_mask = on ? 0xFFFFFu : 0u; }
    jxDisplist* displist() const { return the_list; }
    unsigned push_mask() const { return the_push_mask; }
    unsigned structure_mask() const { return the_structure_mask; }
    std::int32_t npoints_in_cached_polylines() const { return the_npoints; }
    void set_npoints_in_cached_polylines(int n) { the_npoints = n; }

    static qvDispListAppElement* ut_dynamic_cast(const qvApplicationPrimitive* primitive) {
        return dynamic_cast<qvDispListAppElement*>(const_cast<qvApplicationPrimitive*>(primitive));
    }

private:
    jxDisplist* the_list;
    unsigned the_push_mask;
    unsigned the_structure_mask;
    giBox3 the_box;
    std::int32_t the_npoints = 0;
};

/// Compiles the drawing of one structure, with every structure it calls, into a display list.
///
/// It first counts what the network holds in `qvNUM_CONTENT_CATEGORIES` categories: the counts
/// decide whether a list can be made, which GL attributes the replay saves, and whether the
/// triangle blocks inside must be kept from opening lists of their own. A structure called from
/// several places is counted once and added at every call. Lists are made only while the
/// renderer draws through OpenGL with display lists on.
class gsStructureToDispList {
public:
    using Counts = std::array<std::int32_t, qvNUM_CONTENT_CATEGORIES>;

    /// Holds the structure while it lives.
    explicit gsStructureToDispList(qvStructure* structure);
    gsStructureToDispList(const gsStructureToDispList&) = delete;
    gsStructureToDispList& operator=(const gsStructureToDispList&) = delete;
    virtual ~gsStructureToDispList();

    /// A new element, not referenced, holding the compiled list; null when lists cannot be made.
    /// The view form draws between the view's `begin` and `end`, the other between the
    /// renderer's.
    qvDispListAppElement* create(qvRenderer& renderer);
    qvDispListAppElement* create(qvView& view);
    /// Makes `target` hold only the compiled element, or, when no list can be made, shallow
    /// copies of the structure's elements.
    void create(qvRenderer& renderer, qvStructure* target, qvExpandAppElements mode);
    void create(qvView& view, qvStructure* target, qvExpandAppElements mode);

    /// Opens a list around a walk that the caller makes, putting its name first in `ids`;
    /// `push_modelling` keeps the structure's local transforms to the list.
    void begin_make_displist(qvRenderer& renderer, intcoDList* ids, int push_modelling);
    void end_make_displist(qvRenderer& renderer, int pop_modelling);
    /// A new element that takes the names, its masks from the structure's content as it is now.
    qvDispListAppElement* create_app_element(qvRenderer& renderer, intcoDList* ids);

    /// False for a structure with local transforms that a list cannot hold.
    int can_make_displist();
    /// Fills the array afresh.
    void contains(std::int32_t* counts) const;
    /// Fills the array afresh with the structure's counts and `npoints` with its points of cached
    /// polylines.
    void contains(qvStructure* structure, std::int32_t* counts, std::int32_t& npoints) const;
    int contains_application_data();
    int contains_local_transform_data();
    int contains_non_standard_local_transform_data();
    /// Triangle blocks or surfaces.
    int contains_triangle_data();
    std::int32_t npoints_in_cached_polylines();

    /// The glPushAttrib mask that replaying the counted content needs.
    static unsigned get_attrib_bitfield(const std::int32_t* counts);
    static unsigned get_qvs_structure_bitfield(const std::int32_t* counts);

    /// 1 when the renderer's current driver is an OpenGL driver that makes display lists.
    static int displist_enabled(qvRenderer& renderer);
    static void print_counts(std::ostream& out, const std::int32_t* counts);
    static void print_qvs_structure_bitfield(std::ostream& out, unsigned mask);

protected:
    /// Counts an application element or primitive: by default type 101 in
    /// `qvCONTAINS_APPLICATION_PRIMITIVE` and type 112 in `qvCONTAINS_APP_ELEMENT`.
    virtual void app_contains(qvStructure* structure, const qvGraphicalElement* element,
                              std::int32_t* counts) const;
    /// Whether an application element is to be expanded; by default for mode 0.
    virtual bool expand_app_element(const qvGraphicalElement* element, qvExpandAppElements mode);

private:
    const Counts& counts();
    qvDispListAppElement* compile(qvRenderer& renderer, qvView* view);

    qvStructure* the_structure;
    int the_counts_made = 0;
    Counts the_counts{};
    std::int32_t the_npoints = 0;
    int the_triangle_lists_suspended = 0;
};
