// DiaryEditSheet: the editor's column of fields, what typing does in them, and the save off the GUI thread.
#include "app/ui/diary/diary_edit_sheet.h"

#include <QHBoxLayout>
#include <QLabel>
#include <QPlainTextEdit>
#include <QScrollArea>
#include <QVBoxLayout>

#include <exception>

#include "app/model/core/ledger.h"
#include "app/model/model_tasks.h"
#include "app/ui/diary/diary_edit_field.h"
#include "app/ui/kit/sheet_button.h"
#include "app/ui/kit/sheet_message.h"
#include "app/ui/kit/text_styles.h"
#include "app/ui/kit/themed_label.h"

namespace pendrel {

namespace {

QString qText(const std::string& text) { return QString::fromStdString(text); }

// Said when a failure carries no message of its own.
constexpr const char* genericFailure = "The edits couldn\u2019t be saved.";

}  // namespace

DiaryEditSheet::DiaryEditSheet(Kind kind, DiaryEditState state, std::function<void()> didSave, QWidget* parent)
    : CompactSheet(kind.title, QStringLiteral("Save edits"), 560, parent),
      kind_(std::move(kind)),
      state_(std::move(state)),
      didSave_(std::move(didSave)) {
  setObjectName("diary-editor");
  setFixedHeight(kind_.height);
  layout()->setSpacing(14);
  note_ = addText(kind_.note);

  rows_ = new QScrollArea(this);
  rows_->setFocusPolicy(Qt::NoFocus);
  rows_->setFrameShape(QFrame::NoFrame);
  rows_->setWidgetResizable(true);
  rows_->setHorizontalScrollBarPolicy(Qt::ScrollBarAlwaysOff);
  rows_->viewport()->setAutoFillBackground(false);
  auto* column = new QWidget;
  column->setAutoFillBackground(false);
  auto* list = new QVBoxLayout(column);
  list->setContentsMargins(0, 4, 0, 4);
  list->setSpacing(12);
  for (const auto& row : state_.rows) list->addWidget(rowWidget(row, column));
  list->addStretch(1);
  rows_->setWidget(column);
  addContent(rows_);

  message_ = new SheetMessage(this);
  addContent(message_);
  connect(this, &CompactSheet::submit, this, &DiaryEditSheet::save);
  // Typing starts in the headline.
  if (!state_.rows.empty()) field(state_.rows.front().key)->editor()->setFocus();
}

QWidget* DiaryEditSheet::rowWidget(const DiaryEditRow& row, QWidget* parent) {
  auto* box = new QWidget(parent);
  auto* stack = new QVBoxLayout(box);
  stack->setContentsMargins(0, 0, 0, 0);
  stack->setSpacing(6);
  auto* title = new ThemedLabel(qText(row.title), TextStyle::headline, Theme::text, std::nullopt, box);
  if (kind_.entry) {
    auto* head = new QHBoxLayout;
    head->setSpacing(8);
    head->addWidget(title, 1);
    auto* agent = new SheetButton(QStringLiteral("Use agent version"), SheetButton::Kind::link, box);
    agent->setObjectName("diary-use-agent-version");
    // The line keeps its height whether or not the field has an edit.
    QSizePolicy policy = agent->sizePolicy();
    policy.setRetainSizeWhenHidden(true);
    agent->setSizePolicy(policy);
    head->addWidget(agent);
    stack->addLayout(head);
    agentButtons_[row.key] = agent;
    connect(agent, &SheetButton::clicked, this, [this, key = row.key] {
      DiaryEditRules::useAgentVersion(state_, key);
      fields_.at(key)->setText(qText(DiaryEditRules::row(state_, key)->generated));
      refreshAgentButton(key);
    });
  } else {
    stack->addWidget(title);
  }
  const bool headline = row.key == "headline";
  auto* field = new DiaryEditField(qText(row.title), qText(DiaryEditRules::shown(state_, row)), headline ? 1 : 2,
                                   headline ? 3 : kind_.maxLines, box);
  stack->addWidget(field);
  fields_[row.key] = field;
  connect(field, &DiaryEditField::textEdited, this,
          [this, key = row.key](const QString& text) { typed(key, text); });
  connect(field, &DiaryEditField::submitted, this, [this] {
    if (primaryButton()->isEnabled()) primaryButton()->click();
  });
  if (kind_.entry) refreshAgentButton(row.key);
  return box;
}

DiaryEditField* DiaryEditSheet::field(const std::string& key) const {
  const auto found = fields_.find(key);
  return found != fields_.end() ? found->second : nullptr;
}

SheetButton* DiaryEditSheet::agentButton(const std::string& key) const {
  const auto found = agentButtons_.find(key);
  return found != agentButtons_.end() ? found->second : nullptr;
}

void DiaryEditSheet::typed(const std::string& key, const QString& text) {
  if (kind_.entry) {
    DiaryEditRules::typeEntry(state_, key, text.toStdString());
    refreshAgentButton(key);
  } else {
    DiaryEditRules::typeRetro(state_, key, text.toStdString());
  }
}

void DiaryEditSheet::refreshAgentButton(const std::string& key) {
  if (SheetButton* button = agentButton(key)) button->setVisible(DiaryEditRules::overridden(state_, key));
}

void DiaryEditSheet::save() {
  if (saving_) return;
  setSaving(true);
  ModelTasks::offload(
      this,
      [write = kind_.write, state = state_]() -> std::exception_ptr {
        try {
          write(state);
          return nullptr;
        } catch (...) {
          return std::current_exception();
        }
      },
      [this](std::exception_ptr failure) {
        setSaving(false);
        if (failure) {
          const std::string description = Ledger::failureDescription(failure);
          message_->setMessage(description.empty() ? QString(genericFailure) : qText(description));
          return;
        }
        if (didSave_) didSave_();
        accept();
      });
}

void DiaryEditSheet::setSaving(bool saving) {
  saving_ = saving;
  setSaveHeld(saving);
  cancelButton()->setEnabled(!saving);
  for (const auto& [key, field] : fields_) field->editor()->setReadOnly(saving);
  for (const auto& [key, button] : agentButtons_) button->setEnabled(!saving);
}

void DiaryEditSheet::reject() {
  // A save under way ends by closing the sheet itself, or keeps it open on failure.
  if (!saving_) CompactSheet::reject();
}

}  // namespace pendrel
