// FocusRecorder: the application's one activity recorder, as the windows observe it.
#pragma once

#include <QFuture>
#include <QObject>
#include <QTimer>
#include <deque>
#include <exception>
#include <functional>
#include <map>
#include <memory>
#include <optional>
#include <set>
#include <string>
#include <string_view>
#include <vector>

#include "app/navigation/tracking_status.h"
#include "app/platform/desktop_probe.h"
#include "app/platform/system_events.h"
#include "app/recorder/core/always_send_target.h"
#include "app/recorder/core/block_queue.h"
#include "app/recorder/core/chrome_bridge.h"
#include "app/recorder/core/chrome_observation.h"
#include "app/recorder/core/focus_clocks.h"
#include "app/recorder/core/focus_config.h"
#include "app/recorder/core/github_page.h"
#include "app/recorder/core/recording_lease.h"
#include "app/recorder/core/observation_completion.h"
#include "app/recorder/core/rule_matcher.h"
#include "app/recorder/core/focus_rule.h"
#include "app/recorder/core/focus_session.h"
#include "app/recorder/core/profile_catalog_sync.h"
#include "core/tracking/chrome_profiles.h"
#include "core/tracking/slack.h"

namespace pendrel {

// Every window observes the same recorder: each published value has a getter
// and a change signal, emitted on every assignment. Until the recorder has
// started, the values are those it is created with: not ready, not
// sampling, status paused, and the snooze end stored in the user settings.
class FocusRecorder : public QObject {
  Q_OBJECT

 public:
  using Status = RecorderStatus;

  // The recorder of this X11 desktop.
  explicit FocusRecorder(QObject* parent = nullptr);
  // The recorder of the desktop the probe sees.
  explicit FocusRecorder(std::unique_ptr<DesktopProbe> desktop, QObject* parent = nullptr);
  // Waits for the work it left on the application's pools (title and tab
  // reads, the host installation, its commands): they use the probe and the
  // recorder's statics, which go with it.
  ~FocusRecorder() override;

  bool enabled() const { return enabled_; }
  const std::optional<Instant>& snoozedUntil() const { return snoozedUntil_; }
  const Status& status() const { return status_; }
  long long revision() const { return revision_; }
  const std::optional<std::string>& error() const { return error_; }
  bool ready() const { return ready_; }
  // Saved tracking rules, and the automatic ones built from project names.
  const std::vector<FocusRule>& rules() const { return rules_; }
  const std::vector<FocusRule>& autoRules() const { return autoRules_; }
  const std::set<std::string>& autoRulesOff() const { return autoRulesOff_; }
  bool changing() const { return changing_; }
  // The last browser tab seen, with how the rules resolved it.
  const std::optional<ChromeObservation>& lastChromeTab() const { return lastChromeTab_; }
  const ChromeProfile::Catalog& chromeProfileCatalog() const { return chromeProfileCatalog_; }
  const std::vector<ChromeProfile>& chromeProfiles() const { return chromeProfileCatalog_.profiles; }
  const std::map<std::string, std::string>& chromeProfileClients() const { return chromeProfileClients_; }
  const std::vector<SlackWorkspaceClient>& slackWorkspaceClients() const { return slackWorkspaceClients_; }
  const std::optional<SlackTrackingContext>& lastSlackContext() const { return lastSlackContext_; }
  bool keepDetails() const { return keepDetails_; }
  // The outcome of the browser host installation; nothing until the first one ends.
  const std::optional<ChromeBridge::Setup>& chromeSetup() const { return chromeSetup_; }
  const std::optional<Instant>& chromeExtensionReply() const { return chromeExtensionReply_; }

  // Whether this process runs in demo mode: QUILLFEN_DEMO is exactly "1".
  // A demo never samples and never installs the browser host.
  static bool isDemo();

  // What the status text and the snooze menu read.
  TrackingState trackingState() const { return {enabled_, snoozedUntil_, status_, error_}; }

  // Stops sampling until now plus the minutes, or with none until the start
  // of the next local calendar day. Does nothing before `ready`.
  void snooze(std::optional<int> minutes);
  // Ends the snooze, and samples again once ready.
  void resume();

  // Whether window titles can be read: nothing when they can, else why not,
  // in words for the user. Asks the recorder's own view of the desktop,
  // which opens no connection for it.
  std::optional<std::string> windowTitlesUnavailable() const { return desktop_->unavailableReason(); }
  // The recorder's view of the desktop, for the views that ask it what runs.
  DesktopProbe& desktop() const { return *desktop_; }

