// SessionEditorView: the inspector's editor of a run of recorded blocks: its apps, time, active share and project.
#pragma once

#include <QWidget>
#include <functional>
#include <string>
#include <vector>

#include "app/model/core/timeline_records.h"

class QLabel;

namespace pendrel {

class EditorButtons;
class ProjectPicker;

// Runs no command: each button hands its option words to `save`. The first
// row decides the title, the client, the first project and the buttons.
class SessionEditorView : public QWidget {
  Q_OBJECT

 public:
  using Save = std::function<void(std::vector<std::string>)>;

  // `rows` is not empty; `project` is the picker's first choice, the empty text for none.
  SessionEditorView(std::vector<FocusRow> rows, const std::vector<std::string>& projects, std::string range,
                    bool saving, const std::string& project, Save save, QWidget* parent = nullptr);

  QLabel* title() const { return title_; }
  ProjectPicker* picker() const { return picker_; }
  EditorButtons* buttons() const { return buttons_; }

 private:
  std::vector<const FocusRow*> rows() const;

  std::vector<FocusRow> rows_;
  Save save_;
  QLabel* title_;
  ProjectPicker* picker_;
  EditorButtons* buttons_;
};

}  // namespace pendrel
