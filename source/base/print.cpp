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

qvPrintFrame::qvPrintFrame(std::ostream& out, std::string_view name)
    : the_out(out), the_format(out) {
    line(name, " {");
}

qvPrintFrame::qvPrintFrame(std::ostream& out, std::string_view name, const qvBase& object)
    : qvPrintFrame(out, name) {
    object.print(out);
}

qvPrintFrame::~qvPrintFrame() {
    line('}');
}
