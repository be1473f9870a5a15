// The privacy page's three blocks.
#include "app/ui/settings/privacy_page.h"

#include <QVBoxLayout>

#include "app/model/core/snapshot.h"
#include "app/model/ledger_model.h"
#include "app/ui/kit/selectable_text.h"
#include "app/ui/kit/sheet_button.h"
#include "app/ui/kit/surfaces.h"
#include "app/ui/kit/themed_label.h"
#include "app/ui/settings/activity_details_settings.h"
#include "app/ui/settings/settings_blocks.h"
#include "app/ui/settings/settings_heading.h"
#include "app/update/release_info.h"

namespace pendrel {

PrivacyPage::PrivacyPage(LedgerModel& model, FocusRecorder& recorder, Reveal reveal, QWidget* parent)
    : QWidget(parent), model_(model) {
  auto* page = new QVBoxLayout(this);
  page->setContentsMargins(0, 0, 0, 0);
  page->setSpacing(17);

  QVBoxLayout* storage = SettingsBlocks::block(page, 7);
  storage->addWidget(PendrelSettingsHeading::make(QStringLiteral("Local storage"), this));
  storage->addWidget(SettingsBlocks::secondaryText(
      QStringLiteral("Quillfen stores projects, clients, activity and settings in a SQLite ledger on this computer. "
                     "Quillfen has no hosted workspace or cross-device sync."),
      this));
  path_ = new SelectableText(QString(), TextStyle::caption, Theme::secondary, std::nullopt, this);
  storage->addWidget(path_);
  reveal_ = new SheetButton(QStringLiteral("Show ledger in file manager"), SheetButton::Kind::secondary, this);
  storage->addWidget(reveal_, 0, Qt::AlignLeft);
  connect(reveal_, &SheetButton::clicked, this, [this, reveal = std::move(reveal)] {
    if (model_.snapshot()) reveal(model_.snapshot()->database);
  });

  page->addWidget(horizontalRule(Theme::separator, this));
  details_ = new ActivityDetailsSettings(recorder, this);
  page->addWidget(details_);
  page->addWidget(horizontalRule(Theme::separator, this));

  QVBoxLayout* outside = SettingsBlocks::block(page, 7);
  outside->addWidget(PendrelSettingsHeading::make(QStringLiteral("Credentials & external requests"), this));
  outside->addWidget(SettingsBlocks::secondaryText(
      QStringLiteral("Quillfen stores Toggl Track and AI provider credentials in the keyring. You can replace or "
                     "remove them in Integrations. Quillfen never displays saved keys or includes them in the ledger "
                     "or CSV exports."),
      this));
  outside->addWidget(SettingsBlocks::secondaryText(requestsText(Release::selfUpdate()), this));

  connect(&model_, &LedgerModel::snapshotChanged, this, &PrivacyPage::showPath);
  showPath();
}

QString PrivacyPage::requestsText(bool updateChecks) {
  QString text = QStringLiteral(
      "Integrations describes what each provider receives and what Quillfen reads. Quillfen also downloads the public "
      "OpenRouter pricing catalog. Exports and connected MCP agents can receive ledger data when you use them.");
  // The check sends the running version and this computer's address to the feed's server.
  if (updateChecks) text += QStringLiteral(" Quillfen also asks its update feed for a newer version every six hours.");
  return text;
}

void PrivacyPage::showPath() {
  path_->setText(model_.snapshot() ? QString::fromStdString(model_.snapshot()->database) : QString());
}

}  // namespace pendrel
