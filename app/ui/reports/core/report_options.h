// ReportOptions: everything a user chooses about one client's report, its defaults and its stored JSON.
#pragma once

#include <set>
#include <string>
#include <string_view>
#include <vector>

#include "app/ui/reports/core/report_names.h"
#include "app/ui/reports/core/report_range.h"
#include "core/engine/base/json.h"

namespace pendrel {

enum class ReportWho { both, you, agents };
enum class ReportExpenses { none, reimbursable, all };
enum class ReportDetail { totals, project, day, task, entry };
enum class ReportGroupBy { none, project, day, task, who };
enum class ReportOptionalColumn { timeRange, hours, rate, amount, tokens, aiCost, model };
enum class ReportHoursFormat { decimal, clock };
enum class ReportLanguage { en, it, fr, es, de };
enum class ReportPaper { a4, letter };
enum class ReportOrientation { portrait, landscape };
enum class ReportCSVSeparator { comma, semicolon };

template <>
struct ReportNames<ReportWho> {
  static constexpr std::array<std::string_view, 3> names = {"both", "you", "agents"};
};
template <>
struct ReportNames<ReportExpenses> {
  static constexpr std::array<std::string_view, 3> names = {"none", "reimbursable", "all"};
};
template <>
struct ReportNames<ReportDetail> {
  static constexpr std::array<std::string_view, 5> names = {"totals", "project", "day", "task", "entry"};
};
template <>
struct ReportNames<ReportGroupBy> {
  static constexpr std::array<std::string_view, 5> names = {"none", "project", "day", "task", "who"};
};
template <>
struct ReportNames<ReportOptionalColumn> {
  static constexpr std::array<std::string_view, 7> names = {"timeRange", "hours",  "rate", "amount",
                                                            "tokens",    "aiCost", "model"};
};
template <>
struct ReportNames<ReportHoursFormat> {
  static constexpr std::array<std::string_view, 2> names = {"decimal", "clock"};
};
template <>
struct ReportNames<ReportLanguage> {
  static constexpr std::array<std::string_view, 5> names = {"en", "it", "fr", "es", "de"};
};
template <>
struct ReportNames<ReportPaper> {
  static constexpr std::array<std::string_view, 2> names = {"a4", "letter"};
};
template <>
struct ReportNames<ReportOrientation> {
  static constexpr std::array<std::string_view, 2> names = {"portrait", "landscape"};
};
template <>
struct ReportNames<ReportCSVSeparator> {
  static constexpr std::array<std::string_view, 2> names = {"comma", "semicolon"};
};

// The report language of the first code (as "de-CH") whose first two
// characters, lower-cased, name one; en when none does.
ReportLanguage preferred(const std::vector<std::string>& codes);

// "," or ";".
std::string_view character(ReportCSVSeparator separator);
// Numbers in a semicolon-separated file take a decimal comma.
inline bool usesDecimalComma(ReportCSVSeparator separator) { return separator == ReportCSVSeparator::semicolon; }

struct ReportOptions {
  ReportRange range;
  ReportWho who = ReportWho::both;
  bool billableOnly = true;
  ReportExpenses expenses = ReportExpenses::reimbursable;
  ReportDetail detail = ReportDetail::task;
  ReportGroupBy groupBy = ReportGroupBy::project;
  bool separateAgents = false;
  std::set<ReportOptionalColumn> columns = {ReportOptionalColumn::hours, ReportOptionalColumn::rate,
                                            ReportOptionalColumn::amount};
  ReportHoursFormat hoursFormat = ReportHoursFormat::decimal;
  std::string title;
  std::string personName;
  std::string from;
  std::string reference;
  std::string note;
  ReportLanguage language = ReportLanguage::en;
  ReportPaper paper = ReportPaper::a4;
  ReportOrientation orientation = ReportOrientation::portrait;
  ReportCSVSeparator csvSeparator = ReportCSVSeparator::comma;

  // The Rate or the Amount column is chosen, so amounts are shown.
  bool showsMoney() const;

  // All eighteen keys in declaration order, the columns in their declaration order.
  JSON toJSON() const;
  // Key by key from the defaults: a key that is absent, null or unreadable
  // keeps its default. Throws DecodingError only when the value is not an object.
  static ReportOptions fromJSON(const JSON& json);
  // The stored text read as fromJSON reads its value; text that is not JSON throws DecodingError.
  static ReportOptions decode(std::string_view bytes);

  friend bool operator==(const ReportOptions&, const ReportOptions&) = default;
};

}  // namespace pendrel
