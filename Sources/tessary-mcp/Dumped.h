#pragma once

#include <cstddef>
#include <optional>
#include <string>
#include <string_view>

// JSON text as nlohmann's dump() writes it, compact and with non-ASCII characters as they are:
// text in that form comes back the same byte for byte when parsed and written again, so the
// bridge can pass an answer's result on without building it as a tree.
namespace Dumped {

// Whether text is one JSON value in that form: no white space; object keys in strictly rising
// byte order; strings of well-formed UTF-8 with only the escapes dump() writes (\" \\ \b \f
// \n \r \t, and \u00xx in lower case for the other control characters); numbers only whole,
// of at most 18 digits, never -0. False for anything else, which may still be JSON.
bool isDumped(std::string_view text);

// The length of the well-formed UTF-8 sequence at the start of text, after the Unicode standard's
// table of byte sequences; 0 when there is none.
std::size_t characterLength(std::string_view text);

// A text as dump() writes it as a JSON string; none when it isn't well-formed UTF-8.
std::optional<std::string> quoted(std::string_view text);

} // namespace Dumped
