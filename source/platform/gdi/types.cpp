#include <qvs/platform/gdi/types.h>

#include "fail.h"

namespace {

// No threads share the layer, so plain counters do.
int last_error = gdNO_ERROR;
int live_objects = 0;

} // namespace

void gd_fail(int code) {
    last_error = code;
}

int gd_last_error() {
    return last_error;
}

gdObject::gdObject() {
    ++live_objects;
}
gdObject::gdObject(const gdObject&) {
    ++live_objects;
}
gdObject::~gdObject() {
    --live_objects;
}
int gdObject::live() {
    return live_objects;
}
