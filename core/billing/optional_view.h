// OptionalView: an optional view of a text, one view wide, read as a std::optional<std::string_view> is.
#pragma once

#include <optional>
#include <string>
#include <string_view>

namespace pendrel {

// For the texts of records held by the hundred thousand (report lines): a
// std::optional<std::string_view> takes a third more room for its flag. A
// view of nothing stands for absent; a present view never points nowhere.
class OptionalView {
 public:
  using Plain = std::optional<std::string_view>;

  constexpr OptionalView() = default;
  constexpr OptionalView(std::nullopt_t) {}
  constexpr OptionalView(std::string_view text) : view_(text.data() ? text : std::string_view("", 0)) {}
  OptionalView(const std::string& text) : OptionalView(std::string_view(text)) {}
  constexpr OptionalView(const char* text) : OptionalView(std::string_view(text)) {}
  constexpr OptionalView(const Plain& text) : OptionalView(text ? OptionalView(*text) : OptionalView()) {}

  constexpr bool has_value() const { return view_.data() != nullptr; }
  constexpr explicit operator bool() const { return has_value(); }
  // Only when present, as with std::optional.
  constexpr const std::string_view& operator*() const { return view_; }
  constexpr const std::string_view* operator->() const { return &view_; }
  constexpr std::string_view value_or(std::string_view fallback) const { return has_value() ? view_ : fallback; }
  constexpr operator Plain() const { return has_value() ? Plain(view_) : std::nullopt; }

  friend constexpr bool operator==(OptionalView a, OptionalView b) {
    return a.has_value() == b.has_value() && a.view_ == b.view_;
  }
  friend constexpr bool operator==(OptionalView a, std::nullopt_t) { return !a.has_value(); }
  friend constexpr bool operator==(OptionalView a, std::string_view b) { return a.has_value() && a.view_ == b; }
  friend constexpr bool operator==(OptionalView a, const char* b) { return a == std::string_view(b); }
  friend bool operator==(OptionalView a, const std::string& b) { return a == std::string_view(b); }
  friend constexpr bool operator==(OptionalView a, const Plain& b) { return a == OptionalView(b); }

 private:
  std::string_view view_;
};

}  // namespace pendrel
