#pragma once

/// \file
/// What a renderer keeps of the attributes while it walks a network: the attribute in force for
/// every type at every level of nesting, the types changed at each level, and the deferred groups
/// that still have to reach the driver.

#include <qvs/base/base.h>
#include <qvs/base/base_list.h>
#include <qvs/base/element_type.h>
#include <qvs/base/handle.h>
#include <qvs/base/instance_counter.h>
#include <qvs/element/graphical_element.h>

#include <array>
#include <iosfwd>
#include <memory>
#include <span>
#include <vector>

class qvAddToNameSet;
class qvRenderer;

/// A set of small values below a bound that remembers the order in which they were added.
///
/// A removed value leaves a hole (255) in its slot and keeps the slot, so adding it again puts it
/// back where it was; `size` counts holes. Nothing allocates after construction.
class qvCharSet {
public:
    /// Values from 0 to `bound` - 1, with `bound` at most 255. Others are ignored.
    explicit qvCharSet(int bound);

    void add(int value);
    void remove(int value);
    /// The slots in order of insertion; readers skip entries of 255 and above.
    std::span<const unsigned char> contents() const {
        return {the_slots.data() + 1, static_cast<std::size_t>(size())};
    }
    int size() const { return the_next_slot - 1; }
    int contains(int value) const {
        return in_range(value) && the_index[value] != 0 && the_slots[the_index[value]] == value;
    }
    /// Forgets every value, in time proportional to the number of slots in use.
    void empty();

    static constexpr unsigned char hole = 255;

private:
    bool in_range(int value) const { return value >= 0 && value < the_bound; }

    std::vector<unsigned char> the_slots;
    std::vector<unsigned char> the_index;
    /// What each slot was given, holes or not, so that `empty` can clear the index.
    std::vector<unsigned char> the_values;
    int the_bound;
    int the_next_slot = 1;
};

/// The attribute of one type at each level of nesting. An entry holds a reference, so an attribute
/// drawn once and then let go stays valid until its level is left.
class qvAttStack {
public:
    explicit qvAttStack(int max_depth) : the_entries(static_cast<std::size_t>(max_depth)) {}
    qvAttStack(const qvAttStack&) = delete;
    qvAttStack& operator=(const qvAttStack&) = delete;
    virtual ~qvAttStack() = default;

    /// A depth outside the stack is ignored.
    virtual void set(const qvGraphicalAttribute* attribute, int depth);
    /// The entry at `depth`, else the nearest one below it; null when there is none.
    virtual const qvGraphicalAttribute* get(int depth) const;
    /// Clears the entry above `depth`, the level being returned to.
    virtual void pop(int depth);

protected:
    int max_depth() const { return static_cast<int>(the_entries.size()); }
    bool has(int depth) const { return depth >= 0 && depth < max_depth(); }

    std::vector<qvHandle<const qvGraphicalAttribute>> the_entries;
};

/// The name-set stack: the first change at a level gives that level a copy of the name set, which
/// becomes the renderer's current name set; later changes at the level edit the copy.
class qvNameSetStack : public qvAttStack {
public:
    QV_COUNT_INSTANCES(qvNameSetStack);

    qvNameSetStack(qvRenderer* renderer, int max_depth)
        : qvAttStack(max_depth), the_renderer(renderer) {}

    /// Only when the level has no name set yet.
    void set(const qvGraphicalAttribute* attribute, int depth) override;
    /// Also makes the name set of `depth` current, or none below depth 0.
    void pop(int depth) override;

private:
    qvRenderer* the_renderer;
};

/// A stack of transforms by level, in the shape of the others. The renderer leaves transforms to
/// the driver's modelling stack and does not use it.
class qvMatrixStack : public qvAttStack {
public:
    QV_COUNT_INSTANCES(qvMatrixStack);

    using qvAttStack::qvAttStack;
};

/// The default attribute of every attribute type, which a renderer installs at each `begin`.
class qvPipelineContext : public qvBase {
public:
    QV_COUNT_INSTANCES(qvPipelineContext);

    /// With `fill`, each slot takes a copy of the system's current attribute of its type; with
    /// `hold`, the context holds a reference on each.
    qvPipelineContext(int fill, int hold);
    qvPipelineContext(const qvPipelineContext& other, int hold);
    qvPipelineContext& operator=(const qvPipelineContext&) = delete;
    ~qvPipelineContext() override;

    /// Shares the other context's attributes. Copying a context from itself changes nothing.
    void copy(const qvPipelineContext& other, int hold);
    /// Error 190 for a type that is no attribute, which answers null.
    const qvGraphicalAttribute* query(qvGraphicalElementType type) const;
    /// Replaces the slot of the attribute's type.
    void set(const qvGraphicalAttribute* attribute);
    int nslots() const { return static_cast<int>(the_slots.size()); }

    void print(std::ostream& out) const;

private:
    void release();

    int is_holding;
    std::vector<const qvGraphicalAttribute*> the_slots;
};

