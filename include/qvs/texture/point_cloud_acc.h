#pragma once

/// \file
/// Accessors that hand the points of a cloud to a driver in batches of floats, ready for a
/// vertex buffer, without the cloud keeping a copy of them.

#include <qvs/base/bit_array.h>
#include <qvs/base/counted_pointer.h>
#include <qvs/base/handle.h>
#include <qvs/base/rgb.h>
#include <qvs/platform/geometry/point_array.h>
#include <qvs/platform/geometry/xform.h>
#include <qvs/texture/image.h>

#include <array>
#include <cstdint>
#include <memory>

/// Delivers the points of a cloud. A pass is `reset`, then `next_points` until it returns 0; after
/// each call `vertices()`, and where the `got_` queries say so `normals()` and `colours()`, hold
/// the batch, until the next call. Shared through `gsPrf`, so every operation is const.
class gsPointCloudAcc {
public:
    virtual ~gsPointCloudAcc() = default;

    /// Changes whenever the points change, so that a driver knows to rebuild its buffers.
    virtual int generation_idx() const = 0;
    /// The box around all the points.
    virtual giBox3 box() const = 0;
    virtual int got_point_normals() const = 0;
    virtual int got_point_colours() const = 0;
    /// Starts a pass; `colour` is for the points that have none of their own.
    virtual void reset(const gsRGB& colour) const = 0;
    /// Fills the next batch and returns its number of points; 0 once the pass is over.
    virtual int next_points() const = 0;
    /// x, y, z of each point of the batch.
    virtual const float* vertices() const = 0;
    /// Three floats for each point of the batch.
    virtual const float* normals() const = 0;
    /// Red, green and blue bytes for each point of the batch.
    virtual const unsigned char* colours() const = 0;
    /// Whether the cloud is hit by the aperture `box` under `xform`; `near` and `far` are for the
    /// hit's depth. Nothing is hit here.
    virtual int pick(const giXform3& xform, const giBox2& box, giPoint3& near, giPoint3& far) const;

protected:
    gsPointCloudAcc() = default;
};

/// The points, normals and colours of containers that the application keeps, batch by batch,
/// with the selected points in a colour of their own. The containers must outlive the accessor;
/// after changing them the application calls `increment_generation_index`. The containers stamp
/// their changes, however they are made, so the generation follows those too.
class gsContainerPointCloudAcc : public gsPointCloudAcc {
public:
    /// Asked whether the cloud `id` is hit by an aperture.
    using PickFunction = int (*)(int id, const giXform3& xform, const giBox2& box);

    /// `normals`, `colours`, `pick` and the selection may be null; a batch has at least one
    /// point.
    gsContainerPointCloudAcc(int id, const giBoxArrPoint3* points, const giNormArr* normals,
                             const giColourcoPageArr* colours, PickFunction pick,
                             gsPrf<gsFlagSet> selection, const gsRGB& selection_colour,
                             int batch_size);

    int id() const { return the_id; }
    void increment_generation_index() { ++the_generation; }

    /// The application's count, and one more for each change of the containers seen.
    int generation_idx() const override;
    /// The points' cached box.
    giBox3 box() const override;
    int got_point_normals() const override { return the_normals != nullptr; }
    /// With a colour container, or a selection that holds a point.
    int got_point_colours() const override;
    void reset(const gsRGB& colour) const override;
    int next_points() const override;
    const float* vertices() const override { return the_vertex_buffer.get(); }
    const float* normals() const override { return the_normal_buffer.get(); }
    const unsigned char* colours() const override { return the_colour_buffer.get(); }
    /// What the pick function says; 0 without one. `near` and `far` are not written.
    int pick(const giXform3& xform, const giBox2& box, giPoint3& near,
             giPoint3& far) const override;

private:
    int num_points() const { return the_points ? the_points->size() : 0; }
    giColour colour_of(int point) const;
    /// The versions of the containers, 0 for those that are missing.
    std::array<std::uint64_t, 3> stamps() const;

    int the_id;
    const giBoxArrPoint3* the_points;
    const giNormArr* the_normals;
    const giColourcoPageArr* the_colours;
    PickFunction the_pick;
    mutable gsRGB the_pass_colour;
    mutable std::unique_ptr<float[]> the_vertex_buffer, the_normal_buffer;
    mutable std::unique_ptr<unsigned char[]> the_colour_buffer;
    gsPrf<gsFlagSet> the_selection;
    gsRGB the_selection_colour;
    int the_batch_size;
    mutable int the_num_batches = 0;
    mutable int the_current_batch = -1;
    int the_generation = 0;
    mutable std::array<std::uint64_t, 3> the_stamps{};
    mutable int the_changes_seen = 0;
};

/// A grid of w by h points over the x-y extent of a box, one for each pixel of an image and one
/// image row a batch, coloured by the image. Their heights follow ripples that run out from the
/// centre, three between the centre and a corner, and stay within the box's z extent.
class gsImagePointCloudAcc : public gsPointCloudAcc {
public:
    /// Holds a reference on the image, which must not be null.
    gsImagePointCloudAcc(qvVellImage* image, const giBox3& box, int colours, int normals);

    /// The centre of the cell of pixel `i`, counted row after row.
    giPoint3 vertex(int i) const;
    /// The centres of the cells of a column and of a row.
    double get_col_x(int col) const;
    double get_row_y(int row) const;
    /// The height of a pixel's point, and the normal that goes with it.
    double get_pixel_z(int col, int row, giVector3& normal) const;

    /// 0 until the colours of the image's pixels change, however they were changed, and then
    /// one more for each change seen.
    int generation_idx() const override;
    giBox3 box() const override;
    int got_point_normals() const override { return the_normals_flag; }
    int got_point_colours() const override { return the_colours_flag; }
    /// The colour is not used.
    void reset(const gsRGB& colour) const override;
    int next_points() const override;
    const float* vertices() const override { return the_vertex_buffer.get(); }
    const float* normals() const override { return the_normal_buffer.get(); }
    const unsigned char* colours() const override { return the_colour_buffer.get(); }

protected:
    /// The ripple height at a pixel of a w by h grid over the heights z0 to z0 + zlength.
    static float get_z(int col, int row, int width, int height, double z0, double zlength,
                       giVector3& normal);

private:
    int width() const { return the_image->width(); }
    int height() const { return the_image->height(); }
    /// The stamp of the pixels, when the points take their colours.
    std::uint64_t pixels_version() const;

    qvHandle<qvVellImage> the_image;
    giPoint3 the_min;
    double the_lengths[3];
    int the_normals_flag, the_colours_flag;
    mutable int the_current_row = -1;
    mutable std::uint64_t the_pixels_version = 0;
    mutable int the_generation = 0;
    std::unique_ptr<float[]> the_vertex_buffer, the_normal_buffer;
    std::unique_ptr<unsigned char[]> the_colour_buffer;
};
