// ChromeBridge: puts the browser tab host in place for every Chromium-family browser the user has.
#pragma once

#include <optional>
#include <string>
#include <variant>
#include <vector>

namespace pendrel::ChromeBridge {

// The outcome of one installation.
struct Setup {
  // Host copy, extension copy and manifests are current for these browsers, in table order.
  struct Installed {
    std::vector<std::string> browsers;
    friend bool operator==(const Installed&, const Installed&) = default;
  };
  // A file step failed; the text describes the failure.
  struct Failed {
    std::string message;
    friend bool operator==(const Failed&, const Failed&) = default;
  };
  // No browser of the table has its folder.
  struct NoBrowser {
    friend bool operator==(const NoBrowser&, const NoBrowser&) = default;
  };
  // The application ships no tab host beside it.
  struct NotBundled {
    friend bool operator==(const NotBundled&, const NotBundled&) = default;
  };

  std::variant<Installed, Failed, NoBrowser, NotBundled> outcome;
  friend bool operator==(const Setup&, const Setup&) = default;
};

// Where the running application keeps what it installs: its tab host
// executable, and the folder of resources that may hold "chrome-extension".
struct Bundle {
  std::optional<std::string> host;
  std::optional<std::string> resources;

  // PendrelChromeHost beside the running executable, and ../share/quillfen
  // from its folder, each only when present.
  static Bundle running();
};

// $XDG_DATA_HOME/Pendrel/ChromeBridge/PendrelChromeHost: the host copy the manifests name.
std::string helper(const std::string& home);
// $XDG_DATA_HOME/Pendrel/Chrome Extension: the copy of the extension for loading it unpacked.
std::string extensionFolder(const std::string& home);

// Copies the host and the extension when they changed and writes each
// present browser's native-messaging manifest when its bytes differ, in
// `home`. Blocks on file work and never throws: every failure is Failed.
Setup installNow(const Bundle& bundle, const std::string& home);

}  // namespace pendrel::ChromeBridge
