// Store: colours and icons of clients and projects, with the icon files kept beside the ledger.
#include <algorithm>
#include <system_error>

#include "core/engine/base/error.h"
#include "core/engine/ledger/store.h"
#include "core/engine/base/text.h"
#include "core/engine/base/values.h"
#include "core/platform/sha256.h"
#include "core/platform/unicode.h"
#include "core/platform/files.h"
#include "core/platform/descriptor.h"

namespace pendrel::Store {
namespace {

constexpr std::string_view pngSignature = "\x89PNG\r\n\x1a\n";
constexpr std::string_view jpegSignature = "\xff\xd8\xff";

// The icon file's bytes, refused past iconLimit. Anything that cannot be
// opened as a regular file reports the one message users see for a missing
// file; the bounded opening keeps a named pipe or device from stalling the
// transaction.
std::string readIcon(const std::string& given) {
  const std::string path = Values::givenPath(given);
  Descriptor file;
  try {
    file = openRegularFile(path);
  } catch (const std::system_error&) {
    throw EngineError::invalid("[Errno 2] No such file or directory: '" + given + "'");
  }
  std::optional<std::string> bytes;
  try {
    bytes = readToEnd(file, iconLimit);
  } catch (const std::system_error& error) {
    throw std::system_error(error.code(), "Could not read " + path);
  }
  if (!bytes) throw EngineError::invalid("Use an icon image under 1 MB");
  return *std::move(bytes);
}

// Stores a copy of the icon under its digest and returns the copy's path.
std::string storeIcon(const std::string& given, const std::string& iconsFolder) {
  const std::string bytes = readIcon(given);
  std::string extension;
  if (bytes.starts_with(pngSignature)) extension = ".png";
  else if (bytes.starts_with(jpegSignature)) extension = ".jpg";
  else throw EngineError::invalid("Use a PNG or JPEG image for the icon");
  createPrivateFolders(iconsFolder);
  const std::string name = SHA256::hex(bytes).substr(0, 20) + extension;
  replaceFile(iconsFolder + "/" + name, bytes);
  return iconsFolder + "/" + name;
}

// The new value of one attribute: kept when not given, cleared when blank.
template <class Change>
std::optional<std::string> updated(const std::optional<std::string>& given, std::optional<std::string> current,
                                   Change change) {
  if (!given) return current;
  if (blank(given)) return std::nullopt;
  return change(*given);
}

}  // namespace

void setAppearance(Database& db, std::string_view scope, std::string_view name, const std::string& iconsFolder,
                   const std::optional<std::string>& color, const std::optional<std::string>& icon) {
  if (scope == "project") {
    project(db, name);
    if (icon) throw EngineError::invalid("Icons belong to clients");
  } else {
    const auto clients = clientList(db);
    if (std::find(clients.begin(), clients.end(), name) == clients.end()) {
      throw EngineError::notFound("Unknown client: " + std::string(name));
    }
  }
  const auto current = db.first("SELECT color, icon FROM appearance WHERE scope = ? AND name = ?", {scope, name});
  const auto stored = [&](const char* column) { return current ? (*current)[column].stringValue() : std::nullopt; };
  static const auto colourPattern = unicode::Regex::fixed("^#[0-9A-Fa-f]{6}$");
  const auto newColor = updated(color, stored("color"), [](const std::string& text) {
    const std::string colour = pythonStripped(text);
    if (!colourPattern.search(colour)) throw EngineError::invalid("Use a colour like #3478F6");
    return unicode::uppercased(colour);
  });
  const auto newIcon =
      updated(icon, stored("icon"), [&](const std::string& text) { return storeIcon(text, iconsFolder); });
  if (newColor || newIcon) {
    db.execute("INSERT OR REPLACE INTO appearance VALUES (?, ?, ?, ?)", {scope, name, newColor, newIcon});
  } else {
    db.execute("DELETE FROM appearance WHERE scope = ? AND name = ?", {scope, name});
  }
}

JSON appearanceList(Database& db) {
  JSON::Array rows;
  for (const auto& row : db.query("SELECT * FROM appearance ORDER BY scope, name")) rows.push_back(row.object());
  return JSON(std::move(rows));
}

}  // namespace pendrel::Store
