// The recorder's published state, its snooze and the stored snooze end.
#include "app/recorder/focus_recorder.h"

#include <QDateTime>
#include <QSettings>
#include <algorithm>
#include <limits>

#include "app/navigation/settings_keys.h"
#include "app/platform/x11_desktop_probe.h"
#include "app/recorder/core/snooze.h"
#include "app/runner/ledger_runner.h"

namespace pendrel {

namespace {

const QString snoozeKey = QString::fromUtf8(SettingsKeys::snoozedUntil.data(), SettingsKeys::snoozedUntil.size());

Instant instant(const QDateTime& moment) {
  return Instant(std::chrono::milliseconds(moment.toMSecsSinceEpoch()));
}

QDateTime moment(Instant instant) {
  return QDateTime::fromMSecsSinceEpoch(
      std::chrono::duration_cast<std::chrono::milliseconds>(instant.time_since_epoch()).count(), Qt::UTC);
}

std::optional<Instant> storedSnooze() {
  const QVariant value = QSettings().value(snoozeKey);
  if (value.typeId() != QMetaType::QDateTime || !value.toDateTime().isValid()) return std::nullopt;
  return instant(value.toDateTime());
}


}  // namespace

FocusRecorder::FocusRecorder(QObject* parent) : FocusRecorder(std::make_unique<X11DesktopProbe>(), parent) {}

FocusRecorder::FocusRecorder(std::unique_ptr<DesktopProbe> desktop, QObject* parent)
    : QObject(parent), snoozedUntil_(storedSnooze()), desktop_(std::move(desktop)) {
  resumeTimer_.setSingleShot(true);
  resumeTimer_.setTimerType(Qt::PreciseTimer);
  connect(&resumeTimer_, &QTimer::timeout, this, &FocusRecorder::resume);
  // Precise, so the rhythm holds; Qt timers also fire in the nested event loops of open menus.
  timer_.setInterval(1000);
  timer_.setTimerType(Qt::PreciseTimer);
  connect(&timer_, &QTimer::timeout, this, &FocusRecorder::sample);
}

FocusRecorder::~FocusRecorder() { Ledger::waitForAll(); }

void FocusRecorder::snooze(std::optional<int> minutes) {
  if (!ready_) return;
  const Instant end = Snooze::end(clocks_.wall(), minutes, TimeZone::current());
  stopSampling();
  setSnoozedUntil(end);
  QSettings().setValue(snoozeKey, moment(end));
  scheduleResume(end);
}

void FocusRecorder::resume() {
  clearSnooze();
  if (ready_ && !enabled_ && !shuttingDown_) beginSampling();
}

void FocusRecorder::clearSnooze() {
  resumeTimer_.stop();
  setSnoozedUntil(std::nullopt);
  QSettings().remove(snoozeKey);
}

void FocusRecorder::scheduleResume(Instant at) {
  const auto wait = std::chrono::ceil<std::chrono::milliseconds>(at - clocks_.wall());
  resumeTimer_.start(std::clamp<std::chrono::milliseconds>(wait, std::chrono::milliseconds(0),
                                                           std::chrono::milliseconds(std::numeric_limits<int>::max())));
}

void FocusRecorder::setEnabled(bool value) {
  enabled_ = value;
  emit enabledChanged();
}
void FocusRecorder::setSnoozedUntil(std::optional<Instant> value) {
  snoozedUntil_ = value;
  emit snoozedUntilChanged();
}
void FocusRecorder::setStatus(Status value) {
  status_ = std::move(value);
  emit statusChanged();
}
void FocusRecorder::setRevision(long long value) {
  revision_ = value;
  emit revisionChanged();
}
void FocusRecorder::setError(std::optional<std::string> value) {
  error_ = std::move(value);
  emit errorChanged();
}
void FocusRecorder::setReady(bool value) {
  ready_ = value;
  emit readyChanged();
}
void FocusRecorder::setRules(std::vector<FocusRule> value) {
  rules_ = std::move(value);
  emit rulesChanged();
}
void FocusRecorder::setAutoRules(std::vector<FocusRule> value) {
  autoRules_ = std::move(value);
  emit autoRulesChanged();
}
void FocusRecorder::setAutoRulesOff(std::set<std::string> value) {
  autoRulesOff_ = std::move(value);
  emit autoRulesOffChanged();
}
void FocusRecorder::setChanging(bool value) {
  changing_ = value;
  emit changingChanged();
}
void FocusRecorder::setLastChromeTab(std::optional<ChromeObservation> value) {
  lastChromeTab_ = std::move(value);
  emit lastChromeTabChanged();
}
void FocusRecorder::setChromeProfileCatalog(ChromeProfile::Catalog value) {
  chromeProfileCatalog_ = std::move(value);
  emit chromeProfileCatalogChanged();
}
void FocusRecorder::setChromeProfileClients(std::map<std::string, std::string> value) {
  chromeProfileClients_ = std::move(value);
  emit chromeProfileClientsChanged();
}
void FocusRecorder::setSlackWorkspaceClients(std::vector<SlackWorkspaceClient> value) {
  slackWorkspaceClients_ = std::move(value);
  emit slackWorkspaceClientsChanged();
}
void FocusRecorder::setLastSlackContext(std::optional<SlackTrackingContext> value) {
  lastSlackContext_ = std::move(value);
  emit lastSlackContextChanged();
}
void FocusRecorder::publishKeepDetails(bool value) {
  keepDetails_ = value;
  emit keepDetailsChanged();
}
void FocusRecorder::setChromeSetup(std::optional<ChromeBridge::Setup> value) {
  chromeSetup_ = std::move(value);
  emit chromeSetupChanged();
}
void FocusRecorder::setChromeExtensionReply(std::optional<Instant> value) {
  chromeExtensionReply_ = value;
  emit chromeExtensionReplyChanged();
}

}  // namespace pendrel
