#include <qvs/font/compound_string.h>

#include <cstdint>
#include <memory>
#include <sstream>
#include <string>
#include <string_view>

namespace {

using Owned = std::unique_ptr<char[]>;

std::string_view view_of(const Owned& text) {
    return text ? std::string_view(text.get()) : std::string_view();
}

} // namespace

// The input is text with tags, and also a list of tagged fonts. Every piece handed out must come
// from the text: no tag holds a '>', no value runs into the next tag, and the pieces together are
// never longer than the text. A compound string built from the text holds the same values.
extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* data, std::size_t size) {
    const std::string text(reinterpret_cast<const char*>(data), size);
    const std::string_view c_text = text.c_str();

    gsTaggedStringParser parser(text.c_str());
    std::size_t pieces_length = 0;
    std::string values;
    for (;;) {
        char* tag = nullptr;
        char* value = nullptr;
        const int found = parser.next_tag_and_value(&tag, &value);
        const Owned owned_tag(tag), owned_value(value);
        if (!found) {
            if (tag || value)
                __builtin_trap();
            break;
        }
        if (!tag && !value)
            __builtin_trap();
        if (view_of(owned_tag).find('>') != std::string_view::npos ||
            view_of(owned_value).find("<tag=", 1) != std::string_view::npos)
            __builtin_trap();
        pieces_length += view_of(owned_tag).size() + view_of(owned_value).size();
        values += view_of(owned_value);
        if (pieces_length > c_text.size())
            __builtin_trap();
    }

    const gsCompoundString compound(utCONVERT, text.c_str());
    if (compound.num_strings() > 0 && compound.text().str() != values)
        __builtin_trap();
    std::ostringstream printed;
    printed << compound;
    const gsCompoundString copy(utCOPY, compound);
    if (copy.text() != compound.text())
        __builtin_trap();

    gsTaggedFontParser fonts(text.c_str());
    for (std::size_t items = 0;; ++items) {
        char* first = nullptr;
        char* second = nullptr;
        const int found = fonts.next_tag_and_font(&first, &second);
        const Owned owned_first(first), owned_second(second);
        if (!found)
            break;
        if (items > c_text.size() ||
            view_of(owned_second).find_first_of(",=") != std::string_view::npos)
            __builtin_trap();
    }
    return 0;
}
