// The pieces the calendar's detail shares: one-line and wrapping labels, the project picker and the button row.
#pragma once

#include <QWidget>
#include <string>
#include <vector>

#include "app/ui/kit/sheet_label.h"
#include "app/ui/kit/themed_label.h"

class QAbstractButton;
class QComboBox;

namespace pendrel {

// A text that stays on one line, cut at its end when too long, the whole of it in the tooltip.
ElidedLabel* oneLineLabel(const QString& text, TextStyle style, ThemeColor color,
                          std::optional<QFont::Weight> weight = std::nullopt, QWidget* parent = nullptr);

// Makes the label wrap within the width it is given: text that cannot wrap,
// such as a long path, is cut at the edge instead of widening the inspector.
void wrapWithin(QLabel* label);
// A new label that wraps so.
ThemedLabel* wrappingLabel(const QString& text, TextStyle style, ThemeColor color, QWidget* parent = nullptr);

// A label and a pop-up: "No project", then each project with its colour dot.
// A first project that is not offered stays chosen, with nothing shown, until another is picked.
class ProjectPicker : public QWidget {
  Q_OBJECT

 public:
  ProjectPicker(const QString& label, const std::vector<std::string>& projects, const std::string& selected,
                QWidget* parent = nullptr);

  QComboBox* box() const { return box_; }
  // The chosen project's name; the empty text for none.
  std::string project() const;

 signals:
  void projectChanged();

 private:
  QComboBox* box_;
  std::string unlisted_;
};

// The ignore or restore button on the left, "Save" on the right, which
// Return presses too anywhere in `scope`. The whole row is disabled while a
// classification runs; the editor decides whether "Save" has anything to save.
class EditorButtons : public QWidget {
  Q_OBJECT

 public:
  EditorButtons(const QString& ignoreTitle, bool saving, QWidget* scope);

  QAbstractButton* ignoreButton() const { return ignore_; }
  QAbstractButton* saveButton() const { return save_; }
  void setSaveEnabled(bool enabled);

 public slots:
  // Follows the page's classification as it starts and ends.
  void setSaving(bool saving);

 signals:
  void ignoreClicked();
  void saveClicked();

 private:
  QAbstractButton* ignore_;
  QAbstractButton* save_;
};

}  // namespace pendrel
