/*
 * Tracks which graphical attributes are in force at each depth while a renderer draws, and puts
 * the outer ones back when a depth is left. A qvPipelineContext supplies the values a frame starts
 * from; qvPipeContextStack loads them into one stack per attribute type and notes which types each
 * depth changes. A pop visits only those changed types: each is drawn again at once or, if its
 * group has a set, waits there until install_group is called. While is_recording is 0, set()
 * ignores what it is given, so restoring an attribute does not count as a change.
 */
#include <qvs/render/attribute_pipeline.h>

#include <qvs/base/error.h>
#include <qvs/base/print.h>
#include <qvs/element/attribute_array.h>
#include <qvs/element/element_store.h>
#include <qvs/element/name_set_attributes.h>
#include <qvs/render/renderer.h>
#include <qvs/system/system.h>

#include <algorithm>
#include <ostream>

// Slot 0 means that a value has no slot, so there is one slot more than there are values. The
// bound is capped at 255 so that the highest slot number, also 255, still fits the unsigned char
// kept in the_index.
qvCharSet::qvCharSet(int bound)
    : the_slots(static_cast<std::size_t>(std::clamp(bound, 0, 255)) + 1),
      the_index(the_slots.size() - 1), the_values(the_slots.size()),
      the_bound(static_cast<int>(the_index.size())) {}

void qvCharSet::add(int value) {
    if (!in_range(value))
        return;
    // The first add gives a value the next slot. Adding it again after remove() writes it back
    // over the hole in that same slot.
    unsigned char& slot = the_index[value];
    if (slot == 0) {
        slot = static_cast<unsigned char>(the_next_slot++);
        the_values[slot] = static_cast<unsigned char>(value);
    }
    the_slots[slot] = static_cast<unsigned char>(value);
}

// The slot is marked, not closed up, so the other values keep their places. Whoever walks the
// contents has to skip entries at or above hole.
void qvCharSet::remove(int value) {
    if (in_range(value) && the_index[value] != 0)
        the_slots[the_index[value]] = hole;
}

// Visits only the slots handed out, so the cost follows the number of values added and not the
// bound. The index entry is found through the_values because the slot itself may hold a hole.
void qvCharSet::empty() {
    for (int slot = 1; slot < the_next_slot; ++slot) {
        the_index[the_values[slot]] = 0;
        the_slots[slot] = 0;
    }
    the_next_slot = 1;
}

void qvAttStack::set(const qvGraphicalAttribute* attribute, int depth) {
    if (has(depth))
        the_entries[depth] = attribute;
}

// A null entry means that its depth set nothing, so the search goes outwards. With entries at
// depths 0 and 2, get(1) gives entry 0 and get(2) gives entry 2; the result is null if nothing is
// found down to depth 0.
const qvGraphicalAttribute* qvAttStack::get(int depth) const {
    for (int level = std::min(depth, max_depth() - 1); level >= 0; --level)
        if (the_entries[level])
            return the_entries[level].get();
    return nullptr;
}

// The argument is the depth that remains: pop(2) clears entry 3, and pop(-1) clears entry 0.
void qvAttStack::pop(int depth) {
    if (has(depth + 1))
        the_entries[depth + 1] = nullptr;
}

// The first attribute at a depth is copied; later ones at that depth leave the copy and the
// renderer's pointer as they are. The cast is unchecked, so the attribute has to be a
// qvAddToNameSet.
void qvNameSetStack::set(const qvGraphicalAttribute* attribute, int depth) {
    if (!has(depth) || the_entries[depth] || !attribute)
        return;
    auto* names = new qvAddToNameSet(static_cast<const qvAddToNameSet&>(*attribute).name_set());
    the_entries[depth] = names;
    the_renderer->the_current_name_set = names;
}

void qvNameSetStack::pop(int depth) {
    // The entry is cleared first so that get() finds the nearest outer copy. The renderer's
    // pointer then moves to that copy, or to null if there is none, and does not stay on the
    // popped one.
    qvAttStack::pop(depth);
    // Every entry is a copy that this stack made, so the renderer may edit it.
    const auto* current = static_cast<const qvAddToNameSet*>(depth >= 0 ? get(depth) : nullptr);
    the_renderer->the_current_name_set = const_cast<qvAddToNameSet*>(current);
}

qvPipelineContext::qvPipelineContext(int fill, int hold)
    // Copies made here belong to the context, whatever it is asked to hold.
    : is_holding(hold || fill),
      the_slots(static_cast<std::size_t>(qvS::element_store()->max_attributes()), nullptr) {
    if (!fill)
        return;
    const qvElementStore& store = *qvS::element_store();
    const qvAttributeArray& system = *qvS::attribute_array();
    for (int index = 0; index < nslots(); ++index) {
        if (const qvGraphicalAttribute* current = system.query(store.attribute_type(index))) {
            the_slots[index] = static_cast<const qvGraphicalAttribute*>(current->copy());
            the_slots[index]->reference();
        }
    }
}

