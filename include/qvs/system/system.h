#pragma once

#include <qvs/base/array.h>
#include <qvs/base/break_check.h>
#include <qvs/base/close_functions.h>
#include <qvs/base/error.h>
#include <qvs/base/instance_counter.h>
#include <qvs/base/system_enums.h>
#include <qvs/platform/container/dyn_arr.h>

#include <iosfwd>

class giPoint2;
class giTriBlock;
class jxWindow;
class qvApplicationData;
class qvElementStore;
class gsLineFount;
class qvAttributeArray;
class qvGraphicalElement;
class qvImage;
class qvMarkerFont;
class qvReflectanceMapHandler;
class qvTable;
class qvRenderer;
class qvTextFont;
class qvTriangleBlock;
class qvView;
class qvWindow;
class utString;
class wmoAllocator;

/// Opens the library by making a `qvS`. The one from an earlier call that was not closed is
/// forgotten, and keeps the shared state alive for good.
void qvSopen();

/// Destroys the `qvS` of the latest `qvSopen`, if there is one, and calls `qvS::print_debug`.
void qvSclose();

/// What the whole library shares. An object of this class only says that the library is in use:
/// the first one builds the shared state, and the last one to go releases it.
///
/// Flags and callbacks last across a close, except that building the shared state restores the
/// default error function and break checker.
class qvS {
public:
    QV_COUNT_INSTANCES(qvS);

    qvS();
    qvS(const qvS&) = delete;
    qvS& operator=(const qvS&) = delete;
    ~qvS();

    /// The number of live `qvS` objects.
    static const int& count;

    /// Has a function called once, newest first, just before the shared state is released.
    static void add_close_function(qvCloseFunction function) { qv_add_close_function(function); }

    // The lists of renderers and views. They hold no references, and without the shared state they
    // are empty.

    /// Walks a list: `for (auto it = qvS::view_it(); ++it;)`, with `it()` the entry.
    template <class Object>
    using Iterator = gsArrIterator<coDynArr<Object*>, Object* const>;

    /// Insert after the list's cursor and move it there.
    static void add(qvRenderer* renderer);
    static void add(qvView* view);
    static void add_top(qvRenderer* renderer);
    static void add_top(qvView* view);
    static void add_bottom(qvRenderer* renderer);
    static void add_bottom(qvView* view);
    /// Remove the first occurrence, if there is one.
    static void remove(qvRenderer* renderer);
    static void remove(qvView* view);

    static Iterator<qvRenderer> renderer_it();
    static Iterator<qvView> view_it();

    static int number_views();
    /// The index of the view, or -1.
    static int find_view(qvView* view);
    /// Move the cursor of the view list and return whether it is on a view.
    static int ith_view(int index);
    static int next_view();
    /// The view under the cursor, or null.
    static qvView* read_view();

    /// The first listed renderer that draws to the window, or null. A renderer whose OpenGL
    /// driver draws into a framebuffer object is passed over, unless its driver at index 2 draws
    /// to the window.
    static qvRenderer* find(qvWindow* window);
    /// The same for a window of the window system, which is wrapped for the comparison.
    static qvRenderer* find(jxWindow* window);
    /// The first listed view of the renderer whose viewport holds the point, in device
    /// coordinates, or null.
    static qvView* find_view(qvRenderer* renderer, const giPoint2& point);
    /// `find` for the window, then the view of that renderer at the point.
    static qvView* find_view(qvWindow* window, const giPoint2& point);
    static qvView* find_view(jxWindow* window, const giPoint2& point);
    /// Appends every listed view of the renderer, in the order of the list.
    static void find_views(const qvRenderer& renderer, coDynArr<qvView*>& views);

    /// The image of textures that have none: 2 by 2, black at (0, 0) and (1, 1), white elsewhere.
    /// Null while the library is closed.
    static qvImage* default_texture_image();

    // Errors and breaks; see <qvs/base/error.h> and <qvs/base/break_check.h>

    /// The code of the last error.
    static constexpr int& ier = qv_last_error;
    static void err(int code) { qvSerr(code); }
    static const char* errorstring(int code) { return qv_error_message(code); }
    static void errorstring(int code, char* buffer, int size, int* length) {
        qv_error_message(code, buffer, size, length);
    }
    /// Null installs the default, which prints to standard output.
    static void seterrfunc(qvErrorFunction function) { qv_set_error_function(function); }
    static qvErrorFunction queryerrfunc() { return qv_error_function(); }

