// IDNA: international host names in their ASCII form, with our own Punycode encoder.
#pragma once

#include <optional>
#include <string>
#include <string_view>

namespace pendrel::IDNA {

// The host with every label that holds a non-ASCII scalar replaced by "xn--"
// and the Punycode of its NFKC, lower-cased form. ASCII labels pass unchanged
// (letter case kept). Nothing when a label cannot be encoded or any resulting
// label is empty or longer than 63 bytes; the empty host gives the empty host.
// No total-length, hyphen-position or bidirectional rule applies here.
std::optional<std::string> toASCII(std::string_view host);

// The Punycode of one UTF-8 label (without the "xn--" prefix): the basic code
// points in order, a "-" when there was any, then the encoded deltas. Nothing
// when the arithmetic would overflow.
std::optional<std::string> punycode(std::string_view label);

}  // namespace pendrel::IDNA
