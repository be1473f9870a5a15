// DiaryEditSheet: the sheet in which the person rewords an entry's or a retrospective's fields, and its save.
#pragma once

#include <functional>
#include <map>
#include <string>

#include "app/ui/diary/core/diary_edit_rules.h"
#include "app/ui/kit/compact_sheet.h"

class QScrollArea;

namespace pendrel {

class DiaryEditField;
class SheetMessage;

// A window-modal sheet: the title, a note, the fields in a scrolling column
// and, after a failed save, its message in red. The save runs on the
// interactive pool; meanwhile both buttons and the fields are disabled and
// nothing closes the sheet. A successful save calls `didSave`, then closes;
// a failure keeps everything typed for another try.
class DiaryEditSheet : public CompactSheet {
  Q_OBJECT

 public:
  DiaryEditField* field(const std::string& key) const;
  // The "Use agent version" button of an entry's field; null elsewhere.
  SheetButton* agentButton(const std::string& key) const;
  QScrollArea* rowsArea() const { return rows_; }
  SheetMessage* message() const { return message_; }
  QLabel* noteLabel() const { return note_; }
  const DiaryEditState& state() const { return state_; }
  bool saving() const { return saving_; }

  void save();
  void reject() override;

 protected:
  struct Kind {
    QString title;
    QString note;
    int height = 0;
    // Lines the fields other than the headline grow to.
    int maxLines = 0;
    // Entry fields: "Use agent version" beside the title, and the override rule.
    bool entry = false;
    // Stores the edits; runs on the pool, throws its failure.
    std::function<void(const DiaryEditState&)> write;
  };

  DiaryEditSheet(Kind kind, DiaryEditState state, std::function<void()> didSave, QWidget* parent);

 private:
  QWidget* rowWidget(const DiaryEditRow& row, QWidget* parent);
  void typed(const std::string& key, const QString& text);
  void refreshAgentButton(const std::string& key);
  void setSaving(bool saving);

  Kind kind_;
  DiaryEditState state_;
  std::function<void()> didSave_;
  bool saving_ = false;
  QLabel* note_;
  QScrollArea* rows_;
  SheetMessage* message_;
  std::map<std::string, DiaryEditField*> fields_;
  std::map<std::string, SheetButton*> agentButtons_;
};

}  // namespace pendrel
