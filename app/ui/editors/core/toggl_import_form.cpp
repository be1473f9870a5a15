// The Toggl import sheet's defaults, pickers, range check and hand-back.
#include "app/ui/editors/core/toggl_import_form.h"

namespace pendrel {

namespace {

// A calendar day written "YYYY-MM-DD"; nothing for any other text.
std::optional<Day> readDay(const std::string& text) {
  const std::optional<Day> day = Day::fields(text);
  if (!day || !day->isValid()) return std::nullopt;
  return day;
}

}  // namespace

TogglImportForm::TogglImportForm(std::vector<TogglProject> sources, Snapshot snapshot, std::int64_t now)
    : sources_(std::move(sources)),
      snapshot_(std::move(snapshot)),
      zone_(TimeZone::named(snapshot_.timezone).value_or(TimeZone::current())) {
  start = Day::local(now, zone_);
  last = start;
}

void TogglImportForm::applyDefaults() {
  if (const std::optional<Day> first = readDay(snapshot_.start)) start = *first;
  if (const std::optional<Day> end = readDay(snapshot_.endExclusive)) last = end->adding(-1);
  if (sources_.size() == 1) source = sources_.front().id;
  if (snapshot_.projects.size() == 1) target = snapshot_.projects.front().name;
}

std::optional<TogglImportRequest> TogglImportForm::request() const {
  if (!source || !target || !rangeValid()) return std::nullopt;
  for (const TogglProject& project : sources_) {
    if (project.id == *source) return TogglImportRequest{project, *target, start.iso(), last.adding(1).iso()};
  }
  return std::nullopt;
}

std::vector<ImportChoice<std::int64_t>> TogglImportForm::sourceChoices() const {
  std::vector<ImportChoice<std::int64_t>> choices{{std::nullopt, "Choose project"}};
  for (const TogglProject& project : sources_) choices.push_back({project.id, project.label()});
  return choices;
}

std::vector<ImportChoice<std::string>> TogglImportForm::targetChoices() const {
  std::vector<ImportChoice<std::string>> choices{{std::nullopt, "Choose project"}};
  for (const Project& project : snapshot_.projects) {
    choices.push_back({project.name, project.client ? project.name + " / " + *project.client : project.name});
  }
  return choices;
}

std::string TogglImportForm::rangeNote() const {
  return "Imports completed entries that started in this range (" + snapshot_.timezone +
         "). Reimporting updates the local copy for that Toggl project and date range.";
}

}  // namespace pendrel
