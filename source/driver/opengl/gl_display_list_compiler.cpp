/*
 * Compiles a structure into an OpenGL display list and wraps it in an element that replays it. The
 * renderer draws the structure once while GL records, and a separate walk counts its elements by
 * category. From the counts come two masks, which tell the replaying element what state to save
 * and restore round the list. compile keeps the order: culling off, frame begun, list opened,
 * structure drawn, list closed, frame ended, element made. The list and its textures then belong
 * to that element, which draws only where the list's share group is alive.
 */
#include <qvs/driver/opengl/gl_display_list_compiler.h>

#include <qvs/base/print.h>
#include <qvs/driver/opengl/gl_driver.h>
#include <qvs/element/client_structure.h>
#include <qvs/element/control_elements.h>
#include <qvs/element/local_transform.h>
#include <qvs/platform/window/displist.h>
#include <qvs/render/render_actions.h>
#include <qvs/render/renderer.h>
#include <qvs/render/view.h>

#include <GL/glew.h>

#include "element/structure_walk.h"

#include <array>
#include <ostream>
#include <unordered_map>

namespace {

/// The category that an element of the type counts in, -1 for none. Local transforms, structure
/// calls and application elements and primitives are counted apart.
int category_of(qvGraphicalElementType type) {
    // Types named here are settled before the range tests below, so a case wins over a range that
    // also holds it.
    switch (type) {
    case qvLINE_COLOUR:
    case qvLINE_STYLE:
    case qvLINE_WIDTH:
        return qvCONTAINS_LINE_ATTRIBUTE;
    case qvTEXTURE_FLAG:
    case qvTEXTURE_FLAG1:
    case qvTEXTURE_COORD_GEN:
    case qvTEXTURE_COORD_GEN1:
    case qvTEXTURE:
    case qvTEXTURE1:
        return qvCONTAINS_TEXTURE_ATTRIBUTE;
    case qvTRIANGLE_BLOCK_SHADING:
    case qvZBUFFER_FLAG:
        return qvCONTAINS_SHADE_ATTRIBUTE;
    case qvINTERIOR_STYLE:
    case qvPOLYGON_MODE:
    case qvSHADER_LANGUAGE_PROGRAM:
    case qvSURF_CHARACTERISTIC:
    case qvCURVE_APPROX:
    case qvSURF_DRAW_STYLE:
    case qvSURF_APPROX:
    case qvCOLOUR_APPROXIMATION_INDEX:
    case qvCAMERA_INDEX:
    case qvDRAW_QUALITY:
        return qvCONTAINS_OTHER_ATTRIBUTE;
    case qvLOCK_ATTRIBUTE:
    case qvUNLOCK_ATTRIBUTE:
        return qvCONTAINS_LOCK_ATTRIBUTE;
    case qvLINE:
    case qvPOLYLINE:
    case qvBOX2:
    case qvBOX3:
    case qvPOLYLINE3:
    case qvPOLYMARK3:
    case qvFLOAT_POLYLINE3:
    case qvFLOAT_POLYMARK3:
        return qvCONTAINS_LINE_PRIMITIVE;
    case qvCURVE:
    case qvCURVE_ON_SURF:
    case qvNURB_CURVE:
    case qvBEZ_CURVE:
    case qvCONIC_CURVE:
        return qvCONTAINS_CURVE_PRIMITIVE;
    case qvTEXT2D:
    case qvTEXT:
    case qvANNOTATION_TEXT:
        return qvCONTAINS_TEXT_PRIMITIVE;
    case qvMARKERS:
        return qvCONTAINS_MARKER_PRIMITIVE;
    case qvTRIANGLE_BLOCK:
        return qvCONTAINS_TRIANGLE_PRIMITIVE;
    case qvSURF:
    case qvFACE:
    case qvNURB_SURF:
    case qvBEZ_SURF:
        return qvCONTAINS_SURFACE_PRIMITIVE;
    default:
        break;
    }
    // These tests rely on the order of the enumeration: a type added between two ends is counted
    // in that category without a change here.
    if (type >= qvTEXTFONT_INDEX && type <= qvA_TEXT_STYLE)
        return qvCONTAINS_TEXT_ATTRIBUTE;
    if (type >= qvMARKER_TYPE && type <= qvMARKER_PRECISION)
        return qvCONTAINS_MARKER_ATTRIBUTE;
    if (type >= qvLIGHTSET_INDEX && type <= qvBACK_FACE_FLAG)
        return qvCONTAINS_SHADE_ATTRIBUTE;
    return -1;
}

// Indexed by category, so the order must follow the enumeration. print_counts skips a null name.
constexpr std::array<const char*, qvNUM_CONTENT_CATEGORIES> category_names = {
    "qvCONTAINS_APP_ELEMENT",
    "qvCONTAINS_APPLICATION_PRIMITIVE",
    "qvCONTAINS_LINE_ATTRIBUTE",
    "qvCONTAINS_LINE_WIDTH_ATTRIBUTE",
    "qvCONTAINS_TEXT_ATTRIBUTE",
    "qvCONTAINS_MARKER_ATTRIBUTE",
    "qvCONTAINS_SHADE_ATTRIBUTE",
    "qvCONTAINS_TEXTURE_ATTRIBUTE",
    "qvCONTAINS_OTHER_ATTRIBUTE",
    "qvCONTAINS_LOCK_ATTRIBUTE",
    "qvCONTAINS_STRUCTURE_CALL",
    "qvCONTAINS_LOCAL_TRANSFORM",
    nullptr,
    "qvCONTAINS_LINE_PRIMITIVE",
    "qvCONTAINS_CURVE_PRIMITIVE",
    "qvCONTAINS_TEXT_PRIMITIVE",
    "qvCONTAINS_MARKER_PRIMITIVE",
    "qvCONTAINS_TRIANGLE_PRIMITIVE",
    "qvCONTAINS_SURFACE_PRIMITIVE",
};

// The one kind of local transform that a list may contain: world coordinates, concatenated before
// the current matrix. Others are counted as non-standard and make can_make_displist refuse.
bool standard(const qvLocalTransform& transform) {
    return transform.coordinate_system() == qvLOCAL_TRANSFORM_COORD_SYS_WORLD &&
           transform.xform_type() == qvXFORM_PRE_CONCATENATE;
}

// Null when the renderer has no driver or one of another type. The type test is what permits the
// static cast.
qvGLDriver* gl_driver_of(qvRenderer& renderer) {
    qvDriver* driver = renderer.driver(-1);
    return driver && driver->type() == qvGL_DRIVER ? static_cast<qvGLDriver*>(driver) : nullptr;
}

/// The lists compiled from a structure, with the texture objects that they bind, kept until the
/// lists go.
class qvOGLCompiledList : public jxDisplist {
public:
    qvOGLCompiledList(intcoDList names, int share_id,
                      std::vector<std::shared_ptr<qvOGLTexObject>> textures)
        : jxDisplist(std::move(names), share_id), the_textures(std::move(textures)) {}

private:
    // A GL list refers to a texture by name alone, so these pointers keep the texture objects
    // alive for as long as it can be called.
    std::vector<std::shared_ptr<qvOGLTexObject>> the_textures;
};

/// The counts and cached points of each structure already met in one count, so that a structure
/// called from several places is walked once.
using CountMemo =
    std::unordered_map<const qvStructure*, std::pair<gsStructureToDispList::Counts, std::int32_t>>;

} // namespace

