// Values: ledger path and path resolution, time zones, instants, amounts, durations and their texts.
#include "core/engine/base/values.h"

#include <sys/stat.h>
#include <unistd.h>

#include <cerrno>
#include <charconv>
#include <chrono>
#include <climits>
#include <cmath>
#include <cstdlib>
#include <map>
#include <vector>

#include "core/engine/base/error.h"
#include "core/engine/base/json.h"
#include "core/engine/base/text.h"
#include "core/engine/base/values_at.h"
#include "core/platform/unicode.h"
#include "core/platform/folders.h"

extern char** environ;

namespace pendrel::Values {
namespace {

constexpr std::int64_t firstMillis = firstSecond * 1000;
constexpr std::int64_t lastMillis = lastSecond * 1000 + 999;

const unicode::Regex& decimalPattern() {
  static const unicode::Regex pattern =
      unicode::Regex::fixed("^[+-]?([0-9]+(\\.[0-9]*)?|\\.[0-9]+)([eE][+-]?[0-9]+)?$");
  return pattern;
}

std::string currentDirectory() {
  std::vector<char> buffer(4096);
  while (getcwd(buffer.data(), buffer.size()) == nullptr) {
    if (errno != ERANGE) return "/";
    buffer.resize(buffer.size() * 2);
  }
  return buffer.data();
}

// Resolved texts of links already walked; nothing while a link is being
// walked, so that a cycle stops at the link instead of looping.
using LinkMemo = std::map<std::string, std::optional<std::string>>;

std::string walk(std::string_view path, std::string result, LinkMemo& memo) {
  std::size_t start = 0;
  while (start <= path.size()) {
    std::size_t end = path.find('/', start);
    if (end == std::string_view::npos) end = path.size();
    const std::string_view piece = path.substr(start, end - start);
    start = end + 1;
    if (piece.empty() || piece == ".") continue;
    if (piece == "..") {
      const std::size_t slash = result.rfind('/');
      result.resize(slash == std::string::npos ? 0 : slash);
      continue;
    }
    // The component is appended in place, so a long path costs work in
    // proportion to its length, not to its length times its components.
    const std::size_t parentLength = result.size();
    result += '/';
    result += piece;
    if (auto known = memo.find(result); known != memo.end()) {
      if (known->second) result = *known->second;
      continue;
    }
    // A path longer than the system takes names no link; asking would cost its whole length again.
    if (result.size() >= PATH_MAX) continue;
    struct stat status {};
    char target[1024];
    const ssize_t length = lstat(result.c_str(), &status) == 0 && S_ISLNK(status.st_mode)
                               ? readlink(result.c_str(), target, sizeof target)
                               : -1;
    if (length < 0) continue;
    std::string candidate = result;
    result.resize(parentLength);
    const std::string link = unicode::decodeLossy(std::string_view(target, static_cast<std::size_t>(length)));
    memo[candidate] = std::nullopt;
    std::string outcome = walk(link, link.starts_with("/") ? std::string() : std::move(result), memo);
    memo[candidate] = outcome;
    result = std::move(outcome);
  }
  return result;
}

}  // namespace

Environment processEnvironment() {
  Environment environment;
  for (char** entry = environ; entry && *entry; ++entry) {
    const std::string_view text(*entry);
    const std::size_t equals = text.find('=');
    if (equals != std::string_view::npos) {
      environment.emplace(std::string(text.substr(0, equals)), std::string(text.substr(equals + 1)));
    }
  }
  return environment;
}

std::string databasePath(const Environment& environment) {
  auto configured = environment.find("PENDREL_DB");
  if (configured != environment.end() && !configured->second.empty()) return resolvedPath(configured->second);
  return resolvedPath(accountHome() + "/.local/share/pendrel/ledger.sqlite3");
}

std::string resolvedPath(std::string_view path) { return resolvedPath(path, currentDirectory()); }

std::string resolvedPath(std::string_view path, std::string_view base) {
  std::string full(path);
  if (path == "~" || path.starts_with("~/")) {
    full = homeFolder() + full.substr(1);
  }
  if (!full.starts_with("/")) full = std::string(base) + "/" + full;
  LinkMemo memo;
  std::string result = walk(full, std::string(), memo);
  return result.empty() ? "/" : result;
}

std::string givenPath(std::string_view path) {
  std::size_t components = 0;
  for (std::size_t i = 0; i < path.size(); ++i) {
    if (path[i] != '/' && (i == 0 || path[i - 1] == '/')) ++components;
  }
  if (components > pathComponentLimit) throw EngineError::invalid("Use a path of at most 4,096 components");
  return resolvedPath(path);
}

std::string folderPath(const std::optional<std::string>& text) { return givenPath(required(text, "Folder")); }

std::string required(const std::optional<std::string>& text, std::string_view name) {
  std::string stripped = text ? pythonStripped(*text) : std::string();
  if (stripped.empty()) throw EngineError::invalid(std::string(name) + " must be a nonempty string");
  return stripped;
}

TimeZone zone(std::string_view identifier) {
  auto found = TimeZone::named(identifier);
  if (!found) throw EngineError::invalid("Unknown time zone: " + std::string(identifier));
  return *found;
}

std::optional<std::int64_t> parseAt(const JSON& value, const TimeZone& zone) {
  switch (value.kind()) {
    case JSON::Kind::integer: {
      std::int64_t millis = 0;
      if (__builtin_mul_overflow(*value.intValue(), 1000, &millis)) return std::nullopt;
      if (millis < firstMillis || millis > lastMillis) return std::nullopt;
      return millis;
    }
    case JSON::Kind::real: {
      const double product = *value.doubleValue() * 1000;
      if (!std::isfinite(product) || product < static_cast<double>(firstMillis) ||
          product > static_cast<double>(lastMillis)) {
        return std::nullopt;
      }
      return static_cast<std::int64_t>(std::trunc(product));
    }
    case JSON::Kind::string: return parseAt(std::string_view(*value.string()), zone);
    default: return std::nullopt;
  }
}

std::optional<std::int64_t> parseAt(std::string_view text, const TimeZone& zone) {
  if (const auto fixed = fixedAt(text)) return fixed;
  return scannedAt(text, zone);
}

std::int64_t nowMillis() {
  const auto now = std::chrono::system_clock::now().time_since_epoch();
  return std::chrono::floor<std::chrono::milliseconds>(now).count();
}

std::optional<PyDecimal> decimal(std::string_view text) {
  PyDecimal::requireDigitLimit(text);
  std::string cleaned = pythonStripped(text);
  std::erase(cleaned, '_');
  if (!decimalPattern().search(cleaned)) return std::nullopt;
  return PyDecimal::fromText(cleaned);
}

std::int64_t cents(std::string_view text) {
  static const PyDecimal hundred(100);
  static const PyDecimal largest(1000000000000);
  if (const auto amount = decimal(text)) {
    const PyDecimal product = *amount * hundred;
    if (product >= PyDecimal::zero() && product <= largest && product == product.rescaled(0)) {
      return product.truncated();
    }
  }
  throw EngineError::invalid("Enter a nonnegative amount with at most two decimal places");
}

std::int64_t durationMillis(std::string_view text) {
  static const PyDecimal day(1440);
  static const PyDecimal minute(60000);
  if (const auto minutes = decimal(text); minutes && *minutes > PyDecimal::zero() && *minutes <= day) {
    const std::int64_t millis = (*minutes * minute).roundedHalfUp();
    if (millis > 0) return millis;
  }
  throw EngineError::invalid("Time must be between one millisecond and 24 hours");
}

std::string money(std::int64_t cents) { return PyDecimal::money(cents); }

std::string hours(std::int64_t millis) { return PyDecimal::hours(millis); }

std::string fixed(const PyDecimal& value, int places) { return value.fixedText(places); }

}  // namespace pendrel::Values

namespace pendrel {

std::int64_t ReportOperations::now() {
  if (const char* fixed = std::getenv("PENDREL_NOW")) {
    std::string_view text(fixed);
    const bool hasSign = text.starts_with('+') || text.starts_with('-');
    const std::string_view digits = text.substr(hasSign ? 1 : 0);
    // from_chars reads a minus sign but not a plus sign.
    if (text.starts_with('+')) text.remove_prefix(1);
    std::int64_t value = 0;
    if (!digits.empty() && digits.find_first_not_of("0123456789") == std::string_view::npos &&
        std::from_chars(text.data(), text.data() + text.size(), value).ec == std::errc()) {
      return value;
    }
  }
  return Values::nowMillis();
}

}  // namespace pendrel
