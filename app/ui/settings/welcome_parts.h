// The welcome screen's building blocks: the step heading, the row with its icon and trailing view, the labelled
// field and the green status.
#pragma once

#include <QWidget>
#include <string>

class QHBoxLayout;
class QLabel;
class QLineEdit;

namespace pendrel {

class SheetTextField;

namespace WelcomeParts {

// The step's title at 30 semibold over its wrapping detail, 7 apart.
QWidget* heading(const QString& title, const QString& detail, QWidget* parent);
// A checkmark and the text in the green tint's ink, at caption size.
QWidget* status(const QString& text, QWidget* parent);
// "Optional" and the like: caption size, secondary colour.
QLabel* caption(const QString& text, QWidget* parent);

}  // namespace WelcomeParts

// A source or feature: the symbol in the accent in a column 29 wide, the
// title over the wrapping detail, and a trailing view at its ideal size.
class WelcomeRow : public QWidget {
  Q_OBJECT

 public:
  WelcomeRow(const QString& title, const QString& detail, const std::string& icon, QWidget* parent = nullptr);

  QLabel* titleLabel() const { return title_; }
  QLabel* detailLabel() const { return detail_; }
  void setDetail(const QString& detail);
  // The view at the row's end, replacing the one before; none leaves it empty.
  QWidget* trailing() const { return trailing_; }
  void setTrailing(QWidget* view);

 private:
  QHBoxLayout* row_;
  QLabel* title_;
  QLabel* detail_;
  QWidget* trailing_ = nullptr;
};

// A label over a sheet text field whose placeholder is the prompt; the label
// is also the field's accessible name.
class WelcomeField : public QWidget {
  Q_OBJECT

 public:
  WelcomeField(const QString& label, const QString& prompt, QWidget* parent = nullptr);

  QLineEdit* lineEdit() const;
  SheetTextField* field() const { return field_; }

 private:
  SheetTextField* field_;
};

}  // namespace pendrel
