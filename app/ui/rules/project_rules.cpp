// The project rules panel: its rows, the automatic matching switch and the change that switch runs.
#include "app/ui/rules/project_rules.h"

#include <QCoreApplication>
#include <QHBoxLayout>
#include <QPointer>
#include <QVBoxLayout>

#include "app/model/core/ledger.h"
#include "app/model/model_tasks.h"
#include "app/recorder/focus_recorder.h"
#include "app/ui/kit/sheet_button.h"
#include "app/ui/kit/sheet_controls.h"
#include "app/ui/kit/sheet_message.h"
#include "app/ui/kit/themed_label.h"
#include "app/ui/rules/core/rule_texts.h"
#include "app/ui/rules/rule_list_row.h"

namespace pendrel {

namespace {

// The switch's position is the recorder's to set: a press only asks for the change.
class ConfigurationSwitch : public SheetSwitch {
 public:
  using SheetSwitch::SheetSwitch;

 protected:
  void nextCheckState() override {}
};

}  // namespace

ProjectRules::ProjectRules(FocusRecorder& recorder, Project project, std::function<void(std::optional<FocusRule>)> edit,
                           QWidget* parent)
    : QWidget(parent), recorder_(recorder), project_(std::move(project)), edit_(std::move(edit)) {
  setObjectName("project-rules");
  auto* column = new QVBoxLayout(this);
  column->setContentsMargins(0, 6, 0, 0);
  column->setSpacing(8);

  auto* header = new QHBoxLayout;
  header->addWidget(new ThemedLabel(QStringLiteral("Tracking rules"), TextStyle::body, Theme::text, QFont::Medium, this));
  header->addStretch(1);
  auto* add = new SheetButton(QStringLiteral("Add rule\u2026"), SheetButton::Kind::secondary, this);
  add->setObjectName("add-rule");
  connect(add, &SheetButton::clicked, this, [this] { edit_(std::nullopt); });
  header->addWidget(add);
  add_ = add;
  column->addLayout(header);

  auto* explanation = new ThemedLabel(QString::fromStdString(RuleTexts::projectExplanation(project_.name)),
                                      TextStyle::caption, Theme::secondary, std::nullopt, this);
  explanation->setWordWrap(true);
  column->addWidget(explanation);

  auto* automatic = new QHBoxLayout;
  automatic->setSpacing(8);
  switch_ = new ConfigurationSwitch(QStringLiteral("Match by name automatically"), false, this);
  switch_->setObjectName("automatic-matching");
  connect(switch_, &QAbstractButton::clicked, this, [this] { setAutomatic(!switch_->isChecked()); });
  automatic->addWidget(switch_, 0, Qt::AlignTop);
  auto* label = new QVBoxLayout;
  label->setSpacing(2);
  label->addWidget(new ThemedLabel(QStringLiteral("Match by name automatically"), TextStyle::body, Theme::text,
                                   std::nullopt, this));
  detail_ = new ThemedLabel(QString(), TextStyle::caption, Theme::secondary, std::nullopt, this);
  detail_->setObjectName("automatic-detail");
  detail_->setWordWrap(true);
  label->addWidget(detail_);
  automatic->addLayout(label, 1);
  column->addLayout(automatic);

  rows_ = new QVBoxLayout;
  rows_->setSpacing(0);
  column->addLayout(rows_);
  errorLine_ = new SheetMessage(this);
  column->addWidget(errorLine_);

  for (auto signal : {&FocusRecorder::rulesChanged, &FocusRecorder::autoRulesChanged, &FocusRecorder::autoRulesOffChanged,
                      &FocusRecorder::readyChanged}) {
    connect(&recorder_, signal, this, &ProjectRules::refresh);
  }
  refresh();
}

QString ProjectRules::automaticDetail() const { return detail_->text(); }

QList<QWidget*> ProjectRules::rows() const {
  QList<QWidget*> found;
  for (int i = 0; i < rows_->count(); ++i) found << rows_->itemAt(i)->widget();
  return found;
}

void ProjectRules::refresh() {
  const bool ready = recorder_.ready();
  add_->setEnabled(ready);
  switch_->setChecked(!recorder_.autoRulesOff().contains(project_.name));
  switch_->setEnabled(ready && !saving_);
  detail_->setText(QString::fromStdString(
      RuleTexts::automaticDetail(project_.name, recorder_.autoRules(), recorder_.autoRulesOff())));
  while (QLayoutItem* item = rows_->takeAt(0)) {
    delete item->widget();
    delete item;
  }
  for (const FocusRule& rule : RuleTexts::projectRules(recorder_.rules(), project_.name)) {
    auto* row = new RuleListRow(recorder_, rule, false, !ready, [this, rule] { edit_(rule); }, this);
    row->setContentsMargins(0, 2, 0, 2);
    rows_->addWidget(row);
  }
  errorLine_->setMessage(error_);
}

void ProjectRules::setAutomatic(bool on) {
  saving_ = true;
  error_.reset();
  refresh();
  // The panel may go with its page while the change runs; the recorder still applies the outcome.
  ModelTasks::whenFinished(recorder_.applyRuleChange(RuleTexts::automaticWords(project_.name, on)),
                           QCoreApplication::instance(),
                           [this, panel = QPointer<ProjectRules>(this)](std::exception_ptr failure) {
                             if (!panel) return;
                             if (failure) error_ = QString::fromStdString(Ledger::failureDescription(failure));
                             saving_ = false;
                             refresh();
                           });
}

}  // namespace pendrel
