// CompactSheet: the short form's sheet: a bold title, fields and texts in one column, and a button row.
#pragma once

#include <QDialog>

class QFormLayout;
class QHBoxLayout;
class QLabel;
class QVBoxLayout;

namespace pendrel {

class SheetButton;

// A window-modal sheet of fixed width and natural height: items stand 15
// apart with 22 around them, the last being the button row, [destructive]
// then a spacer, "Cancel" and the primary button. Cancel and Escape dismiss;
// the primary button (and Return) emits `submit` and never closes the sheet:
// its opener closes it.
class CompactSheet : public QDialog {
  Q_OBJECT

 public:
  CompactSheet(const QString& title, const QString& primary, int width, QWidget* parent = nullptr);

  // Adds an item below the last one, above the buttons.
  void addContent(QWidget* widget);
  // Adds a form of labelled rows as the next item.
  QFormLayout* addForm();
  // A text in the callout font, wrapping, muted unless `plain`.
  QLabel* addText(const QString& text, bool plain = false);
  // The destructive button at the row's leading end; one per sheet.
  SheetButton* addDestructive(const QString& title);

  bool canSubmit() const { return canSubmit_; }
  void setCanSubmit(bool canSubmit);
  // While held, the primary button and Return submit nothing: an operation
  // elsewhere runs, and the save would be dropped without a word.
  bool saveHeld() const { return saveHeld_; }
  void setSaveHeld(bool held);
  void setPrimaryTitle(const QString& title);

  QLabel* titleLabel() const { return title_; }
  SheetButton* primaryButton() const { return primary_; }
  SheetButton* cancelButton() const { return cancel_; }
  SheetButton* destructiveButton() const { return destructive_; }

 signals:
  void submit();

 protected:
  void keyPressEvent(QKeyEvent* event) override;
  void paintEvent(QPaintEvent* event) override;

 private:
  void refreshButtons();

  bool canSubmit_ = true;
  bool saveHeld_ = false;
  QVBoxLayout* column_;
  QHBoxLayout* buttons_;
  QLabel* title_;
  SheetButton* destructive_ = nullptr;
  SheetButton* cancel_;
  SheetButton* primary_;
};

}  // namespace pendrel
