// AppRoute: requests from places without a view of their own (the menus) to the windows that act on them.
#pragma once

#include <QObject>
#include <functional>
#include <optional>

#include "app/navigation/page.h"

namespace pendrel {

// A sender sets a value; the receiving view observes it, schedules the reset
// to the resting value for the event loop's next turn, and then acts. A new
// observer receives the current value at once, so a request posted before
// its window exists is handled when the window starts observing.
class AppRoute : public QObject {
  Q_OBJECT

 public:
  // A request for the main window.
  struct Request {
    enum class Kind { page, newProject, newClient, diarySetup, exportCSV, welcome };
    Kind kind;
    // The page to show, for `page` only.
    Page page;

    static Request show(Page page) { return {Kind::page, std::move(page)}; }
    static Request of(Kind kind) { return {kind, {}}; }

    friend bool operator==(const Request& a, const Request& b) {
      return a.kind == b.kind && (a.kind != Kind::page || a.page == b.page);
    }
  };

  // The one instance, made on first use.
  static AppRoute& shared();

  const std::optional<Request>& request() const { return request_; }
  bool diarySetup() const { return diarySetup_; }
  bool showAgentSetup() const { return showAgentSetup_; }

  // Each setter tells the observers, also when the value is unchanged.
  void setRequest(std::optional<Request> request);
  void setDiarySetup(bool value);
  void setShowAgentSetup(bool value);

  // Calls `observer` with the current value now and with every value set
  // later, for as long as `context` lives.
  void observeRequest(QObject* context, std::function<void(const std::optional<Request>&)> observer);
  void observeDiarySetup(QObject* context, std::function<void(bool)> observer);
  void observeShowAgentSetup(QObject* context, std::function<void(bool)> observer);

 signals:
  void requestChanged(const std::optional<AppRoute::Request>& request);
  void diarySetupChanged(bool value);
  void showAgentSetupChanged(bool value);

 private:
  AppRoute() = default;

  std::optional<Request> request_;
  bool diarySetup_ = false;
  bool showAgentSetup_ = false;
};

}  // namespace pendrel
