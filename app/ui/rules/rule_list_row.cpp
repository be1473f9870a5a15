// A rule's row in the rule lists.
#include "app/ui/rules/rule_list_row.h"

#include <QHBoxLayout>
#include <QLabel>
#include <QVBoxLayout>

#include "app/recorder/focus_recorder.h"
#include "app/ui/kit/project_tag.h"
#include "app/ui/kit/sheet_button.h"
#include "app/ui/kit/sheet_label.h"
#include "app/ui/kit/shown_text.h"
#include "app/ui/kit/symbols.h"
#include "app/ui/kit/themed_label.h"
#include "app/ui/rules/core/rule_texts.h"

namespace pendrel {

RuleListRow::RuleListRow(const FocusRecorder& recorder, const FocusRule& rule, bool showsProject, bool disabled,
                         std::function<void()> edit, QWidget* parent)
    : QWidget(parent) {
  setObjectName("rule-row");
  auto* row = new QHBoxLayout(this);
  row->setContentsMargins(0, 0, 0, 0);
  row->setSpacing(8);

  auto* symbol = new QLabel(this);
  symbol->setFixedWidth(16);
  symbol->setAlignment(Qt::AlignCenter);
  symbol->setPixmap(Symbols::pixmap(RuleTexts::symbol(rule), Theme::secondary.current(), 14, devicePixelRatioF()));
  symbol->setProperty("symbol", QString::fromUtf8(RuleTexts::symbol(rule).data()));
  row->addWidget(symbol);

  auto* texts = new QVBoxLayout;
  texts->setSpacing(2);
  auto* keyword = new ElidedLabel(QString::fromStdString(rule.keyword), Qt::ElideRight, 1, this);
  keyword->setObjectName("rule-keyword");
  keyword->setFont(textFont(TextStyle::body, QFont::Medium));
  keyword->setToolTip(plainToolTip(QString::fromStdString(RuleTexts::help(rule))));
  texts->addWidget(keyword);
  detail_ = QString::fromStdString(
      RuleTexts::detail(rule, [&recorder](std::string_view id) { return recorder.chromeProfileName(id); }));
  auto* detail = new ThemedLabel(detail_, TextStyle::caption, Theme::secondary, std::nullopt, this);
  detail->setObjectName("rule-detail");
  texts->addWidget(detail);
  row->addLayout(texts, 1);

  if (showsProject) {
    if (rule.project) {
      row->addWidget(new ProjectTagView(std::nullopt, QString::fromStdString(*rule.project), this));
    } else {
      auto* ignored = new ThemedLabel(QStringLiteral("Ignored"), TextStyle::caption, Theme::secondary, std::nullopt, this);
      ignored->setObjectName("rule-ignored");
      row->addWidget(ignored);
    }
  }
  auto* button = new SheetButton(QStringLiteral("Edit\u2026"), SheetButton::Kind::secondary, this);
  button->setObjectName("edit-rule");
  button->setAccessibleName("Edit rule for " + QString::fromStdString(rule.keyword));
  button->setEnabled(!disabled);
  connect(button, &SheetButton::clicked, this, [edit = std::move(edit)] { edit(); });
  row->addWidget(button);
  edit_ = button;
}

QString RuleListRow::detailText() const { return detail_; }

}  // namespace pendrel
