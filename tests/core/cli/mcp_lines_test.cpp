// Tests for the MCP line framing: line ends, a last line without one, over-long lines, and whole writes.
#include "core/cli/mcp_lines.h"

#include <fcntl.h>
#include <gtest/gtest.h>
#include <unistd.h>

#include <csignal>
#include <thread>

namespace pendrel {
namespace {

// The lines read from a pipe that receives the input in pieces of the given
// size; an over-long line shows as "(too long)".
std::vector<std::string> lines(const std::string& input, std::size_t limit, std::size_t piece) {
  int ends[2];
  if (pipe(ends) != 0) throw std::runtime_error("pipe");
  std::thread writer([&] {
    for (std::size_t at = 0; at < input.size(); at += piece) {
      const auto part = std::string_view(input).substr(at, piece);
      MCP::writeAll(ends[1], part);
    }
    ::close(ends[1]);
  });
  std::vector<std::string> read;
  MCP::LineReader reader(ends[0], limit);
  while (const auto line = reader.next()) read.push_back(line->tooLong ? "(too long)" : line->text);
  writer.join();
  ::close(ends[0]);
  return read;
}

TEST(MCPLines, Framing) {
  struct Case {
    std::string input;
    std::vector<std::string> lines;
  };
  const std::string long20(20, 'x');
  const std::vector<Case> cases = {
      {"", {}},
      {"a\nb\n", {"a", "b"}},
      {"a\r\nb", {"a", "b"}},
      {"\n\n", {"", ""}},
      {"a\rb\n", {"a\rb"}},
      {"a\r", {"a\r"}},
      {"\r\n", {""}},
      {"12345678\n123456789\nok", {"12345678", "(too long)", "ok"}},
      {"short\n" + long20 + "\nafter\n", {"short", "(too long)", "after"}},
      {"short\n" + long20, {"short", "(too long)"}},
      {long20 + "\r\n" + long20 + "\n", {"(too long)", "(too long)"}},
  };
  for (const Case& c : cases) {
    for (const std::size_t piece : {1, 3, 4096}) {
      EXPECT_EQ(lines(c.input, 8, piece), c.lines) << c.input << " in pieces of " << piece;
    }
  }
}

TEST(MCPLines, ManyLinesAndALongOneBeyondTheBuffer) {
  std::string input;
  std::vector<std::string> expected;
  for (int i = 0; i < 5000; ++i) {
    input += "line " + std::to_string(i) + "\n";
    expected.push_back("line " + std::to_string(i));
  }
  const std::string big(300000, 'y');
  input += big + "\nend";
  expected.push_back(big);
  expected.push_back("end");
  EXPECT_EQ(lines(input, MCP::LineReader::defaultLimit, 70000), expected);
  expected[5000] = "(too long)";
  EXPECT_EQ(lines(input, 200000, 70000), expected);
}

TEST(MCPLines, WritingToAGoneReaderFails) {
  std::signal(SIGPIPE, SIG_IGN);
  int ends[2];
  ASSERT_EQ(pipe(ends), 0);
  EXPECT_TRUE(MCP::writeAll(ends[1], "first\n"));
  ::close(ends[0]);
  EXPECT_FALSE(MCP::writeAll(ends[1], "second\n"));
  ::close(ends[1]);
}

}  // namespace
}  // namespace pendrel
