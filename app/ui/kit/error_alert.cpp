// The error alert, and which window shows the application's error.
#include "app/ui/kit/error_alert.h"

#include <QApplication>
#include <QFontMetrics>
#include <QGridLayout>
#include <QSpacerItem>
#include <QWindow>
#include <algorithm>
#include <vector>

#include "app/ui/kit/alert_box.h"

namespace pendrel {

namespace {

// The alerts of the windows, the first made first, and the window of theirs the user was in last.
struct Windows {
  std::vector<ErrorAlert*> alerts;
  QPointer<QWidget> lastActive;
};

Windows& windows() {
  static Windows shared;
  return shared;
}

// Whether `widget` is the window or stands over it: one of its sheets or alerts.
bool within(const QWidget* widget, const QWidget* window) {
  for (const QWidget* at = widget; at; at = at->parentWidget()) {
    if (at->window() == window->window()) return true;
  }
  return false;
}

// Keeps the window whose sheet, alert or self the user activates; other windows change nothing.
void followActivation() {
  static bool following = false;
  if (following) return;
  following = true;
  QObject::connect(qApp, &QGuiApplication::focusWindowChanged, qApp, [] {
    const QWidget* active = QApplication::activeWindow();
    if (!active) return;
    for (const ErrorAlert* alert : windows().alerts) {
      if (within(active, alert->window())) {
        windows().lastActive = alert->window();
        return;
      }
    }
  });
}

// Room for a title bar's icon and buttons beside the title, as window managers draw them.
constexpr int titleBarButtons = 160;

}  // namespace

ErrorAlert::ErrorAlert(QWidget* window, bool whileHidden, std::function<void()> dismissed)
    : QObject(window), window_(window), whileHidden_(whileHidden), dismissed_(std::move(dismissed)) {
  followActivation();
  windows().alerts.push_back(this);
}

ErrorAlert::~ErrorAlert() { std::erase(windows().alerts, this); }

bool ErrorAlert::shows() const {
  const Windows& all = windows();
  const auto shown = [](const ErrorAlert* alert) { return alert->window_->isVisible(); };
  for (const ErrorAlert* alert : all.alerts) {
    if (shown(alert) && alert->window_ == all.lastActive) return alert == this;
  }
  for (const ErrorAlert* alert : all.alerts) {
    if (shown(alert)) return alert == this;
  }
  for (const ErrorAlert* alert : all.alerts) {
    if (alert->whileHidden_) return alert == this;
  }
  return false;
}

void ErrorAlert::show(const std::optional<QString>& error) {
  if (!error) {
    if (QMessageBox* box = box_) {
      box_ = nullptr;
      box->close();
    }
    return;
  }
  if (box_) {
    box_->setText(*error);
    return;
  }
  if (!shows()) return;
  QMessageBox* box = makeAlert(QMessageBox::NoIcon, QStringLiteral("Quillfen"), *error, QString(), QMessageBox::Ok, window_);
  box->setObjectName("error-alert");
  box->setAttribute(Qt::WA_DeleteOnClose);
  box->setWindowModality(Qt::WindowModal);
  // The box sizes itself to its text; a short text would leave the window manager too little room for the title.
  const int title = QFontMetrics(QApplication::font("QMdiSubWindowTitleBar")).horizontalAdvance(box->windowTitle());
  if (auto* grid = qobject_cast<QGridLayout*>(box->layout())) {
    grid->addItem(new QSpacerItem(title + titleBarButtons, 0, QSizePolicy::Minimum, QSizePolicy::Fixed),
                  grid->rowCount(), 0, 1, grid->columnCount());
  }
  box_ = box;
  connect(box, &QMessageBox::finished, this, [this, box] {
    if (box_ != box) return;
    box_ = nullptr;
    if (dismissed_) dismissed_();
  });
  box->open();
}

}  // namespace pendrel
