/*
 * Holds a program-wide verbosity flag and frames printed objects between an opening line and a
 * closing brace.
 */
#include <qvs/base/print.h>

namespace {

int verbose_printing = 1;

} // namespace

int qvSprint_verbose() {
    return verbose_printing;
}

void qvSprint_verbose(int on) {
    verbose_printing = on;
}

qvPrintFrame::qvPrintFrame(std::ostream& out, std::string_view name, std::string_view opening)
    : the_out(out), the_format(out) {
    line(name, opening);
}

qvPrintFrame::qvPrintFrame(std::ostream& out, std::string_view name, const qvBase& object,
                           std::string_view opening)
    : qvPrintFrame(out, name, opening) {
    // The delegated constructor has finished, so the brace is printed even if this call throws.
    object.print(out);
}

qvPrintFrame::~qvPrintFrame() {
    line('}');
}
