// SetupCodeBlock: a titled block of lines for copying, one button for the whole block or one per line.
#pragma once

#include <QStringList>
#include <QWidget>

namespace pendrel {

class CommandCopyButton;

// The title as a heading over a divider, then each line in the monospaced
// face, selectable and wrapping. A block of one line has one copy button in
// its header; a block of more has one beside each line.
class SetupCodeBlock : public QWidget {
  Q_OBJECT

 public:
  SetupCodeBlock(const QString& title, const QStringList& values, QWidget* parent = nullptr);

  QList<CommandCopyButton*> copyButtons() const { return buttons_; }

 protected:
  void paintEvent(QPaintEvent* event) override;

 private:
  QList<CommandCopyButton*> buttons_;
  QWidget* divider_ = nullptr;
};

}  // namespace pendrel
