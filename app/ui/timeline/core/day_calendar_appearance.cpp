// The look of each day calendar block: title, subtitle, colours and outline by what the block stands for.
#include <initializer_list>

#include "app/model/core/display_format.h"
#include "app/ui/timeline/core/day_calendar.h"
#include "app/ui/timeline/core/row_values.h"
#include "app/ui/timeline/core/session_apps.h"

namespace pendrel::DayCalendar {
namespace {

using Token = Paint::Token;

Appearance ignoredLook(std::string title) {
  return {std::move(title), "Ignored", Paint::of(Token::secondary, 0.4), Paint::of(Token::block, 0.5), false};
}

Appearance unassignedLook(std::string title, std::string subtitle) {
  return {std::move(title), std::move(subtitle), Paint::of(Token::secondary, 0.5), Paint::of(Token::card), true};
}

Appearance rowLook(const FocusRow& row) {
  if (row.timeSource == TimeSource::toggl) {
    return {row.project.value_or("Toggl entry"), "Toggl \u00b7 imported", Paint::projectColor(row.project, 0.7),
            Paint::projectColor(row.project, 0.1), false};
  }
  const std::string app = RowValues::appName(row);
  if (row.ignored) return ignoredLook(app);
  if (row.project) {
    std::optional<std::string> detail;
    if (row.githubPr) {
      detail = "PR #" + std::to_string(*row.githubPr);
    } else if (row.keyword) {
      detail = "rule \u201c" + *row.keyword + "\u201d";
    }
    return {*row.project, joined({app, detail}), Paint::projectColor(row.project), Paint::of(Token::block), false};
  }
  return unassignedLook(joined({row.client, app}), row.closed ? "Needs a project" : "In progress");
}

Appearance sessionLook(const std::vector<const FocusRow*>& rows) {
  const std::vector<SessionEditor::App> apps = SessionEditor::apps(rows);
  std::string appsTitle = "Activity";
  if (apps.size() == 1) appsTitle = apps.front().name;
  if (apps.size() > 1) appsTitle = std::to_string(apps.size()) + " apps \u00b7 " + apps.front().name;
  const FocusRow& first = *rows.front();
  if (first.ignored) return ignoredLook(std::move(appsTitle));
  if (first.project) {
    double seconds = 0;
    for (const SessionEditor::App& app : apps) seconds += app.seconds;
    const std::string which = apps.size() == 1 ? apps.front().name : std::to_string(apps.size()) + " apps";
    return {*first.project, duration(seconds) + " \u00b7 " + which, Paint::projectColor(first.project),
            Paint::of(Token::block), false};
  }
  return unassignedLook(joined({first.client, appsTitle}), "Needs a project");
}

}  // namespace

std::string joined(std::initializer_list<std::optional<std::string>> parts) {
  std::string out;
  for (const auto& part : parts) {
    if (part) out += (out.empty() ? "" : " \u00b7 ") + *part;
  }
  return out;
}

const std::string& Model::tokens(std::int64_t count) const {
  auto found = tokenTexts_.find(count);
  if (found == tokenTexts_.end()) found = tokenTexts_.emplace(count, tokensText(count, locale_)).first;
  return found->second;
}

const std::string& Model::money(const std::string& amount, const std::string& currency) const {
  auto key = std::make_pair(amount, currency);
  auto found = moneyTexts_.find(key);
  if (found == moneyTexts_.end()) found = moneyTexts_.emplace(std::move(key), costText(amount, currency, locale_)).first;
  return found->second;
}

Appearance Model::appearance(const Item& item) const {
  if (const auto* block = std::get_if<BlockKind>(&item.kind)) return rowLook(*block->row);
  if (const auto* session = std::get_if<SessionKind>(&item.kind)) return sessionLook(session->rows);
  if (const auto* agent = std::get_if<AgentKind>(&item.kind)) {
    const AgentThread& thread = *agent->thread;
    const bool assigned = thread.project.has_value();
    return {thread.title(),
            joined({thread.project.value_or("Unassigned"), tokens(agent->run->tokens) + " tokens"}),
            Paint::projectColor(thread.project, assigned ? 1.0 : 0.5),
            Paint::of(assigned ? Token::block : Token::card), !assigned};
  }
  const BillingSpan& span = *std::get<BillingKind>(item.kind).span;
  std::optional<std::string> moneyText;
  if (editing() && span.amount) moneyText = money(*span.amount, editing()->currency);
  return {span.project, joined({duration(span.billedMillis / 1000), moneyText}), Paint::projectColor(span.project),
          Paint::projectColor(span.project, 0.14), !span.amount};
}

}  // namespace pendrel::DayCalendar
