// DiarySetupForm: the diary set-up sheet's form: modes, project, brief, and the steps of the chosen mode.
#pragma once

#include <QWidget>

#include "app/ui/kit/core/date_texts.h"

class QLabel;
class QPlainTextEdit;
class QVBoxLayout;

namespace pendrel {

class BusyIndicator;
class DiarySetupSheet;
class ElidedLabel;
class SheetButton;
class SheetGroup;
class SheetMenu;
class SheetMessage;
class SheetModePicker;
class SheetSegments;
class SheetStep;
class SheetTextField;
class ThemedLabel;

// Shows the sheet's state and hands every change to the sheet; it keeps no
// state of its own beyond what it last drew.
class DiarySetupForm : public QWidget {
  Q_OBJECT

 public:
  explicit DiarySetupForm(DiarySetupSheet& sheet, QWidget* parent = nullptr);

  // Draws the sheet's current state.
  void refresh();

  SheetMenu* projectMenu() const { return projectMenu_; }
  QPlainTextEdit* briefEditor() const { return briefEditor_; }
  QLabel* briefLabel() const { return briefLabel_; }
  ElidedLabel* briefSummary() const { return briefSummary_; }
  SheetButton* restoreBrief() const { return restoreBrief_; }
  SheetButton* copyPromptButton() const { return copyPrompt_; }
  SheetStep* promptDailyStep() const { return promptDaily_; }
  ElidedLabel* agentLine() const { return agentText_; }
  QLabel* scheduleSummary() const { return summary_; }
  QLabel* workdayExplanation() const { return explanation_; }
  ElidedLabel* folderText() const { return folderText_; }
  QLabel* statusText() const { return statusText_; }
  SheetButton* runLogButton() const { return runLog_; }
  // The MCP mode's steps after the first, as last built.
  QWidget* connectionSteps() const { return connection_; }
  SheetMessage* errorLine() const { return error_; }

 private:
  QWidget* briefField();
  QWidget* promptPage();
  QWidget* scheduledPage();
  QWidget* agentRow();
  QWidget* whenContent();
  QWidget* whereContent();
  void refreshBrief();
  void refreshScheduled();
  void refreshStatus();
  void rebuildConnection();

  DiarySetupSheet& sheet_;
  DateTexts dates_;

  SheetModePicker* modes_ = nullptr;
  SheetMenu* projectMenu_ = nullptr;
  QWidget* briefBox_ = nullptr;
  QPlainTextEdit* briefEditor_ = nullptr;
  QLabel* briefLabel_ = nullptr;
  ElidedLabel* briefSummary_ = nullptr;
  SheetButton* restoreBrief_ = nullptr;
  SheetButton* briefToggle_ = nullptr;

  QWidget* promptPage_ = nullptr;
  SheetButton* copyPrompt_ = nullptr;
  SheetStep* promptDaily_ = nullptr;

  QWidget* scheduledPage_ = nullptr;
  SheetStep* agentStep_ = nullptr;
  SheetSegments* scheduledAgent_ = nullptr;
  QLabel* agentSymbol_ = nullptr;
  BusyIndicator* agentSpinner_ = nullptr;
  ElidedLabel* agentText_ = nullptr;
  SheetButton* locateButton_ = nullptr;
  SheetSegments* when_ = nullptr;
  SheetTextField* runAt_ = nullptr;
  QLabel* summary_ = nullptr;
  SheetButton* workdayToggle_ = nullptr;
  SheetGroup* workday_ = nullptr;
  SheetTextField* cutoff_ = nullptr;
  SheetTextField* zone_ = nullptr;
  QLabel* explanation_ = nullptr;
  ElidedLabel* folderText_ = nullptr;
  QWidget* statusRow_ = nullptr;
  QLabel* statusSymbol_ = nullptr;
  BusyIndicator* statusSpinner_ = nullptr;
  QLabel* statusText_ = nullptr;
  SheetButton* runLog_ = nullptr;

  QWidget* connectionPage_ = nullptr;
  QVBoxLayout* connectionHolder_ = nullptr;
  QWidget* connection_ = nullptr;
  QString connectionKey_;

  SheetMessage* error_ = nullptr;
};

}  // namespace pendrel
