// The key routes list: its title, the empty line and one row per key.
#include "app/ui/menubar/provider_key_routes.h"

#include <QHBoxLayout>
#include <QLabel>
#include <QVBoxLayout>

#include "app/ui/kit/selectable_text.h"
#include "app/ui/kit/sheet_button.h"
#include "app/ui/kit/themed_label.h"
#include "app/ui/main/page_parts.h"
#include "app/ui/menubar/core/provider_sheet_values.h"
#include "app/ui/menubar/provider_disclosure.h"

namespace pendrel {
namespace {

QWidget* keyRow(const ProviderUsage::Line& key, const std::function<void(const ProviderUsage::Line&)>& edit,
                QWidget* parent) {
  auto* row = new QWidget(parent);
  row->setObjectName("provider-key-route");
  auto* layout = new QHBoxLayout(row);
  layout->setContentsMargins(0, 3, 0, 3);
  auto* texts = new QVBoxLayout;
  texts->setSpacing(3);
  auto* name = new SelectableText(qText(key.name), TextStyle::body, Theme::text, std::nullopt, row);
  name->setObjectName("provider-key-route-name");
  texts->addWidget(name);
  if (key.project) {
    QLabel* project = textLabel(qText(assignmentText(key)), TextStyle::caption, Theme::secondary, std::nullopt, row);
    project->setObjectName("provider-key-route-project");
    texts->addWidget(project);
  }
  layout->addLayout(texts);
  layout->addStretch(1);
  auto* button =
      new SheetButton(key.project ? "Edit\u2026" : "Assign\u2026", SheetButton::Kind::secondary, row);
  button->setObjectName("provider-key-route-button");
  button->setAccessibleName(qText("Assign " + key.name));
  QObject::connect(button, &SheetButton::clicked, row, [edit, key] { edit(key); });
  layout->addWidget(button, 0, Qt::AlignTop);
  return row;
}

}  // namespace

QWidget* providerKeyRoutes(const ProviderUsage::Account& account,
                           std::function<void(const ProviderUsage::Line&)> edit, QWidget* parent) {
  const QString title = qText("Assign API keys to projects (" + std::to_string(account.keys.size()) + ")");
  auto* label = textLabel(title, TextStyle::body, Theme::text, std::nullopt);
  label->setObjectName("provider-key-routes-title");
  label->setAccessibleName(title);
  const auto content = [keys = account.keys, edit = std::move(edit)] {
    auto* list = new QWidget;
    QVBoxLayout* column = stacked(list, 0);
    if (keys.empty()) {
      QLabel* none = textLabel("No keys found in the synced account.", TextStyle::callout, Theme::secondary,
                               std::nullopt, list);
      none->setObjectName("provider-key-routes-empty");
      column->addWidget(none);
    }
    for (const ProviderUsage::Line& key : keys) column->addWidget(keyRow(key, edit, list));
    return list;
  };
  auto* routes = new ProviderDisclosure(label, content, false, parent);
  routes->setObjectName("provider-key-routes");
  return routes;
}

}  // namespace pendrel
