// TogglImportSheet: chooses a Toggl project, the project it goes into and 1 to 31 days of its time to import.
#pragma once

#include <QDate>

#include <functional>
#include <string>
#include <vector>

#include "app/ui/editors/core/toggl_import_form.h"
#include "app/ui/kit/compact_sheet.h"

class QComboBox;
class QDateEdit;
class QLabel;

namespace pendrel {

class LedgerModel;

// The Toggl project, the target project's name, the first day and the day
// after the last, "YYYY-MM-DD" in the ledger's zone.
using TogglImportRun =
    std::function<void(const TogglProject& project, std::string target, std::string start, std::string end)>;

// The sheet opens on the shown period and the only choices each time it is
// shown; "Import completed time" hands back once per press and closes nothing.
class TogglImportSheet : public CompactSheet {
  Q_OBJECT

 public:
  TogglImportSheet(std::vector<TogglProject> sources, const Snapshot& snapshot, std::int64_t now,
                   TogglImportRun runImport, QWidget* parent = nullptr);

  const TogglImportForm& form() const { return form_; }
  QComboBox* sourcePicker() const { return source_; }
  QComboBox* targetPicker() const { return target_; }
  QDateEdit* firstDayPicker() const { return first_; }
  QDateEdit* lastDayPicker() const { return last_; }
  QLabel* rangeWarning() const { return warning_; }

 protected:
  void showEvent(QShowEvent* event) override;

 private:
  // Shows the form's state in the pickers.
  void showForm();
  void refresh();

  TogglImportForm form_;
  TogglImportRun runImport_;
  QComboBox* source_;
  QComboBox* target_;
  QDateEdit* first_;
  QDateEdit* last_;
  QLabel* warning_;
};

CompactSheet* togglImportEditor(LedgerModel& model, std::vector<TogglProject> sources, const Snapshot& snapshot,
                                TogglImportRun runImport, QWidget* parent = nullptr);

}  // namespace pendrel
