// The sheet dialogs' shared palette and keys.
#include "app/ui/kit/sheet_dialog.h"

#include <QAbstractButton>
#include <QKeyEvent>
#include <QWidget>

#include "app/ui/kit/sheet_theme.h"

namespace pendrel {

void applySheetPalette(QWidget* sheet) {
  QPalette palette = sheet->palette();
  const QColor text = Theme::text.current();
  for (QPalette::ColorRole role : {QPalette::WindowText, QPalette::Text, QPalette::ButtonText}) {
    palette.setColor(role, text);
  }
  palette.setColor(QPalette::PlaceholderText, SheetTheme::muted.current());
  palette.setColor(QPalette::Highlight, SheetTheme::accent.current());
  palette.setColor(QPalette::HighlightedText, Qt::white);
  palette.setColor(QPalette::Base, Qt::transparent);
  palette.setColor(QPalette::Window, SheetTheme::body.current());
  sheet->setPalette(palette);
  sheet->update();
}

void applyFieldPalette(QWidget* input) {
  QPalette palette = input->palette();
  palette.setColor(QPalette::Text, Theme::text.current());
  palette.setColor(QPalette::PlaceholderText, SheetTheme::muted.current());
  palette.setColor(QPalette::Base, Qt::transparent);
  input->setPalette(palette);
}

bool takeSheetKey(QKeyEvent* event, const std::function<void()>& dismiss, QAbstractButton* primary) {
  const bool escape = event->key() == Qt::Key_Escape && event->modifiers() == Qt::NoModifier;
  const bool enter = event->key() == Qt::Key_Return || event->key() == Qt::Key_Enter;
  if (!escape && !enter) return false;
  event->accept();
  if (escape) {
    dismiss();
  } else if (primary->isEnabled()) {
    primary->click();
  }
  return true;
}

}  // namespace pendrel
