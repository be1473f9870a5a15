// The welcome sheet's frame, its steps and footer, and the creation of the first project.
#include "app/ui/settings/welcome_screen.h"

#include <QCloseEvent>
#include <QHBoxLayout>
#include <QKeyEvent>
#include <QLabel>
#include <QLineEdit>
#include <QPainter>
#include <QVBoxLayout>
#include <algorithm>

#include "app/model/core/ledger.h"
#include "app/model/core/snapshot.h"
#include "app/model/ledger_model.h"
#include "app/ui/kit/app_icon.h"
#include "app/ui/kit/busy_indicator.h"
#include "app/ui/kit/sheet_button.h"
#include "app/ui/kit/sheet_dialog.h"
#include "app/ui/kit/surfaces.h"
#include "app/ui/kit/symbols.h"
#include "app/ui/kit/themed_label.h"
#include "app/ui/kit/core/typed_values.h"
#include "app/ui/settings/welcome_parts.h"

namespace pendrel {

namespace {

constexpr int sheetWidth = 560;
constexpr int stepInset = 28;
constexpr int stepMinimumHeight = 356;

QString qText(const std::string& text) { return QString::fromStdString(text); }

QWidget* stepColumn(QWidget* parent, QVBoxLayout*& layout) {
  auto* step = new QWidget(parent);
  layout = new QVBoxLayout(step);
  layout->setContentsMargins(0, 0, 0, 0);
  layout->setSpacing(20);
  return step;
}

}  // namespace

WelcomeScreen::WelcomeScreen(LedgerModel& model, FocusRecorder& recorder, Reveal reveal,
                             std::function<void(const std::string&)> onProjectCreated, QWidget* parent)
    : QDialog(parent),
      model_(model),
      recorder_(recorder),
      reveal_(std::move(reveal)),
      onProjectCreated_(std::move(onProjectCreated)) {
  setObjectName(QStringLiteral("welcome"));
  setWindowTitle(QStringLiteral("Welcome to Quillfen"));
  setWindowModality(Qt::WindowModal);
  setFixedWidth(sheetWidth);
  applySheetPalette(this);

  auto* sheet = new QVBoxLayout(this);
  sheet->setContentsMargins(0, 0, 0, 0);
  sheet->setSpacing(0);
  sheet->setSizeConstraint(QLayout::SetFixedSize);

  auto* area = new QWidget(this);
  area->setMinimumHeight(stepMinimumHeight + 2 * stepInset);
  area->setFixedWidth(sheetWidth);
  area_ = new QVBoxLayout(area);
  area_->setContentsMargins(stepInset, stepInset, stepInset, stepInset);
  area_->setSpacing(0);
  area_->setAlignment(Qt::AlignTop | Qt::AlignLeft);
  welcome_ = welcomeStep();
  project_ = projectStep();
  area_->addWidget(welcome_);
  area_->addWidget(project_);
  sheet->addWidget(area);
  sheet->addWidget(horizontalRule(Theme::separator, this));

  footer_ = new QWidget(this);
  auto* footer = new QHBoxLayout(footer_);
  footer->setContentsMargins(28, 16, 28, 16);
  footer->setSpacing(10);
  skip_ = new SheetButton(QStringLiteral("Skip"), SheetButton::Kind::secondary, footer_);
  connect(skip_, &SheetButton::clicked, this, &WelcomeScreen::reject);
  footer->addWidget(skip_);
  count_ = new ThemedLabel(QString(), TextStyle::caption, Theme::secondary, std::nullopt, footer_);
  footer->addWidget(count_);
  footer->addStretch(1);
  back_ = new SheetButton(QStringLiteral("Back"), SheetButton::Kind::secondary, footer_);
  connect(back_, &SheetButton::clicked, this,
          [this] { setStep(static_cast<WelcomeStep>(static_cast<int>(step_) - 1)); });
  footer->addWidget(back_);
  progress_ = new BusyIndicator(footer_);
  progress_->setFixedSize(16, 16);
  progress_->hide();
  footer->addWidget(progress_);
  primary_ = new SheetButton(QString(), SheetButton::Kind::primary, footer_);
  connect(primary_, &SheetButton::clicked, this, [this] {
    if (step_ == WelcomeStep::project) {
      startTracking();
    } else {
      setStep(static_cast<WelcomeStep>(static_cast<int>(step_) + 1));
    }
  });
  footer->addWidget(primary_);
  sheet->addWidget(footer_);

  connect(&model_, &LedgerModel::snapshotChanged, this, &WelcomeScreen::refreshProject);
  showStep();
}

WelcomeScreen::~WelcomeScreen() {
  if (host_) host_->removeEventFilter(this);
}

QWidget* WelcomeScreen::welcomeStep() {
  QVBoxLayout* layout = nullptr;
  QWidget* step = stepColumn(this, layout);
  auto* icon = new QLabel(step);
  icon->setFixedSize(56, 56);
  icon->setPixmap(AppIcon::pixmap(56, devicePixelRatioF()));
  layout->addWidget(icon);
  layout->addWidget(WelcomeParts::heading(QStringLiteral("Welcome to Quillfen"),
                                          QStringLiteral("Your time and your agents\u2019 time, on one calendar."),
                                          step));
  auto* features = new QWidget(step);
  auto* rows = new QVBoxLayout(features);
  rows->setContentsMargins(0, 0, 0, 0);
  rows->setSpacing(12);
  rows->addWidget(new WelcomeRow(QStringLiteral("Day calendar"),
                                 QStringLiteral("See your app time and agent sessions side by side."),
                                 "calendar.day.timeline.left", features));
  rows->addWidget(new WelcomeRow(QStringLiteral("Agent history"),
                                 QStringLiteral("Import local sessions from Codex, Claude Code, and OpenCode."),
                                 "sparkles", features));
  rows->addWidget(new WelcomeRow(QStringLiteral("Ready to bill"),
                                 QStringLiteral("Set rates by client or project and export invoice reports."),
                                 "banknote", features));
  layout->addWidget(features);
  return step;
}

QWidget* WelcomeScreen::projectStep() {
  QVBoxLayout* layout = nullptr;
  QWidget* step = stepColumn(this, layout);
  layout->addWidget(WelcomeParts::heading(
      QStringLiteral("Your first project"),
      QStringLiteral("Give your time somewhere to land. You can also create a project later."), step));
  fields_ = new QWidget(step);
  auto* fields = new QVBoxLayout(fields_);
  fields->setContentsMargins(0, 0, 0, 0);
  fields->setSpacing(13);
  name_ = new WelcomeField(QStringLiteral("Project name"), QStringLiteral("e.g. Website redesign"), fields_);
  client_ = new WelcomeField(QStringLiteral("Client"), QString(), fields_);
  rate_ = new WelcomeField(QStringLiteral("Hourly rate (optional)"), QString(), fields_);
  for (WelcomeField* field : {name_, client_, rate_}) {
    fields->addWidget(field);
    connect(field->lineEdit(), &QLineEdit::textChanged, this, &WelcomeScreen::refreshProject);
  }
  auto* message = new QWidget(fields_);
  auto* line = new QHBoxLayout(message);
  line->setContentsMargins(0, 0, 0, 0);
  line->setSpacing(5);
  messageIcon_ = new QLabel(message);
  const int side = textFont(TextStyle::callout).pixelSize();
  messageIcon_->setPixmap(
      Symbols::pixmap("exclamationmark.circle", Theme::recording.current(), side, devicePixelRatioF()));
  line->addWidget(messageIcon_, 0, Qt::AlignTop);
  message_ = new ThemedLabel(QString(), TextStyle::callout, Theme::secondary, std::nullopt, message);
  message_->setWordWrap(true);
  line->addWidget(message_, 1);
  fields->addWidget(message);
  layout->addWidget(fields_);
  layout->addStretch(1);
  return step;
}

QLineEdit* WelcomeScreen::nameEdit() const { return name_->lineEdit(); }
QLineEdit* WelcomeScreen::clientEdit() const { return client_->lineEdit(); }
QLineEdit* WelcomeScreen::rateEdit() const { return rate_->lineEdit(); }

WelcomeForm WelcomeScreen::form() const {
  WelcomeForm form;
  form.name = nameEdit()->text().toStdString();
  form.client = clientEdit()->text().toStdString();
  form.rate = rateEdit()->text().toStdString();
  if (const auto& snapshot = model_.snapshot()) {
    form.hasSnapshot = true;
    form.snapshotSelfClient = snapshot->selfClient;
    form.snapshotCurrency = snapshot->currency;
  }
  return form;
}

void WelcomeScreen::setStep(WelcomeStep step) {
  if (step == step_ || saving_) return;
  step_ = step;
  showStep();
}

void WelcomeScreen::showStep() {
  // The permissions step lives only while shown, so its checks start again each time it comes back.
  delete permissions_;
  permissions_ = nullptr;
  welcome_->setVisible(step_ == WelcomeStep::welcome);
  project_->setVisible(step_ == WelcomeStep::project);
  if (step_ == WelcomeStep::permissions) {
    permissions_ = new WelcomePermissions(model_, recorder_, reveal_, this);
    area_->addWidget(permissions_);
    content_ = permissions_;
  } else {
    content_ = step_ == WelcomeStep::welcome ? welcome_ : project_;
  }
  count_->setText(qText(WelcomeForms::stepCount(step_)));
  count_->setAccessibleName(qText(WelcomeForms::stepCountAccessible(step_)));
  back_->setVisible(step_ != WelcomeStep::welcome);
  primary_->setText(step_ == WelcomeStep::project ? QStringLiteral("Start tracking") : QStringLiteral("Continue"));
  primary_->updateGeometry();
  if (step_ == WelcomeStep::project) nameEdit()->setFocus(Qt::OtherFocusReason);
  refreshProject();
}

void WelcomeScreen::refreshProject() {
  const WelcomeForm typed = form();
  client_->lineEdit()->setPlaceholderText(qText(WelcomeForms::selfClient(typed)));
  rate_->lineEdit()->setPlaceholderText(qText(WelcomeForms::ratePlaceholder(typed)));
  rate_->setVisible(WelcomeForms::showsRate(typed));
  const std::optional<std::string> hint = WelcomeForms::rateHint(typed);
  messageIcon_->setVisible(saveError_.has_value());
  message_->setVisible(saveError_ || hint);
  if (saveError_) {
    message_->setText(qText(*saveError_));
    message_->setColor(Theme::recording.current());
  } else if (hint) {
    message_->setText(qText(*hint));
    message_->setColor(Theme::secondary.current());
  }
  // Continue has no condition of its own.
  primary_->setEnabled(step_ != WelcomeStep::project || WelcomeForms::canStart(typed));
}

void WelcomeScreen::setSaving(bool saving) {
  saving_ = saving;
  fields_->setEnabled(!saving);
  footer_->setEnabled(!saving);
  progress_->setVisible(saving);
}

void WelcomeScreen::startTracking() {
  const WelcomeForm typed = form();
  const std::string name = trimmed(typed.name);
  if (name.empty()) {
    finish();
    return;
  }
  if (WelcomeForms::invalidRate(typed) || saving_) return;
  const std::optional<std::vector<std::string>> arguments = WelcomeForms::arguments(typed);
  saveError_.reset();
  setSaving(true);
  refreshProject();
  const QPointer<WelcomeScreen> screen(this);
  model_.run(*arguments, [screen, name](const Ledger::Outcome& outcome) {
    if (!screen) return;
    if (outcome.error) {
      screen->saveError_ = Ledger::failureDescription(outcome.error);
      screen->setSaving(false);
      screen->refreshProject();
      return;
    }
    screen->model_.reload([screen, name] {
      if (!screen) return;
      const auto& snapshot = screen->model_.snapshot();
      const bool listed = snapshot && std::any_of(snapshot->projects.begin(), snapshot->projects.end(),
                                                  [&](const Project& project) { return project.name == name; });
      if (listed && screen->onProjectCreated_) screen->onProjectCreated_(name);
      screen->setSaving(false);
      screen->finish();
    });
  });
}

void WelcomeScreen::finish() { done(QDialog::Accepted); }

void WelcomeScreen::reject() {
  if (saving_) return;
  QDialog::reject();
}

bool WelcomeScreen::takeKey(QKeyEvent* event) {
  const bool escape = event->key() == Qt::Key_Escape;
  const bool enter = event->key() == Qt::Key_Return || event->key() == Qt::Key_Enter;
  if (!escape && !enter) return false;
  // While saving the footer is disabled: neither key acts, and neither reaches a dialog that would close.
  if (saving_) {
    event->accept();
    return true;
  }
  return takeSheetKey(event, [this] { reject(); }, primary_);
}

void WelcomeScreen::keyPressEvent(QKeyEvent* event) {
  if (!takeKey(event)) QDialog::keyPressEvent(event);
}

void WelcomeScreen::closeEvent(QCloseEvent* event) {
  if (saving_) {
    event->ignore();
    return;
  }
  QDialog::closeEvent(event);
}

void WelcomeScreen::showEvent(QShowEvent* event) {
  QDialog::showEvent(event);
  // Inside another dialog, that dialog's own Escape and close would end the sheet while saving.
  QWidget* host = window();
  if (host != this && host != host_) {
    if (host_) host_->removeEventFilter(this);
    host_ = host;
    host_->installEventFilter(this);
    // Its title names the sheet, not the application as an untitled window's would.
    if (host_->windowTitle().isEmpty()) host_->setWindowTitle(windowTitle());
  }
}

bool WelcomeScreen::eventFilter(QObject* watched, QEvent* event) {
  if (watched == host_) {
    if (event->type() == QEvent::KeyPress && takeKey(static_cast<QKeyEvent*>(event))) return true;
    if (event->type() == QEvent::Close && saving_) {
      event->ignore();
      return true;
    }
  }
  return QDialog::eventFilter(watched, event);
}

void WelcomeScreen::paintEvent(QPaintEvent*) { QPainter(this).fillRect(rect(), Theme::card.current()); }

}  // namespace pendrel
