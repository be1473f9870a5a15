// UpdateAvailableNotice: the sidebar's badge of a newer version and how far its preparation has come.
#pragma once

#include <QAbstractButton>

#include "app/ui/update/core/update_notice_look.h"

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

  // What the notice shows now, and the version it names.
  const UpdateNoticeLook& look() const { return look_; }
  const QString& version() const { return version_; }
  // The title and the version as drawn at the notice's width: the title
  // whole first, the version in what is left, ending in "…" when short of it.
  struct Shown {
    QString title;
    QString version;
    qreal versionWidth = 0;
  };
  Shown shown() const;

  QSize sizeHint() const override;

 protected:
  void paintEvent(QPaintEvent* event) override;
  void resizeEvent(QResizeEvent* event) override;
  bool hitButton(const QPoint& position) const override;

 private:
  void follow();
  // Where the icon or the spinner goes.
  QRect iconSlot() const;

  UpdateChecker& checker_;
  UpdateNoticeLook look_;
  QString version_;
  BusyIndicator* spinner_;
};

}  // namespace pendrel
