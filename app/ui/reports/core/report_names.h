// Stored names of the report enumerations: one table per enumeration, in declaration order.
#pragma once

#include <array>
#include <cstddef>
#include <optional>
#include <string_view>
#include <vector>

namespace pendrel {

// Specialised for each enumeration with `static constexpr std::array<std::string_view, N> names`,
// one stored name per case in declaration order.
template <typename E>
struct ReportNames;

template <typename E>
concept ReportEnumeration = requires { ReportNames<E>::names; };

template <ReportEnumeration E>
std::string_view name(E value) {
  return ReportNames<E>::names[static_cast<std::size_t>(value)];
}

// The case stored under exactly this name, letter case included.
template <ReportEnumeration E>
std::optional<E> fromName(std::string_view text) {
  for (std::size_t index = 0; index < ReportNames<E>::names.size(); ++index) {
    if (ReportNames<E>::names[index] == text) return static_cast<E>(index);
  }
  return std::nullopt;
}

template <ReportEnumeration E>
std::vector<E> allCases() {
  std::vector<E> out;
  for (std::size_t index = 0; index < ReportNames<E>::names.size(); ++index) out.push_back(static_cast<E>(index));
  return out;
}

}  // namespace pendrel
