/*
 * Holds one counter for each name in qv_counted_classes, all starting at zero.
 */
#include <qvs/base/instance_counter.h>

constinit int qv_instance_counts[std::size(qv_counted_classes)] = {};