// The compiler

gsStructureToDispList::gsStructureToDispList(qvStructure* structure) : the_structure(structure) {
    // The reference keeps the structure alive for the compiler's lifetime; the destructor gives it
    // back.
    if (the_structure)
        the_structure->reference();
}

gsStructureToDispList::~gsStructureToDispList() {
    if (the_structure)
        the_structure->unreference();
}

int gsStructureToDispList::displist_enabled(qvRenderer& renderer) {
    const qvGLDriver* driver = gl_driver_of(renderer);
    // A share id of 0 turns lists off, since it names no group in which they could be found again.
    return driver && driver->displist_share_id() != 0 && renderer.ogl_displist_enabled();
}

// count_structure calls this for the two application types alone. The counts it gets are those of
// the structure being walked, not the running total.
void gsStructureToDispList::app_contains(qvStructure*, const qvGraphicalElement* element,
                                         std::int32_t* counts) const {
    if (element->type() == qvAPPLICATION_PRIMITIVE)
        ++counts[qvCONTAINS_APPLICATION_PRIMITIVE];
    else if (element->type() == qvAPP_ELEMENT)
        ++counts[qvCONTAINS_APP_ELEMENT];
}

bool gsStructureToDispList::expand_app_element(const qvGraphicalElement*,
                                               qvExpandAppElements mode) {
    return mode == 0;
}

