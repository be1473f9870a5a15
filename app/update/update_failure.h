// UpdateInstaller::Failure and ToolError: the updater's user-facing errors and the error of a tool that failed.
#pragma once

#include <exception>
#include <stdexcept>
#include <string>
#include <vector>

namespace pendrel::UpdateInstaller {

class Failure : public std::exception {
 public:
  enum class Kind { download, image, signature, version, install, checksum };

  // `detail` is ignored for checksum, which carries none.
  Failure(Kind kind, std::string detail = {});

  Kind kind() const { return kind_; }
  const std::string& detail() const { return detail_; }
  // The stage's sentence followed by the detail.
  const std::string& description() const { return description_; }
  const char* what() const noexcept override { return description_.c_str(); }

 private:
  Kind kind_;
  std::string detail_;
  std::string description_;
};

// A tool that exited with another status than 0: the status, and its combined
// output trimmed, or "<path> failed." when it printed nothing.
class ToolError : public std::runtime_error {
 public:
  ToolError(int status, const std::string& description) : std::runtime_error(description), status_(status) {}
  int status() const { return status_; }

 private:
  int status_;
};

// How a tool's failure reads: its output trimmed, or "<path> failed." when it printed nothing.
std::string toolText(const std::string& tool, const std::string& output);

// Runs the tool (an absolute path) with the arguments, standard input on
// /dev/null, and returns its combined output decoded as UTF-8 and trimmed.
// Throws std::system_error when it cannot be started and ToolError when it fails.
std::string run(const std::string& tool, const std::vector<std::string>& arguments);

}  // namespace pendrel::UpdateInstaller
