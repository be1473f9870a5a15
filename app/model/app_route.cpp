// The process's one route object.
#include "app/model/app_route.h"

namespace pendrel {

AppRoute& AppRoute::shared() {
  static AppRoute* route = new AppRoute();
  return *route;
}

void AppRoute::setRequest(std::optional<Request> request) {
  request_ = std::move(request);
  emit requestChanged(request_);
}

void AppRoute::setDiarySetup(bool value) {
  diarySetup_ = value;
  emit diarySetupChanged(value);
}

void AppRoute::setShowAgentSetup(bool value) {
  showAgentSetup_ = value;
  emit showAgentSetupChanged(value);
}

void AppRoute::observeRequest(QObject* context, std::function<void(const std::optional<Request>&)> observer) {
  observer(request_);
  connect(this, &AppRoute::requestChanged, context, std::move(observer));
}

void AppRoute::observeDiarySetup(QObject* context, std::function<void(bool)> observer) {
  observer(diarySetup_);
  connect(this, &AppRoute::diarySetupChanged, context, std::move(observer));
}

void AppRoute::observeShowAgentSetup(QObject* context, std::function<void(bool)> observer) {
  observer(showAgentSetup_);
  connect(this, &AppRoute::showAgentSetupChanged, context, std::move(observer));
}

}  // namespace pendrel
