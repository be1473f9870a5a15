// BlockEditorView: the inspector's editor of one recorded block: its project, ignore or restore, and an always-send rule.
#pragma once

#include <QWidget>
#include <functional>
#include <optional>
#include <string>
#include <vector>

#include "app/ui/timeline/core/block_editor_texts.h"

class QCheckBox;
class QLabel;
class QVBoxLayout;

namespace pendrel {

class EditorButtons;
class ProjectPicker;

// Runs no command: each button hands what it means to `save`. A block still
// being recorded shows only its header and says why it cannot be changed.
class BlockEditorView : public QWidget {
  Q_OBJECT

 public:
  using Save = std::function<void(BlockEditor::Save)>;

  // `project` is the picker's first choice, the empty text for none.
  BlockEditorView(FocusRow block, const std::vector<std::string>& projects, std::string range, bool saving,
                  AlwaysSendTarget target, std::optional<FocusRule> existingRule, const std::string& project, Save save,
                  QWidget* parent = nullptr);

  QLabel* title() const { return title_; }
  // The pull request's or repository's link, while the block has one.
  QLabel* link() const { return link_; }
  // None while the block is still recording.
  ProjectPicker* picker() const { return picker_; }
  QCheckBox* remember() const { return remember_; }
  EditorButtons* buttons() const { return buttons_; }

 private:
  void addHeader(QVBoxLayout* stack, const BlockEditor::Header& header);
  void addControls(QVBoxLayout* stack, const std::vector<std::string>& projects, const std::string& project,
                   bool saving);
  BlockEditor::Choice choice() const;
  void refresh();

  FocusRow block_;
  AlwaysSendTarget target_;
  std::optional<FocusRule> existingRule_;
  Save save_;
  QLabel* title_ = nullptr;
  QLabel* link_ = nullptr;
  ProjectPicker* picker_ = nullptr;
  QCheckBox* remember_ = nullptr;
  QLabel* rememberLabel_ = nullptr;
  EditorButtons* buttons_ = nullptr;
};

}  // namespace pendrel
