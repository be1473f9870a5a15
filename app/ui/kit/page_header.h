// PageHeader: a page's large title with an optional icon, subtitle, project-settings pencil and actions.
#pragma once

#include <QAbstractButton>
#include <QWidget>
#include <functional>

#include "app/ui/kit/themed_label.h"

class QLabel;
class QVBoxLayout;

namespace pendrel {

// The pencil that opens a project's settings. It keeps its place and takes
// part in keyboard focus while hidden; it shows, and takes clicks, only
// while the pointer is over the title row or it has the focus, and until
// then clicks go through it to what lies below.
class SettingsPencil : public QAbstractButton {
  Q_OBJECT

 public:
  explicit SettingsPencil(QWidget* parent = nullptr);

  QSize sizeHint() const override { return {18, 18}; }
  bool shown() const { return shown_; }
  // Whether the pointer is over the title row the pencil sits in.
  void setTitleHovered(bool hovered);

 protected:
  void paintEvent(QPaintEvent* event) override;
  void focusInEvent(QFocusEvent* event) override;
  void focusOutEvent(QFocusEvent* event) override;

 private:
  void showState();

  bool titleHovered_ = false;
  bool shown_ = false;
};

class PageHeader : public QWidget {
  Q_OBJECT

 public:
  // `icon` and `actions` may be null and become the header's children. An
  // empty subtitle shows no line; without `openProjectSettings` there is no
  // pencil and no room for one.
  PageHeader(const QString& title, const QString& subtitle, QWidget* icon,
             std::function<void()> openProjectSettings, QWidget* actions, QWidget* parent = nullptr);

  QLabel* title() const { return title_; }
  QLabel* subtitle() const { return subtitle_; }
  // A subtitle that follows what the page shows; an empty one hides the line.
  void setSubtitle(const QString& subtitle);
  SettingsPencil* pencil() const { return pencil_; }
  QWidget* titleRow() const { return titleRow_; }

 protected:
  bool eventFilter(QObject* watched, QEvent* event) override;

 private:
  QWidget* titleRow_;
  QVBoxLayout* heading_;
  QLabel* title_;
  ThemedLabel* subtitle_ = nullptr;
  SettingsPencil* pencil_ = nullptr;
};

}  // namespace pendrel