    /// Null installs the default, which never asks for a break.
    static void set_break_checker(qvBreakChecker checker) { qv_set_break_checker(checker); }
    static int break_check() { return qv_break_check(); }

    // The application's callbacks; null removes one

    using TessellationFailureCallback = void (*)(const qvGraphicalElement& element);
    static void set_tessellation_failure_callback(TessellationFailureCallback callback);
    /// Reports error 2820 when there is no callback.
    static void call_tessellation_failure_callback(const qvGraphicalElement& element);

    using TessellationOkCallback = void (*)(const qvGraphicalElement& element, giTriBlock& mesh);
    static void set_tessellation_ok_callback(TessellationOkCallback callback);
    static void call_tessellation_ok_callback(const qvGraphicalElement& element, giTriBlock& mesh);

    using ApplicationDataPrintCallback = void (*)(std::ostream& out, const qvApplicationData& data);
    static void set_application_data_print_callback(ApplicationDataPrintCallback callback);
    static void call_application_data_print_callback(std::ostream& out,
                                                     const qvApplicationData& data);

    // Shared objects, null while the library is closed

    /// The index of the element types.
    static qvElementStore* element_store();
    /// The number of attribute types in the element store.
    static int max_attributes();

    /// The default of every attribute type, which the system holds; null while no `qvS` exists.
    static qvAttributeArray* attribute_array();

    /// The six software line styles, from solid to centre line, shared by every software driver.
    static gsLineFount* software_line_fount();

    /// The text font table, empty while the library is closed. Entry 0 is the built-in stroke
    /// font, and entries may be empty. Reads a stroke font into an entry, as for `qvTextFont`.
    static void set_text_font(std::istream& in, int index);
    /// Holds the font, which may be null, at the entry, first adding empty entries up to it. A
    /// negative index means entry 0.
    static void set_text_font(qvTextFont* font, int index);
    /// Null for an empty entry and for an index outside the table.
    static qvTextFont* text_font(int index);
    /// The number of entries, empty ones included.
    static int ntext_font();
    /// The table itself, which renderers share when `share_text_font_table` is on; null while the
    /// library is closed.
    static qvTable* text_font_table();
    /// Replaces the marker font of the software drivers by one read from stroke-font text.
    static void set_marker_font(std::istream& in);
    /// The built-in marker font unless it was replaced.
    static qvMarkerFont* marker_font();

    /// The cache that lends reflectance maps to shading: at most four diffuse and four specular
    /// maps of 129 by 129 cells.
    static qvReflectanceMapHandler* reflectance_map_handler();

    // Settings

    /// Whether renderers made from now on use the system's font table instead of their own.
    static int share_text_font_table();
    static void share_text_font_table(int on);

    /// The heap of fixed blocks that line elements come from, or null while there is none.
    static wmoAllocator* line_heap();

    /// Whether triangle blocks are checked for wasted memory.
    static int assert_triangle_block_validity();
    static void assert_triangle_block_validity(int on);
    /// 0 while that check is off, else `excess_memory_use`.
    static int invalid(const qvTriangleBlock& block);
    /// 1 when the block lacks node positions or triangles, or when the capacity of its node array
    /// exceeds the power of 2 nearest to it, halved for as long as the half still holds the nodes.
    static int excess_memory_use(const qvTriangleBlock& block);

    /// Whether `print` functions label their fields.
    static int print_verbose();
    static void print_verbose(int on);

    // Debugging

    /// Both report error 2530 for a flag that does not exist.
    static int debug_flag(qvDebugFlagType flag);
    static void debug_flag(qvDebugFlagType flag, int value);

    /// Prints the leak report to standard output, once for each debug flag that is set.
    static void print_debug();

    /// Dumps the system, and the objects that it knows down to `depth` levels.
    static void print(std::ostream& out, int depth);

    /// Replaces `text` by a few words on the element, for the structure dump: the values of a
    /// colour, a line width, point and triangle counts, a label's value, a locked type, an owner
    /// or a class name. Empty for the other types.
    static void get_element_info(const qvGraphicalElement& element, utString& text);
};