namespace {

// Adds the counts of a structure, and of all that it calls, to the caller's totals. Its own are
// gathered apart first, so that the memo can hold them for the next call of the same structure.
void count_structure(qvStructure* structure, std::int32_t* counts, std::int32_t& npoints,
                     CountMemo& memo, const auto& app_contains) {
    // A network that calls itself is counted as deep as a renderer draws it.
    const qvWalkLevel<struct Count> level;
    // Only a client structure can be walked here. Another kind, or null, adds nothing.
    const auto* client = dynamic_cast<const qvClientStructure*>(structure);
    if (!client || !level.entered())
        return;
    // A structure with ten lines that is called from three places is walked once and adds thirty.
    if (const auto found = memo.find(structure); found != memo.end()) {
        for (int i = 0; i < qvNUM_CONTENT_CATEGORIES; ++i)
            counts[i] += found->second.first[i];
        npoints += found->second.second;
        return;
    }
    gsStructureToDispList::Counts own{};
    std::int32_t own_points = 0;
    qv_each_element(*client, [&](const qvGraphicalElement& element, int) {
        const qvGraphicalElementType type = element.type();
        if (type == qvSTRUCTURE_CALL) {
            ++own[qvCONTAINS_STRUCTURE_CALL];
            // The called structure adds to this one's counts, so what is stored covers the whole
            // network below it.
            if (qvStructure* called = qv_called_structure(&element))
                count_structure(called, own.data(), own_points, memo, app_contains);
        } else if (type == qvLOCAL_TRANSFORM) {
            ++own[qvCONTAINS_LOCAL_TRANSFORM];
            // A non-standard transform is counted in both categories, so the plain count is the
            // total of the two kinds.
            if (!standard(static_cast<const qvLocalTransform&>(element)))
                ++own[qvCONTAINS_NON_STANDARD_LOCAL_TRANSFORM];
        } else if (type == qvAPPLICATION_PRIMITIVE || type == qvAPP_ELEMENT) {
            app_contains(structure, &element, own.data());
        } else if (const int category = category_of(type); category >= 0) {
            ++own[category];
            // A line width counts twice, as a line attribute and by itself, because the structure
            // mask needs to know of widths alone.
            if (type == qvLINE_WIDTH)
                ++own[qvCONTAINS_LINE_WIDTH_ATTRIBUTE];
            if (category == qvCONTAINS_CURVE_PRIMITIVE) {
                int points = 0, found = 0;
                double low = 0, high = 0;
                // Only the number of points is used; the other three results are required by the
                // call and dropped.
                gsGraphicalStats::count_cached_data(&element, points, found, low, high);
                own_points += points;
            }
        }
    });
    // In a network that calls itself an inner level stores its counts first, and emplace then
    // leaves that entry as it is.
    memo.emplace(structure, std::pair(own, own_points));
    for (int i = 0; i < qvNUM_CONTENT_CATEGORIES; ++i)
        counts[i] += own[i];
    npoints += own_points;
}

} // namespace

