// SlackTrackingSettings: the Slack block of the settings: workspace-to-client mappings and the workspace seen last.
#pragma once

#include <QPointer>
#include <QWidget>
#include <functional>
#include <optional>
#include <string>
#include <vector>

#include "app/model/core/activity_records.h"
#include "app/ui/kit/sheet_frame.h"
#include "core/tracking/slack.h"

class QLabel;
class QVBoxLayout;

namespace pendrel {

class FocusRecorder;
class SheetButton;

// Lists the recorder's mappings as it publishes them and opens the sheets
// that change them: the mapping editor for a new or an existing mapping, and
// the rule sheet for the Slack channel seen last. Writes nothing itself.
// Every button that would change something waits for the recorder to be
// ready; mapping also needs a client.
class SlackTrackingSettings : public QWidget {
  Q_OBJECT

 public:
  SlackTrackingSettings(FocusRecorder& recorder, std::vector<std::string> clients, std::vector<Project> projects,
                        std::function<void()> didCreateProject, QWidget* parent = nullptr);

  // The host's client names and projects as they change.
  void setClients(std::vector<std::string> clients);
  void setProjects(std::vector<Project> projects);

  // The sheet shown over the window, if any.
  SheetFrame* editor() const { return editor_; }
  // "Map workspace…": a new mapping, filled from the workspace seen last unless that one is mapped.
  void mapWorkspace();
  void editMapping(const SlackWorkspaceClient& mapping);
  // "Create channel rule…" for the channel seen last.
  void createChannelRule();

 protected:
  void paintEvent(QPaintEvent* event) override;

 private:
  void refresh();
  // Opens the sheet `make` builds, unless one is shown.
  void present(const std::function<SheetFrame*()>& make);

  FocusRecorder& recorder_;
  std::vector<std::string> clients_;
  std::vector<Project> projects_;
  std::function<void()> didCreateProject_;
  std::optional<std::string> titlesUnavailable_;
  QPointer<SheetFrame> editor_;

  SheetButton* map_;
  QVBoxLayout* rows_;
  QLabel* clientHint_;
  QWidget* lastSeen_;
  QLabel* lastSeenText_;
  SheetButton* channelRule_;
  QLabel* titlesNote_;
};

}  // namespace pendrel
