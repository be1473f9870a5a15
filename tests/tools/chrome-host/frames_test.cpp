// Frames on pipes and sockets: length words, pieces, deadlines and the size limit.
#include <gtest/gtest.h>

#include <thread>

#include "tests/tools/chrome-host/bridge_fixtures.h"
#include "tools/chrome-host/chrome_wire.h"

namespace pendrel::PendrelChromeWire {
namespace {

using bridge_test::frameBytes;
using bridge_test::makePipe;
using bridge_test::makeSocketPair;
using bridge_test::pendingBytes;
using bridge_test::writeAll;

const std::string idText = "1F0C9A7E-5B3D-4E21-9A8B-0C1D2E3F4A5B";
const std::string noTabText = R"({"version": 1, "id": ")" + idText + R"(", "status": "no_tab"})";

double soon() { return now() + 2.0; }

TEST(FrameReadTest, LengthOutOfRangeReadsNoPayload) {
  const std::int32_t lengths[] = {0, maxFrame + 1, -1, INT32_MIN, -static_cast<std::int32_t>(noTabText.size())};
  for (std::int32_t length : lengths) {
    auto [in, out] = makePipe();
    writeAll(out.get(), frameBytes(length, noTabText));
    EXPECT_FALSE(read<Reply>(in.get(), soon())) << length;
    EXPECT_EQ(pendingBytes(in.get()), noTabText) << length;
  }
}

TEST(FrameReadTest, LargestPayloadIsRead) {
  std::string payload = noTabText;
  payload.insert(payload.size() - 1, std::string(maxFrame - payload.size(), ' '));
  ASSERT_EQ(payload.size(), static_cast<std::size_t>(maxFrame));
  auto [in, out] = makePipe();
  writeAll(out.get(), frameBytes(payload));
  auto reply = read<Reply>(in.get(), soon());
  ASSERT_TRUE(reply);
  EXPECT_EQ(reply->id.text(), idText);
}

TEST(FrameReadTest, PiecesArrivingBeforeTheDeadlineAreJoined) {
  auto [in, out] = makePipe();
  std::string bytes = frameBytes(noTabText);
  std::thread writer([&, fd = out.get()] {
    writeAll(fd, bytes.substr(0, 2));
    std::this_thread::sleep_for(std::chrono::milliseconds(50));
    writeAll(fd, bytes.substr(2, 20));
    std::this_thread::sleep_for(std::chrono::milliseconds(50));
    writeAll(fd, bytes.substr(22));
  });
  auto reply = read<Reply>(in.get(), soon());
  writer.join();
  ASSERT_TRUE(reply);
  EXPECT_EQ(reply->status, Reply::Status::noTab);
}

TEST(FrameReadTest, PeerClosingInsideAFrameGivesNothing) {
  // A pipe reports a bare hang-up, a socket a readable end of file.
  const std::string truncated[] = {frameBytes(noTabText).substr(0, 2), frameBytes(noTabText).substr(0, 30)};
  for (auto channel : {makePipe, makeSocketPair}) {
    for (const auto& bytes : truncated) {
      auto [in, out] = channel();
      writeAll(out.get(), bytes);
      out.reset();
      double start = now();
      EXPECT_FALSE(read<Reply>(in.get(), now() + 5.0));
      EXPECT_LT(now() - start, 4.0) << "end of file must not wait for the deadline";
    }
  }
}

TEST(FrameReadTest, SilentPeerRunsOutTheDeadline) {
  auto [in, out] = makePipe();
  writeAll(out.get(), frameBytes(noTabText).substr(0, 10));
  EXPECT_FALSE(read<Reply>(in.get(), now() + 0.1));
}

TEST(FrameReadTest, UndecodablePayloadsGiveNothing) {
  const std::string payloads[] = {
      "{not json",
      R"({"version": 1, "status": "no_tab"})",
      "\xff\xfe",
      R"({"version": 1, "type": "snapshot", "id": ")" + idText + R"("})",  // a question, not an answer
  };
  for (const auto& payload : payloads) {
    auto [in, out] = makePipe();
    writeAll(out.get(), frameBytes(payload));
    EXPECT_FALSE(read<Reply>(in.get(), soon())) << payload;
  }
}

TEST(FrameDeadlineTest, PassedDeadlineFailsWithoutTouchingTheDescriptor) {
  auto [in, out] = makePipe();
  std::string bytes = frameBytes(noTabText);
  writeAll(out.get(), bytes);
  double past = now() - 0.001;
  EXPECT_FALSE(ready(in.get(), POLLIN, past));
  EXPECT_FALSE(read<Reply>(in.get(), past));
  EXPECT_FALSE(write(Request(), out.get(), past));
  EXPECT_EQ(pendingBytes(in.get()), bytes);
}

TEST(FrameDeadlineTest, ReadyReportsOnlyTheAskedEvents) {
  auto [in, out] = makePipe();
  EXPECT_TRUE(ready(out.get(), POLLOUT, soon()));
  EXPECT_FALSE(ready(in.get(), POLLIN, now() + 0.05));
  writeAll(out.get(), "x");
  EXPECT_TRUE(ready(in.get(), POLLIN, soon()));
  pendingBytes(in.get());
  out.reset();
  EXPECT_FALSE(ready(in.get(), POLLIN, soon())) << "a hang-up alone is not readiness";
}

TEST(FrameWriteTest, RoundTripOverASocket) {
  auto [a, b] = makeSocketPair();
  Request asked;
  ASSERT_TRUE(write(asked, a.get(), soon()));
  auto received = read<Request>(b.get(), soon());
  ASSERT_TRUE(received);
  EXPECT_EQ(received->id, asked.id);
  EXPECT_TRUE(received->valid());

  Reply answer(1, asked.id, Reply::Status::tab, "https://example.com/a", "Work");
  ASSERT_TRUE(write(answer, b.get(), soon()));
  auto back = read<Reply>(a.get(), soon());
  ASSERT_TRUE(back);
  EXPECT_TRUE(back->valid(asked));
  EXPECT_EQ(back->url, "https://example.com/a");
  EXPECT_EQ(back->profile, "Work");
}

TEST(FrameWriteTest, FrameIsLengthWordThenPayload) {
  auto [in, out] = makePipe();
  Reply answer(1, *UUID::parse(idText), Reply::Status::noTab);
  ASSERT_TRUE(write(answer, out.get(), soon()));
  EXPECT_EQ(pendingBytes(in.get()), frameBytes(noTabText));
}

TEST(FrameWriteTest, OversizedMessageWritesNothing) {
  auto [in, out] = makePipe();
  Reply huge(1, UUID::random(), Reply::Status::tab, "https://example.com/" + std::string(maxFrame, 'a'));
  EXPECT_FALSE(write(huge, out.get(), soon()));
  EXPECT_EQ(pendingBytes(in.get()), "");
}

TEST(FrameWriteTest, ClosedPeerIsAFailedWriteNotASignal) {
  auto [a, b] = makeSocketPair();
  b.reset();
  // With the default SIGPIPE action a signal would end this test program.
  EXPECT_FALSE(write(Request(), a.get(), soon()));
}

}  // namespace
}  // namespace pendrel::PendrelChromeWire
