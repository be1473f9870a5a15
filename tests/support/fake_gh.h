// FakeGh: a stand-in for GitHub's gh put first on PATH, answering from a table and recording its calls.
#pragma once

#include <optional>
#include <string>
#include <string_view>
#include <vector>

#include "tests/support/scoped_variable.h"
#include "tests/support/temp_folder.h"

namespace pendrel::test {

// While the object lives, PATH starts with a folder holding an executable
// "gh" script. Each call records its arguments and environment, then prints
// the answer set for exactly those arguments; any other call fails with
// status 97 and a line on standard error.
class FakeGh {
 public:
  struct Answer {
    Answer(std::string output, int status = 0, std::string error = "", double delay = 0)
        : output(std::move(output)), status(status), error(std::move(error)), delay(delay) {}

    std::string output;
    int status;
    std::string error;
    // Seconds to wait before answering.
    double delay;
  };

  FakeGh();
  FakeGh(const FakeGh&) = delete;
  FakeGh& operator=(const FakeGh&) = delete;

  void answer(const std::vector<std::string>& arguments, const Answer& answer);

  // The arguments of every call so far, in the order the calls started.
  std::vector<std::vector<std::string>> calls() const;
  // The value of an environment variable at each call, in the same order.
  std::vector<std::optional<std::string>> environment(std::string_view name) const;

  // The script's path.
  std::string path() const { return folder_ / "bin/gh"; }

 private:
  std::vector<std::string> callNames() const;

  TempFolder folder_;
  std::optional<ScopedVariable> path_;
  int answers_ = 0;
};

}  // namespace pendrel::test
