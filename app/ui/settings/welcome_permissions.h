// WelcomePermissions: the welcome screen's second step: window titles, websites, agent history and GitHub, each with
// its state and the one action that moves it forward.
#pragma once

#include <QTimer>
#include <QWidget>
#include <functional>
#include <optional>
#include <string>
#include <vector>

namespace pendrel {

class FocusRecorder;
class LedgerModel;
class WelcomeRow;

// Made each time the step is shown and gone when it leaves: it finds the
// agents with history on disk once, when made, and reads whether window
// titles can be read at once and then every second while it lives. The
// browser and GitHub rows follow the recorder's and the model's published
// state. Every row is optional; none holds the flow up.
class WelcomePermissions : public QWidget {
  Q_OBJECT

 public:
  // Shows a file or folder selected in the file manager.
  using Reveal = std::function<void(const std::string& path)>;

  WelcomePermissions(LedgerModel& model, FocusRecorder& recorder, Reveal reveal, QWidget* parent = nullptr);

  // Whether window titles could be read at the last look.
  bool windowTitlesAuthorized() const { return !titlesUnavailable_; }
  const std::vector<std::string>& installedAgents() const { return installedAgents_; }
  const QTimer& poll() const { return poll_; }

  WelcomeRow* titlesRow() const { return titles_; }
  WelcomeRow* websitesRow() const { return websites_; }
  WelcomeRow* agentsRow() const { return agents_; }
  WelcomeRow* gitHubRow() const { return gitHub_; }

 private:
  void readTitles();
  void showTitles();
  void showWebsites();
  void showAgents();
  void showGitHub();

  LedgerModel& model_;
  FocusRecorder& recorder_;
  Reveal reveal_;
  std::optional<std::string> titlesUnavailable_;
  std::vector<std::string> installedAgents_;
  QTimer poll_;
  WelcomeRow* titles_;
  WelcomeRow* websites_;
  WelcomeRow* agents_;
  WelcomeRow* gitHub_;
};

}  // namespace pendrel
