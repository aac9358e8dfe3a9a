#pragma once

#include <qvs/platform/mesh/tri_features.h>

#include <utility>
#include <vector>

/// The cube from (0, 0, 0) to (1, 1, 1): eight nodes, and two triangles facing out for each side.
giTriBlock cube_mesh();

/// Unit squares in the plane z = 0, from the origin, facing +z. Each row is one strip.
giTriBlock grid_mesh(int columns, int rows);

/// The sum of the areas of the triangles.
double area(const giTriBlock& mesh);

/// The edges that only one triangle has, as the node numbers of their ends, in the triangles'
/// order: a mesh's boundary. An edge that more than two triangles share fails the test. With
/// `by_place`, nodes at the same place count as one, so that a pole or a seam closes a mesh.
std::vector<std::pair<int, int>> free_edges(const giTriBlock& mesh, bool by_place = false);

/// Links the triangles that run along an edge in opposite directions.
pmLinkArr links_of(const giTriArr& triangles);

/// A closed tower turned about the y axis, 1.6 across and from y = -1 to 1.2: a flat foot, a wall
/// with four square collars, a rounded bead and a dome. Each flat or round piece of the profile has
/// nodes of its own, so the normals break at the collars' corners: seen from above and aside, the
/// tower shows creases, and collars that hide parts of the wall behind them. `slices` steps go
/// round; the profile has 24 x `steps` steps up, so the tower has 48 x slices x steps triangles,
/// wound to face out, with unit node normals.
giTriBlock tower_mesh(int slices, int steps);