// Holding starts at 0 because copy() calls release(), and this context has no references to give
// back yet.
qvPipelineContext::qvPipelineContext(const qvPipelineContext& other, int hold) : is_holding(0) {
    copy(other, hold);
}

qvPipelineContext::~qvPipelineContext() {
    release();
}

void qvPipelineContext::release() {
    if (is_holding)
        std::ranges::for_each(the_slots, [](const qvGraphicalAttribute* slot) {
            if (slot)
                slot->unreference();
        });
}

// With hold 0 the pointers are borrowed without a reference, so something else must keep the
// attributes alive. Copying a context onto itself changes nothing, not even whether it holds.
void qvPipelineContext::copy(const qvPipelineContext& other, int hold) {
    if (&other == this)
        return;
    // The new attributes are taken before the old are let go: the two may share some.
    if (hold)
        for (const qvGraphicalAttribute* slot : other.the_slots)
            if (slot)
                slot->reference();
    release();
    is_holding = hold;
    the_slots = other.the_slots;
}

// Null together with an error means that the type has no slot; null without one means that the
// slot is empty.
const qvGraphicalAttribute* qvPipelineContext::query(qvGraphicalElementType type) const {
    const int index = qvS::element_store()->attribute_index(type);
    if (index < 0 || index >= nslots()) {
        qvSerr(qvERR_NOT_AN_ATTRIBUTE_TYPE);
        return nullptr;
    }
    return the_slots[index];
}

void qvPipelineContext::set(const qvGraphicalAttribute* attribute) {
    const int index = qvS::element_store()->attribute_index(attribute->type());
    if (index < 0 || index >= nslots() || the_slots[index] == attribute)
        return;
    // The new attribute is referenced before the old one is released, in case the old one was
    // keeping it alive.
    if (is_holding) {
        attribute->reference();
        if (the_slots[index])
            the_slots[index]->unreference();
    }
    the_slots[index] = attribute;
}

void qvPipelineContext::print(std::ostream& out) const {
    const qvElementStore& store = *qvS::element_store();
    qvPrintFrame frame(out, "qvPipelineContext");
    for (int index = 0; index < nslots(); ++index) {
        if (the_slots[index])
            the_slots[index]->print(out);
        else
            frame.line("Attribute of type ", store.type_name(store.attribute_type(index)),
                       "was null ptr");
    }
}

std::ostream& operator<<(std::ostream& out, const qvPipelineContext& context) {
    context.print(out);
    return out;
}

qvPipeContextStack::qvPipeContextStack(qvRenderer* renderer, int max_depth)
    : the_renderer(renderer), the_nattributes(qvS::element_store()->max_attributes()),
      the_bound(qvS::element_store()->max_elements()), the_max_depth(max_depth) {
    const qvElementStore& store = *qvS::element_store();
    for (int group = 0; group < std::ssize(the_group_sets); ++group) {
        the_group_sets[group] = std::make_unique<qvCharSet>(the_bound);
        the_groups[group] = the_group_sets[group].get();
    }
    the_stacks.resize(static_cast<std::size_t>(the_bound));
    // Types that are not attributes keep this default and get no stack, which is why stack() can
    // return null for a type within the bound.
    the_type_groups.resize(static_cast<std::size_t>(the_bound), qvOTHER_ATTRIBUTE);
    for (int index = 0; index < the_nattributes; ++index) {
        const qvGraphicalElementType type = store.attribute_type(index);
        if (type < 0 || type >= the_bound)
            continue;
        the_type_groups[type] = store.attribute_isa(type);
        // Name sets need the stack that makes copies. The two types excluded below get no stack,
        // so a pop skips them and never restores them.
        if (type == qvADD_TO_NAME_SET)
            the_stacks[type] = std::make_unique<qvNameSetStack>(renderer, max_depth);
        else if (type != qvREMOVE_FROM_NAME_SET && type != qvLOCAL_TRANSFORM)
            the_stacks[type] = std::make_unique<qvAttStack>(max_depth);
    }
    the_changed.reserve(static_cast<std::size_t>(max_depth));
    for (int depth = 0; depth < max_depth; ++depth)
        the_changed.emplace_back(the_bound);
}

qvPipeContextStack::~qvPipeContextStack() = default;

qvAttStack* qvPipeContextStack::stack(qvGraphicalElementType type) const {
    return type >= 0 && type < the_bound ? the_stacks[type].get() : nullptr;
}

qvCharSet* qvPipeContextStack::group_of(qvGraphicalElementType type) const {
    return type >= 0 && type < the_bound ? the_groups[the_type_groups[type]] : nullptr;
}

// Initial values are not entered in the_changed, so end() can leave them in the stacks. That is
// why each stack is popped here before it gets its new value.
void qvPipeContextStack::begin(qvPipelineContext* context) {
    the_context = context;
    for (const std::unique_ptr<qvCharSet>& set : the_group_sets)
        set->empty();
    ++the_depth;
    is_recording = 0;
    const qvElementStore& store = *qvS::element_store();
    for (int index = 0; index < the_nattributes; ++index) {
        const qvGraphicalElementType type = store.attribute_type(index);
        qvAttStack* own = stack(type);
        if (!own)
            continue;
        // What the last frame left at this depth goes; the name set starts from the default.
        own->pop(the_depth - 1);
        if (const qvGraphicalAttribute* initial = context->query(type))
            own->set(initial, the_depth);
        restore(type);
    }
    is_recording = 1;
}

