// PrivacyPage: where the ledger lives, the activity details switch, and what leaves this computer.
#pragma once

#include <QWidget>
#include <functional>
#include <string>

namespace pendrel {

class ActivityDetailsSettings;
class FocusRecorder;
class LedgerModel;
class SelectableText;
class SheetButton;

class PrivacyPage : public QWidget {
  Q_OBJECT

 public:
  // Shows a file selected in the file manager.
  using Reveal = std::function<void(const std::string& path)>;

  // The ledger's path is the shown snapshot's, followed as the model shows others.
  PrivacyPage(LedgerModel& model, FocusRecorder& recorder, Reveal reveal, QWidget* parent = nullptr);

  // The paragraph on what else leaves the computer; a build that updates
  // itself also tells of its update checks.
  static QString requestsText(bool updateChecks);

  SelectableText* pathLabel() const { return path_; }
  SheetButton* revealButton() const { return reveal_; }
  ActivityDetailsSettings* details() const { return details_; }

 private:
  void showPath();

  LedgerModel& model_;
  SelectableText* path_;
  SheetButton* reveal_;
  ActivityDetailsSettings* details_;
};

}  // namespace pendrel