std::ostream& operator<<(std::ostream& out, const qvPipelineContext& context);

/// The renderer's attribute stacks, one per attribute type, with the level of nesting.
///
/// The depth is -1 while no walk runs, 0 after `begin` and one more for every open structure.
/// Attributes of the five deferred groups reach the driver only when a primitive installs their
/// group; the others are drawn at once, also when a level is left and the outer one comes back.
class qvPipeContextStack : public qvBase {
public:
    QV_COUNT_INSTANCES(qvPipeContextStack);

    qvPipeContextStack(qvRenderer* renderer, int max_depth);
    qvPipeContextStack(const qvPipeContextStack&) = delete;
    qvPipeContextStack& operator=(const qvPipeContextStack&) = delete;
    ~qvPipeContextStack() override;

    /// Holds the context, enters depth 0 with its attributes, draws those of the immediate groups
    /// and leaves the deferred ones pending.
    void begin(qvPipelineContext* context);
    /// Leaves depth 0 without drawing anything and lets the context go.
    void end();
    /// One level deeper. The caller keeps the depth below the maximum.
    void push() { ++the_depth; }
    /// One level up, restoring the types that changed at the level left.
    void pop();
    /// Records the attribute at the current depth, unless recording is off or no walk runs.
    void set(const qvGraphicalAttribute& attribute);
    /// The attribute in force, or null when the type has no stack or no walk runs.
    const qvGraphicalAttribute* get(qvGraphicalElementType type) const;
    /// The depth plus 1: 0 while no walk runs.
    int depth() const { return the_depth + 1; }
    int max_depth() const { return the_max_depth; }
    /// Whether any type was recorded at the current depth.
    int changed_at_depth() const { return the_depth >= 0 && the_changed[the_depth].size() > 0; }

    /// Each draws the pending attributes of its group and returns how many it drew.
    int install_deferred_line_attributes() { return install_group(qvLINE_ATTRIBUTE); }
    int install_deferred_text_attributes() { return install_group(qvTEXT_ATTRIBUTE); }
    int install_deferred_mark_attributes() { return install_group(qvMARKER_ATTRIBUTE); }
    int install_deferred_shade_attributes() { return install_group(qvSHADING_ATTRIBUTE); }
    int install_deferred_surf_attributes() { return install_group(qvSURF_ATTRIBUTE); }
    /// The types of a deferred group still to be sent.
    const qvCharSet& pending(qvGraphicalAttributeType group) const { return *the_groups[group]; }

private:
    /// The stack of a type, or null.
    qvAttStack* stack(qvGraphicalElementType type) const;
    /// The pending set of the type's group, or null for an immediate group.
    qvCharSet* group_of(qvGraphicalElementType type) const;
    /// Returns from depth d to d - 1, undoing what changed at d.
    void do_full_pop();
    /// Draws the attribute in force of an immediate type, or marks a deferred one pending.
    void restore(qvGraphicalElementType type);
    int install_group(qvGraphicalAttributeType group);
    int install_attributes(qvCharSet& set);

    qvRenderer* the_renderer;
    std::array<std::unique_ptr<qvCharSet>, 5> the_group_sets;
    int the_nattributes;
    int the_bound;
    /// By element type code; null for a type without a stack.
    std::vector<std::unique_ptr<qvAttStack>> the_stacks;
    /// By element type code: the group of each attribute type.
    std::vector<qvGraphicalAttributeType> the_type_groups;
    std::array<qvCharSet*, 8> the_groups{};
    int the_max_depth;
    int the_depth = -1;
    std::vector<qvCharSet> the_changed;
    qvHandle<qvPipelineContext> the_context;
    int is_recording = 0;
};

/// Up to twenty objects on a stack inside the object itself.
class qvFastStack : public qvBase {
public:
    QV_COUNT_INSTANCES(qvFastStack);

    static constexpr int capacity = 20;

    /// With `owning`, the stack holds a reference on each entry and releases them when it goes.
    explicit qvFastStack(int owning) : is_owning(owning) {}
    qvFastStack(const qvFastStack&) = delete;
    qvFastStack& operator=(const qvFastStack&) = delete;
    ~qvFastStack() override;

    /// Returns 0 and keeps nothing when the stack is full.
    int push(qvBase* object);
    /// Takes the top entry off; error 200 when the stack is empty. An owning stack gives up its
    /// reference, so the object goes unless someone else holds it.
    void pop();
    /// The top entry; error 210 and null when empty.
    qvBase* read() const;
    /// The entry below the top; error 220 and null when there are fewer than two.
    qvBase* read_last() const;
    int count() const { return the_count; }

private:
    std::array<qvBase*, capacity> the_entries{};
    int the_count = 0;
    int is_owning;
};

/// A list used as a stack, holding references on its entries when made with `holding`.
class qvStack : public qvBaseList {
public:
    explicit qvStack(int holding) : qvBaseList(holding) {}
};
