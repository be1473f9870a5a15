// NoticeToast: the capsule over the page card's bottom edge telling of the last success or of the agent sources.
#pragma once

#include <QWidget>

#include <optional>

#include "app/navigation/toast.h"

namespace pendrel {

class Dashboard;

// Spans the card's width and lets every click through; only its capsule,
// centred, is drawn, and only while there is a toast to show.
class NoticeToast : public QWidget {
  Q_OBJECT

 public:
  explicit NoticeToast(Dashboard& dashboard, QWidget* parent = nullptr);

  // What is shown now, if anything.
  const std::optional<Toast>& current() const { return current_; }
  QSize sizeHint() const override;

 protected:
  void paintEvent(QPaintEvent* event) override;

 private:
  void follow();

  Dashboard& dashboard_;
  std::optional<Toast> current_;
};

// The toast of the window, for its page card.
QWidget* noticeToast(Dashboard& dashboard);

}  // namespace pendrel
