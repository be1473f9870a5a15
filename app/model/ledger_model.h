// LedgerModel: the application's one model of the ledger, as the windows observe it.
#pragma once

#include <QObject>
#include <map>
#include <optional>
#include <string>

#include "core/billing/provider_usage.h"

namespace pendrel {

// Every window observes the same model: each published value has a getter
// and a change signal, emitted on every assignment, also of an equal value.
// The windows set `error` and `notice` themselves; the model's own
// operations write the rest.
class LedgerModel : public QObject {
  Q_OBJECT

 public:
  explicit LedgerModel(QObject* parent = nullptr);

  // The status text of the running operation; while there is one the windows disable their actions.
  const std::optional<std::string>& busy() const { return busy_; }
  const std::optional<std::string>& error() const { return error_; }
  const std::optional<std::string>& notice() const { return notice_; }
  const std::optional<std::string>& sourceMessage() const { return sourceMessage_; }
  bool openRouterConnected() const { return openRouterConnected_; }
  const std::optional<std::string>& openRouterMessage() const { return openRouterMessage_; }
  const std::map<AIProvider, std::string>& providerUsageMessages() const { return providerUsageMessages_; }
  bool togglConnected() const { return togglConnected_; }
  const std::optional<std::string>& togglKeychainMessage() const { return togglKeychainMessage_; }
  const std::optional<std::string>& gitHubLogin() const { return gitHubLogin_; }
  // Counts the snapshots shown; the windows reload on each change.
  long long revision() const { return revision_; }
  bool loadingPeriod() const { return loadingPeriod_; }

  void setError(std::optional<std::string> value);
  void setNotice(std::optional<std::string> value);

 signals:
  void busyChanged();
  void errorChanged();
  void noticeChanged();
  void sourceMessageChanged();
  void openRouterConnectedChanged();
  void openRouterMessageChanged();
  void providerUsageMessagesChanged();
  void togglConnectedChanged();
  void togglKeychainMessageChanged();
  void gitHubLoginChanged();
  void revisionChanged();
  void loadingPeriodChanged();

 protected:
  void setBusy(std::optional<std::string> value);
  void setSourceMessage(std::optional<std::string> value);
  void setOpenRouterConnected(bool value);
  void setOpenRouterMessage(std::optional<std::string> value);
  void setProviderUsageMessages(std::map<AIProvider, std::string> value);
  void setTogglConnected(bool value);
  void setTogglKeychainMessage(std::optional<std::string> value);
  void setGitHubLogin(std::optional<std::string> value);
  void setRevision(long long value);
  void setLoadingPeriod(bool value);

 private:
  std::optional<std::string> busy_;
  std::optional<std::string> error_;
  std::optional<std::string> notice_;
  std::optional<std::string> sourceMessage_;
  bool openRouterConnected_ = false;
  std::optional<std::string> openRouterMessage_;
  std::map<AIProvider, std::string> providerUsageMessages_;
  bool togglConnected_ = false;
  std::optional<std::string> togglKeychainMessage_;
  std::optional<std::string> gitHubLogin_;
  long long revision_ = 0;
  bool loadingPeriod_ = false;
};

}  // namespace pendrel