  // Saves a tracking change (the command words after "focus") and applies
  // the configuration the command answers with; ["config"] alone reads it
  // again. Changes run one at a time in the order asked for, and each
  // caller sees only its own failure; while sampling, one sample follows.
  // Virtual so that views can be tried against a recorder that answers as told.
  virtual QFuture<void> applyRuleChange(std::vector<std::string> words);
  // Chrome profiles, and the client mappings and detail keeping that go
  // through rule changes (their failures reach the caller; the published
  // configuration then stays as it was).
  //
  // Reads the Chrome profiles again and publishes them when they changed;
  // does nothing while a discovery or an import runs. Never fails.
  QFuture<void> refreshChromeProfiles();
  // Imports the profiles of a Local State file the user chose and publishes
  // them; returns at once while another import runs. A failure leaves the
  // catalogue as it was.
  QFuture<void> importChromeProfiles(std::string from);
  // Asks for Chrome's Local State file in a dialog that does not block, and
  // imports the chosen one; cancelling changes nothing and is no failure.
  QFuture<void> chooseChromeProfiles();
  // The name of the profile with this id, else the id itself.
  std::string chromeProfileName(std::string_view id) const;
  // Sets the profile's fallback client, or clears it with none.
  QFuture<void> setChromeProfileClient(std::optional<std::string> client, std::string profileID);
  // Saves a Slack workspace's client, or removes the mapping with none;
  // `id` names an existing mapping.
  QFuture<void> setSlackWorkspaceClient(std::optional<std::string> id, std::optional<std::string> workspace,
                                        std::optional<std::string> desktopName, std::optional<std::string> client);
  // Whether new blocks keep window titles and addresses.
  QFuture<void> setKeepDetails(bool on);
  // Deletes every kept detail; not queued behind rule changes.
  QFuture<void> deleteDetails();

  // Assigns to `project` the closed, unassigned blocks of the current and
  // the seven earlier weeks that the target's saved rule wins under the
  // current rules, all but `except`; gives how many, or the first failing
  // command's error (batches already run stay assigned). Without a saved
  // rule sending to `project` it gives 0 and runs nothing.
  QFuture<int> assignPastBlocks(AlwaysSendTarget target, std::string project, std::optional<std::string> except);

  // Blocks reach the ledger only through this queue, in deliveries of one
  // `focus record` call at a time; a failed delivery keeps its blocks for
  // the next one and shows the error.
  const BlockQueue& pending() const { return pending_; }
  bool flushing() const { return flushing_; }
  // Stores the blocks for delivery and starts one; an empty list starts nothing.
  void queue(std::vector<FocusBlock> blocks);
  // Starts a delivery unless one runs (it takes what was queued meanwhile) or nothing waits.
  void flush();
  // Delivers what waits, or sets the recorder up again when it is not ready.
  void retry();
  // Sets the recorder up: reads the configuration and starts recording.
  void prepare();

 signals:
  void enabledChanged();
  void snoozedUntilChanged();
  void statusChanged();
  void revisionChanged();
  void errorChanged();
  void readyChanged();
  void rulesChanged();
  void autoRulesChanged();
  void autoRulesOffChanged();
  void changingChanged();
  void lastChromeTabChanged();
  void chromeProfileCatalogChanged();
  void chromeProfileClientsChanged();
  void slackWorkspaceClientsChanged();
  void lastSlackContextChanged();
  void keepDetailsChanged();
  void chromeSetupChanged();
  void chromeExtensionReplyChanged();

 protected:
  void setEnabled(bool value);
  void setSnoozedUntil(std::optional<Instant> value);
  void setStatus(Status value);
  void setRevision(long long value);
  void setError(std::optional<std::string> value);
  void setReady(bool value);
  void setRules(std::vector<FocusRule> value);
  void setAutoRules(std::vector<FocusRule> value);
  void setAutoRulesOff(std::set<std::string> value);
  void setChanging(bool value);
  void setLastChromeTab(std::optional<ChromeObservation> value);
  void setChromeProfileCatalog(ChromeProfile::Catalog value);
  void setChromeProfileClients(std::map<std::string, std::string> value);
  void setSlackWorkspaceClients(std::vector<SlackWorkspaceClient> value);
  void setLastSlackContext(std::optional<SlackTrackingContext> value);
  // Only the published flag; setKeepDetails saves the setting in the ledger.
  void publishKeepDetails(bool value);
  void setChromeSetup(std::optional<ChromeBridge::Setup> value);
  void setChromeExtensionReply(std::optional<Instant> value);

  // The clocks samples are stamped with; tests drive their own.
  void useClocks(FocusClocks clocks) { clocks_ = std::move(clocks); }
  // Saves the tracking preference in the background; a failure shows in `error`.
  void savePreference(bool enabled);

 private:
  struct RuleChange;
  // The command's failure or the configuration it answered with.
  using ConfigDone = std::function<void(std::exception_ptr, FocusConfig)>;

  // Runs a tracking command and decodes the configuration it answers with;
  // the runner's or the decoding's failure reaches `done` unchanged.
  void config(std::vector<std::string> arguments, ConfigDone done);
  // Takes the configuration's values, each written even when equal, and
  // resolves the last browser tab again under them.
  void apply(const FocusConfig& config);
  // One step of sampling: what is in front now, recorded.
  void sample();
  void nextRuleChange();

  void clearSnooze();
  void scheduleResume(Instant at);
  void deliverBatch();
  void deliveryFailed(std::vector<FocusBlock> batch, const std::exception_ptr& failure);

