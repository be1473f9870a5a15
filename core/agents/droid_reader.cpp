// Harnesses: Droid settings files, the model normaliser and the transcript search for a model.
#include "core/agents/droid_reader.h"

#include <memory>
#include <stdexcept>
#include <string_view>
#include <utility>

#include "core/agents/harness_files.h"
#include "core/agents/harness_json.h"
#include "core/agents/harness_values.h"
#include "core/agents/log_files.h"
#include "core/agents/log_reading.h"
#include "core/engine/base/text.h"
#include "core/platform/unicode.h"

namespace pendrel::Harnesses {
namespace {

constexpr std::string_view settingsSuffix = ".settings.json";
constexpr std::string_view marker = "Model:";
// Lines 0 to this index are searched.
constexpr std::size_t lastSearchedLine = 500;

bool isBlankByte(char c) { return c == ' ' || c == '\t' || c == '\n' || c == '\r' || c == '\v' || c == '\f'; }
bool endsName(char c) { return c == '"' || c == '\\' || c == '['; }

// The decision one line gives: nothing when it gives none, else the model or
// an empty text for "no model".
std::optional<std::string> searchLine(std::string_view line) {
  for (std::size_t found = line.find(marker); found != std::string_view::npos; found = line.find(marker, found + 1)) {
    const std::size_t after = found + marker.size();
    std::size_t start = after;
    while (start < line.size() && isBlankByte(line[start])) ++start;
    if (start < line.size() && !endsName(line[start])) {
      std::size_t end = start;
      while (end < line.size() && !endsName(line[end])) ++end;
      return pythonStripped(unicode::decodeLossy(line.substr(start, end - start)));
    }
    if (start > after) return std::string();
  }
  return std::nullopt;
}

// The file's lines one at a time, each with its line feed; reading stops
// once the caller has what it needs, so a long transcript is not read whole.
class LineReader {
 public:
  explicit LineReader(const std::string& path) : source_(Log::open(path)) {}

  std::optional<std::string> next() {
    for (;;) {
      if (const auto feed = buffer_.find('\n', start_); feed != std::string::npos) {
        std::string line = buffer_.substr(start_, feed + 1 - start_);
        start_ = feed + 1;
        return line;
      }
      buffer_.erase(0, start_);
      start_ = 0;
      if (ended_) {
        if (buffer_.empty()) return std::nullopt;
        return std::exchange(buffer_, std::string());
      }
      // A transcript line is held whole; one beyond any real message is not searched.
      if (buffer_.size() > H::largestJSONFile) throw std::length_error("transcript line too long");
      char chunk[65536];
      const std::size_t got = source_->read(chunk, sizeof chunk);
      if (got == 0) ended_ = true;
      buffer_.append(chunk, got);
    }
  }

 private:
  std::unique_ptr<Log::ByteSource> source_;
  std::string buffer_;
  std::size_t start_ = 0;
  bool ended_ = false;
};

}  // namespace

std::string droidModel(const std::string& name) {
  static const unicode::Regex tag = unicode::Regex::fixed(R"(\[[^\]]*\])");
  static const unicode::Regex separators = unicode::Regex::fixed(R"([-.\s]+)");
  std::string text = name.starts_with("custom:") ? name.substr(7) : name;
  text = pythonStripped(tag.replaceAll(text, ""));
  while (text.ends_with('-')) text.pop_back();
  text = separators.replaceAll(unicode::lowercased(text), "-");
  const std::size_t first = text.find_first_not_of('-');
  if (first == std::string::npos) return "";
  return text.substr(first, text.find_last_not_of('-') + 1 - first);
}

std::optional<std::string> droidSidecarModel(const std::string& path) {
  try {
    LineReader lines(path);
    for (std::size_t index = 0; index <= lastSearchedLine; ++index) {
      const auto line = lines.next();
      if (!line) break;
      if (auto decision = searchLine(*line)) {
        if (decision->empty()) return std::nullopt;
        return decision;
      }
    }
  } catch (const std::exception&) {
  }
  return std::nullopt;
}

std::vector<ImportItem> droidEntries(const std::string& path, ImportStats&) {
  const JSON settings = H::obj(json(path));
  const JSON usage = H::obj(settings["tokenUsage"]);
  if (usage.pairs()->empty()) return {};
  const std::string name = H::name(path);
  const std::string id = name.size() >= settingsSuffix.size() ? name.substr(0, name.size() - settingsSuffix.size()) : "";
  std::optional<std::string> model = H::text(settings["model"]);
  if (!model) {
    const std::string sidecar = H::parent(path) + "/" + id + ".jsonl";
    if (Log::isRegularFileFollowing(sidecar)) model = droidSidecarModel(sidecar);
  }
  if (model) model = droidModel(*model);
  const std::int64_t thinking = H::pick(usage, {"thinkingTokens"});
  H::Call call;
  call.key = id + ":session";
  call.at = H::millis(settings["providerLockTimestamp"]);
  if (!call.at) call.at = H::mtime(path);
  call.model = model;
  call.session = id;
  call.folder = H::text(settings["cwd"]);
  call.counts = {H::pick(usage, {"inputTokens"}), H::pick(usage, {"cacheReadTokens"}),
                 H::pick(usage, {"cacheCreationTokens"}), H::pick(usage, {"outputTokens"})};
  call.reasoning = thinking;
  call.extra = thinking;
  call.total = H::pick(usage, {"totalTokens"});
  auto item = H::usage("droid", call);
  if (!item) return {};
  return {std::move(*item)};
}

}  // namespace pendrel::Harnesses