void gsStructureToDispList::contains(qvStructure* structure, std::int32_t* counts,
                                     std::int32_t& npoints) const {
    std::fill(counts, counts + qvNUM_CONTENT_CATEGORIES, 0);
    npoints = 0;
    // The memo lasts for one count, so an edit made between two calls is seen.
    CountMemo memo;
    count_structure(structure, counts, npoints, memo,
                    [this](qvStructure* s, const qvGraphicalElement* e, std::int32_t* c) {
                        app_contains(s, e, c);
                    });
}

void gsStructureToDispList::contains(std::int32_t* counts) const {
    std::int32_t npoints = 0;
    contains(the_structure, counts, npoints);
}

const gsStructureToDispList::Counts& gsStructureToDispList::counts() {
    // The first query counts and later ones reuse the result, so edits after it do not show in the
    // answers below. create_app_element counts again for that reason.
    if (!the_counts_made) {
        contains(the_structure, the_counts.data(), the_npoints);
        the_counts_made = 1;
    }
    return the_counts;
}

// One non-standard transform anywhere in the network, called structures included, is enough to
// refuse. compile does not ask this itself.
int gsStructureToDispList::can_make_displist() {
    return counts()[qvCONTAINS_NON_STANDARD_LOCAL_TRANSFORM] == 0;
}
int gsStructureToDispList::contains_application_data() {
    return counts()[qvCONTAINS_APP_ELEMENT] > 0 || counts()[qvCONTAINS_APPLICATION_PRIMITIVE] > 0;
}
int gsStructureToDispList::contains_local_transform_data() {
    return counts()[qvCONTAINS_LOCAL_TRANSFORM] > 0;
}
int gsStructureToDispList::contains_non_standard_local_transform_data() {
    return counts()[qvCONTAINS_NON_STANDARD_LOCAL_TRANSFORM] > 0;
}
int gsStructureToDispList::contains_triangle_data() {
    // Surfaces count as triangle data too.
    return counts()[qvCONTAINS_TRIANGLE_PRIMITIVE] > 0 ||
           counts()[qvCONTAINS_SURFACE_PRIMITIVE] > 0;
}
std::int32_t gsStructureToDispList::npoints_in_cached_polylines() {
    // Called for its side effect: it fills the_npoints.
    counts();
    return the_npoints;
}

unsigned gsStructureToDispList::get_attrib_bitfield(const std::int32_t* counts) {
    // Text and markers need the same GL state as lines, so the three share one flag.
    const bool line = counts[qvCONTAINS_LINE_ATTRIBUTE] > 0 ||
                      counts[qvCONTAINS_TEXT_ATTRIBUTE] > 0 ||
                      counts[qvCONTAINS_MARKER_ATTRIBUTE] > 0;
    const bool shading =
        counts[qvCONTAINS_SHADE_ATTRIBUTE] > 0 || counts[qvCONTAINS_TEXTURE_ATTRIBUTE] > 0;
    const bool other = counts[qvCONTAINS_OTHER_ATTRIBUTE] > 0;
    const bool transform = counts[qvCONTAINS_LOCAL_TRANSFORM] > 0;
    // With more than two of the four kinds present, everything is saved. Lines and shading make
    // two and get a chosen mask; a local transform on top makes three. The constant cuts GL's
    // value to its low twenty bits.
    if (int(line) + int(shading) + int(other) + int(transform) > 2)
        return GL_ALL_ATTRIB_BITS & 0xFFFFFu;
    // Enables, lighting and the current colour are saved whatever the structure holds.
    unsigned mask = GL_ENABLE_BIT | GL_LIGHTING_BIT | GL_CURRENT_BIT;
    if (line)
        mask |= GL_COLOR_BUFFER_BIT;
    // draw reads this bit as well, to decide whether to save the modelview matrix. The full mask
    // above includes it.
    if (transform)
        mask |= GL_TRANSFORM_BIT;
    return mask;
}