  bool enabled_ = false;
  std::optional<Instant> snoozedUntil_;
  Status status_;
  long long revision_ = 0;
  std::optional<std::string> error_;
  bool ready_ = false;
  std::vector<FocusRule> rules_;
  std::vector<FocusRule> autoRules_;
  std::set<std::string> autoRulesOff_;
  bool changing_ = false;
  std::optional<ChromeObservation> lastChromeTab_;
  ChromeProfile::Catalog chromeProfileCatalog_;
  std::map<std::string, std::string> chromeProfileClients_;
  std::vector<SlackWorkspaceClient> slackWorkspaceClients_;
  std::optional<SlackTrackingContext> lastSlackContext_;
  bool keepDetails_ = false;
  std::optional<ChromeBridge::Setup> chromeSetup_;
  std::optional<Instant> chromeExtensionReply_;

  std::unique_ptr<DesktopProbe> desktop_;
  FocusClocks clocks_ = FocusClocks::system();
  std::map<std::string, std::string> codexThreadProjects_;
  FocusSession session_;
  GitHubRoutes githubRoutes_;
  // The suspensions in force (sleep, locked screens, an inactive session); samples report `away` meanwhile.
  std::set<std::string> suspended_;
  // Uptime of the open block's last checkpoint.
  std::chrono::nanoseconds lastCheckpoint_{0};
  std::optional<QFuture<void>> preferenceUpdate_;
  std::deque<std::shared_ptr<RuleChange>> ruleChanges_;
  bool shuttingDown_ = false;
  // The token of the tab read whose answer is still wanted.
  std::optional<UUID> pendingTabRead_;
  // Chrome profile discovery against import.
  ProfileCatalogSync profileSync_;
  QTimer resumeTimer_;
  BlockQueue pending_;
  bool flushing_ = false;

  // How the recorder starts, hears the system, samples and finishes.
 public:
  // Stops sampling for good (one last sample, the open block closed and
  // queued), waits for a running save of the tracking preference and a
  // running delivery, then delivers once more what is still pending. Ends
  // when that is done, however it went; there is no time limit.
  QFuture<void> finish();
  // A system event by its Suspensions name, handled from the event loop:
  // suspensions close the open block, and while sampling a sample follows.
  void systemEvent(const QString& name);
  // Hands the ledger a copy of the open block and what waits, without
  // stopping anything: for a session manager that is about to save.
  void deliverPending();

 protected:
  // The system's events that the start listens to; tests give their own
  // on private buses. Without one the machine's buses are used.
  void useSystemEvents(std::unique_ptr<SystemEvents> events) { systemEvents_ = std::move(events); }

 private:
  void observe();
  void recover();
  void started(const FocusConfig& config);
  void listenToSystem();
  void handleSystemEvent(const std::string& name);
  void beginSampling();
  void stopSampling();
  // A demo shows "Tracking" but never looks at the desktop.
  void sampleUnlessDemo();
  // Runs `next` once no delivery runs.
  void afterDelivery(std::function<void()> next);
  // Installs the browser tab host in the background, once, never in a demo.
  void installChromeBridge();
  void releaseLease(const std::exception_ptr& failure);

  std::unique_ptr<RecordingLease> lease_;
  std::unique_ptr<SystemEvents> systemEvents_;
  // The one-second sampling timer.
  QTimer timer_;
  bool observing_ = false;
  bool listening_ = false;
  bool installingChromeBridge_ = false;

  // Sampling: the browser tab read and the recording of a sample.
 protected:
  // One sample at once, as the sampling timer takes it.
  void sampleNow() { sample(); }

 private:
  struct TabRead;
  // Finds out which page the browser in front shows, then records the
  // sample with it. One read at a time: a browser tick that finds one
  // running is dropped, and an answer that comes back after the foreground
  // moved on is dropped too.
  // The browser's window names its process.
  void readChromeTab(FocusObservation observation, FrontmostApplication front);
  void readFirstTitle(std::shared_ptr<TabRead> read);
  void askTabHosts(std::shared_ptr<TabRead> read);
  void askChrome(std::shared_ptr<TabRead> read);
  void confirmTitle(std::shared_ptr<TabRead> read);
  void finishTabRead(const std::shared_ptr<TabRead>& read);
  // Completes the sample, feeds the session, queues what it closed and a due
  // checkpoint, and brings the published tab, Slack context and status up to date. The title read is the one of
  // `front`'s window.
  void record(FocusObservation observation, const std::optional<FrontmostApplication>& front,
              const ObservationCompletion::BrowserView& browser);
  // Queues a copy of the open block when the last checkpoint is 15 or more
  // uptime seconds old; nothing while no block is open.
  void checkpoint(std::chrono::nanoseconds uptime);
  // The rules' resolution of a sample, from matchers prepared once per rule set.
  FocusRule::Resolution resolveLive(const FocusRule::Sample& sample, const std::optional<FocusRule>& githubMatch,
                                    bool automatic);

  // A tab read is running.
  bool tabReadInFlight_ = false;
  // Prepared matchers of the saved rules with and without the automatic ones;
  // built when first needed after the rules change.
  std::optional<RuleMatcher> liveMatcher_;
  std::optional<RuleMatcher> savedRulesMatcher_;
  bool watchingRules_ = false;
};

}  // namespace pendrel
