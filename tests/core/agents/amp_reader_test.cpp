// The Amp thread reader: both forms against their golden files, documents that yield nothing, and the whole-file loader's errors.
#include "core/agents/amp_reader.h"

#include <gtest/gtest.h>

#include "core/agents/harness_json.h"
#include "core/engine/base/error.h"
#include "tests/core/agents/reader_golden.h"
#include "tests/support/temp_folder.h"

namespace pendrel {
namespace {

TEST(AmpReaderTest, BothFormsMatchTheirGoldenFiles) {
  for (const char* name : {"messages", "events"}) {
    ImportStats stats;
    test::expectGoldenItems(Harnesses::ampEntries(test::fixtureFolder("amp") + name + ".json", stats), "amp", name);
  }
}

TEST(AmpReaderTest, DocumentsAndTheirKeys) {
  struct Case {
    std::string document;
    std::vector<std::string> ids;
  };
  const char* usage = R"("usage": {"inputTokens": 1, "timestamp": 1746093600})";
  const auto message = [&](const std::string& fields) { return "{\"role\": \"assistant\", " + fields + usage + "}"; };
  const std::vector<Case> cases = {
      // An events array, even an empty one, replaces the messages.
      {R"({"id": "T", "usageLedger": {"events": []}, "messages": [)" + message("") + "]}", {}},
      {R"({"id": "T", "usageLedger": {"events": {}}, "messages": [)" + message("") + "]}", {"harness:amp:T:0"}},
      {R"({"id": "T", "messages": [{}, {}, {}, {}, )" + message("") + "]}", {"harness:amp:T:4"}},
      {R"({"id": "T", "messages": [)" + message(R"("messageId": "m-1", )") + "]}", {"harness:amp:T:m-1"}},
      {R"({"id": "T", "messages": [)" + message(R"("messageId": 12, )") + "]}", {"harness:amp:T:12"}},
      {R"({"id": "T", "messages": [)" + message(R"("messageId": 2.5, )") + "]}", {"harness:amp:T:2.5"}},
      {R"({"id": "T", "messages": [)" + message(R"("messageId": null, )") + "]}", {"harness:amp:T:0"}},
      {R"({"id": " T ", "messages": [)" + message("") + "]}", {"harness:amp:T:0"}},
      // Without a usable thread id, or with a root of another kind, nothing and no error.
      {R"({"id": "  ", "messages": [)" + message("") + "]}", {}},
      {R"({"id": 5, "messages": [)" + message("") + "]}", {}},
      {R"({"messages": [)" + message("") + "]}", {}},
      {"[" + message("") + "]", {}},
      {R"({"id": "T", "messages": {"0": 1}})", {}},
  };
  test::TempFolder folder;
  for (const Case& c : cases) {
    ImportStats stats;
    EXPECT_EQ(test::entryIDs(Harnesses::ampEntries(folder.write("thread.json", c.document), stats)), c.ids)
        << c.document;
  }
}

TEST(AmpReaderTest, LoaderPassesFileErrorsAndMakesParseErrorsInvalid) {
  test::TempFolder folder;
  ImportStats stats;
  try {
    Harnesses::ampEntries(folder / "missing.json", stats);
    FAIL() << "a missing file was read";
  } catch (const Log::FileError& error) {
    EXPECT_EQ(error.kind(), Log::FileError::Kind::noSuchFile);
  }
  for (const char* bad : {"{\"id\": \"T\", \"messages\": [", "not json", "{\"id\": \"T\xff\"}"}) {
    try {
      Harnesses::ampEntries(folder.write("bad.json", bad), stats);
      FAIL() << bad;
    } catch (const EngineError& error) {
      EXPECT_EQ(error.kind(), EngineError::Kind::invalid);
      EXPECT_TRUE(error.message().starts_with("Invalid JSON: ")) << error.message();
    }
  }
}

}  // namespace
}  // namespace pendrel
