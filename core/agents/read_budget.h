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

// Within a scope (one file of an import, on the thread that reads it) large
// values are read one at a time across the process: the first that the file
// holds waits for the turn, which the scope keeps until it ends. Reads on a
// thread without a scope are not limited.
class Scope {
 public:
  Scope();
  ~Scope();
  Scope(const Scope&) = delete;
  Scope& operator=(const Scope&) = delete;

 private:
  Scope* outer_;
  bool holds_ = false;
  friend void enterLarge();
};

// Called before a large value is held: waits for the turn within a scope.
void enterLarge();

// Throws Log::FileError (an other read failure naming the memory) when the
// text, parsed, could take more than the budget. Within a scope only: the
// turn is then taken first.
void checkParse(std::string_view text);

}  // namespace pendrel::ReadBudget
