// The settings window's frame, page routing, sheets, busy pill, alert and agent set-up route.
#include "app/ui/settings/settings_window.h"

#include <QDialog>
#include <QEvent>
#include <QHideEvent>
#include <QPainter>
#include <QScrollArea>
#include <QStackedLayout>
#include <QTimer>
#include <QVBoxLayout>

#include "app/model/app_route.h"
#include "app/model/core/snapshot.h"
#include "app/model/ledger_model.h"
#include "app/navigation/settings_tab.h"
#include "app/platform/file_reveal.h"
#include "app/platform/platform_permissions.h"
#include "app/recorder/focus_recorder.h"
#include "app/ui/diary/agent_mcp_setup.h"
#include "app/ui/kit/busy_indicator.h"
#include "app/ui/kit/sheet_header.h"
#include "app/ui/kit/sheet_label.h"
#include "app/ui/kit/sheet_mode_picker.h"
#include "app/ui/kit/sheet_theme.h"
#include "app/ui/kit/themed_label.h"
#include "app/ui/settings/busy_pill.h"
#include "app/ui/settings/pendrel_settings.h"
#include "core/engine/base/values.h"

namespace pendrel {

namespace {

QString text(std::string_view value) { return QString::fromUtf8(value.data(), static_cast<qsizetype>(value.size())); }

QList<SheetModeOption> pageOptions() {
  QList<SheetModeOption> options;
  for (const SettingsSection section : SettingsSections::all) {
    options.append({static_cast<int>(section), text(SettingsSections::rawValue(section)),
                    text(SettingsSections::detail(section)), std::string(SettingsSections::icon(section))});
  }
  return options;
}

QWidget* loadingView(QWidget* parent) {
  auto* view = new QWidget(parent);
  auto* column = new QVBoxLayout(view);
  column->setSpacing(8);
  column->addStretch(1);
  auto* indicator = new BusyIndicator(view);
  indicator->setFixedSize(20, 20);
  column->addWidget(indicator, 0, Qt::AlignHCenter);
  column->addWidget(new ThemedLabel(QStringLiteral("Loading…"), TextStyle::body, Theme::secondary, std::nullopt, view),
                    0, Qt::AlignHCenter);
  column->addStretch(1);
  return view;
}

}  // namespace

SettingsWindow::SettingsWindow(FocusRecorder& recorder, LedgerModel& model, QWidget* parent,
                               PrivacyPage::Reveal reveal, ProviderSheets providers)
    : QWidget(parent, Qt::Window),
      recorder_(recorder),
      model_(model),
      system_(std::make_unique<DesktopPermissions>(recorder.desktop())),
      reveal_(reveal ? std::move(reveal) : PrivacyPage::Reveal(FileReveal::show)),
      router_(model, [this] { setSheet(std::nullopt); }, std::move(providers)) {
  setObjectName("settings");
  setWindowTitle("Settings");
  setFixedSize(680, 640);

  auto* stack = new QVBoxLayout(this);
  stack->setContentsMargins(0, 0, 0, 0);
  stack->setSpacing(0);
  header_ = new SheetHeader({.title = QStringLiteral("Settings"), .subtitle = text(SettingsSections::summary(tab()))},
                            nullptr, 18, this);
  stack->addWidget(header_);
  picker_ = new SheetModePicker(pageOptions(), static_cast<int>(tab()), this);
  auto* pickerMargins = new QVBoxLayout;
  pickerMargins->setContentsMargins(24, 18, 24, 4);
  pickerMargins->addWidget(picker_);
  stack->addLayout(pickerMargins);
  connect(picker_, &SheetModePicker::selectionChanged, this, [](const QVariant& value) {
    SettingsTab::shared().set(text(SettingsSections::rawValue(static_cast<SettingsSection>(value.toInt()))));
  });

  area_ = new QWidget(this);
  auto* pages = new QStackedLayout(area_);
  loading_ = loadingView(area_);
  pages->addWidget(loading_);
  scroll_ = new QScrollArea(area_);
  scroll_->setWidgetResizable(true);
  scroll_->setFrameShape(QFrame::NoFrame);
  scroll_->setHorizontalScrollBarPolicy(Qt::ScrollBarAlwaysOff);
  scroll_->viewport()->setAutoFillBackground(false);
  pages->addWidget(scroll_);
  stack->addWidget(area_, 1);
  pill_ = new BusyPill(area_);
  pill_->hide();
  area_->installEventFilter(this);

  connect(&SettingsTab::shared(), &SettingsTab::changed, this, &SettingsWindow::showTab);
  connect(&model_, &LedgerModel::snapshotChanged, this, [this] {
    // The first snapshot replaces "Loading…"; later ones redraw the page's parts themselves.
    if (!page_) showPage();
  });
  connect(&model_, &LedgerModel::busyChanged, this, &SettingsWindow::showBusy);
  // Shown only while the window is; however it is dismissed, the error goes.
  alert_ = new ErrorAlert(this, false, [this] { model_.setError(std::nullopt); });
  connect(&model_, &LedgerModel::errorChanged, this, &SettingsWindow::showError);
  AppRoute::shared().observeShowAgentSetup(this, [this](bool requested) { takeAgentSetup(requested); });
  showPage();
}

// The page goes before the members it asks.
SettingsWindow::~SettingsWindow() { delete page_; }

SettingsSection SettingsWindow::tab() const {
  return SettingsSections::stored(SettingsTab::shared().value().toStdString());
}

QString SettingsWindow::section() const { return text(SettingsSections::rawValue(tab())); }

void SettingsWindow::open() {
  const bool opening = !isVisible();
  show();
  if (opening) showTab();
  raise();
  activateWindow();
  showError();
  takeAgentSetup(AppRoute::shared().showAgentSetup());
}

void SettingsWindow::showTab() {
  header_->subtitleLabel()->setFullText(text(SettingsSections::summary(tab())));
  picker_->setSelection(static_cast<int>(tab()));
  showPage();
}

void SettingsWindow::showPage() {
  delete page_;
  page_ = nullptr;
  auto* pages = static_cast<QStackedLayout*>(area_->layout());
  // A closed window holds no page, which would follow every snapshot unseen: opening builds it.
  if (!model_.snapshot() || !isVisible()) {
    pages->setCurrentWidget(loading_);
    showBusy();
    return;
  }
  const auto choose = [this](SettingsSheet sheet) { setSheet(std::move(sheet)); };
  SettingsRequests requests{
      .editPlan = [choose](std::optional<Subscription> plan) { choose({SettingsSheet::Plan{std::move(plan)}}); },
      .editPrice = [choose](ModelPrice price) { choose({SettingsSheet::Price{std::move(price)}}); },
      .editBilling = [choose](BillingEditor::Scope scope,
                              std::string name) { choose({SettingsSheet::Billing{scope, std::move(name)}}); },
      .manageOpenRouter = [choose] { choose({SettingsSheet::OpenRouter{}}); },
      .manageProvider = [choose](AIProvider provider) { choose({SettingsSheet::ProviderCredential{provider}}); },
      .assignProviderKey = [choose](AIProvider provider,
                                    ProviderUsage::Line line) { choose({SettingsSheet::ProviderKey{provider, line}}); },
      .manageToggl = [choose] { choose({SettingsSheet::TogglKey{}}); },
      .importToggl = [choose] { choose({SettingsSheet::TogglImport{}}); },
      .showAgentSetup = [choose] { choose({SettingsSheet::AgentSetup{}}); },
  };
  page_ = new PendrelSettings(model_, recorder_, tab(), std::move(requests), {*system_, reveal_}, viewState_);
  scroll_->setWidget(page_);
  page_->setAutoFillBackground(false);
  pages->setCurrentWidget(scroll_);
  showBusy();
}

void SettingsWindow::showBusy() {
  const bool shown = model_.busy() && model_.snapshot();
  if (shown) pill_->setText(QString::fromStdString(*model_.busy()));
  pill_->setVisible(shown);
  placePill();
}

void SettingsWindow::placePill() {
  pill_->adjustSize();
  // Over the scroll area's bottom edge, centred, 12 inside it.
  pill_->move((area_->width() - pill_->width()) / 2, area_->height() - 12 - pill_->height());
  pill_->raise();
}

void SettingsWindow::hideEvent(QHideEvent* event) {
  // Minimizing keeps the page; closing starts the next opening afresh.
  if (!event->spontaneous()) {
    viewState_ = {};
    showPage();
  }
  QWidget::hideEvent(event);
}

bool SettingsWindow::eventFilter(QObject* watched, QEvent* event) {
  if (watched == area_ && event->type() == QEvent::Resize) placePill();
  return QWidget::eventFilter(watched, event);
}

void SettingsWindow::showError() {
  const auto& error = model_.error();
  alert_->show(error ? std::optional<QString>(QString::fromStdString(*error)) : std::nullopt);
}

void SettingsWindow::takeAgentSetup(bool requested) {
  // A hidden window leaves the request for when it opens.
  if (!requested || !isVisible()) return;
  QTimer::singleShot(0, &AppRoute::shared(), [] { AppRoute::shared().setShowAgentSetup(false); });
  SettingsTab::shared().set(text(SettingsSections::rawValue(SettingsSection::integrations)));
  setSheet(SettingsSheet{SettingsSheet::AgentSetup{}});
}

void SettingsWindow::setSheet(std::optional<SettingsSheet> sheet) {
  if (sheet && sheet_ && sheet->id() == sheet_->id() && shown_) return;
  if (shown_) {
    QDialog* old = shown_;
    shown_ = nullptr;
    old->done(QDialog::Rejected);
    old->deleteLater();
  }
  sheet_ = std::move(sheet);
  if (!sheet_) return;
  shown_ = editor(*sheet_);
  if (!shown_) return;
  QDialog* dialog = shown_;
  connect(dialog, &QDialog::finished, this, [this, dialog] {
    if (shown_ != dialog) return;
    shown_ = nullptr;
    sheet_.reset();
    dialog->deleteLater();
  });
  dialog->open();
}

QDialog* SettingsWindow::editor(const SettingsSheet& sheet) {
  if (std::holds_alternative<SettingsSheet::AgentSetup>(sheet.value)) {
    // The shown snapshot's ledger; before the first one, the ledger in use, which it will name.
    const std::string database = model_.snapshot() ? model_.snapshot()->database : Values::databasePath();
    return new AgentMCPSetup(database, AgentMCPSetup::defaultCLI(), this);
  }
  return router_.editor(sheet, this);
}

void SettingsWindow::paintEvent(QPaintEvent*) { QPainter(this).fillRect(rect(), SheetTheme::body.current()); }

}  // namespace pendrel
