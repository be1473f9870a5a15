// InstallState: how far the background preparation of an update has come.
#pragma once

#include <string>

namespace pendrel {

struct InstallState {
  enum class Kind {
    // Nothing is being prepared.
    idle,
    // The release is downloading; `fraction` (0 to below 1) is 0 until the first report.
    downloading,
    // The download has completed; the release is being checked and staged.
    preparing,
    // A checked copy is staged at `staged` and can replace the running one.
    ready,
    // The last preparation, or the last attempt to start the swap, failed with `message`.
    failed,
  };

  Kind kind = Kind::idle;
  double fraction = 0;
  std::string staged;
  std::string message;

  static InstallState idle() { return {}; }
  static InstallState downloading(double fraction) { return {Kind::downloading, fraction, {}, {}}; }
  static InstallState preparing() { return {Kind::preparing, 0, {}, {}}; }
  static InstallState ready(std::string staged) { return {Kind::ready, 0, std::move(staged), {}}; }
  static InstallState failed(std::string message) { return {Kind::failed, 0, {}, std::move(message)}; }

  // The state after a progress report: a download moves on, to preparing once
  // the fraction reaches 1; every other state ignores reports, which may
  // arrive late from the worker.
  InstallState afterProgress(double reported) const;

  friend bool operator==(const InstallState&, const InstallState&) = default;
};

}  // namespace pendrel
