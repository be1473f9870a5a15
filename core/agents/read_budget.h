// ReadBudget: the memory an import's readers may hold for large lines and documents, shared by the import's threads.
#pragma once

#include <cstddef>
#include <cstdint>
#include <string>
#include <string_view>

namespace pendrel::ReadBudget {

// A line or a whole document from this many bytes on is large.
inline constexpr std::size_t largeValue = std::size_t{256} << 10;
// What the one large value read at a time may take: its bytes and the bound
// of its parse together. With the small values of every other thread and
// the import's own state, the process stays well under a gigabyte.
inline constexpr std::uint64_t budget = std::uint64_t{640} << 20;
// What the moderate large lines of every scope may hold together outside
// the turn. A long transcript often has a few lines of a few hundred KiB:
// the files holding them must not wait for each other, nor for a file of
// hundreds of MiB that holds the turn while it is read.
inline constexpr std::uint64_t shared = std::uint64_t{64} << 20;

// Within a scope (one file of an import, on the thread that reads it) large
// values are read under the turn, one scope at a time across the process:
// the first that the file holds waits for the turn, which the scope keeps
// until it ends. A scope made with a line read size reads Log::Records lines
// alone, whose line buffers start at that size, never shrink and at most
// double at each enterLarge(): such a scope first claims what its buffers
// and its largest parse may hold in the shared part, keeping the claim until
// it ends, and takes the turn only once the claim no longer fits. Reads on a
// thread without a scope are not limited.
class Scope {
 public:
  // Without a line read size a large value may be read whole before it is
  // checked (a document file): the scope takes the turn at its first one.
  explicit Scope(std::size_t lineReadSize = 0);
  ~Scope();
  Scope(const Scope&) = delete;
  Scope& operator=(const Scope&) = delete;

 private:
  Scope* outer_;
  std::uint64_t lineReadSize_;
  bool holds_ = false;
  // In the shared part: what the line buffers may hold, the largest parse, and the claim (their sum).
  std::uint64_t buffers_ = 0;
  std::uint64_t parse_ = 0;
  std::uint64_t claimed_ = 0;

  // Whether this scope or one it lies in holds the turn: an inner scope is part of the same read.
  bool inTurn() const;
  // Raises the claim to cover these buffers and parse; false, claiming
  // nothing more, when that does not fit beside the other scopes' claims.
  bool claim(std::uint64_t buffers, std::uint64_t parse);
  void takeTurn();
  friend void enterLarge();
  friend void checkParse(std::string_view text);
};

// Called before a large value is held: within a scope, claims its room or waits for the turn.
void enterLarge();

// Before a value of `size` bytes is read that reading could take `needed`
// bytes for, held at once: throws Log::FileError (an other read failure
// naming `what` and the memory) when that is past the budget, within a scope
// or not, else enters a large value as enterLarge() does when it is one. Database columns are
// checked so by their length before they are read.
void checkValue(std::string_view what, std::uint64_t size, std::uint64_t needed);

// Throws Log::FileError (an other read failure naming the memory) when the
// text, parsed, could take more than the budget. Within a scope only: the
// parse is claimed first, as enterLarge() claims a buffer.
void checkParse(std::string_view text);

}  // namespace pendrel::ReadBudget
