#pragma once

#include <algorithm>
#include <optional>
#include <ostream>
#include <string_view>

constexpr std::string_view qv_text_or_empty(const char* text) {
    return text ? text : "";
}

/// The names of an enum's values, for printing and for parsing.
template <class Enum, std::size_t Size>
class qvEnumTable {
public:
    /// `names` holds a name for each of the `values`, with a comma and a blank between them.
    constexpr qvEnumTable(std::string_view names, const Enum (&values)[Size]) {
        constexpr std::string_view separator = ", ";
        for (std::size_t i = 0; i < Size; ++i) {
            const std::string_view name = names.substr(0, names.find(separator));
            the_entries[i] = {values[i], name};
            names.remove_prefix(std::min(name.size() + separator.size(), names.size()));
        }
    }

    constexpr std::string_view name(Enum value, std::string_view unknown = {}) const {
        for (const Entry& entry : the_entries) {
            if (entry.value == value)
                return entry.name;
        }
        return unknown;
    }

    constexpr std::optional<Enum> find(const char* name) const {
        for (const Entry& entry : the_entries) {
            if (entry.name == qv_text_or_empty(name))
                return entry.value;
        }
        return std::nullopt;
    }

private:
    struct Entry {
        Enum value{};
        std::string_view name;
    };

    Entry the_entries[Size];
};

/// Defines `Enum_table`, in which the listed constants go by their own names.
#define QV_ENUM_TABLE(Enum, ...) constexpr qvEnumTable Enum##_table(#__VA_ARGS__, {__VA_ARGS__})

/// Defines the table and the printer of an enum. A value that is not listed writes `unknown`.
#define QV_PRINT_NAMES(Enum, unknown, ...)                                                         \
    QV_ENUM_TABLE(Enum, __VA_ARGS__);                                                              \
    std::ostream& operator<<(std::ostream& out, Enum value) {                                      \
        return out << Enum##_table.name(value, unknown);                                           \
    }                                                                                              \
    static_assert(std::is_enum_v<Enum>)

/// The same for an enum whose printer ends the line whenever it has written something.
#define QV_PRINT_NAME_LINES(Enum, unknown, ...)                                                    \
    QV_ENUM_TABLE(Enum, __VA_ARGS__);                                                              \
    std::ostream& operator<<(std::ostream& out, Enum value) {                                      \
        const std::string_view name = Enum##_table.name(value, unknown);                           \
        return name.empty() ? out : out << name << std::endl;                                      \
    }                                                                                              \
    static_assert(std::is_enum_v<Enum>)
