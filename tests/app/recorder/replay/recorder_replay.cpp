// recorder-replay: feeds observations (one JSON object a line) through an activity session and prints the block document.
//
// Each line is an observation:
//   {"at": 1748854800.25, "uptime": 100.25, "idle": 3, "app": {"id": "...", "name": "..."},
//    "match": {rule}, "github": {"repo": "...", "number": 1}, "client": "...",
//    "slack": {"id": "...", "name": "..."}, "chrome_profile_id": "...",
//    "detail": {"title": "...", "address": "..."}}
// with "at" in seconds since the epoch, "uptime" and "idle" in seconds (exact
// decimals: nanoseconds for the clocks, milliseconds for idle time), or
// {"stop": true}. Blank lines and lines starting with "#" are skipped. The
// output is the document of every closed block in the order closed, then the
// open block (not closed), written with two-space indent. Block ids count up
// from 00000000-0000-4000-8000-000000000001 so that output can be compared.
#include <cstdint>
#include <cstdio>
#include <iostream>
#include <optional>
#include <stdexcept>
#include <string>
#include <vector>

#include "app/recorder/core/focus_session.h"
#include "app/recorder/core/json_members.h"
#include "app/recorder/core/observed_text.h"
#include "core/engine/base/decimal.h"
#include "core/engine/base/error.h"

namespace pendrel {
namespace {

// The number under `key` scaled by 10^digits, which must give a whole number.
std::int64_t scaled(const JSON& line, const std::string& key, int digits) {
  const JSON& value = line[key];
  const std::optional<std::string> exact = value.decimalText();
  const std::optional<PyDecimal> number = exact ? PyDecimal::fromText(*exact) : PyDecimal::fromJSON(value);
  if (!number || value.string()) throw std::runtime_error("\"" + key + "\" must be a number");
  const PyDecimal shifted(number->negative, number->coefficient, number->exponent + digits);
  if (shifted.rescaled(0, PyDecimal::Rounding::down) != shifted) {
    throw std::runtime_error("\"" + key + "\" has more than " + std::to_string(digits) + " decimals");
  }
  const std::int64_t whole = shifted.truncated();
  // Far from the ends of the range, so that differences of two stay exact.
  if (whole < 0 || whole > (std::int64_t{1} << 62)) throw std::runtime_error("\"" + key + "\" is out of range");
  return whole;
}

FocusObservation observation(const JSON& line) {
  FocusObservation o{std::chrono::system_clock::time_point(std::chrono::nanoseconds(scaled(line, "at", 9))),
                     std::chrono::nanoseconds(scaled(line, "uptime", 9)), std::nullopt,
                     std::chrono::milliseconds(scaled(line, "idle", 3))};
  if (const JSON* app = &line["app"]; !app->isNull()) {
    o.app = Observed::app(JSONMembers::string(*app, "id"), JSONMembers::string(*app, "name"));
  }
  if (!line["match"].isNull()) o.match = FocusRule::fromJSON(line["match"]);
  if (!line["github"].isNull()) o.github = GitHubPage::fromJSON(line["github"]);
  o.client = JSONMembers::optionalString(line, "client");
  if (const JSON& slack = line["slack"]; !slack.isNull()) {
    o.slack = SlackWorkspace{JSONMembers::optionalString(slack, "id"), JSONMembers::optionalString(slack, "name")};
  }
  o.chromeProfileID = JSONMembers::optionalString(line, "chrome_profile_id");
  if (const JSON& detail = line["detail"]; !detail.isNull()) {
    o.detail = Observed::detail(JSONMembers::string(detail, "title"), JSONMembers::string(detail, "address"));
  }
  return o;
}

UUID numbered(std::uint64_t n) {
  char text[37];
  std::snprintf(text, sizeof text, "00000000-0000-4000-8000-%012llu", static_cast<unsigned long long>(n));
  return *UUID::parse(text);
}

int replay(std::istream& in, std::ostream& out, std::ostream& err) {
  std::uint64_t count = 0;
  FocusSession session([&count] { return numbered(++count); });
  std::vector<FocusBlock> blocks;
  std::string text;
  for (int number = 1; std::getline(in, text); ++number) {
    if (text.empty() || text.front() == '#') continue;
    try {
      const JSON line = JSON::parse(text, true);
      JSONMembers::object(line, "An observation");
      std::vector<FocusBlock> closed =
          JSONMembers::optionalBoolean(line, "stop").value_or(false) ? session.stop() : session.observe(observation(line));
      for (FocusBlock& block : closed) blocks.push_back(std::move(block));
    } catch (const std::exception& error) {
      err << "recorder-replay: line " << number << ": " << error.what() << "\n";
      return 1;
    }
  }
  if (session.activeBlock()) blocks.push_back(*session.activeBlock());
  out << JSON::parse(FocusBlock::document(blocks)).pythonText(2) << "\n";
  return 0;
}

}  // namespace
}  // namespace pendrel

int main() { return pendrel::replay(std::cin, std::cout, std::cerr); }
