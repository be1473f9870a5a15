// The model's published state.
#include "app/model/ledger_model.h"

namespace pendrel {

LedgerModel::LedgerModel(QObject* parent) : QObject(parent) {}

void LedgerModel::setBusy(std::optional<std::string> value) {
  busy_ = std::move(value);
  emit busyChanged();
}
void LedgerModel::setError(std::optional<std::string> value) {
  error_ = std::move(value);
  emit errorChanged();
}
void LedgerModel::setNotice(std::optional<std::string> value) {
  notice_ = std::move(value);
  emit noticeChanged();
}
void LedgerModel::setSourceMessage(std::optional<std::string> value) {
  sourceMessage_ = std::move(value);
  emit sourceMessageChanged();
}
void LedgerModel::setOpenRouterConnected(bool value) {
  openRouterConnected_ = value;
  emit openRouterConnectedChanged();
}
void LedgerModel::setOpenRouterMessage(std::optional<std::string> value) {
  openRouterMessage_ = std::move(value);
  emit openRouterMessageChanged();
}
void LedgerModel::setProviderUsageMessages(std::map<AIProvider, std::string> value) {
  providerUsageMessages_ = std::move(value);
  emit providerUsageMessagesChanged();
}
void LedgerModel::setTogglConnected(bool value) {
  togglConnected_ = value;
  emit togglConnectedChanged();
}
void LedgerModel::setTogglKeychainMessage(std::optional<std::string> value) {
  togglKeychainMessage_ = std::move(value);
  emit togglKeychainMessageChanged();
}
void LedgerModel::setGitHubLogin(std::optional<std::string> value) {
  gitHubLogin_ = std::move(value);
  emit gitHubLoginChanged();
}
void LedgerModel::setRevision(long long value) {
  revision_ = value;
  emit revisionChanged();
}
void LedgerModel::setLoadingPeriod(bool value) {
  loadingPeriod_ = value;
  emit loadingPeriodChanged();
}

}  // namespace pendrel