unsigned gsStructureToDispList::get_qvs_structure_bitfield(const std::int32_t* counts) {
    unsigned mask = 0;
    // Markers and curves count as lines here, while text or a surface anywhere in the network
    // rules the line-only bit out.
    const bool lines = counts[qvCONTAINS_LINE_PRIMITIVE] > 0 ||
                       counts[qvCONTAINS_CURVE_PRIMITIVE] > 0 ||
                       counts[qvCONTAINS_MARKER_PRIMITIVE] > 0;
    if (lines && counts[qvCONTAINS_TEXT_PRIMITIVE] == 0 &&
        counts[qvCONTAINS_SURFACE_PRIMITIVE] == 0)
        mask |= QVS_ONLY_LINE_BIT;
    // draw passes this on as the request to restore the line width after the list.
    if (counts[qvCONTAINS_LINE_WIDTH_ATTRIBUTE] > 0)
        mask |= QVS_LINE_WIDTH_BIT;
    if (counts[qvCONTAINS_MARKER_PRIMITIVE] > 0)
        mask |= QVS_MARKER_BIT;
    if (counts[qvCONTAINS_LOCAL_TRANSFORM] > 0)
        mask |= QVS_LOCAL_TRANSFORM_BIT;
    return mask;
}

// Opens a list and makes the driver record into it. The driver keeps the pointer to the ids until
// end_make_displist takes it back, so they must outlive the compile.
void gsStructureToDispList::begin_make_displist(qvRenderer& renderer, intcoDList* ids,
                                                int push_modelling) {
    qvGLDriver* driver = gl_driver_of(renderer);
    if (!driver)
        return;
    const unsigned id = glGenLists(1);
    ids->push_front(int(id));
    glNewList(id, GL_COMPILE);
    driver->compiling_into(ids);
    // The driver forgets what it recorded of GL's state, so that it puts the settings the list
    // needs into the list instead of skipping those already made outside it.
    driver->sort_for_displist_line_drawing();
    // The pop in end_make_displist tests the same stored counts, so the two stay paired even if
    // drawing changes the structure. Callers must pass matching flags to both.
    if (push_modelling && contains_local_transform_data())
        driver->push_modelling_stack();
    // A block must not make its own list inside the open one. Not only the structure's own
    // blocks draw here: an application's element or callback may draw any block, so block lists
    // are off for every compile, which costs a flag.
    if (renderer.ogl_displist_enabled()) {
        renderer.enable_ogl_displist(0);
        // Remembers that lists were on, so that the end does not switch them on for a renderer
        // that had them off.
        the_triangle_lists_suspended = 1;
    }
}

void gsStructureToDispList::end_make_displist(qvRenderer& renderer, int pop_modelling) {
    qvGLDriver* driver = gl_driver_of(renderer);
    if (!driver)
        return;
    // The list is closed while the driver still has the ids; only then is the pointer taken away.
    driver->end_compiled_list();
    driver->compiling_into(nullptr);
    // What the driver recorded of GL's state while compiling was never done: forget it.
    driver->sort_for_displist_line_drawing();
    if (pop_modelling && contains_local_transform_data())
        driver->pop_modelling_stack();
    if (the_triangle_lists_suspended) {
        renderer.enable_ogl_displist(1);
        the_triangle_lists_suspended = 0;
    }
}

