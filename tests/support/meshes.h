#pragma once

#include <qvs/platform/mesh/tri_features.h>

/// The cube from (0, 0, 0) to (1, 1, 1): eight nodes, and two triangles facing out for each side.
giTriBlock cube_mesh();

/// Unit squares in the plane z = 0, from the origin, facing +z. Each row is one strip.
giTriBlock grid_mesh(int columns, int rows);

/// The sum of the areas of the triangles.
double area(const giTriBlock& mesh);

/// Links the triangles that run along an edge in opposite directions.
pmLinkArr links_of(const giTriArr& triangles);
