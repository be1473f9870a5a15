// SheetCopyRow: one shell command on one line in a monospaced field, with a button that copies it.
#pragma once

#include <QAbstractButton>

namespace pendrel {

class ElidedLabel;

// A compact button labelled "Copy" that puts its command on the clipboard as
// plain text, character for character, and then reads "Copied" when the
// clipboard took it. A new command sets it back to "Copy"; nothing else does.
// Drawn 22 high in 12 medium, 9 either side of its label, on the soft fill
// with a border, and at 70 % while held down.
class CommandCopyButton : public QAbstractButton {
  Q_OBJECT

 public:
  explicit CommandCopyButton(const QString& command, QWidget* parent = nullptr);

  const QString& command() const { return command_; }
  void setCommand(const QString& command);
  bool copied() const { return copied_; }
  QSize sizeHint() const override;
  qreal drawnOpacity() const { return isDown() ? 0.7 : 1.0; }

 protected:
  void paintEvent(QPaintEvent* event) override;

 private:
  void copy();
  void setCopied(bool copied);

  QString command_;
  bool copied_ = false;
};

// The command as one line (continuations joined by single spaces), cut at the
// end when too long; its tooltip and the copy button keep the lines as given.
class SheetCopyRow : public QWidget {
  Q_OBJECT

 public:
  explicit SheetCopyRow(const QString& value, QWidget* parent = nullptr);

  ElidedLabel* textLabel() const { return text_; }
  CommandCopyButton* copyButton() const { return copy_; }

 protected:
  void paintEvent(QPaintEvent* event) override;

 private:
  ElidedLabel* text_;
  CommandCopyButton* copy_;
};

}  // namespace pendrel
