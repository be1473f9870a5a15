// Set-up steps from their texts.
#include "app/ui/diary/setup_step_view.h"

#include <QVBoxLayout>

#include "app/ui/diary/setup_code_block.h"
#include "app/ui/kit/sheet_copy_row.h"
#include "app/ui/kit/sheet_step.h"

namespace pendrel {

namespace {

QString qText(const std::string& text) { return QString::fromStdString(text); }

}  // namespace

SheetStep* setupStep(int number, const SetupStepText& text, bool last, QWidget* content) {
  QWidget* body = content;
  if (!text.copies.empty()) {
    body = new QWidget;
    auto* column = new QVBoxLayout(body);
    column->setContentsMargins(0, 0, 0, 0);
    column->setSpacing(8);
    if (content) column->addWidget(content);
    if (text.blockTitle) {
      QStringList values;
      for (const std::string& copy : text.copies) values << qText(copy);
      column->addWidget(new SetupCodeBlock(qText(*text.blockTitle), values, body));
    } else {
      for (const std::string& copy : text.copies) column->addWidget(new SheetCopyRow(qText(copy), body));
    }
  }
  const std::optional<QString> detail = text.detail ? std::optional(qText(*text.detail)) : std::nullopt;
  return new SheetStep(number, qText(text.title), detail, false, last, body);
}

}  // namespace pendrel
