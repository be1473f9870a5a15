// FakeGh: a shell script that matches its argument list against answer folders.
#include "tests/support/fake_gh.h"

#include <algorithm>
#include <cstdlib>
#include <filesystem>
#include <fstream>
#include <sstream>

namespace pendrel::test {
namespace {

std::string readFile(const std::string& path) {
  std::ifstream in(path, std::ios::binary);
  std::ostringstream content;
  content << in.rdbuf();
  return content.str();
}

std::vector<std::string> lines(const std::string& text) {
  std::vector<std::string> result;
  std::istringstream in(text);
  for (std::string line; std::getline(in, line);) result.push_back(line);
  return result;
}

// One argument per line, as the script writes them.
std::string argumentLines(const std::vector<std::string>& arguments) {
  std::string text;
  for (const auto& argument : arguments) text += argument + "\n";
  return text;
}

}  // namespace

FakeGh::FakeGh() {
  const std::string& dir = folder_.path();
  std::filesystem::create_directories(dir + "/calls");
  std::filesystem::create_directories(dir + "/environments");
  std::filesystem::create_directories(dir + "/answers");
  folder_.write("bin/gh",
                "#!/bin/sh\n"
                "dir='" + dir + "'\n"
                "name=$(/usr/bin/date +%s%N)-$$\n"
                "/usr/bin/env > \"$dir/environments/$name\"\n"
                "for argument in \"$@\"; do printf '%s\\n' \"$argument\"; done > \"$dir/calls/$name.tmp\"\n"
                "/usr/bin/mv \"$dir/calls/$name.tmp\" \"$dir/calls/$name\"\n"
                "for answer in \"$dir\"/answers/*; do\n"
                "  if /usr/bin/cmp -s \"$answer/arguments\" \"$dir/calls/$name\"; then\n"
                "    read -r delay < \"$answer/delay\"\n"
                "    [ \"$delay\" = 0 ] || /usr/bin/sleep \"$delay\"\n"
                "    /usr/bin/cat \"$answer/output\"\n"
                "    /usr/bin/cat \"$answer/error\" >&2\n"
                "    read -r status < \"$answer/status\"\n"
                "    exit \"$status\"\n"
                "  fi\n"
                "done\n"
                "echo \"fake gh has no answer for: $*\" >&2\n"
                "exit 97\n",
                0755);
  const std::string bin = folder_ / "bin";
  const char* path = std::getenv("PATH");
  path_.emplace("PATH", path != nullptr ? bin + ":" + path : bin);
}

void FakeGh::answer(const std::vector<std::string>& arguments, const Answer& answer) {
  const std::string dir = "answers/" + std::to_string(answers_++) + "/";
  folder_.write(dir + "arguments", argumentLines(arguments));
  folder_.write(dir + "output", answer.output);
  folder_.write(dir + "error", answer.error);
  folder_.write(dir + "status", std::to_string(answer.status));
  std::ostringstream delay;
  delay << answer.delay;
  folder_.write(dir + "delay", delay.str());
}

std::vector<std::string> FakeGh::callNames() const {
  std::vector<std::string> names;
  for (const auto& entry : std::filesystem::directory_iterator(folder_ / "calls")) {
    const auto name = entry.path().filename().string();
    if (!name.ends_with(".tmp")) names.push_back(name);
  }
  std::sort(names.begin(), names.end());
  return names;
}

std::vector<std::vector<std::string>> FakeGh::calls() const {
  std::vector<std::vector<std::string>> result;
  for (const auto& name : callNames()) result.push_back(lines(readFile(folder_ / ("calls/" + name))));
  return result;
}

std::vector<std::optional<std::string>> FakeGh::environment(std::string_view name) const {
  const std::string prefix = std::string(name) + "=";
  std::vector<std::optional<std::string>> result;
  for (const auto& call : callNames()) {
    std::optional<std::string> value;
    for (const auto& line : lines(readFile(folder_ / ("environments/" + call)))) {
      if (line.starts_with(prefix)) value = line.substr(prefix.size());
    }
    result.push_back(value);
  }
  return result;
}

}  // namespace pendrel::test
