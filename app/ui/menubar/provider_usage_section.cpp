// The provider usage section: its title, the cards' frames, headers and figure rows, and their open state.
#include "app/ui/menubar/provider_usage_section.h"

#include <QHBoxLayout>
#include <QLabel>
#include <QVBoxLayout>

#include "app/model/core/snapshot.h"
#include "app/ui/kit/selectable_text.h"
#include "app/ui/kit/stat_tile.h"
#include "app/ui/kit/themed_label.h"
#include "app/ui/main/dashboard.h"
#include "app/ui/main/page_parts.h"
#include "app/ui/menubar/core/provider_usage_cards.h"
#include "app/ui/menubar/provider_disclosure.h"

namespace pendrel {
namespace {

// The providers whose cards are open on the page shown; another page starts closed. The window builds a new
// page before it tells of the change, so the state remembers its page instead of listening.
class OpenCards : public QObject {
 public:
  explicit OpenCards(Dashboard& dashboard) : QObject(&dashboard) { setObjectName("provider-usage-open-cards"); }
  std::set<AIProvider> open;

  static OpenCards& of(Dashboard& dashboard) {
    auto* state = dashboard.findChild<OpenCards*>("provider-usage-open-cards", Qt::FindDirectChildrenOnly);
    if (!state) state = new OpenCards(dashboard);
    if (state->page_ != dashboard.page()) {
      state->page_ = dashboard.page();
      state->open.clear();
    }
    return *state;
  }

 private:
  std::optional<Page> page_;
};

QLabel* figure(const std::string& text, std::optional<QFont::Weight> weight, QWidget* parent) {
  QLabel* value = textLabel(qText(text), TextStyle::callout, Theme::text, weight, parent);
  value->setFont(withTabularDigits(value->font()));
  value->setAlignment(Qt::AlignRight | Qt::AlignTop);
  value->setWordWrap(true);
  return value;
}

QWidget* usageRow(const ProviderUsageRow& row, QWidget* parent) {
  auto* line = new QWidget(parent);
  line->setObjectName("usage-row");
  auto* layout = new QHBoxLayout(line);
  layout->setContentsMargins(0, 0, 0, 0);
  layout->setSpacing(12);
  auto* texts = new QVBoxLayout;
  texts->setSpacing(2);
  auto* title = new SelectableText(qText(row.title), TextStyle::callout, Theme::text, std::nullopt, line);
  title->setObjectName("usage-row-title");
  texts->addWidget(title);
  if (!row.details.empty()) {
    QLabel* details = textLabel(qText(row.details), TextStyle::caption, Theme::secondary, std::nullopt, line);
    details->setObjectName("usage-row-details");
    texts->addWidget(details);
  }
  layout->addLayout(texts);
  layout->addStretch(1);
  QLabel* value = figure(row.value, std::nullopt, line);
  value->setObjectName("usage-row-value");
  layout->addWidget(value, 0, Qt::AlignTop);
  return line;
}

QWidget* header(const ProviderUsageCard& card, QWidget* parent) {
  auto* row = new QWidget(parent);
  row->setObjectName("provider-card-header");
  row->setAccessibleName(qText(card.name));
  auto* layout = new QHBoxLayout(row);
  layout->setContentsMargins(0, 0, 0, 0);
  layout->setSpacing(12);
  auto* left = new QVBoxLayout;
  left->setSpacing(3);
  QLabel* name = textLabel(qText(card.name), TextStyle::body, Theme::text, QFont::DemiBold, row);
  name->setObjectName("provider-card-name");
  left->addWidget(name);
  QLabel* description = textLabel(qText(card.description), TextStyle::caption, Theme::secondary, std::nullopt, row);
  description->setObjectName("provider-card-description");
  left->addWidget(description);
  layout->addLayout(left);
  layout->addStretch(1);
  auto* right = new QVBoxLayout;
  right->setSpacing(3);
  QLabel* value = figure(card.value, QFont::DemiBold, row);
  value->setObjectName("provider-card-value");
  right->addWidget(value);
  if (card.detail) {
    QLabel* detail = textLabel(qText(*card.detail), TextStyle::caption, Theme::secondary, std::nullopt, row);
    detail->setObjectName("provider-card-detail");
    detail->setAlignment(Qt::AlignRight | Qt::AlignTop);
    right->addWidget(detail);
  }
  layout->addLayout(right);
  return row;
}

QWidget* heading(const QString& text, QWidget* parent) {
  return textLabel(text, TextStyle::subheadline, Theme::text, QFont::DemiBold, parent);
}

QWidget* content(const ProviderUsageCard& card, QWidget* parent) {
  auto* body = new QWidget(parent);
  body->setObjectName("provider-card-content");
  QVBoxLayout* column = stacked(body, 9);
  column->setContentsMargins(0, 8, 0, 0);
  const auto caption = [body](const std::string& text, const char* name) {
    QLabel* label = textLabel(qText(text), TextStyle::caption, Theme::secondary, std::nullopt, body);
    label->setObjectName(name);
    return label;
  };
  if (card.synced) column->addWidget(caption(*card.synced, "provider-card-synced"));
  column->addWidget(caption(card.lastSynced, "provider-card-last-synced"));
  for (const ProviderUsageRow& row : card.balance) column->addWidget(usageRow(row, body));
  if (!card.keys.empty()) {
    column->addWidget(heading("API keys", body));
    for (const ProviderUsageRow& row : card.keys) column->addWidget(usageRow(row, body));
  }
  if (card.unassigned) column->addWidget(usageRow(*card.unassigned, body));
  if (!card.models.empty()) {
    column->addWidget(heading("Models", body));
    for (const ProviderUsageRow& row : card.models) column->addWidget(usageRow(row, body));
  }
  return body;
}

QWidget* cardView(const ProviderUsageCard& card, OpenCards& state, QWidget* parent) {
  auto* frame = new RoundedFill(Theme::controlBackground, Theme::blockRadius, parent);
  frame->setObjectName("provider-card-" + qText(std::string(rawValue(card.provider))));
  auto* inset = new QVBoxLayout(frame);
  inset->setContentsMargins(12, 12, 12, 12);
  auto* group = new ProviderDisclosure(
      header(card, frame), [card, frame] { return content(card, frame); }, state.open.count(card.provider) > 0, frame);
  QObject::connect(group, &ProviderDisclosure::openChanged, &state, [&state, provider = card.provider](bool open) {
    if (open) {
      state.open.insert(provider);
    } else {
      state.open.erase(provider);
    }
  });
  inset->addWidget(group);
  return frame;
}

}  // namespace

QWidget* providerUsageSection(Dashboard& dashboard, const Snapshot& snapshot,
                              const std::optional<std::set<std::string>>& projects) {
  const std::vector<ProviderUsageCard> cards =
      providerUsageCards(snapshot, projects, DateTexts(displayLocale(), TimeZone::current()));
  if (cards.empty()) return nullptr;
  auto* section = new QWidget;
  section->setObjectName("provider-usage");
  QVBoxLayout* column = stacked(section, 9);
  column->addWidget(new SectionTitle("AI provider usage", std::nullopt, section));
  OpenCards& state = OpenCards::of(dashboard);
  for (const ProviderUsageCard& card : cards) column->addWidget(cardView(card, state, section));
  return section;
}

}  // namespace pendrel
