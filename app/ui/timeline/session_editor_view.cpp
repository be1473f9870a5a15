// The session editor's header, app lines, totals, picker and buttons.
#include "app/ui/timeline/session_editor_view.h"

#include <QComboBox>
#include <QFrame>
#include <QHBoxLayout>
#include <QVBoxLayout>

#include "app/ui/kit/themed_label.h"
#include "app/ui/timeline/core/editor_choices.h"
#include "app/ui/timeline/core/session_editor_texts.h"
#include "app/ui/timeline/editor_controls.h"

namespace pendrel {

namespace {

QString qt(const std::string& text) { return QString::fromStdString(text); }

ThemedLabel* label(const std::string& text, TextStyle style, ThemeColor color,
                   std::optional<QFont::Weight> weight = std::nullopt) {
  return new ThemedLabel(qt(text), style, color, weight);
}

// Clocks and shares in figures of one width, so the columns line up.
ThemedLabel* figures(const std::string& text, ThemeColor color) {
  auto* out = label(text, TextStyle::callout, color);
  out->setFont(withTabularDigits(out->font()));
  return out;
}

// A line under the apps: its text, a flexible space, and the figures.
QHBoxLayout* line(QWidget* text, QWidget* trailing) {
  auto* row = new QHBoxLayout;
  row->setSpacing(10);
  row->addWidget(text);
  row->addStretch(1);
  row->addWidget(trailing);
  return row;
}

}  // namespace

SessionEditorView::SessionEditorView(std::vector<FocusRow> rows, const std::vector<std::string>& projects,
                                     std::string range, bool saving, const std::string& project, Save save,
                                     QWidget* parent)
    : QWidget(parent), rows_(std::move(rows)), save_(std::move(save)) {
  setObjectName("session-editor");
  const SessionEditor::Summary summary = SessionEditor::summary(this->rows());
  auto* stack = new QVBoxLayout(this);
  stack->setContentsMargins(16, 16, 16, 16);
  stack->setSpacing(12);

  auto* header = new QVBoxLayout;
  header->setSpacing(3);
  title_ = oneLineLabel(qt(summary.title), TextStyle::headline, Theme::text);
  header->addWidget(title_);
  header->addWidget(wrappingLabel(qt(range), TextStyle::callout, Theme::secondary));
  if (summary.client) header->addWidget(wrappingLabel(qt(*summary.client), TextStyle::callout, Theme::secondary));
  stack->addLayout(header);

  auto* apps = new QVBoxLayout;
  apps->setSpacing(5);
  apps->addWidget(label("Apps used", TextStyle::caption, Theme::secondary, QFont::DemiBold));
  for (const SessionEditor::AppLine& app : summary.apps) {
    auto* name = oneLineLabel(qt(app.name), TextStyle::callout, Theme::text, QFont::Medium);
    auto* row = new QHBoxLayout;
    row->setSpacing(10);
    row->addWidget(figures(app.clock, Theme::secondary));
    row->addWidget(name, 1);
    row->addWidget(figures(app.share, Theme::secondary));
    apps->addLayout(row);
  }
  apps->addSpacing(2);
  auto* divider = new QFrame;
  divider->setFrameShape(QFrame::HLine);
  divider->setFrameShadow(QFrame::Plain);
  divider->setForegroundRole(QPalette::Mid);
  apps->addWidget(divider);
  apps->addSpacing(2);
  apps->addLayout(
      line(label("Time on this project", TextStyle::callout, Theme::text), figures(summary.total, Theme::text)));
  if (summary.active) {
    apps->addLayout(line(label(summary.active->label, TextStyle::callout, Theme::secondary),
                         figures(summary.active->share, Theme::secondary)));
  }
  stack->addLayout(apps);

  picker_ = new ProjectPicker(QStringLiteral("Project for this block"), projects, project, this);
  stack->addWidget(picker_);
  buttons_ = new EditorButtons(qt(SessionEditor::ignoreTitle(this->rows())), saving, this);
  stack->addWidget(buttons_);
  stack->addStretch(1);

  setFocusProxy(picker_->box());
  const auto refresh = [this] { buttons_->setSaveEnabled(SessionEditor::saveEnabled(this->rows(), picker_->project())); };
  connect(picker_, &ProjectPicker::projectChanged, this, refresh);
  connect(buttons_, &EditorButtons::ignoreClicked, this,
          [this] { save_(EditorChoices::ignoreOptions(rows_.front().ignored)); });
  connect(buttons_, &EditorButtons::saveClicked, this,
          [this] { save_(EditorChoices::projectOptions(picker_->project())); });
  refresh();
}

std::vector<const FocusRow*> SessionEditorView::rows() const {
  std::vector<const FocusRow*> out;
  for (const FocusRow& row : rows_) out.push_back(&row);
  return out;
}

}  // namespace pendrel
