// AppRuleField: the form row that limits a tracking rule to one installed application, with its picker.
#pragma once

#include <QPointer>
#include <QWidget>
#include <optional>
#include <string>

#include "core/engine/base/installed_apps.h"

class QFileDialog;
class QVBoxLayout;

namespace pendrel {

class InstalledAppPicker;

// Holds the rule's application: the name (in manual mode the typed text),
// the id of a chosen application, and whether the rule matches by name. The
// owner reads them when it saves; `changed` follows every write. With
// `optional` the field is the restriction of a window rule and may stay
// empty.
class AppRuleField : public QWidget {
  Q_OBJECT

 public:
  AppRuleField(std::string name, std::optional<std::string> appID, bool manual, bool optional,
               QWidget* parent = nullptr);
  ~AppRuleField() override;

  const std::string& name() const { return name_; }
  const std::optional<std::string>& appID() const { return appID_; }
  bool manual() const { return manual_; }
  const std::optional<QString>& error() const { return error_; }

  // The list of applications, open while it shows; a new one each time.
  InstalledAppPicker* picker() const { return picker_; }
  void showApps();
  // What the file dialog's choice does: the entry becomes the rule's
  // application, or the field says why it cannot.
  void chooseFile(const QString& path);
  void matchByName();
  void clearRestriction();
  // Whether the chosen application's entry is known, so that its icon stands beside the name (when the
  // desktop can draw it).
  bool showsIcon() const;

 signals:
  void changed();

 private:
  void choose(const InstalledMacApp& app);
  void browse();
  void closePicker();
  void rebuild();
  std::optional<std::string> chosenIcon() const;

  std::string name_;
  std::optional<std::string> appID_;
  bool manual_;
  bool optional_;
  std::optional<InstalledMacApp> pickedApp_;
  std::optional<QString> error_;
  // The icon of a stored id, once the catalogue has named its entry.
  std::optional<std::optional<std::string>> storedIcon_;
  QVBoxLayout* column_;
  QWidget* content_ = nullptr;
  QPointer<InstalledAppPicker> picker_;
  QPointer<QFileDialog> files_;
};

// The popup list of installed applications under the field: a search, the
// catalogue (built off the GUI thread each time the list opens), and Browse….
class InstalledAppPicker : public QWidget {
  Q_OBJECT

 public:
  InstalledAppPicker(std::optional<std::string> selectedID, QWidget* parent = nullptr);

  bool loading() const;
  // The rows shown now, and the text above them ("Finding apps…" or why the list is empty).
  std::vector<InstalledMacApp> shownApps() const;
  QString statusText() const;
  // The id line under a shown row's name, for names another app shares.
  std::optional<QString> idLine(int row) const;
  bool checked(int row) const;
  void setSearch(const QString& text);
  // Return in the search field.
  void pickSingle();
  void pickRow(int row);

 signals:
  void picked(const InstalledMacApp& app);
  void browse();

 private:
  struct View;
  View* view_;
};

}  // namespace pendrel