qvDispListAppElement* gsStructureToDispList::create_app_element(qvRenderer& renderer,
                                                                intcoDList* ids) {
    // Counted afresh: the traversal that filled the list may have changed the network.
    Counts made{};
    std::int32_t points = 0;
    contains(the_structure, made.data(), points);
    // Both masks come from the fresh counts, so they describe the network as it is after the
    // traversal.
    const unsigned push_mask = get_attrib_bitfield(made.data());
    const unsigned structure_mask = get_qvs_structure_bitfield(made.data());
    const giBox3 box = the_structure ? the_structure->bounding_box() : giBox3();
    qvGLDriver* driver = gl_driver_of(renderer);
    // The ids are moved into the list object, which leaves the caller's empty. The share id goes
    // with them so that draw can tell whether the names still mean these lists.
    auto* list = new qvOGLCompiledList(std::move(*ids), driver ? driver->displist_share_id() : 0,
                                       driver ? driver->take_compiled_textures()
                                              : std::vector<std::shared_ptr<qvOGLTexObject>>());
    auto* element = new qvDispListAppElement(list, box, push_mask, structure_mask);
    element->set_npoints_in_cached_polylines(points);
    return element;
}

qvDispListAppElement* gsStructureToDispList::compile(qvRenderer& renderer, qvView* view) {
    // Refusing before anything is touched means a null result leaves the renderer's state as it
    // was.
    if (!displist_enabled(renderer) || !the_structure)
        return nullptr;
    const qvCullingMode culling = renderer.culling_mode();
    // The list may be replayed under another view, so nothing may be left out because it is hidden
    // in this one. The mode is put back after the frame.
    if (culling != 0)
        renderer.set_culling_mode(qvCullingMode(0));
    if (view)
        view->begin();
    else
        renderer.begin();
    intcoDList ids;
    // Zero here and at the end leaves the modelling stack alone; draw saves the GL matrix when the
    // list is replayed.
    begin_make_displist(renderer, &ids, 0);
    renderer.execute_structure(the_structure);
    end_make_displist(renderer, 0);
    if (view)
        view->end();
    else
        renderer.end();
    if (culling != 0)
        renderer.set_culling_mode(culling);
    return create_app_element(renderer, &ids);
}

qvDispListAppElement* gsStructureToDispList::create(qvRenderer& renderer) {
    return compile(renderer, nullptr);
}

qvDispListAppElement* gsStructureToDispList::create(qvView& view) {
    // A view without a renderer gives null, as a failed compile does.
    return view.renderer() ? compile(*view.renderer(), &view) : nullptr;
}

namespace {

void replace_contents(qvStructure* target, qvStructure* source, qvDispListAppElement* element) {
    // The source may be the target itself; the element is made before anything is removed.
    if (target == source && !element)
        return;
    // Emptying the target may drop the last reference to the source, for instance when the target
    // calls it, so it is held until its elements are copied.
    const qvHandle<qvStructure> held = source;
    const int n = target->nelements();
    // The range is inclusive, so an empty target has none to remove.
    if (n > 0)
        target->remove_range(0, n - 1);
    // Without a list the target gets the source's own elements as a shallow copy, so it still
    // draws the same things.
    if (element)
        target->add(element);
    else
        target->copy_elements(qvSTRUCTURE_COPY_SHALLOW, source, 0, source->nelements());
}

} // namespace

void gsStructureToDispList::create(qvRenderer& renderer, qvStructure* target, qvExpandAppElements) {
    if (target && the_structure)
        replace_contents(target, the_structure, create(renderer));
}

void gsStructureToDispList::create(qvView& view, qvStructure* target, qvExpandAppElements) {
    if (target && the_structure)
        replace_contents(target, the_structure, create(view));
}

void gsStructureToDispList::print_counts(std::ostream& out, const std::int32_t* counts) {
    out << "gsStructureToDispList::print_counts() {\n";
    for (int i = 0; i < qvNUM_CONTENT_CATEGORIES; ++i)
        if (category_names[i])
            out << "counts[" << category_names[i] << "] = " << counts[i] << '\n';
    out << "}\n";
}

