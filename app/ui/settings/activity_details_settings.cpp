// The keep-details switch, the deletion and its confirmation, and the error line.
#include "app/ui/settings/activity_details_settings.h"

#include <QHBoxLayout>
#include <QLabel>
#include <QMessageBox>
#include <QPushButton>
#include <QVBoxLayout>

#include "app/recorder/focus_recorder.h"
#include "app/runner/gui_thread.h"
#include "app/ui/kit/alert_box.h"
#include "app/ui/kit/sheet_button.h"
#include "app/ui/kit/sheet_controls.h"
#include "app/ui/kit/symbols.h"
#include "app/ui/kit/text_styles.h"
#include "app/ui/kit/themed_label.h"

namespace pendrel {

namespace {

const QString keepTitle = QStringLiteral("Keep window titles and page addresses");

// The failure's text, for the red line; nothing when the work succeeded.
std::optional<QString> failureOf(QFuture<void>& ended) {
  try {
    ended.waitForFinished();
  } catch (const std::exception& error) {
    return QString::fromStdString(error.what());
  }
  return std::nullopt;
}

}  // namespace

ActivityDetailsSettings::ActivityDetailsSettings(FocusRecorder& recorder, QWidget* parent)
    : QWidget(parent), recorder_(recorder) {
  auto* column = new QVBoxLayout(this);
  column->setContentsMargins(0, 0, 0, 0);
  column->setSpacing(7);

  auto* row = new QHBoxLayout;
  row->setSpacing(12);
  auto* title = new ThemedLabel(keepTitle, TextStyle::body, Theme::text, std::nullopt, this);
  row->addWidget(title, 1);
  switch_ = new SheetSwitch(keepTitle, recorder.keepDetails(), this);
  row->addWidget(switch_);
  column->addLayout(row);
  // A click asks for the other value; the switch keeps showing the recorder's until it applied it.
  connect(switch_, &SheetSwitch::clicked, this, [this] { change(!recorder_.keepDetails()); });

  auto* explanation = new ThemedLabel(
      QStringLiteral("Saves the titles and sites you spent time on in the ledger, and starts a new block when they "
                     "change, so you or a connected agent can sort time that no rule matched. Addresses keep only the "
                     "site and path. Turning this off stops saving new ones and keeps what was saved."),
      TextStyle::callout, Theme::secondary, std::nullopt, this);
  explanation->setWordWrap(true);
  column->addWidget(explanation);

  delete_ = new SheetButton(QStringLiteral("Delete saved titles and addresses…"), SheetButton::Kind::link, this);
  column->addWidget(delete_, 0, Qt::AlignLeft);
  connect(delete_, &SheetButton::clicked, this, &ActivityDetailsSettings::confirmDelete);

  errorLine_ = new QWidget(this);
  auto* errorRow = new QHBoxLayout(errorLine_);
  errorRow->setContentsMargins(0, 0, 0, 0);
  errorRow->setSpacing(6);
  const QColor red = PlatformColors::red.current();
  auto* symbol = new QLabel(errorLine_);
  symbol->setPixmap(Symbols::pixmap("exclamationmark.circle", red, 14, devicePixelRatioF()));
  errorRow->addWidget(symbol, 0, Qt::AlignTop);
  errorText_ = new ThemedLabel(QString(), TextStyle::callout, PlatformColors::red, std::nullopt, errorLine_);
  errorText_->setWordWrap(true);
  errorRow->addWidget(errorText_, 1);
  column->addWidget(errorLine_);
  errorLine_->hide();

  connect(&recorder_, &FocusRecorder::keepDetailsChanged, this, &ActivityDetailsSettings::showRecorder);
  connect(&recorder_, &FocusRecorder::readyChanged, this, &ActivityDetailsSettings::showRecorder);
  showRecorder();
}

void ActivityDetailsSettings::showRecorder() {
  switch_->setChecked(recorder_.keepDetails());
  const bool enabled = !saving_ && recorder_.ready();
  switch_->setEnabled(enabled);
  delete_->setEnabled(enabled);
}

void ActivityDetailsSettings::setSaving(bool saving) {
  saving_ = saving;
  showRecorder();
}

void ActivityDetailsSettings::setError(std::optional<QString> error) {
  error_ = std::move(error);
  errorText_->setText(error_.value_or(QString()));
  errorLine_->setVisible(error_.has_value());
}

void ActivityDetailsSettings::change(bool keep) {
  showRecorder();
  run([this, keep] { return recorder_.setKeepDetails(keep); });
}

void ActivityDetailsSettings::run(const std::function<QFuture<void>()>& work) {
  if (saving_ || !recorder_.ready()) return;
  setSaving(true);
  setError(std::nullopt);
  GuiThread::whenEnded(work(), this, [this](QFuture<void> ended) {
    if (std::optional<QString> failure = failureOf(ended)) setError(std::move(failure));
    setSaving(false);
  });
}

void ActivityDetailsSettings::confirmDelete() {
  confirmation_ = makeAlert(QMessageBox::Warning, QStringLiteral("Quillfen"),
                            QStringLiteral("Delete every saved window title and page address?"),
                            QStringLiteral("Your recorded time and projects stay. This can't be undone."),
                            QMessageBox::Cancel, this);
  confirmation_->setWindowModality(Qt::WindowModal);
  QPushButton* deleteButton = confirmation_->addButton(QStringLiteral("Delete"), QMessageBox::DestructiveRole);
  // Return keeps what was saved.
  confirmation_->setDefaultButton(QMessageBox::Cancel);
  confirmation_->setAttribute(Qt::WA_DeleteOnClose);
  connect(confirmation_, &QMessageBox::finished, this, [this, deleteButton] {
    const bool confirmed = confirmation_->clickedButton() == deleteButton;
    confirmation_ = nullptr;
    if (confirmed) remove();
  });
  confirmation_->open();
}

void ActivityDetailsSettings::remove() {
  run([this] { return recorder_.deleteDetails(); });
}

}  // namespace pendrel
