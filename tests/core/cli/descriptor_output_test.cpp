// DescriptorOutput: every byte reaches the descriptor in order, and a failed write is remembered with its reason.
#include "core/cli/descriptor_output.h"

#include <fcntl.h>
#include <gtest/gtest.h>
#include <unistd.h>

#include <cerrno>
#include <csignal>
#include <string>
#include <thread>

namespace pendrel::CLI {
namespace {

// Text of small and large pieces, so that both the buffer and the direct write are used.
std::string written(std::ostream& out) {
  std::string expected;
  for (int i = 0; i < 3000; ++i) {
    const std::string small = std::to_string(i) + ",";
    out << small;
    expected += small;
    if (i % 1000 == 999) {
      const std::string large(200'000, static_cast<char>('a' + i % 26));
      out.write(large.data(), static_cast<std::streamsize>(large.size()));
      expected += large;
    }
  }
  return expected;
}

TEST(DescriptorOutput, EveryByteArrivesInOrder) {
  int ends[2];
  ASSERT_EQ(pipe(ends), 0);
  std::string received;
  std::thread reader([&] {
    char buffer[4096];
    for (ssize_t n; (n = read(ends[0], buffer, sizeof buffer)) > 0;) received.append(buffer, static_cast<std::size_t>(n));
  });
  std::string expected;
  {
    DescriptorOutput descriptor(ends[1]);
    std::ostream out(&descriptor);
    expected = written(out);
    EXPECT_TRUE(descriptor.flush());
    EXPECT_FALSE(descriptor.failed());
    EXPECT_TRUE(out.good());
  }
  close(ends[1]);
  reader.join();
  close(ends[0]);
  EXPECT_EQ(received, expected);
}

TEST(DescriptorOutput, AFailedWriteIsRememberedWithItsReason) {
  // A reader that has gone fails the write with EPIPE rather than ending the test program.
  const auto previous = std::signal(SIGPIPE, SIG_IGN);
  int ends[2];
  ASSERT_EQ(pipe(ends), 0);
  close(ends[0]);
  const int full = open("/dev/full", O_WRONLY);
  ASSERT_GE(full, 0);
  for (const auto& [fd, error] : {std::pair{ends[1], EPIPE}, std::pair{full, ENOSPC}}) {
    DescriptorOutput descriptor(fd);
    std::ostream out(&descriptor);
    written(out);
    EXPECT_FALSE(descriptor.flush());
    EXPECT_TRUE(descriptor.failed());
    EXPECT_EQ(descriptor.error(), error);
    EXPECT_TRUE(out.bad());
  }
  close(ends[1]);
  close(full);
  std::signal(SIGPIPE, previous);
}

}  // namespace
}  // namespace pendrel::CLI
