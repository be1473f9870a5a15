// The General page's blocks and the welcome screen it shows again.
#include "app/ui/settings/general_page.h"

#include <QHBoxLayout>
#include <QMenu>
#include <QVBoxLayout>

#include "app/recorder/focus_recorder.h"
#include "app/ui/kit/bounded_menu.h"
#include "app/ui/kit/sheet_button.h"
#include "app/ui/kit/surfaces.h"
#include "app/ui/kit/themed_label.h"
#include "app/ui/kit/tracking.h"
#include "app/ui/rules/tracking_permissions.h"
#include "app/ui/settings/settings_blocks.h"
#include "app/ui/settings/settings_heading.h"
#include "app/ui/settings/welcome_screen.h"

namespace pendrel {

GeneralPage::GeneralPage(LedgerModel& model, FocusRecorder& recorder, PlatformPermissions& permissions,
                         Reveal reveal, QWidget* parent)
    : QWidget(parent), model_(model), recorder_(recorder), reveal_(std::move(reveal)) {
  auto* page = new QVBoxLayout(this);
  page->setContentsMargins(0, 0, 0, 0);
  page->setSpacing(19);

  QVBoxLayout* tracking = SettingsBlocks::block(page, 8);
  auto* heading = new QHBoxLayout;
  heading->addWidget(PendrelSettingsHeading::make(QStringLiteral("Automatic time tracking"), this));
  heading->addStretch(1);
  snooze_ = new SheetButton(QString(), SheetButton::Kind::secondary, this);
  snooze_->setSymbol("chevron.down");
  menu_ = new BoundedMenu(snooze_);
  connect(snooze_, &SheetButton::clicked, this, &GeneralPage::openMenu);
  heading->addWidget(snooze_);
  tracking->addLayout(heading);
  status_ = new TrackingStatusLabel(recorder_, this);
  status_->setFont(textFont(TextStyle::caption));
  status_->setTextFormat(Qt::PlainText);
  QPalette palette = status_->palette();
  palette.setColor(QPalette::WindowText, Theme::secondary.current());
  status_->setPalette(palette);
  tracking->addWidget(status_);
  tracking->addWidget(SettingsBlocks::secondaryText(
      QStringLiteral("Tracking is always on: Quillfen records the app in the foreground and skips time after two "
                     "minutes without input. Snooze it for a while when you need to; it resumes by itself. To leave "
                     "an app or site out for good, add a don\u2019t-track rule."),
      this));

  page->addWidget(horizontalRule(Theme::separator, this));

  QVBoxLayout* startup = SettingsBlocks::block(page, 8);
  startup->addWidget(PendrelSettingsHeading::make(QStringLiteral("Permissions and startup"), this));
  startup->addWidget(SettingsBlocks::secondaryText(
      QStringLiteral("These apply to all tracking. Rules that route time to a project are set on each project\u2019s "
                     "page, and every project is also matched by its own name and its client\u2019s name."),
      this));
  permissions_ = new TrackingPermissions(permissions, this);
  startup->addWidget(permissions_);

  page->addWidget(horizontalRule(Theme::separator, this));

  showWelcome_ = new SheetButton(QStringLiteral("Show Welcome\u2026"), SheetButton::Kind::secondary, this);
  connect(showWelcome_, &SheetButton::clicked, this, &GeneralPage::presentWelcome);
  page->addWidget(showWelcome_, 0, Qt::AlignLeft);

  for (auto changed : {&FocusRecorder::enabledChanged, &FocusRecorder::readyChanged}) {
    connect(&recorder_, changed, this, &GeneralPage::refreshSnooze);
  }
  refreshSnooze();
}

void GeneralPage::refreshSnooze() {
  snooze_->setText(recorder_.enabled() ? QStringLiteral("Snooze") : QStringLiteral("Resume"));
  snooze_->updateGeometry();
  snooze_->setEnabled(recorder_.ready());
}

void GeneralPage::openMenu() {
  menu_->clear();
  addSnoozeMenuItems(*menu_, recorder_);
  menu_->popup(snooze_->mapToGlobal(QPoint(0, snooze_->height())));
}

void GeneralPage::presentWelcome() {
  if (showWelcome()) return;
  // A fresh screen each time, with no action of this page's: a project it makes is the model's news alone.
  welcome_ = new WelcomeScreen(model_, recorder_, reveal_, {}, this);
  welcome_->setAttribute(Qt::WA_DeleteOnClose);
  connect(welcome_, &QDialog::finished, this, [this] { welcome_ = nullptr; });
  welcome_->open();
}

}  // namespace pendrel
