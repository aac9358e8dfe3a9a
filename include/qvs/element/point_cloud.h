#pragma once

#include <qvs/base/counted_pointer.h>
#include <qvs/element/graphical_element.h>

class gsPointCloudAcc;
class jxVBO;
class qvGLDriver;

/// A set of points that an accessor delivers. Copies share the accessor; the vertex buffer that
/// the OpenGL driver builds for drawing stays with the element that it was built for.
class qvPointCloud : public qvPrimitiveOf<qvPointCloud, qvPOINT_CLOUD, qvSURF_PRIMITIVE> {
public:
    explicit qvPointCloud(gsPrf<gsPointCloudAcc> accessor) : the_accessor(std::move(accessor)) {}
    /// Shares the accessor, without the vertex buffer.
    qvPointCloud(const qvPointCloud& other)
        : qvPrimitiveOf(other), the_accessor(other.the_accessor) {}
    /// Releases the vertex buffer.
    ~qvPointCloud() override;

    /// A new share of the accessor.
    gsPrf<gsPointCloudAcc> acc() const { return the_accessor; }
    /// Null until the OpenGL driver stores one.
    jxVBO* vbo() const { return the_vbo; }
    /// Releases the vertex buffer, whose GL buffers go once their share group is current.
    void delete_vbo() const;

    /// The accessor's box; empty without an accessor.
    giBox3 bounding_box() const override;

    /// Writes nothing.
    void draw(qvRenderer* renderer) const override;
    void print(std::ostream&) const override {}

protected:
    friend class qvGLDriver;
    /// The OpenGL driver stores its vertex buffer here, also in a cloud that it only reads.
    void vbo(jxVBO* buffer) const { the_vbo = buffer; }

private:
    gsPrf<gsPointCloudAcc> the_accessor;
    mutable jxVBO* the_vbo = nullptr;
};
