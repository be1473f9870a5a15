// parsedSizeBound: an upper bound of the memory that parsing a JSON text takes, found without parsing it.
#pragma once

#include <cstdint>
#include <string_view>

namespace pendrel {

// At least the heap bytes JSON::parse holds at any moment while it reads the
// text and once it is done, the text itself not counted: a caller that must
// stay within a memory budget asks before it parses. It counts the bytes
// that can begin a value, a text or a container, so it may well be several
// times what a parse takes, but never less; a long text costs three times its length.
std::uint64_t parsedSizeBound(std::string_view text);

}  // namespace pendrel
