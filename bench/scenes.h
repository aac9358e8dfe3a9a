#pragma once

// The benchmark's scenes as networks of the library, and the renderers that draw and pick them:
// every frame 1024 by 1024 pixels, a parallel view of -1 to 1, one light, Gouraud shading and the
// z-buffer.

#include "shapes.h"
#include "support/lit_root.h"

#include <qvs/platform/window/gl_window.h>

#include <memory>
#include <span>
#include <vector>

/// Whether a renderer's blocks are compiled into GL display lists.
enum class Lists { off, on };

/// A renderer on the OpenGL driver, drawing into an off-screen context whose group shares display
/// lists, so that they can be asked for.
class LibraryGL {
public:
    LibraryGL();
    ~LibraryGL();
    LibraryGL(const LibraryGL&) = delete;
    LibraryGL& operator=(const LibraryGL&) = delete;

    int ok() const { return the_canvas.ok(); }
    void lists(Lists on) { the_renderer->enable_ogl_displist(on == Lists::on); }
    /// Erases, draws the network, and waits for GL to finish.
    void frame(qvStructure* root);
    Picture picture();
    qvRenderer& renderer() const { return *the_renderer; }

private:
    jxPixelBuffer the_canvas;
    jxWindowWX the_window;
    qvHandle<qvWidgetWindow> the_widget;
    qvHandle<qvRenderer> the_renderer;
};

/// A renderer on the software image driver.
class LibraryImage {
public:
    LibraryImage();
    void frame(qvStructure* root);
    Picture picture();

private:
    qvHandle<qvTestWindow> the_window;
    qvHandle<qvRenderer> the_renderer;
};

/// A renderer that picks in software, with everything pickable.
class LibraryPicker {
public:
    LibraryPicker();
    /// The number of paths that a `pick_all` through a 5-pixel aperture about the window pixel
    /// finds.
    int pick(qvStructure* root, const giPoint2& where);

private:
    qvHandle<qvTestWindow> the_window;
    qvHandle<qvRenderer> the_renderer;
};

/// The mesh as one triangle block, taken over; its display list is allowed.
qvHandle<qvClientStructure> mesh_network(giTriBlock* mesh);

/// One structure of a torus of 48 triangles, called by a structure for each part of a grid, which
/// places it and gives it a colour; `zones` gives each part a zone box about its torus.
qvHandle<qvClientStructure> assembly_network(int columns, int rows, bool zones);

/// The grid of the flat-shaded parts.
constexpr int flat_part_columns = 50;
constexpr int flat_part_rows = 40;

/// The flat-shaded parts: one distinct triangle block for each, with the lit settings, each in a
/// structure of its own that places it and gives it a colour.
qvHandle<qvClientStructure> flat_parts_network(const std::vector<giTriBlock>& shapes,
                                               std::span<const giPoint3> centres);

/// The polylines, unlit, in one colour.
qvHandle<qvClientStructure> lines_network(const std::vector<std::vector<giPoint3>>& lines);

/// The points with their colours, unlit, a pixel each. The cloud must outlive the network.
qvHandle<qvClientStructure> cloud_network(const Cloud& cloud);

/// The radii of an assembly's torus.
constexpr double part_big_radius = 0.003;
constexpr double part_tube_radius = 0.0015;
