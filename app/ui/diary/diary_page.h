// DiaryPage: the Diary page: header with status, scale, filters and the agent pill over the timeline of entries.
#pragma once

#include <QPointer>
#include <QTimer>
#include <QWidget>

#include <functional>
#include <optional>

#include "app/ui/diary/diary_edit_sheet.h"
#include "app/ui/diary/diary_page_model.h"
#include "app/ui/diary/diary_setup_sheet.h"
#include "app/ui/diary/diary_timeline.h"

class QMenu;
class QScrollArea;
class QVBoxLayout;

namespace pendrel {

class DiaryAgentPill;
class DiaryRetroRowsView;
class PageHeader;
class SheetSegments;
class SymbolPill;

// Reloads when the page appears, when any process changes the diary, when
// the application becomes active and when a filter, the span or the scale
// changes; reads the agent's presence every 30 seconds while shown. The
// set-up sheet belongs to `host`, so a page rebuilt for a new snapshot
// leaves it open.
class DiaryPage : public QWidget {
  Q_OBJECT

 public:
  // The model belongs to the window and outlives the page.
  DiaryPage(DiarySetupSheet::Inputs setup, DiaryPageModel& model, QWidget* host, QWidget* parent = nullptr);
  ~DiaryPage() override;

  DiaryPageModel& model() { return *model_; }
  // The sheet this page opened, while it is open.
  DiarySetupSheet* sheet() const { return sheet_; }
  PageHeader* header() const { return header_; }
  DiaryAgentPill* pill() const { return pill_; }
  SymbolPill* filter() const { return filter_; }
  QMenu* filterMenu() const { return menu_; }
  SymbolPill* setupButton() const { return setupButton_; }
  SheetSegments* scalePicker() const { return scale_; }
  QScrollArea* scrollArea() const { return scroll_; }
  // The timeline while it is shown.
  DiaryTimelineView* timeline() const { return timeline_; }
  // The retrospective list while a period scale shows it.
  DiaryRetroRowsView* retroList() const { return retroList_; }
  // Opens the diary set-up sheet for the current project filter.
  void openSetup();
  // Open an editor over the host window; a save reloads the page.
  void editEntry(const DiaryEntry& entry);
  void editRetro(const DiaryRetro& retro);
  // The editor this page opened, while it is open.
  DiaryEditSheet* editor() const { return editor_; }

 protected:
  void showEvent(QShowEvent* event) override;
  void hideEvent(QHideEvent* event) override;

 private:
  void takeRequest(bool requested);
  QWidget* buildHeader();
  void refresh();
  void refreshFilterMenu();
  void rebuildContent();
  // What the timeline is to show now.
  DiaryTimelineView::Inputs timelineInputs();
  // The page's date texts in the diary's zone: made again only for another
  // zone, so its formatters are made once, not at each reload.
  const DateTexts& dates();
  QWidget* emptyState();
  QWidget* errorState();
  // The list, with the place the view had in the content before (in pixels from its top).
  void addRetroContent(int scrolled);
  // Makes more of the retrospective list while less than a screen of it lies below the view.
  void fillRetroList();
  void copyStandup(const DiaryEntry& entry);
  void openEditor(DiaryEditSheet* editor);
  std::function<void()> reloader() const;

  DiarySetupSheet::Inputs setup_;
  QPointer<QWidget> host_;
  QPointer<DiarySetupSheet> sheet_;
  QPointer<DiaryEditSheet> editor_;
  DiaryPageModel* model_;
  PageHeader* header_ = nullptr;
  DiaryAgentPill* pill_ = nullptr;
  SymbolPill* filter_ = nullptr;
  QMenu* menu_ = nullptr;
  SymbolPill* setupButton_ = nullptr;
  SheetSegments* scale_ = nullptr;
  QScrollArea* scroll_ = nullptr;
  QVBoxLayout* content_ = nullptr;
  DiaryTimelineView* timeline_ = nullptr;
  DiaryRetroRowsView* retroList_ = nullptr;
  // Where a remade list is to be scrolled once made that far.
  std::optional<int> retroScroll_;
  QTimer presenceTimer_;
  std::optional<DateTexts> dates_;
};

}  // namespace pendrel
