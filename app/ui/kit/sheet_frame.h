// SheetFrame: the modal sheet every editor and set-up form is drawn in: header, scrolling body and footer.
#pragma once

#include <QDialog>
#include <optional>

#include "app/ui/kit/sheet_header.h"

class QScrollArea;
class QVBoxLayout;
class QHBoxLayout;

namespace pendrel {

class SheetButton;

// A window-modal sheet of fixed width over its parent window. The body grows
// with its content up to 250 less than the parent window or the screen, never
// capped below 200, and scrolls beyond. Cancel, close and Escape only dismiss;
// the primary button (and Return) emits `submit` and never closes the sheet:
// the caller closes it once the submitted work succeeds. While the caller is
// busy every way of closing or submitting is refused, the window manager's
// close included, not only the buttons. A shown sheet that grows stays
// inside its screen.
class SheetFrame : public QDialog {
  Q_OBJECT

 public:
  SheetFrame(const SheetHeading& heading, const QString& primary, QWidget* parent = nullptr, int width = 520,
             const QString& cancelTitle = QStringLiteral("Cancel"));

  // Shows a new header, for sheets whose dot and chips follow their fields.
  void setHeading(const SheetHeading& heading);
  // Adds a row to the body; rows stand 16 apart.
  void addContent(QWidget* widget);
  // The view at the footer's left end.
  void setLeading(QWidget* widget);

  bool canSubmit() const { return canSubmit_; }
  void setCanSubmit(bool canSubmit);
  bool busy() const { return busy_; }
  void setBusy(bool busy);
  // While held, the primary button and Return submit nothing: an operation
  // elsewhere runs, and the save would be dropped without a word.
  bool saveHeld() const { return saveHeld_; }
  void setSaveHeld(bool held);

  SheetHeader* header() const { return header_; }
  SheetButton* primaryButton() const { return primary_; }
  SheetButton* cancelButton() const { return cancel_; }
  QScrollArea* body() const { return body_; }
  // The body's content height, its insets included, as last measured.
  int contentHeight() const { return contentHeight_; }

 signals:
  void submit();

 public slots:
  void reject() override;
  void setVisible(bool visible) override;

 protected:
  // The height of the window the sheet is shown over, and of the screen's
  // visible area; none when there is no such window or screen.
  virtual std::optional<double> hostHeight() const;
  virtual std::optional<double> screenHeight() const;

  void keyPressEvent(QKeyEvent* event) override;
  void closeEvent(QCloseEvent* event) override;
  void paintEvent(QPaintEvent* event) override;
  void resizeEvent(QResizeEvent* event) override;
  bool eventFilter(QObject* watched, QEvent* event) override;

 private:
  void refreshButtons();
  bool submittable() const;
  // The window the sheet is shown over.
  QWidget* hostWindow() const;
  void applyPalette();
  void fitBody();

  bool canSubmit_ = true;
  bool busy_ = false;
  bool saveHeld_ = false;
  int contentHeight_ = 0;
  SheetHeader* header_;
  QScrollArea* body_;
  QWidget* content_;
  QVBoxLayout* rows_;
  QHBoxLayout* footerRow_;
  SheetButton* cancel_;
  SheetButton* primary_;
};

}  // namespace pendrel
