// SlackWorkspaceClientEditor: the sheet that maps a Slack workspace to a client, changes the mapping or removes it.
#pragma once

#include <QFuture>
#include <functional>
#include <optional>
#include <string>
#include <vector>

#include "app/ui/kit/sheet_frame.h"
#include "app/ui/rules/core/slack_client_form.h"

class QLabel;
class QVBoxLayout;

namespace pendrel {

class FocusRecorder;
class SheetButton;
class SheetMessage;
class SheetTextField;

// Runs its change through the recorder and closes once it succeeded; a
// failure shows under the fields and keeps every value. A sheet closed while
// its change runs is left alone; the recorder still applies the outcome.
// The workspaces signed in to Slack are looked for once when the sheet first
// shows and on every Refresh, never twice at a time.
class SlackWorkspaceClientEditor : public SheetFrame {
  Q_OBJECT

 public:
  using Discover = std::function<QFuture<SlackWorkspaceDiscovery>()>;

  // Without `discover`, the discovery on the recorder's desktop.
  SlackWorkspaceClientEditor(FocusRecorder& recorder, std::optional<SlackWorkspaceClient> mapping,
                             std::optional<SlackTrackingContext> context, std::vector<std::string> clients,
                             Discover discover = {}, QWidget* parent = nullptr);

  const SlackClientForm& form() const { return form_; }
  const std::optional<SlackWorkspaceDiscovery>& discovery() const { return discovery_; }
  bool refreshing() const { return refreshing_; }
  bool saving() const { return saving_; }
  const std::optional<QString>& error() const { return error_; }

  void setSelection(const std::optional<WorkspaceSelection>& selection);
  void setManualName(const QString& name);
  void setWorkspace(const QString& workspace);
  void setClient(const QString& client);
  // Saves the mapping for the client; with none, removes it.
  void change(std::optional<std::string> client);
  // Looks for the signed-in workspaces unless a look runs.
  void refreshWorkspaces();

 protected:
  void showEvent(QShowEvent* event) override;

 private:
  void refresh();
  void refreshMenu();

  FocusRecorder& recorder_;
  std::optional<SlackWorkspaceClient> mapping_;
  std::vector<std::string> clients_;
  Discover discover_;
  SlackClientForm form_;
  std::optional<SlackWorkspaceDiscovery> discovery_;
  bool refreshing_ = false;
  bool saving_ = false;
  bool appeared_ = false;
  std::optional<QString> error_;

  QVBoxLayout* menuBox_ = nullptr;
  SheetButton* refreshButton_ = nullptr;
  QLabel* status_ = nullptr;
  SheetTextField* manual_ = nullptr;
  SheetMessage* errorLine_ = nullptr;
  SheetButton* removeButton_ = nullptr;
};

}  // namespace pendrel
