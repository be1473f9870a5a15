// Page titles and the canonical-equivalence comparison of page names.
#include "app/navigation/page.h"

#include <functional>

#include "core/platform/unicode.h"

namespace pendrel {

namespace {

bool carriesName(Page::Kind kind) { return kind == Page::Kind::project || kind == Page::Kind::client; }

std::string canonical(const std::string& name) { return unicode::normalized(name, unicode::NormalForm::nfc); }

}  // namespace

std::string Page::title() const {
  switch (kind) {
    case Kind::timeline: return "Timeline";
    case Kind::diary: return "Diary";
    case Kind::review: return "Review";
    case Kind::reports: return "Reports";
    case Kind::overview: return "Overview";
    case Kind::clients: return "Clients";
    case Kind::projects: return "Projects";
    case Kind::project:
    case Kind::client: return name;
  }
  return {};
}

bool operator==(const Page& a, const Page& b) {
  if (a.kind != b.kind) return false;
  return !carriesName(a.kind) || a.name == b.name || canonical(a.name) == canonical(b.name);
}

std::size_t PageHash::operator()(const Page& page) const {
  const std::size_t kind = std::hash<int>{}(static_cast<int>(page.kind));
  if (!carriesName(page.kind)) return kind;
  return kind ^ (std::hash<std::string>{}(canonical(page.name)) * 31);
}

}  // namespace pendrel
