#include <qvs/platform/utility/report.h>

#include <iostream>

void ut_report_assertion(std::string_view what) {
    std::cerr << "Assertion failed: " << what << '\n';
}
