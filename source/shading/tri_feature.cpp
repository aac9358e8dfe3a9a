/*
 * Stores thicknesses by node index with a running range of those that are set, and prints the
 * names of the triangle feature types. Setting a value in a non-empty array never narrows the
 * range, so compute_range() is needed to tighten it after an extreme value is replaced or unset.
 */
#include <qvs/shading/tri_feature.h>

#include <ostream>

void gsThicknessArr::set(int i, const double& value) {
    if (i < 0)
        return;
    the_version.changed();
    const bool was_empty = the_values.empty();
    if (was_empty)
        the_range = mlRange();
    // A range that is invalid while values exist stays so until compute_range() rebuilds it, since
    // merging this one value would leave out the others.
    if (value != unset && (was_empty || !the_range.invalid()))
        the_range.merge(value);
    // The nodes passed over have no thickness, so that a computed range leaves them out.
    while (the_values.size() < i)
        the_values.append(unset);
    the_values[i] = value;
}

void gsThicknessArr::compute_range() {
    the_version.changed();
    the_range = mlRange();
    for (const double value : the_values) {
        if (value != unset)
            the_range.merge(value);
    }
}

void qvTriFeatureTU::print(std::ostream& out) const {
    out << "qvTriFeatureTU {}\n";
}

void qvTriFeatureXYZ::print(std::ostream& out) const {
    out << "qvTriFeatureXYZ {}\n";
}

void qvTriFeatureNorm::print(std::ostream& out) const {
    out << "qvTriFeatureNorm {}\n";
}

void qvTriFeatureArc::print(std::ostream& out) const {
    out << "qvTriFeatureArc {}\n";
}

void qvTriFeatureCurv::print(std::ostream& out) const {
    out << "qvTriFeatureCurv {}\n";
}

void qvTriFeatureThickness::print(std::ostream& out) const {
    out << "qvTriFeatureThickness {}\n";
}
