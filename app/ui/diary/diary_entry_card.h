// DiaryEntryCard: one diary entry on the timeline: project, headline, summary, standup, sections and sources.
#pragma once

#include <QWidget>

#include <functional>
#include <optional>
#include <string>
#include <vector>

#include "core/diary/diary_entry.h"

class QLayout;

namespace pendrel {

// Source chips 6 apart in wrapping lines; null for none.
QWidget* diarySourceRow(const std::optional<std::vector<DiarySource>>& sources, QWidget* parent);
// A detail section: plain, or a tinted callout for "Waiting on" and "Suggested next".
QWidget* diarySection(const DiarySection& section, QWidget* parent);

class DiaryEntryCard : public QWidget {
  Q_OBJECT

 public:
  struct Options {
    // Without a project filter each card names its project.
    bool showProject = true;
    // This card's standup was the last one copied.
    bool copied = false;
    int maximumWidth = 0;
    // Puts the standup on the clipboard; true when that worked.
    std::function<void(const DiaryEntry&)> copy;
    // Opens the entry's editor.
    std::function<void(const DiaryEntry&)> edit;
  };

  DiaryEntryCard(const DiaryEntry& entry, Options options, QWidget* parent = nullptr);

 protected:
  void paintEvent(QPaintEvent* event) override;
};

}  // namespace pendrel
