// The Diary page's small painted parts: rounded boxes, the agent pill and the source chips.
#pragma once

#include <QAbstractButton>
#include <QWidget>

#include <optional>
#include <string>

#include "app/ui/diary/core/diary_page_texts.h"
#include "app/ui/kit/theme.h"
#include "core/diary/diary_content.h"

namespace pendrel {

// A rounded rectangle behind its children: filled, outlined by a hairline, or both.
class DiaryBox : public QWidget {
  Q_OBJECT

 public:
  DiaryBox(qreal radius, std::optional<ThemeColor> fill, qreal fillOpacity, bool outlined, QWidget* parent = nullptr);

 protected:
  void paintEvent(QPaintEvent* event) override;

 private:
  qreal radius_;
  std::optional<ThemeColor> fill_;
  qreal fillOpacity_;
  bool outlined_;
};

Theme::Tint pillTint(DiaryPageTexts::Pill::Tone tone);

// Whether an agent speaks for the diary: a dot and a label on a tinted capsule 26 high.
class DiaryAgentPill : public QAbstractButton {
  Q_OBJECT

 public:
  explicit DiaryAgentPill(QWidget* parent = nullptr);

  void show(const DiaryPageTexts::Pill& pill);
  Theme::Tint tint() const { return tint_; }
  // The label as drawn at the pill's width: whole, or ending in "…".
  QString shownText() const;
  QSize sizeHint() const override;
  // Keeps its natural width, but for a long agent name no more than a pill's
  // widest text: past that the name ends in "…" rather than push the page's
  // actions away.
  QSize minimumSizeHint() const override;

 protected:
  bool event(QEvent* event) override;
  void paintEvent(QPaintEvent* event) override;

 private:
  Theme::Tint tint_ = Theme::Tint::amber;
  QString help_;
};

// A source link: an arrow and the (cut) title on a small block. Only an
// https address opens, through the URL opener; any other is shown, not linked.
class DiarySourceChip : public QAbstractButton {
  Q_OBJECT

 public:
  explicit DiarySourceChip(const DiarySource& source, QWidget* parent = nullptr);

  bool linked() const { return linked_; }
  QSize sizeHint() const override;

 protected:
  void paintEvent(QPaintEvent* event) override;

 private:
  std::string url_;
  bool linked_;
  // Measured once: the title never changes, and a page of cards asks often.
  QSize size_;
};

}  // namespace pendrel
