// The editors' project picker and button row.
#include "app/ui/timeline/editor_controls.h"

#include <QComboBox>
#include <QHBoxLayout>
#include <QShortcut>

#include "app/platform/appearance_service.h"
#include "app/ui/kit/bounded_menu.h"
#include "app/ui/kit/buttons.h"
#include "app/ui/kit/project_color.h"
#include "app/ui/kit/shown_text.h"

namespace pendrel {

ElidedLabel* oneLineLabel(const QString& text, TextStyle style, ThemeColor color, std::optional<QFont::Weight> weight,
                          QWidget* parent) {
  auto* label = new ElidedLabel(text, Qt::ElideRight, 1, parent);
  label->setFont(textFont(style, weight));
  label->setToolTip(plainToolTip(text));
  const auto recolor = [label, color] {
    QPalette palette = label->palette();
    palette.setColor(QPalette::WindowText, color.current());
    label->setPalette(palette);
  };
  recolor();
  QObject::connect(&AppearanceService::shared(), &AppearanceService::changed, label, recolor);
  return label;
}

void wrapWithin(QLabel* label) {
  label->setWordWrap(true);
  // Set after the wrapping, which makes the height follow the width.
  QSizePolicy policy = label->sizePolicy();
  policy.setHorizontalPolicy(QSizePolicy::Ignored);
  label->setSizePolicy(policy);
}

ThemedLabel* wrappingLabel(const QString& text, TextStyle style, ThemeColor color, QWidget* parent) {
  auto* label = new ThemedLabel(text, style, color, std::nullopt, parent);
  wrapWithin(label);
  return label;
}

ProjectPicker::ProjectPicker(const QString& label, const std::vector<std::string>& projects,
                             const std::string& selected, QWidget* parent)
    : QWidget(parent) {
  auto* row = new QHBoxLayout(this);
  row->setContentsMargins(0, 0, 0, 0);
  row->setSpacing(8);
  auto* title = new ThemedLabel(label, TextStyle::callout, Theme::text, std::nullopt, this);
  row->addWidget(title);
  box_ = new BoundedComboBox(this);
  box_->setFont(textFont(TextStyle::callout));
  box_->setMinimumContentsLength(8);
  box_->setAccessibleName(label);
  title->setBuddy(box_);
  box_->addItem(QStringLiteral("No project"), QString());
  for (const std::string& project : projects) {
    const QString name = QString::fromStdString(project);
    box_->addItem(ProjectColor::menuDot(name), name, name);
  }
  const int index = box_->findData(QString::fromStdString(selected));
  if (index < 0) unlisted_ = selected;
  box_->setCurrentIndex(index);
  row->addWidget(box_, 1);
  connect(box_, &QComboBox::currentIndexChanged, this, &ProjectPicker::projectChanged);
}

std::string ProjectPicker::project() const {
  if (box_->currentIndex() < 0) return unlisted_;
  return box_->currentData().toString().toStdString();
}

EditorButtons::EditorButtons(const QString& ignoreTitle, bool saving, QWidget* scope) : QWidget(scope) {
  auto* row = new QHBoxLayout(this);
  row->setContentsMargins(0, 0, 0, 0);
  row->setSpacing(8);
  ignore_ = new PillButton(ignoreTitle, false, this);
  row->addWidget(ignore_);
  row->addStretch(1);
  save_ = new PillButton(QStringLiteral("Save"), true, this);
  row->addWidget(save_);
  connect(ignore_, &QAbstractButton::clicked, this, &EditorButtons::ignoreClicked);
  connect(save_, &QAbstractButton::clicked, this, &EditorButtons::saveClicked);
  // Return saves, as a sheet's default button would; a disabled "Save" ignores it.
  for (const int key : {Qt::Key_Return, Qt::Key_Enter}) {
    auto* shortcut = new QShortcut(QKeySequence(key), scope, nullptr, nullptr, Qt::WidgetWithChildrenShortcut);
    connect(shortcut, &QShortcut::activated, save_, [this] {
      if (save_->isEnabled()) save_->click();
    });
  }
  setSaving(saving);
}

void EditorButtons::setSaveEnabled(bool enabled) { save_->setEnabled(enabled); }

void EditorButtons::setSaving(bool saving) { setEnabled(!saving); }

}  // namespace pendrel
