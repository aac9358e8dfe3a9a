#include <qvs/element/polyline_cache.h>

#include <qvs/base/print.h>

void qvPolylineCache::print(std::ostream& out, qvPrintFrame& frame) const {
    frame.field("the_polyline ", static_cast<const void*>(the_polyline.get()));
    if (the_polyline)
        out << *the_polyline;
    frame.field("the_tolerance ", the_tolerance)
        .field("the_lowest_tolerance ", the_lowest_tolerance);
}
