/*
 * Derives the depth limit of walks from the renderer's stack depth.
 */
#include "element/structure_walk.h"

#include <qvs/render/renderer.h>

int qv_network_depth_limit() {
    return qvRenderer::max_stack_depth() - 1;
}
