// The command row's size and its command changes.
#include "app/ui/settings/command_button.h"

#include <QLayout>

#include "app/ui/kit/core/sheet_rules.h"
#include "app/ui/kit/sheet_label.h"
#include "app/ui/kit/shown_text.h"

namespace pendrel {

CommandButton::CommandButton(const QString& command, QWidget* parent) : SheetCopyRow(command, parent) {
  setFixedHeight(30);
  layout()->setContentsMargins(10, 0, 4, 0);
}

void CommandButton::setCommand(const QString& command) {
  textLabel()->setFullText(QString::fromStdString(SheetRules::copyRowText(command.toStdString())));
  textLabel()->setToolTip(plainToolTip(command));
  copyButton()->setCommand(command);
}

}  // namespace pendrel
