/*
 * Keeps the callbacks and switches that an application sets for the whole process. They are plain
 * variables outside the shared state, so opening and closing the library does not reset them. The
 * line heap and the verbose switch are kept elsewhere and only passed on here.
 */
#include <qvs/system/system.h>

#include <qvs/base/print.h>
#include <qvs/element/line.h>

namespace {

// Null stands for no callback, and each call function tests for it first.
qvS::TessellationFailureCallback the_tess_failure_callback = nullptr;
qvS::TessellationOkCallback the_tess_ok_callback = nullptr;
qvS::ApplicationDataPrintCallback the_app_data_print_callback = nullptr;

int the_share_text_font_table = 0;
// Off at the start; `qvS::invalid` checks triangle blocks only while it is not 0.
int the_assert_triangle_block_validity_flag = 0;

} // namespace

wmoAllocator* qvS::line_heap() {
    // The heap is created when the shared state is built and deleted when it is released, so the
    // pointer is of use only in between.
    return qvLine::heap();
}

void qvS::set_tessellation_failure_callback(TessellationFailureCallback callback) {
    the_tess_failure_callback = callback;
}

void qvS::call_tessellation_failure_callback(const qvGraphicalElement& element) {
    // A callback takes the place of the error report: with one set, `qvSerr` is not called here.
    if (the_tess_failure_callback)
        the_tess_failure_callback(element);
    else
        qvSerr(qvERR_TESSELLATION_FAILED);
}

void qvS::set_tessellation_ok_callback(TessellationOkCallback callback) {
    the_tess_ok_callback = callback;
}

void qvS::call_tessellation_ok_callback(const qvGraphicalElement& element, giTriBlock& mesh) {
    // The mesh is passed without const, so the callback may change it. Without a callback a
    // success goes unreported.
    if (the_tess_ok_callback)
        the_tess_ok_callback(element, mesh);
}

void qvS::set_application_data_print_callback(ApplicationDataPrintCallback callback) {
    the_app_data_print_callback = callback;
}

void qvS::call_application_data_print_callback(std::ostream& out, const qvApplicationData& data) {
    if (the_app_data_print_callback)
        the_app_data_print_callback(out, data);
}

int qvS::share_text_font_table() {
    return the_share_text_font_table;
}

void qvS::share_text_font_table(int on) {
    // The value is kept as given, so the getter returns the same number and not just 0 or 1.
    the_share_text_font_table = on;
}

int qvS::assert_triangle_block_validity() {
    return the_assert_triangle_block_validity_flag;
}

void qvS::assert_triangle_block_validity(int on) {
    the_assert_triangle_block_validity_flag = on;
}

int qvS::print_verbose() {
    return qvSprint_verbose();
}

void qvS::print_verbose(int on) {
    qvSprint_verbose(on);
}
