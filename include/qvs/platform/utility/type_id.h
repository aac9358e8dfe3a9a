#pragma once

enum utTypeMaker : int { utMAKE_TYPE };

/// The run-time identity of a class. Each class has one; two are equal only when they are the
/// same object.
class utTypeID {
public:
    constexpr utTypeID(utTypeMaker, const char* name) : the_name(name) {}
    utTypeID(const utTypeID&) = delete;
    utTypeID& operator=(const utTypeID&) = delete;

    constexpr const char* name() const { return the_name; }
    constexpr bool operator==(const utTypeID& other) const { return this == &other; }

private:
    const char* the_name;
};

/// Gives `Class` an identity of its own, with the queries and the checked cast that go with it.
/// It stands in the public part of a class that derives, through `Parent`, from a root that
/// declares the two virtual functions.
#define UT_DECLARE_TYPE(Class, Parent)                                                             \
    static constexpr utTypeID s_ut_type_id{utMAKE_TYPE, #Class};                                   \
    static const utTypeID& ut_static_type() {                                                      \
        return s_ut_type_id;                                                                       \
    }                                                                                              \
    const utTypeID& ut_dynamic_type() const override {                                             \
        return s_ut_type_id;                                                                       \
    }                                                                                              \
    int ut_is_kind_of(const utTypeID& type) const override {                                       \
        return type == s_ut_type_id || Parent::ut_is_kind_of(type);                                \
    }                                                                                              \
    static Class* ut_dynamic_cast(const ut_root_type* object) {                                    \
        return dynamic_cast<Class*>(const_cast<ut_root_type*>(object));                            \
    }                                                                                              \
    static_assert(true)
