// DiaryRetroCard: one retrospective: project, headline with Rewrite and Edit…, statistics, summary, sections, sources.
#pragma once

#include <functional>
#include <optional>

#include "app/ui/diary/diary_parts.h"
#include "core/diary/diary_retro.h"
#include "core/engine/base/json.h"

class QAbstractButton;

namespace pendrel {

class DiaryRetroCard : public DiaryBox {
  Q_OBJECT

 public:
  struct Options {
    // Without a project filter a project's retrospective names its project.
    bool showProject = true;
    int maximumWidth = 0;
    // The period's statistics, when loaded.
    std::optional<JSON> stats;
    // Asks for the retrospective again.
    std::function<void(const DiaryRetro&)> rewrite;
    // Opens the retrospective's editor.
    std::function<void(const DiaryRetro&)> edit;
  };

  DiaryRetroCard(const DiaryRetro& retro, Options options, QWidget* parent = nullptr);

  QAbstractButton* rewriteButton() const { return rewrite_; }
  QAbstractButton* editButton() const { return edit_; }

 private:
  QAbstractButton* rewrite_;
  QAbstractButton* edit_;
};

}  // namespace pendrel
