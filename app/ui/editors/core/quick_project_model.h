// QuickProjectModel: the short new-project sheet's typed values, its check, its command and its saving state.
#pragma once

#include <optional>
#include <string>
#include <utility>
#include <vector>

#include "app/model/core/activity_records.h"

namespace pendrel {

struct QuickProjectModel {
  // The kinds offered, as (value, label) in order.
  static const std::vector<std::pair<std::string, std::string>>& kinds();

  // What one press runs: the command's words and the project it makes.
  struct Save {
    std::vector<std::string> arguments;
    Project project;
  };

  std::string name;
  std::string client;
  std::string kind = "billable";
  bool saving = false;
  std::optional<std::string> error;

  // A name, and for client work a client too.
  bool canSave() const;
  // The client's note, only where the client may stay blank.
  std::optional<std::string> clientNote() const;
  // "Saving…" while the command runs, else "Create project".
  std::string primaryTitle() const;

  // The press: saving starts, the last error goes, and the values typed now are taken.
  Save start();
  // The command failed: its message shows and everything typed stays.
  void failed(std::string message);
  // The command succeeded; the opener has been told and the sheet closed.
  void finished();
};

}  // namespace pendrel
