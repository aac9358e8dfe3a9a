#pragma once

#include <qvs/base/base.h>
#include <qvs/base/shading_enums.h>
#include <qvs/platform/container/page_arr.h>
#include <qvs/platform/geometry/range.h>
#include <qvs/platform/geometry/tri_block.h>

#include <iosfwd>

/// The thickness of each node of a triangle block, which applications attach as the feature
/// `gsThicknessFeature`. A node without a thickness holds the largest double, which never enters
/// the range. Every change goes through a member, which marks the version.
class gsThicknessArr {
public:
    static constexpr double unset = DBL_MAX;

    /// Empty, with an invalid range.
    gsThicknessArr() = default;
    gsThicknessArr(utCopy, const gsThicknessArr& other) : gsThicknessArr(other) {}

    /// Grows the array as far as `i`, with nodes that have no thickness, and widens the range to
    /// take `value`, unless the range was made invalid while the array held values.
    void set(int i, const double& value);
    double get(int i) const { return the_values[i]; }
    int size() const { return the_values.size(); }

    const mlRange& range() const { return the_range; }
    /// Makes the range exact again, after values were overwritten or the range was replaced.
    void compute_range();
    void set_range(const mlRange& range) {
        the_version.changed();
        the_range = range;
    }

    /// The stamp of the values and the range, which changes with every change of them.
    const coVersion& version() const { return the_version; }

private:
    coPageArr<double> the_values;
    mlRange the_range;
    coVersion the_version;
};

/// Walks the values of a thickness array in index order: `for (gsThicknessArrIterator it(&a);
/// ++it;)`.
class gsThicknessArrIterator {
public:
    explicit gsThicknessArrIterator(const gsThicknessArr* array) : the_array(array) {}

    /// Steps on and returns 1, or returns 0 after the last value.
    int operator++() { return ++the_index < the_array->size(); }
    double operator()() const { return the_array->get(the_index); }

private:
    const gsThicknessArr* the_array;
    int the_index = -1;
};

/// The thicknesses of the nodes of a block.
struct gsThicknessFeature : coFeature<gsThicknessFeature, gsThicknessArr> {};

/// Reads one per-node array of a triangle block. `checkout_feature` binds it to a block, which
/// must then outlive the reads and keep its size; the reads are not checked.
class qvTriFeature : public qvBase {
public:
    UT_DECLARE_TYPE(qvTriFeature, qvBase);

    virtual qvTriFeatureType type() const = 0;
    /// Binds the feature to the block's array and returns non-zero, or returns 0 when the block
    /// has no such array and keeps the earlier binding.
    virtual int checkout_feature(const giTriBlock& block) = 0;
    /// Writes the class name and " {}".
    virtual void print(std::ostream& out) const = 0;
};

/// A feature with a point in the plane for each node.
class qvTriFeature2P : public qvTriFeature {
public:
    UT_DECLARE_TYPE(qvTriFeature2P, qvTriFeature);
    virtual giPoint2 point(int node) const = 0;
};

/// A feature with a point in space for each node.
class qvTriFeature3P : public qvTriFeature {
public:
    UT_DECLARE_TYPE(qvTriFeature3P, qvTriFeature);
    virtual giPoint3 point(int node) const = 0;
};

/// A feature with a vector for each node.
class qvTriFeature3V : public qvTriFeature {
public:
    UT_DECLARE_TYPE(qvTriFeature3V, qvTriFeature);
    virtual giVector3 vector(int node) = 0;
};

/// A feature with a number for each node.
class qvTriFeatureS : public qvTriFeature {
public:
    UT_DECLARE_TYPE(qvTriFeatureS, qvTriFeature);
    virtual double scalar(int node) const = 0;
};

/// A concrete feature of a family, reading the block feature `Key`.
template <class Family, qvTriFeatureType Type, class Key>
class qvTriFeatureOf : public Family {
public:
    qvTriFeatureOf() = default;
    /// A copy is not bound to a block.
    qvTriFeatureOf(utCopy, const qvTriFeatureOf&) {}

    qvTriFeatureType type() const override { return Type; }
    int checkout_feature(const giTriBlock& block) override {
        const typename Key::Data* data = block.get<Key>();
        if (data)
            the_data = data;
        return data != nullptr;
    }

protected:
    const typename Key::Data* the_data = nullptr;
};

/// The surface parameters (u, v) of each node.
class qvTriFeatureTU : public qvTriFeatureOf<qvTriFeature2P, qvTRI_FEATURE_TU, giNodeTU> {
public:
    using qvTriFeatureOf::qvTriFeatureOf;
    giPoint2 point(int node) const override { return (*the_data)[node]; }
    void print(std::ostream& out) const override;
};

/// The position of each node.
class qvTriFeatureXYZ : public qvTriFeatureOf<qvTriFeature3P, qvTRI_FEATURE_XYZ, giNodeXYZ> {
public:
    using qvTriFeatureOf::qvTriFeatureOf;
    giPoint3 point(int node) const override { return (*the_data)[node]; }
    void print(std::ostream& out) const override;
};

/// The normal of each node.
class qvTriFeatureNorm : public qvTriFeatureOf<qvTriFeature3V, qvTRI_FEATURE_NORM, giNodeNorm> {
public:
    using qvTriFeatureOf::qvTriFeatureOf;
    giVector3 vector(int node) override { return (*the_data)[node]; }
    void print(std::ostream& out) const override;
};

/// The arc lengths of each node along the two parameter directions.
class qvTriFeatureArc : public qvTriFeatureOf<qvTriFeature2P, qvTRI_FEATURE_ARC, giNodeArc> {
public:
    using qvTriFeatureOf::qvTriFeatureOf;
    giPoint2 point(int node) const override { return (*the_data)[node]; }
    void print(std::ostream& out) const override;
};

/// The two principal curvatures of each node.
class qvTriFeatureCurv : public qvTriFeatureOf<qvTriFeature2P, qvTRI_FEATURE_CURV, giNodeCurv> {
public:
    using qvTriFeatureOf::qvTriFeatureOf;
    giPoint2 point(int node) const override { return (*the_data)[node]; }
    void print(std::ostream& out) const override;
};

/// The thickness of each node.
class qvTriFeatureThickness
    : public qvTriFeatureOf<qvTriFeatureS, qvTRI_FEATURE_THICKNESS, gsThicknessFeature> {
public:
    using qvTriFeatureOf::qvTriFeatureOf;
    double scalar(int node) const override { return the_data->get(node); }
    void print(std::ostream& out) const override;
};