// The type must have a stack, which both callers check first. A type whose group has a set is only
// marked as waiting; its value is looked up when the group is installed.
void qvPipeContextStack::restore(qvGraphicalElementType type) {
    if (qvCharSet* group = group_of(type))
        group->add(type);
    else if (const qvGraphicalAttribute* outer = stack(type)->get(the_depth))
        outer->draw(the_renderer);
}

void qvPipeContextStack::end() {
    if (changed_at_depth())
        do_full_pop();
    else
        --the_depth;
    the_context = nullptr;
}

void qvPipeContextStack::pop() {
    if (changed_at_depth())
        do_full_pop();
    else
        --the_depth;
}

// For a type changed at depth 2, entry 2 is cleared and restore() runs with the_depth at 1, so it
// finds entry 1 or, failing that, entry 0. At depth 0 there is nothing outside to restore, and
// the_depth ends at -1, where set() and get() do nothing.
void qvPipeContextStack::do_full_pop() {
    const int recording = std::exchange(is_recording, 0);
    const int depth = the_depth;
    qvCharSet& changed = the_changed[depth];
    for (const unsigned char type : changed.contents()) {
        if (type >= qvCharSet::hole)
            continue;
        const auto code = static_cast<qvGraphicalElementType>(type);
        qvAttStack* own = stack(code);
        if (!own)
            continue;
        own->pop(depth - 1);
        if (depth > 0) {
            // The outer attribute is read at the outer depth.
            --the_depth;
            restore(code);
            ++the_depth;
        }
    }
    the_depth = depth - 1;
    changed.empty();
    is_recording = recording;
}

void qvPipeContextStack::set(const qvGraphicalAttribute& attribute) {
    if (!is_recording || the_depth < 0)
        return;
    const qvGraphicalElementType type = attribute.type();
    if (type < 0 || type >= the_bound)
        return;
    if (qvAttStack* own = stack(type))
        own->set(&attribute, the_depth);
    the_changed[the_depth].add(type);
    // The outer value waiting in the group is now out of date and must not be drawn over this one
    // later.
    if (qvCharSet* group = group_of(type))
        group->remove(type);
}

const qvGraphicalAttribute* qvPipeContextStack::get(qvGraphicalElementType type) const {
    const qvAttStack* own = stack(type);
    return own && the_depth >= 0 ? own->get(the_depth) : nullptr;
}

// The group must be one that was given a set, as the pointer is used unchecked. An empty set
// returns before the renderer's locking is touched.
int qvPipeContextStack::install_group(qvGraphicalAttributeType group) {
    qvCharSet& set = *the_groups[group];
    return set.size() == 0 ? 0 : install_attributes(set);
}

int qvPipeContextStack::install_attributes(qvCharSet& set) {
    the_renderer->attribute_locking(0);
    // A set() reached from one of these draws would otherwise note a change and punch holes in the
    // set being walked.
    const int recording = std::exchange(is_recording, 0);
    int drawn = 0;
    for (const unsigned char type : set.contents()) {
        if (type >= qvCharSet::hole)
            continue;
        if (const qvGraphicalAttribute* attribute =
                get(static_cast<qvGraphicalElementType>(type))) {
            attribute->draw(the_renderer);
            ++drawn;
        }
    }
    // Nothing waits any more, so a second install draws nothing until restore() adds a type again.
    set.empty();
    the_renderer->attribute_locking(1);
    is_recording = recording;
    return drawn;
}

qvFastStack::~qvFastStack() {
    if (is_owning)
        while (the_count > 0)
            the_entries[--the_count]->unreference();
}

// Returns 0 when the stack is full, and then takes no reference, so the caller must not count on a
// matching pop.
int qvFastStack::push(qvBase* object) {
    if (the_count == capacity)
        return 0;
    if (is_owning)
        object->reference();
    the_entries[the_count++] = object;
    return 1;
}

void qvFastStack::pop() {
    if (the_count == 0)
        return qvSerr(qvERR_STACK_POP_EMPTY);
    qvBase* top = the_entries[--the_count];
    if (is_owning)
        top->unreference();
}

qvBase* qvFastStack::read() const {
    if (the_count == 0) {
        qvSerr(qvERR_STACK_READ_EMPTY);
        return nullptr;
    }
    return the_entries[the_count - 1];
}

// Gives the entry just below the top, so at least two are needed.
qvBase* qvFastStack::read_last() const {
    if (the_count < 2) {
        qvSerr(qvERR_STACK_READ_LAST_TOO_SHORT);
        return nullptr;
    }
    return the_entries[the_count - 2];
}
