// The bridge's question and answer: JSON form, decoding rules and the answer checks.
#include <gtest/gtest.h>

#include "tools/chrome-host/chrome_wire.h"

namespace pendrel::PendrelChromeWire {
namespace {

const std::string idText = "1F0C9A7E-5B3D-4E21-9A8B-0C1D2E3F4A5B";
const UUID fixedID = *UUID::parse(idText);

Request question() { return Request(1, "snapshot", fixedID); }

TEST(RequestTest, FreshQuestionsAreValidWithNewIds) {
  Request first;
  Request second;
  EXPECT_EQ(first.version, 1);
  EXPECT_EQ(first.type, "snapshot");
  EXPECT_TRUE(first.valid());
  EXPECT_NE(first.id, second.id);
}

TEST(RequestTest, ValidOnlyForVersionOneSnapshots) {
  EXPECT_TRUE(Request(1, "snapshot", fixedID).valid());
  EXPECT_FALSE(Request(2, "snapshot", fixedID).valid());
  EXPECT_FALSE(Request(0, "snapshot", fixedID).valid());
  EXPECT_FALSE(Request(1, "Snapshot", fixedID).valid());
  EXPECT_FALSE(Request(1, "snapshot ", fixedID).valid());
}

TEST(MessageTextTest, MembersInOrderAndAbsentOnesLeftOut) {
  EXPECT_EQ(question().toJSON().pythonText(std::nullopt),
            R"({"version": 1, "type": "snapshot", "id": ")" + idText + R"("})");
  EXPECT_EQ(Reply(1, fixedID, Reply::Status::noTab).toJSON().pythonText(std::nullopt),
            R"({"version": 1, "id": ")" + idText + R"(", "status": "no_tab"})");
  EXPECT_EQ(Reply(1, fixedID, Reply::Status::tab, "https://a.b/c", "Work").toJSON().pythonText(std::nullopt),
            R"({"version": 1, "id": ")" + idText + R"(", "status": "tab", "url": "https://a.b/c", "profile": "Work"})");
  EXPECT_EQ(Reply(1, fixedID, Reply::Status::tab, std::nullopt, "Work").toJSON().pythonText(std::nullopt),
            R"({"version": 1, "id": ")" + idText + R"(", "status": "tab", "profile": "Work"})");
}

TEST(MessageTextTest, StatusNames) {
  EXPECT_EQ(name(Reply::Status::tab), "tab");
  EXPECT_EQ(name(Reply::Status::noTab), "no_tab");
  EXPECT_EQ(parseStatus("tab"), Reply::Status::tab);
  EXPECT_EQ(parseStatus("no_tab"), Reply::Status::noTab);
  EXPECT_FALSE(parseStatus("noTab"));
  EXPECT_FALSE(parseStatus("TAB"));
}

TEST(RequestDecodingTest, RequiredMembersWithTheirTypes) {
  const std::string id = "\"" + idText + "\"";
  struct Case {
    std::string text;
    bool decodes;
  };
  const Case cases[] = {
      {R"({"version": 1, "type": "snapshot", "id": )" + id + "}", true},
      {R"({"id": )" + id + R"(, "type": "snapshot", "version": 1})", true},
      {R"({"version": 1, "type": "snapshot", "id": )" + id + R"(, "extra": [1, {"a": null}]})", true},
      {R"({"version": 1.0, "type": "snapshot", "id": )" + id + "}", true},
      {R"({"version": 2, "type": "other", "id": )" + id + "}", true},  // decodes, but is not valid
      {R"({"version": 1, "type": "snapshot"})", false},
      {R"({"type": "snapshot", "id": )" + id + "}", false},
      {R"({"version": 1, "id": )" + id + "}", false},
      {R"({"version": "1", "type": "snapshot", "id": )" + id + "}", false},
      {R"({"version": 1.5, "type": "snapshot", "id": )" + id + "}", false},
      {R"({"version": true, "type": "snapshot", "id": )" + id + "}", false},
      {R"({"version": 1, "type": null, "id": )" + id + "}", false},
      {R"({"version": 1, "type": "snapshot", "id": "not-a-uuid"})", false},
      {R"({"version": 1, "type": "snapshot", "id": 7})", false},
      {R"([1, "snapshot", )" + id + "]", false},
      {R"("snapshot")", false},
  };
  for (const auto& c : cases) {
    EXPECT_EQ(Request::fromJSON(JSON::parse(c.text)).has_value(), c.decodes) << c.text;
  }
}

TEST(ReplyDecodingTest, RequiredMembersKnownStatusOptionalTexts) {
  const std::string id = "\"" + idText + "\"";
  struct Case {
    std::string text;
    bool decodes;
  };
  const Case cases[] = {
      {R"({"version": 1, "id": )" + id + R"(, "status": "no_tab"})", true},
      {R"({"status": "tab", "url": "https://a.b/", "id": )" + id + R"(, "version": 1, "more": 3})", true},
      {R"({"version": 1, "id": )" + id + R"(, "status": "no_tab", "url": null, "profile": null})", true},
      {R"({"version": 2, "id": )" + id + R"(, "status": "tab"})", true},  // decodes, but is not valid
      {R"({"version": 1, "status": "no_tab"})", false},
      {R"({"id": )" + id + R"(, "status": "no_tab"})", false},
      {R"({"version": 1, "id": )" + id + "}", false},
      {R"({"version": 1, "id": )" + id + R"(, "status": "tab "})", false},
      {R"({"version": 1, "id": )" + id + R"(, "status": "notab"})", false},
      {R"({"version": 1, "id": )" + id + R"(, "status": null})", false},
      {R"({"version": 1, "id": )" + id + R"(, "status": "tab", "url": 5})", false},
      {R"({"version": 1, "id": )" + id + R"(, "status": "tab", "profile": ["Work"]})", false},
      {R"({"version": 1, "id": "1F0C9A7E-5B3D-4E21-9A8B-0C1D2E3F4A5", "status": "no_tab"})", false},
      {"null", false},
  };
  for (const auto& c : cases) {
    EXPECT_EQ(Reply::fromJSON(JSON::parse(c.text)).has_value(), c.decodes) << c.text;
  }
}

TEST(ReplyDecodingTest, KeepsEveryMember) {
  auto reply = Reply::fromJSON(JSON::parse(R"({"version": 1, "id": ")" + std::string("1f0c9a7e-5b3d-4e21-9a8b-0c1d2e3f4a5b") +
                                           R"(", "status": "tab", "url": "https://a.b/c", "profile": "Work"})"));
  ASSERT_TRUE(reply);
  EXPECT_EQ(reply->version, 1);
  EXPECT_EQ(reply->id, fixedID);
  EXPECT_EQ(reply->status, Reply::Status::tab);
  EXPECT_EQ(reply->url, "https://a.b/c");
  EXPECT_EQ(reply->profile, "Work");
}

TEST(ReplyCheckTest, VersionAndQuestionId) {
  Request asked = question();
  EXPECT_TRUE(Reply(1, asked.id, Reply::Status::noTab).valid(asked));
  EXPECT_FALSE(Reply(2, asked.id, Reply::Status::noTab).valid(asked));
  EXPECT_FALSE(Reply(1, Request().id, Reply::Status::noTab).valid(asked));
  EXPECT_FALSE(Reply(1, asked.id, Reply::Status::tab, "https://a.b/").valid(Request()));
}

TEST(ReplyCheckTest, NoTabCarriesNothingElse) {
  Request asked = question();
  EXPECT_FALSE(Reply(1, asked.id, Reply::Status::noTab, "https://a.b/").valid(asked));
  EXPECT_FALSE(Reply(1, asked.id, Reply::Status::noTab, std::nullopt, "Work").valid(asked));
  auto nullURL = Reply::fromJSON(JSON::parse(R"({"version": 1, "id": ")" + idText +
                                             R"(", "status": "no_tab", "url": null})"));
  ASSERT_TRUE(nullURL);
  EXPECT_TRUE(nullURL->valid(asked));
  EXPECT_FALSE(Reply(1, asked.id, Reply::Status::tab).valid(asked));
}

TEST(ReplyCheckTest, OnlyCanonicalWebAddresses) {
  const std::string path2048 = "https://example.com/" + std::string(2048 - 20, 'a');
  ASSERT_EQ(path2048.size(), 2048u);
  struct Case {
    std::string url;
    bool valid;
  };
  const Case cases[] = {
      {"https://example.com/", true},
      {"http://example.com/a/b.html", true},
      {"https://example.com:8443/a%20b/%E2%82%AC", true},
      {"http://[::1]:8080/x", true},
      {"http://localhost/p:q;r=s", true},
      {path2048, true},
      {path2048 + "a", false},
      {"HTTPS://example.com/", false},
      {"Https://example.com/", false},
      {"ftp://example.com/", false},
      {"file:///etc/passwd", false},
      {"https:///path", false},
      {"https://example.com", false},
      {"https://example.com/a@b", false},
      {"https://user@example.com/", false},
      {"https://user:pw@example.com/", false},
      {"https://example.com/?q=1", false},
      {"https://example.com/?", false},
      {"https://example.com/#top", false},
      {"https://example.com/#", false},
      {"https://example.com/a\nb", false},
      {"https://example.com/a\tb", false},
      {"https://example.com/\xe2\x80\x8b", false},  // zero-width space (Cf)
      {"https://example.com/\xff", false},
      {"https://example.com:/a", false},    // composing drops the empty port
      {"https://example.com:0443/a", false},  // and the leading zero
      {"https://exa mple.com/", false},
      {"https:/example.com/", false},
      {"//example.com/", false},
      {"", false},
  };
  Request asked = question();
  for (const auto& c : cases) {
    EXPECT_EQ(Reply(1, asked.id, Reply::Status::tab, c.url).valid(asked), c.valid) << c.url;
  }
}

TEST(ReplyCheckTest, ProfileLabels) {
  struct Case {
    std::optional<std::string> profile;
    bool valid;
  };
  const Case cases[] = {
      {std::nullopt, true},
      {"Work", true},
      {"Profile 1", true},
      {"a_b-C 9", true},
      {std::string(40, 'x'), true},
      {std::string(41, 'x'), false},
      {"", false},
      {"Work.Home", false},
      {"Arbeit\xc3\xa4", false},  // non-ASCII letter
      {"Work\n", false},
      {"Work/1", false},
  };
  Request asked = question();
  for (const auto& c : cases) {
    EXPECT_EQ(Reply(1, asked.id, Reply::Status::tab, "https://a.b/", c.profile).valid(asked), c.valid)
        << c.profile.value_or("(absent)");
  }
}

}  // namespace
}  // namespace pendrel::PendrelChromeWire
