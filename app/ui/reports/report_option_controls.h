// The small controls the report option panels are built of: a collapsible group, a switch row, a check row and a text area.
#pragma once

#include <QAbstractButton>
#include <QPointer>
#include <QWidget>
#include <functional>
#include <optional>

#include "app/ui/reports/core/report_option_rules.h"

class QLabel;
class QPlainTextEdit;
class QSettings;
class QVariantAnimation;

namespace pendrel {

class SheetSwitch;

// The group's header row: a turning chevron and the title; the whole row is the click target.
class ReportGroupHeader : public QAbstractButton {
  Q_OBJECT

 public:
  ReportGroupHeader(const QString& title, bool open, QWidget* parent = nullptr);

  bool open() const { return open_; }
  void setOpen(bool open);
  // The chevron's turn in degrees: 90 open, 0 closed, in between while turning.
  qreal angle() const { return angle_; }
  QSize sizeHint() const override;

 protected:
  void paintEvent(QPaintEvent* event) override;

 private:
  bool open_;
  qreal angle_;
  QVariantAnimation* turn_;
};

// A titled group whose body is built only while it is open. The open flag
// lives in the settings under the creator's key; a key never written reads
// the creator's default, and each click writes the new flag at once.
class ReportOptionGroup : public QWidget {
  Q_OBJECT

 public:
  using Content = std::function<QWidget*()>;

  ReportOptionGroup(const QString& title, QSettings& settings, const QString& key, bool openByDefault, Content content,
                    QWidget* parent = nullptr);
  // The title, key and default of the definition.
  ReportOptionGroup(const ReportGroupDefinition& group, QSettings& settings, Content content, QWidget* parent = nullptr);

  bool isOpen() const { return header_->open(); }
  ReportGroupHeader* header() const { return header_; }
  // The body, or null while closed.
  QWidget* content() const { return content_; }

 private:
  void place(bool open);

  QSettings& settings_;
  QString key_;
  Content build_;
  ReportGroupHeader* header_;
  QPointer<QWidget> content_;
};

// A title with an optional wrapping detail under it, and a switch at the trailing edge.
class ReportSwitch : public QWidget {
  Q_OBJECT

 public:
  ReportSwitch(const QString& title, const std::optional<QString>& detail, bool on, QWidget* parent = nullptr);

  SheetSwitch* toggle() const { return switch_; }
  QLabel* detailLabel() const { return detail_; }
  // Shows the value without reporting it.
  void setOn(bool on);

 signals:
  void toggled(bool on);

 private:
  QLabel* detail_ = nullptr;
  SheetSwitch* switch_;
};

// A row 30 high: an optional colour dot, the title on one line and a check
// mark that keeps its space when hidden. A click only reports itself; the
// mark changes when the creator sets it.
class ReportCheckRow : public QAbstractButton {
  Q_OBJECT

 public:
  ReportCheckRow(const QString& title, std::optional<QColor> dot, bool checked, QWidget* parent = nullptr);

  const std::optional<QColor>& dot() const { return dot_; }
  // Where the title starts, after the dot when there is one.
  int titleLeft() const;
  QSize sizeHint() const override;

 protected:
  void paintEvent(QPaintEvent* event) override;
  void nextCheckState() override {}

 private:
  std::optional<QColor> dot_;
};

// A multi-line text field 78 high on the field colour, with a placeholder
// while it is empty, and an accent border while it has the focus.
class ReportTextArea : public QWidget {
  Q_OBJECT

 public:
  ReportTextArea(const QString& label, const QString& placeholder, const QString& text, QWidget* parent = nullptr);

  QString text() const;
  // Shows a text from outside; the same text leaves the cursor where it is.
  void setText(const QString& text);
  QPlainTextEdit* editor() const { return editor_; }
  bool focused() const { return focused_; }
  QColor fillColor() const;
  QColor borderColor() const;
  qreal borderWidth() const { return focused_ ? 1.5 : 1.0; }

 signals:
  // Every keystroke's new text.
  void textChanged(const QString& text);

 protected:
  void paintEvent(QPaintEvent* event) override;
  bool eventFilter(QObject* watched, QEvent* event) override;

 private:
  void restyle();

  QPlainTextEdit* editor_;
  bool focused_ = false;
};

}  // namespace pendrel
