// DiaryEditField: an editor's multi-line text field that grows with its text between a least and a most number of lines.
#pragma once

#include <QWidget>

class QPlainTextEdit;

namespace pendrel {

// The sheet's field colours: the field fill with a thin border, the focused
// fill with an accent border while it has the focus. The title is the
// placeholder and the accessible name. Return and Enter are left to the
// sheet (its default button); Shift or Alt with them starts a new line.
// Beyond `maxLines` the text scrolls. A grapheme cluster longer than a
// few units (a letter under thousands of combining marks) is shown cut, so
// that it lays out as cheaply as a letter; until the person edits it, the
// field's text is still the one it was given, whole.
class DiaryEditField : public QWidget {
  Q_OBJECT

 public:
  DiaryEditField(const QString& title, const QString& text, int minLines, int maxLines, QWidget* parent = nullptr);

  // The text given, while what the field shows is still that text; else what it shows.
  QString text() const;
  // Shows a text from outside without reporting it as typed.
  void setText(const QString& text);
  QPlainTextEdit* editor() const { return editor_; }
  // The lines the field is sized for now.
  int shownLines() const { return lines_; }

 signals:
  // Every change the person makes.
  void textEdited(const QString& text);
  // Return or Enter without Shift or Alt.
  void submitted();

 protected:
  void paintEvent(QPaintEvent* event) override;
  void resizeEvent(QResizeEvent* event) override;
  bool eventFilter(QObject* watched, QEvent* event) override;

 private:
  void fit();
  void restyle();

  QPlainTextEdit* editor_;
  // The text given, and the form of it the field shows.
  QString given_;
  QString shown_;
  int minLines_;
  int maxLines_;
  int lines_ = 0;
  bool focused_ = false;
};

}  // namespace pendrel
