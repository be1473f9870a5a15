// DiaryRetroContent's JSON form and checks, and DiaryRetro read through the person's edits.
#include "core/diary/diary_retro.h"

#include "core/diary/diary_json.h"

namespace pendrel {

const std::array<DiaryField<DiaryRetroContent>, 4> DiaryRetroContent::fields = {{
    {"highlights", "Highlights", &DiaryRetroContent::highlights},
    {"shipped", "Shipped", &DiaryRetroContent::shipped},
    {"still_open", "Still open", &DiaryRetroContent::stillOpen},
    {"looking_ahead", "Looking ahead", &DiaryRetroContent::lookingAhead},
}};

void DiaryRetroContent::validate() const {
  DiaryText::validate(headline, summary, {&highlights, &shipped, &stillOpen, &lookingAhead}, sections, sources,
                      allSources(), {20000, 200});
}

std::vector<DiarySource> DiaryRetroContent::allSources() const {
  std::vector<DiarySource> list;
  if (sections) {
    for (const auto& section : *sections) {
      if (section.sources) DiaryText::addUnique(list, *section.sources);
    }
  }
  if (sources) DiaryText::addUnique(list, *sources);
  return list;
}

JSON DiaryRetroContent::json() const {
  JSON value = JSON::object({{"headline", headline}, {"summary", summary}});
  if (highlights) value.set("highlights", *highlights);
  if (shipped) value.set("shipped", *shipped);
  if (sections) value.set("sections", DiaryText::array(*sections));
  if (sources) value.set("sources", DiaryText::array(*sources));
  if (stillOpen) value.set("still_open", *stillOpen);
  if (lookingAhead) value.set("looking_ahead", *lookingAhead);
  return value;
}

DiaryRetroContent DiaryRetroContent::fromJSON(const JSON& value) {
  DiaryJSON::object(value, "retrospective");
  return {DiaryJSON::string(value, "headline"),
          DiaryJSON::string(value, "summary"),
          DiaryJSON::optionalString(value, "highlights"),
          DiaryJSON::optionalString(value, "shipped"),
          DiaryJSON::optionalString(value, "still_open"),
          DiaryJSON::optionalString(value, "looking_ahead"),
          DiaryText::sections(value),
          DiaryText::sources(value)};
}

std::string DiaryRetro::headline() const { return DiaryEditing::text(edits, "headline", content.headline); }

std::string DiaryRetro::summary() const { return DiaryEditing::text(edits, "summary", content.summary); }

std::vector<DiarySection> DiaryRetro::details() const {
  return DiaryEditing::details(content, DiaryRetroContent::fields, edits,
                               DiaryEditing::sections(content.sections, edits));
}

}  // namespace pendrel