void gsStructureToDispList::print_qvs_structure_bitfield(std::ostream& out, unsigned mask) {
    // Tests one bit of the captured mask and prints its name with the result.
    const auto bit = [&out, mask](const char* name, unsigned which) {
        out << name << ' ' << ((mask & which) ? "set" : "unset") << '\n';
    };
    out << "print_qvs_structure_bitfield() {\n";
    bit("QVS_ONLY_LINE_BIT", QVS_ONLY_LINE_BIT);
    bit("QVS_LINE_WIDTH_BIT", QVS_LINE_WIDTH_BIT);
    bit("QVS_MARKER_BIT", QVS_MARKER_BIT);
    bit("QVS_LOCAL_TRANSFORM_BIT", QVS_LOCAL_TRANSFORM_BIT);
    out << "}\n";
}

// The element that replays a list

qvDispListAppElement::qvDispListAppElement(jxDisplist* list, const giBox3& box, unsigned push_mask,
                                           unsigned structure_mask)
    : the_list(list), the_push_mask(push_mask), the_structure_mask(structure_mask), the_box(box) {}

// The element owns its list, and deleting that also lets go of the textures kept with it.
qvDispListAppElement::~qvDispListAppElement() {
    delete_displist();
}

void qvDispListAppElement::delete_displist() {
    jx_delete_displist(&the_list);
}

void qvDispListAppElement::draw(qvRenderer* renderer) const {
    if (!the_list || !renderer)
        return;
    qvGLDriver* driver = gl_driver_of(*renderer);
    // Another share group, or one that lost every context since, has other lists under the names.
    if (!driver || !the_list->live_in(driver->displist_share_id()))
        return;
    // Line-only lists save their state through the driver's start and end pair instead of the push
    // mask. The same test must pick both ends, or GL's attribute stack loses its balance.
    const bool only_lines = (the_structure_mask & QVS_ONLY_LINE_BIT) != 0;
    const int restore_width = (the_structure_mask & QVS_LINE_WIDTH_BIT) ? 1 : 0;
    // Filled by the start call and handed back unchanged to the end call, which restores from
    // them.
    gsColour colour;
    double width = 0;
    int lights_on = 0;
    if (only_lines)
        driver->display_list_line_draw_start(restore_width, colour, width, lights_on);
    else if (the_push_mask != 0)
        glPushAttrib(the_push_mask);
    // Whatever the masks say, the line style, width and material that the list sets must not
    // stay for what is drawn next: the driver believes they are as before.
    glPushAttrib(GL_LINE_BIT | GL_LIGHTING_BIT);
    // The list switches lights on and off; what they are is the calling frame's.
    driver->define_lights_for_list();
    // The matrix stack is not part of what glPushAttrib saves, so the bit in the mask calls for a
    // separate push.
    const bool transform = (the_push_mask & GL_TRANSFORM_BIT) != 0;
    if (transform) {
        glMatrixMode(GL_MODELVIEW);
        glPushMatrix();
    }
    glCallList(the_list->root_displist_id());
    if (transform) {
        // The list may leave another matrix mode selected, and the pop must reach the stack that
        // was pushed.
        glMatrixMode(GL_MODELVIEW);
        glPopMatrix();
    }
    // Undoes the line and lighting push. Saves are undone in reverse order: matrix, this, then the
    // outer one.
    glPopAttrib();
    if (only_lines)
        driver->display_list_line_draw_end(restore_width, colour, width, lights_on);
    else if (the_push_mask != 0)
        glPopAttrib();
    // The list changed GL without going through the driver, so it is told that its record of the
    // state may no longer hold.
    qvGLDriver::gl_touch_state();
}

void qvDispListAppElement::print(std::ostream& out) const {
    qvPrintFrame frame(out, "qvDispListAppElement");
    // The list is printed as an address; its contents are not looked at, so a null list prints
    // too.
    frame.line("  jxDispList is ", static_cast<const void*>(the_list))
        .line("  push attributes mask is ", the_push_mask)
        .line("  qvs mask is ", the_structure_mask)
        .line("  npoints_in_cached_polylines is ", the_npoints);
    qvApplicationPrimitive::print(out);
}
