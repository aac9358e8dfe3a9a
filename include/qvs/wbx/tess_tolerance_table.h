#pragma once

#include <qvs/platform/utility/copy.h>

#include <cstdint>
#include <iosfwd>
#include <list>

/// One slot of a tolerance table: where its owner keeps one polygonisation, and the tolerance it
/// was made at.
class gsTessToleranceTableSlot {
public:
    gsTessToleranceTableSlot(int slot_number, double tolerance)
        : the_slot_number(slot_number), the_tolerance(tolerance) {}

    int slot_number() const { return the_slot_number; }
    double tolerance() const { return the_tolerance; }
    /// When the slot was last filled or matched; 0 when never.
    std::uint32_t stamp() const { return the_stamp; }

    void print(std::ostream& out) const;

private:
    friend class gsTessToleranceTable;

    int the_slot_number;
    double the_tolerance;
    std::uint32_t the_stamp = 0;
};
std::ostream& operator<<(std::ostream& out, const gsTessToleranceTableSlot& slot);

/// Decides, for a chordal tolerance asked for, whether a polygonisation already made is close
/// enough to use again and, if not, which slot to make the new one in. The owner keeps one
/// polygonisation per slot number.
///
/// One made at a tolerance from half to 1.01 times the one asked for is good enough; the coarsest
/// such is taken. A new one replaces an empty slot first, then the one used longest ago.
class gsTessToleranceTable {
public:
    explicit gsTessToleranceTable(int slots);
    gsTessToleranceTable(utCopy, const gsTessToleranceTable& other) : gsTessToleranceTable(other) {}

    /// Forgets every polygonisation.
    void clear();

    /// The slot to use for tolerance t, with its tolerance in `found`; -1 and 0 when none will do.
    int find_match(double t, double& found) const;
    /// The slot to make the polygonisation for tolerance t in. Its old contents are no longer
    /// valid.
    int set_tolerance(double t);

    int size() const { return the_size; }
    /// The slot that the last match or fill chose, -1 when none, with its tolerance.
    int last_slot() const { return the_last_slot; }
    int last_slot(double& tolerance) const {
        tolerance = the_last_tolerance;
        return the_last_slot;
    }
    /// Over the slots in use: 0, leaving both alone, when there is none.
    int min_max_tolerances(double& min, double& max) const;

    void print(std::ostream& out) const;

private:
    gsTessToleranceTable(const gsTessToleranceTable&) = default;

    /// A debugging aid that nothing calls: reports that it ran, then checks that every slot
    /// number occurs once. Returns 1 when it does.
    int check_sanity() const;

    int the_size;
    mutable std::uint32_t the_use_counter = 0;
    /// In decreasing order of tolerance.
    mutable std::list<gsTessToleranceTableSlot> the_slots;
    mutable int the_last_slot = -1;
    mutable double the_last_tolerance = 0.0;
};
std::ostream& operator<<(std::ostream& out, const gsTessToleranceTable& table);

/// The number of slots of the tables made from now on for each curve, 2 at first. Values below 1
/// are ignored.
int qv_tess_curve_cache_size();
void qv_tess_curve_cache_size(int slots);
/// The same for each surface and face, 1 at first.
int qv_tess_surf_cache_size();
void qv_tess_surf_cache_size(int slots);
