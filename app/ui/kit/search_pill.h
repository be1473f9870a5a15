// SearchPill: the search field of the main window's toolbar, on a capsule, focused by Ctrl+K.
#pragma once

#include <QWidget>

class QLineEdit;
class QLabel;

namespace pendrel {

class CircleButton;

// The text and the keyboard focus are the caller's: it reads them through
// `text()`, `textChanged` and `focusedChanged`. While the text is empty the
// pill shows the shortcut hint; otherwise a button that clears the text.
class SearchPill : public QWidget {
  Q_OBJECT

 public:
  // Ctrl+K anywhere in the pill's window moves the keyboard focus into the field.
  explicit SearchPill(QWidget* parent = nullptr);

  QString text() const;
  void setText(const QString& text);
  bool focused() const;
  void setFocused(bool focused);

  QLineEdit* field() const { return field_; }
  QLabel* hint() const { return hint_; }
  QWidget* clearButton() const { return clear_; }

  QSize sizeHint() const override { return {400, 28}; }

 signals:
  void textChanged(const QString& text);
  void focusedChanged(bool focused);

 protected:
  void paintEvent(QPaintEvent* event) override;
  bool eventFilter(QObject* watched, QEvent* event) override;

 private:
  void showTextState();

  QLineEdit* field_;
  QLabel* hint_;
  QWidget* clear_;
};

}  // namespace pendrel
