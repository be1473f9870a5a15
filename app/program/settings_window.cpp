// The settings window's frame and its remembered page.
#include "app/program/settings_window.h"

#include <QSettings>
#include <QVBoxLayout>

#include "app/navigation/settings_keys.h"
#include "app/ui/kit/themed_label.h"

namespace pendrel {

namespace {

QString text(std::string_view value) { return QString::fromUtf8(value.data(), qsizetype(value.size())); }

}  // namespace

SettingsWindow::SettingsWindow(FocusRecorder& recorder, LedgerModel& model, QWidget* parent)
    : QWidget(parent, Qt::Window), recorder_(recorder), model_(model) {
  setObjectName("settings");
  setWindowTitle("Settings");
  resize(640, 480);
  auto* column = new QVBoxLayout(this);
  column->setContentsMargins(24, 20, 24, 20);
  section_ = new ThemedLabel(QString(), TextStyle::title2, Theme::text, QFont::DemiBold, this);
  column->addWidget(section_);
  column->addStretch(1);
}

QString SettingsWindow::section() const { return section_->text(); }

void SettingsWindow::open() {
  section_->setText(QSettings().value(text(SettingsKeys::settingsTab), text(SettingsKeys::defaultSettingsTab)).toString());
  show();
  raise();
  activateWindow();
}

}  // namespace pendrel
