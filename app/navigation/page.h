// Page: the page the main window shows, compared by case and, for a project or client, by name.
#pragma once

#include <cstddef>
#include <string>

namespace pendrel {

struct Page {
  enum class Kind { timeline, diary, review, reports, overview, clients, projects, project, client };

  Kind kind = Kind::overview;
  // The project's or client's name; empty for the other kinds.
  std::string name;

  static Page timeline() { return {Kind::timeline, {}}; }
  static Page diary() { return {Kind::diary, {}}; }
  static Page review() { return {Kind::review, {}}; }
  static Page reports() { return {Kind::reports, {}}; }
  static Page overview() { return {Kind::overview, {}}; }
  static Page clients() { return {Kind::clients, {}}; }
  static Page projects() { return {Kind::projects, {}}; }
  static Page project(std::string name) { return {Kind::project, std::move(name)}; }
  static Page client(std::string name) { return {Kind::client, std::move(name)}; }

  // The heading of the page: the fixed title, or the project's or client's name.
  std::string title() const;

  // Names are equal when canonically equivalent ("é" precomposed or with a combining accent).
  friend bool operator==(const Page& a, const Page& b);
};

struct PageHash {
  std::size_t operator()(const Page& page) const;
};

}  // namespace pendrel
