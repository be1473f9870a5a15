// CommandButton: one command or address on a selectable line, with its copy button; it runs nothing.
#pragma once

#include "app/ui/kit/sheet_copy_row.h"

namespace pendrel {

// The copy row at 30 high, 10 before the text and 4 after the button.
class CommandButton : public SheetCopyRow {
  Q_OBJECT

 public:
  explicit CommandButton(const QString& command, QWidget* parent = nullptr);

  // Shows another command; the button reads "Copy" again.
  void setCommand(const QString& command);
};

}  // namespace pendrel
