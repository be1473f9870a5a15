// ChromeProfileClientSettings: the browser card's list of Chrome profiles, each with the client its browser time
// falls back to.
#pragma once

#include <QFuture>
#include <QWidget>
#include <optional>
#include <string>
#include <vector>

class QVBoxLayout;

namespace pendrel {

class FocusRecorder;

// Follows the recorder's profiles and mappings. Shown, it reads Chrome's
// profiles again. A choice is saved only when it changes the mapping and no
// other save runs; the pickers wait for a ready recorder and a client. A
// failed import or save shows in red until the next one.
class ChromeProfileClientSettings : public QWidget {
  Q_OBJECT

 public:
  ChromeProfileClientSettings(FocusRecorder& recorder, std::vector<std::string> clients, QWidget* parent = nullptr);

  void setClients(std::vector<std::string> clients);
  // Sets the profile's client, or removes its mapping with none.
  void save(std::optional<std::string> client, const std::string& profile);
  bool saving() const { return saving_; }
  const std::optional<std::string>& error() const { return error_; }

 protected:
  void showEvent(QShowEvent* event) override;

 private:
  void redraw();
  // Runs an import or a save: clears the error first, shows the failure.
  void track(QFuture<void> work, bool saving);

  FocusRecorder& recorder_;
  std::vector<std::string> clients_;
  std::optional<std::string> titlesUnavailable_;
  bool saving_ = false;
  std::optional<std::string> error_;
  bool refreshed_ = false;
  QVBoxLayout* column_;
  // Everything under the heading and the explanation, made anew by redraw().
  QWidget* list_ = nullptr;
};

}  // namespace pendrel
