// The autostart entry: its status, and writing or removing it.
#include "app/platform/login_item.h"

#include <filesystem>
#include <system_error>
#include <vector>

#include "core/engine/base/desktop_entry.h"
#include "core/platform/files.h"
#include "core/platform/folders.h"

namespace pendrel::LoginItem {
namespace {

namespace fs = std::filesystem;

// The system's autostart entries of this name, most important first.
std::vector<std::string> systemEntryPaths() {
  const char* variable = std::getenv("XDG_CONFIG_DIRS");
  const std::string list = variable && *variable ? variable : "/etc/xdg";
  std::vector<std::string> paths;
  std::size_t start = 0;
  while (start <= list.size()) {
    const std::size_t end = std::min(list.find(':', start), list.size());
    const std::string folder = list.substr(start, end - start);
    // Relative folders are ignored, as the XDG rules say.
    if (!folder.empty() && folder.front() == '/') {
      paths.push_back(joinPath(joinPath(folder, "autostart"), std::string(entryName)));
    }
    start = end + 1;
  }
  return paths;
}

bool exists(const std::string& path) {
  std::error_code error;
  return fs::exists(fs::symlink_status(path, error)) && !error;
}

Status statusOf(const std::string& path) {
  const auto keys = DesktopEntry::read(path);
  if (!keys) return Status::notRegistered;
  const auto value = [&](std::string_view key) -> std::string {
    const auto found = keys->find(key);
    return found == keys->end() ? std::string() : found->second;
  };
  if (value("Type") != "Application" || value("Hidden") == "true" || value("X-GNOME-Autostart-enabled") == "false") {
    return Status::notRegistered;
  }
  return Status::enabled;
}

// Escapes a string value's backslashes and control characters as a desktop entry writes them.
std::string escapedString(std::string_view value) {
  std::string out;
  for (const char c : value) {
    switch (c) {
      case '\\': out += "\\\\"; break;
      case '\n': out += "\\n"; break;
      case '\t': out += "\\t"; break;
      case '\r': out += "\\r"; break;
      default: out += c;
    }
  }
  return out;
}

void write(const std::string& text) {
  const std::string path = userEntryPath();
  try {
    std::error_code error;
    fs::create_directories(fs::path(path).parent_path(), error);
    if (error) throw std::system_error(error);
    replaceFile(path, text);
  } catch (const fs::filesystem_error& failure) {
    throw std::system_error(failure.code());
  }
}

}  // namespace

std::string userEntryPath() {
  return joinPath(joinPath(configFolder(homeFolder()), "autostart"), std::string(entryName));
}

Status status() {
  if (const std::string user = userEntryPath(); exists(user)) return statusOf(user);
  for (const std::string& path : systemEntryPaths()) {
    if (exists(path)) return statusOf(path);
  }
  return Status::notFound;
}

std::string execValue(std::string_view program) {
  std::string quoted = "\"";
  for (const char c : program) {
    if (c == '"' || c == '`' || c == '$' || c == '\\') quoted += '\\';
    // A lone % would start a field code.
    if (c == '%') quoted += '%';
    quoted += c;
  }
  quoted += '"';
  return escapedString(quoted);
}

void turnOn(std::string_view program) {
  write("[Desktop Entry]\nType=Application\nName=Quillfen\nExec=" + execValue(program) + "\n");
}

void turnOff() {
  for (const std::string& path : systemEntryPaths()) {
    if (exists(path)) {
      write("[Desktop Entry]\nType=Application\nName=Quillfen\nHidden=true\n");
      return;
    }
  }
  std::error_code error;
  fs::remove(userEntryPath(), error);
  if (error) throw std::system_error(error);
}

}  // namespace pendrel::LoginItem
