// UpdateAvailableNotice: the sidebar's badge of a newer version and how far its preparation has come.
#pragma once

#include <QAbstractButton>

#include "app/ui/update/core/update_notice_look.h"

class QLabel;

namespace pendrel {

class BusyIndicator;
class UpdateChecker;

// Hidden, taking no space, while no newer version is known. Otherwise a row
// on a rounded plate: the state's icon, its title, and the version at the
// right end. A click restarts into the staged copy, or opens the update alert.
class UpdateAvailableNotice : public QAbstractButton {
  Q_OBJECT

 public:
  explicit UpdateAvailableNotice(UpdateChecker& checker, QWidget* parent = nullptr);

  // What the notice shows now.
  const UpdateNoticeLook& look() const { return look_; }

 protected:
  void paintEvent(QPaintEvent* event) override;
  bool hitButton(const QPoint& position) const override;

 private:
  class Icon;

  void follow();

  UpdateChecker& checker_;
  UpdateNoticeLook look_;
  Icon* icon_;
  BusyIndicator* spinner_;
  QLabel* title_;
  QLabel* version_;
};

}  // namespace pendrel
