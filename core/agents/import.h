// The import contract: what a reader yields (ImportItem), one importable history (FileSource), the counters of one import (ImportStats) and the error of an undecodable file (UnreadableSource).
#pragma once

#include <atomic>
#include <concepts>
#include <cstdint>
#include <functional>
#include <optional>
#include <stdexcept>
#include <string>
#include <type_traits>
#include <utility>
#include <variant>
#include <vector>

#include "core/agents/import_row.h"
#include "core/agents/log_files.h"
#include "core/engine/base/json.h"
#include "core/engine/ledger/store.h"

namespace pendrel {

// One thing a reader asks the sync to do; items are applied in the order a reader returns them.
struct ImportItem {
  // Upsert an entries row by its id. With `inherit`, the row takes the
  // project of that stored entry when it has a non-empty one.
  struct Entry {
    ImportRow row;
    std::optional<std::string> inherit;
  };
  // Delete the entries row with this id.
  struct Remove {
    std::string id;
  };
  // Rate limits an agent's history showed; "observed_at" orders observations.
  struct Limits {
    std::string provider;
    JSON document;
  };

  std::variant<Entry, Remove, Limits> value;

  static ImportItem entry(const Store::EntryFields& row, std::optional<std::string> inherit = std::nullopt) {
    return {Entry{ImportRow(row), std::move(inherit)}};
  }
  // A template only so that a braced list of columns still means the fields above.
  template <std::same_as<ImportRow> Row>
  static ImportItem entry(Row row, std::optional<std::string> inherit = std::nullopt) {
    return {Entry{std::move(row), std::move(inherit)}};
  }
  static ImportItem remove(std::string id) { return {Remove{std::move(id)}}; }
  static ImportItem limits(std::string provider, JSON document) {
    return {Limits{std::move(provider), std::move(document)}};
  }

  // {"entry": {columns by name}, "inherit": id} (inherit only when present),
  // {"remove": id} or {"limits": document, "provider": id}: the form the
  // readers' golden files hold.
  JSON toJSON() const;
};

// The counters of one import, shared by the driver and the readers of that import.
struct ImportStats {
  std::int64_t filesRead = 0;
  std::int64_t filesUnchanged = 0;
  std::int64_t filesDeferred = 0;
  std::int64_t filesOutsideWindow = 0;
  std::int64_t ignoredLines = 0;
  std::int64_t eventsProcessed = 0;
  // The existing folders of each source, in the order sources were first reported.
  std::vector<std::pair<std::string, std::vector<std::string>>> directories;
  std::vector<std::string> sourceErrors;
  // Raised by the driver to end reading early: record streams then throw.
  const std::atomic<bool>* stop = nullptr;

  // Replaces the paths of the first pair with that name in place, or appends a pair.
  void setDirectories(const std::string& name, std::vector<std::string> paths);
  // The import statistics document, keys in their fixed order.
  JSON json() const;
};

// Takes a reader's items one at a time, in the reader's order.
class ItemSink {
 public:
  using Take = std::function<void(ImportItem&& item)>;
  using Expect = std::function<void(std::size_t count)>;

  template <class TakeItem>
    requires(std::is_invocable_v<TakeItem&, ImportItem&&> && !std::is_same_v<std::decay_t<TakeItem>, ItemSink>)
  ItemSink(TakeItem take, Expect expect = {}) : take_(std::move(take)), expect_(std::move(expect)) {}

  void operator()(ImportItem&& item) const { take_(std::move(item)); }
  // The reader is about to give this many items: a sink that keeps them
  // makes room for them at once, so that they lie together in memory.
  void expect(std::size_t count) const {
    if (expect_) expect_(count);
  }

 private:
  Take take_;
  Expect expect_;
};
// The items that make(sink) hands to its sink, in order.
std::vector<ImportItem> collectItems(const std::function<void(const ItemSink& sink)>& make);

// How to read one file of a source: either handing its items to a sink as
// they are made, so that a long file's items need not all be held at once,
// or returning them all (the readers of documents bounded by the read budget).
// Either kind can be asked for either form.
class FileReader {
 public:
  using Whole = std::function<std::vector<ImportItem>(const std::string& path, ImportStats& stats)>;
  using Streamed = std::function<void(const std::string& path, ImportStats& stats, const ItemSink& sink)>;

  FileReader() = default;
  template <class Read>
    requires(!std::is_same_v<std::decay_t<Read>, FileReader>)
  FileReader(Read read) {
    if constexpr (std::is_invocable_v<Read&, const std::string&, ImportStats&, const ItemSink&>) {
      streamed_ = std::move(read);
    } else {
      whole_ = std::move(read);
    }
  }

  explicit operator bool() const { return streamed_ || whole_; }
  bool streams() const { return static_cast<bool>(streamed_); }
  // The file's items, all at once.
  std::vector<ImportItem> operator()(const std::string& path, ImportStats& stats) const;
  // The file's items, one at a time (a whole reader's once it has read them all).
  void operator()(const std::string& path, ImportStats& stats, const ItemSink& sink) const;

 private:
  Whole whole_;
  Streamed streamed_;
};

// One importable agent history: where it lies and how to read one of its files.
struct FileSource {
  using Reader = FileReader;
  using Lister = std::function<std::vector<std::string>()>;

  std::string name;
  std::vector<std::string> directories;
  Reader read;
  // Lists the files to import; empty: the transcript files of the directories.
  Lister files;
  // Each file is a SQLite database whose "-wal" companion counts into its signature.
  bool database = false;
  // Nonzero when each file is read whole, in order, as Log::Records lines
  // alone, with reads of this many bytes: the read budget then lets such
  // files hold their moderate large lines side by side.
  std::size_t lineReadSize = 0;
  // Not empty when every entry id its files give, remove or take a project
  // from starts with it, and the only rate limits they give are this source's
  // own: then they touch nothing that another such source's files touch.
  std::string idPrefix{};

  std::vector<std::string> list() const;
  // Log::signature of the file, then for a database with a "-wal" file "+"
  // and that file's signature. Throws the file errors of either.
  std::string signature(const std::string& path) const;
  // The same from the file's own status, taken already: only a "-wal"
  // companion costs a status call (a failing one means there is none).
  std::string signature(const std::string& path, const Log::FileStatus& status) const;
};

// A compressed history that cannot be decoded; the description is fit for the user.
class UnreadableSource : public std::runtime_error {
 public:
  explicit UnreadableSource(const std::string& description) : std::runtime_error(description) {}
  std::string description() const { return what(); }
};

}  // namespace pendrel
