// The pieces the Integrations page's cards share: a card whose content is rebuilt from state, texts, button rows.
#pragma once

#include <QString>
#include <functional>
#include <string>

#include "app/ui/kit/text_styles.h"
#include "app/ui/settings/settings_cards.h"

class QHBoxLayout;
class QLabel;
class QVBoxLayout;

namespace pendrel {

class SheetButton;

// What the cards reach on the desktop: web pages and folders.
struct IntegrationsDesktop {
  // Opens a web address in the browser.
  std::function<void(const std::string& address)> open;
  // Shows an existing file or folder in the file manager.
  std::function<void(const std::string& path)> reveal;
  // Whether a browser tab host runs for this user; asked on the GUI thread, quick.
  std::function<bool()> helperRunning;
  // Where the browser extension is copied for loading it unpacked.
  std::string extensionFolder;
};

// An integration card whose content below the purpose is made anew by
// `refresh`, which subclasses call whenever what they show changes.
class RebuiltIntegrationCard : public IntegrationCard {
  Q_OBJECT

 public:
  // The card's content, made by the last refresh.
  QWidget* body() const { return body_; }

 protected:
  explicit RebuiltIntegrationCard(const IntegrationCardState& state, QWidget* parent = nullptr);

  // Sets the frame and builds the content with `build` into a fresh column
  // (10 between rows), above whatever was added below it.
  void refresh(const IntegrationCardState& state, const std::function<void(QVBoxLayout*)>& build);
  // Content that stays under the rebuilt part.
  void addBelow(QWidget* widget);

 private:
  RebuiltIntegrationCard(const IntegrationCardState& state, QWidget* holder, QWidget* parent);

  QWidget* holder_;
  QWidget* body_ = nullptr;
};

// A wrapping plain text in the style, in the secondary colour.
QLabel* integrationNote(const QString& text, TextStyle style, QWidget* parent);
// A row of the buttons after a flexible space.
QHBoxLayout* trailingButtons(std::initializer_list<QWidget*> buttons);
SheetButton* integrationButton(const QString& title, bool primary, QWidget* parent);

}  // namespace pendrel
