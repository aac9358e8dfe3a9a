#pragma once

#include <qvs/base/element_type.h>
#include <qvs/driver/window.h>

#include <array>

class qvStructure;

/// The window of an explode driver: it names the structure that receives the exploded elements,
/// and says for each type of primitive whether the driver breaks it into simpler primitives or
/// copies it as it is.
class qvExplodeWindow : public qvWindow {
public:
    QV_COUNT_INSTANCES(qvExplodeWindow);

    /// No target; the default flags of `reset_explode_flags`.
    qvExplodeWindow();
    ~qvExplodeWindow() override;

    qvWindowType type() const override { return qvEXPLODE_WINDOW; }

    /// The target is held by a reference. Null leaves frames with nowhere to put elements.
    void structure(qvStructure* target);
    qvStructure* structure() const { return the_target; }

    /// 1 to explode primitives of the type, 0 to copy them. Types outside the element types that
    /// primitives have (0 to 111) have no flag: setting one changes nothing, and it reads 0.
    void do_explode(qvGraphicalElementType type, int on);
    int do_explode(qvGraphicalElementType type) const;
    /// Explodes surfaces, curves other than polylines, text, markers and triangle blocks; copies
    /// lines, polylines, point clouds and application primitives.
    void reset_explode_flags();

    /// Kept for the application; the explode driver does not read it.
    void add_labels(int on) { the_add_labels = on; }
    int add_labels() const { return the_add_labels; }

    static constexpr int flag_count = qvNEW_PLOT + 1;

protected:
    /// Equal when they fill the same structure.
    int equal(const qvWindow& other) const override;

private:
    qvStructure* the_target = nullptr;
    int the_add_labels = 0;
    std::array<int, flag_count> the_explode_flags{};
};
