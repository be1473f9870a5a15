// ActivityStore: the moments in memory or, past the bound, in the spill database, and their spans.
#include "core/agents/activity_store.h"

#include "core/agents/import_row.h"

namespace pendrel::AgentLogs {
namespace {

// What one context costs in memory: its columns, texts and shared blocks.
constexpr std::size_t contextBytes = 640;

// A context as one row: its columns and its model.
std::string contextBytesOf(const Activity::Context& context) {
  ImportRow::Builder row;
  row.set(*context.fields);
  row.set(entryColumn("model"), SQLValue(context.model));
  return std::string(row.row().bytes());
}

std::shared_ptr<const Activity::Context> contextOf(std::string_view bytes) {
  Log::Columns fields = ImportRow::fromBytes(bytes).fields();
  const auto model = fields.find("model");
  std::optional<std::string> modelText = model->second.stringValue();
  fields.erase(model);
  std::string session = fields.at("session").stringValue().value_or("");
  return std::make_shared<const Activity::Context>(Activity::Context{
      std::move(session), std::move(modelText), std::make_shared<const Log::Columns>(std::move(fields))});
}

}  // namespace

ActivityStore::ActivityStore(SpillDatabase& spill, std::size_t heldBytes) : spill_(spill), bound_(heldBytes) {}

void ActivityStore::add(Activity activity) {
  if (forgotten_) return;
  if (spilled_) {
    addSpilled(activity);
    return;
  }
  if (activity.context && (held_.empty() || held_.back().context != activity.context)) contextBytes_ += contextBytes;
  held_.push_back(std::move(activity));
  if (held_.capacity() * sizeof(Activity) + contextBytes_ > bound_) spillHeld();
}

void ActivityStore::forget() {
  forgotten_ = true;
  held_ = {};
  contextBytes_ = 0;
}

void ActivityStore::spillHeld() {
  spill_.db().script("CREATE TABLE activities (at INTEGER, turn INTEGER, context INTEGER)");
  spilled_ = true;
  for (const Activity& activity : held_) addSpilled(activity);
  held_ = {};
  contextBytes_ = 0;
}

std::int64_t ActivityStore::contextNumber(const std::shared_ptr<const Activity::Context>& context) {
  if (context != lastContext_) {
    lastNumber_ = spill_.intern(contextBytesOf(*context));
    lastContext_ = context;
  }
  return lastNumber_;
}

void ActivityStore::addSpilled(const Activity& activity) {
  PreparedStatement& add = spill_.statement("INSERT INTO activities VALUES (?, ?, ?)");
  add.bind(1, activity.at);
  add.bind(2, activity.startsTurn ? 1 : 0);
  add.bind(3, activity.context ? SQLValue(contextNumber(activity.context)) : SQLValue());
  add.run();
}

void ActivityStore::forEachSpan(const std::function<void(const Span&)>& visit) {
  if (!spilled_) {
    for (const Span& span : activeSpans(std::move(held_))) visit(span);
    return;
  }
  SpanBuilder builder(visit);
  std::int64_t number = 0;
  std::shared_ptr<const Activity::Context> context;
  // Ties stay in the order the moments came, as a stable sort keeps them.
  spill_.statement("SELECT at, turn, context FROM activities ORDER BY at, rowid").run([&](const SQLCursor& row) {
    Activity activity{*row.intValue(0), *row.intValue(1) != 0, nullptr};
    if (const auto given = row.intValue(2)) {
      if (*given != number || !context) {
        number = *given;
        context = contextOf(spill_.interned(number));
      }
      activity.context = context;
    }
    builder.add(std::move(activity));
  });
  builder.finish();
}

}  // namespace pendrel::AgentLogs
