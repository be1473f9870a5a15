// Toggl connection: integer texts, stamps, the transport's error table, the account, projects and the stored link.
#include <gtest/gtest.h>

#include "core/services/toggl.h"
#include "tests/core/services/service_fixture.h"

namespace pendrel {
namespace {

TEST(TogglPythonInt, ReadsPythonIntegerTexts) {
  const std::pair<std::string, std::optional<std::int64_t>> cases[] = {
      {" 42 ", 42},
      {"+7", 7},
      {"-7", -7},
      {"1_000", 1000},
      {"007", 7},
      {"\t51\n", 51},
      {"9223372036854775807", 9223372036854775807},
      {"-9223372036854775807", -9223372036854775807},
      {"1__000", std::nullopt},
      {"_1", std::nullopt},
      {"1_", std::nullopt},
      {"+", std::nullopt},
      {"", std::nullopt},
      {"  ", std::nullopt},
      {"1.0", std::nullopt},
      {"0x10", std::nullopt},
      {"+-1", std::nullopt},
      {"1 2", std::nullopt},
      {"9223372036854775808", std::nullopt},
      {"-9223372036854775808", std::nullopt},
      {"\xD9\xA1", std::nullopt},
  };
  for (const auto& [text, value] : cases) EXPECT_EQ(Toggl::pythonInt(text), value) << text;
}

TEST(TogglUTCStamp, FloorModuloBeforeAndAfter1970) {
  const std::pair<std::int64_t, std::string> cases[] = {
      {0, "1970-01-01T00:00:00.000+00:00"},
      {-1, "1969-12-31T23:59:59.999+00:00"},
      {-86400000, "1969-12-31T00:00:00.000+00:00"},
      {1714600800000, "2024-05-01T22:00:00.000+00:00"},
      {1714521599999, "2024-04-30T23:59:59.999+00:00"},
      {1714521600001, "2024-05-01T00:00:00.001+00:00"},
  };
  for (const auto& [millis, stamp] : cases) EXPECT_EQ(Toggl::utcStamp(millis), stamp) << millis;
}

constexpr const char* kMe =
    R"({"id": 9, "fullname": "Ana \u00c9", "email": "ana@example.com", "default_workspace_id": 22, "extra": 1})";
constexpr const char* kWorkspaces =
    R"([{"id": 11, "name": "First"}, {"id": "12", "name": "String id"}, {"id": 22, "name": ""},
        {"id": 33}, {"id": 44, "name": null}, "odd", {"id": 55, "name": 5}])";

class TogglTest : public test::ServiceTest {
 protected:
  std::string failure(const std::function<void()>& call) { return test::errorMessage(call); }
  void account(const std::string& me = kMe, const std::string& workspaces = kWorkspaces) {
    route({{"/api/v9/me", {200, me}}, {"/api/v9/me/workspaces", {200, workspaces}}});
  }
};

TEST_F(TogglTest, TokensAreTrimmedCheckedAndSentAsBasicAuthentication) {
  account();
  Toggl::account(" tok\n");
  const auto requests = server.requests();
  ASSERT_EQ(requests.size(), 2u);
  EXPECT_EQ(requests[0].target, "/api/v9/me");
  EXPECT_EQ(requests[1].target, "/api/v9/me/workspaces");
  for (const auto& request : requests) {
    EXPECT_EQ(request.header("authorization"), "Basic dG9rOmFwaV90b2tlbg==");
    EXPECT_EQ(request.header("accept"), "application/json");
  }
  for (const std::string& token : std::vector<std::string>{"", " ", "a b", "a:b", std::string(513, 't'), "t\xC3\xA9", "t\x7f"}) {
    EXPECT_EQ(failure([&] { Toggl::account(token); }), "Enter a Toggl Track API token.") << token;
  }
  EXPECT_EQ(server.requests().size(), 2u);
}

TEST_F(TogglTest, ErrorTableInItsOrder) {
  const std::string limitBody = "start_date must not be earlier than 2024-02-01";
  struct Case {
    std::string url;
    int status;
    std::string body;
    std::string message;
  };
  const std::string base(Toggl::baseURL), reports(Toggl::reportsURL);
  const Case cases[] = {
      {base + "/me", 401, "{}", "Toggl Track denied access. Check the API token in your Toggl Track profile."},
      {base + "/me", 403, "{}", "Toggl Track denied access. Check the API token in your Toggl Track profile."},
      {reports + "/workspace/1/search/time_entries", 403, "{}",
       "Toggl Track denied access to detailed reports for this workspace."},
      {reports, 403, "{}", "Toggl Track denied access. Check the API token in your Toggl Track profile."},
      {base + "/me/time_entries?start_date=x", 400, "{\"error\": \"" + limitBody + "\"}", "history"},
      {base + "/me/time_entries?start_date=x", 400, "start_date must not be earlier than 2024-2-01",
       "Toggl Track request failed (HTTP 400)."},
      {base + "/me/time_entries", 400, limitBody, "Toggl Track request failed (HTTP 400)."},
      {base + "/me", 400, limitBody, "Toggl Track request failed (HTTP 400)."},
      {base + "/me", 302, "", "Toggl Track request failed (HTTP 302)."},
      {base + "/me", 500, "{}", "Toggl Track request failed (HTTP 500)."},
      {base + "/me", 204, "", "Toggl Track returned an unreadable response."},
      {base + "/me", 200, "<html>", "Toggl Track returned an unreadable response."},
      {base + "/me", 200, std::string(Toggl::limit + 1, ' '), "Toggl Track response exceeded the size limit."},
  };
  for (const Case& c : cases) {
    answer(c.status, c.body, {{"Location", "/elsewhere"}});
    std::string message;
    try {
      Toggl::requestJSON("tok", c.url);
    } catch (const Toggl::HistoryDateLimit&) {
      message = "history";
    } catch (const EngineError& error) {
      message = error.message();
    }
    EXPECT_EQ(message, c.message) << c.url << " " << c.status;
  }
  serve([](const test::HttpRequest&, test::HttpExchange& exchange) {
    exchange.send("HTTP/1.1 200 OK\r\nContent-Length: 100\r\nConnection: close\r\n\r\n{");
  });
  EXPECT_EQ(failure([] { Toggl::requestJSON("tok", std::string(Toggl::baseURL) + "/me"); }),
            "Could not reach Toggl Track. Check your connection and try again.");
}

TEST_F(TogglTest, PostsOneLineASCIIJSON) {
  answer(200, "[]", {{"X-Next-ID", "5"}});
  const auto [body, headers] = Toggl::requestJSON(
      "tok", std::string(Toggl::reportsURL) + "/x", JSON::object({{"name", "caf\xC3\xA9"}, {"ids", JSON::array({1, 2})}}));
  EXPECT_EQ(body, JSON::array());
  EXPECT_EQ(headers.at("x-next-id"), "5");
  const auto request = server.requests().at(0);
  EXPECT_EQ(request.method, "POST");
  EXPECT_EQ(request.target, "/reports/api/v3/x");
  EXPECT_EQ(request.body, R"({"name": "caf\u00e9", "ids": [1, 2]})");
  EXPECT_EQ(request.header("content-type"), "application/json");
}

TEST_F(TogglTest, AccountMembersAndWorkspaces) {
  account();
  EXPECT_EQ(Toggl::account("tok").pythonText(std::nullopt, false),
            R"({"name": "Ana É", "email": "ana@example.com", "default_workspace_id": 22, "workspaces": [)"
            R"({"id": 11, "name": "First"}, {"id": 22, "name": "Workspace 22"}, {"id": 33, "name": "Workspace 33"}, )"
            R"({"id": 44, "name": "Workspace 44"}, {"id": 55, "name": "5"}]})");
  account(R"({"fullname": 5, "email": true})");
  EXPECT_TRUE(Toggl::account("tok").pythonText(std::nullopt).starts_with(
      R"({"name": "5", "email": "True", "default_workspace_id": null, )"));
  account(R"({"fullname": 0, "email": null})");
  EXPECT_TRUE(Toggl::account("tok").pythonText(std::nullopt).starts_with(
      R"({"name": "", "email": "", "default_workspace_id": null, )"));

  const std::pair<std::pair<std::string, std::string>, std::string> failures[] = {
      {{"[]", kWorkspaces}, "Toggl Track returned an unreadable account."},
      {{kMe, "{}"}, "Toggl Track returned an unreadable account."},
      {{kMe, R"([{"id": "1"}, {"id": 1.0}, 3])"}, "This Toggl Track account has no workspaces."},
  };
  for (const auto& [bodies, message] : failures) {
    account(bodies.first, bodies.second);
    EXPECT_EQ(failure([] { Toggl::account("tok"); }), message) << bodies.first << bodies.second;
  }
}

TEST_F(TogglTest, ProjectsSortedAndChecked) {
  const std::string list = R"([
    {"id": 4, "name": "Zed", "active": false, "workspace_id": 7},
    {"id": 3, "name": "beta", "active": true, "workspace_id": 0, "wid": 8},
    {"id": 2, "name": " Alpha ", "workspace_id": null, "wid": 9},
    {"id": 1, "name": "alpha", "active": null},
    {"id": 5, "name": "STRASSE"},
    {"id": 6, "name": "stra\u00dfe"}
  ])";
  const std::string rows =
      R"([{"id": 1, "name": "alpha", "archived": false, "workspace_id": null}, )"
      R"({"id": 2, "name": "Alpha", "archived": false, "workspace_id": 9}, )"
      R"({"id": 3, "name": "beta", "archived": false, "workspace_id": 8}, )"
      R"({"id": 5, "name": "STRASSE", "archived": false, "workspace_id": null}, )"
      R"({"id": 6, "name": "straße", "archived": false, "workspace_id": null}, )"
      R"({"id": 4, "name": "Zed", "archived": true, "workspace_id": 7}])";
  for (const std::string& body : {list, R"({"items": )" + list + "}"}) {
    answer(200, body);
    EXPECT_EQ(Toggl::projects("tok").pythonText(std::nullopt, false), rows);
  }
  EXPECT_EQ(server.requests().at(0).target, "/api/v9/me/projects?include_archived=true");

  const std::pair<std::string, std::string> failures[] = {
      {R"({"data": []})", "Toggl Track returned an invalid project list."},
      {R"({"items": {}})", "Toggl Track returned an invalid project list."},
      {R"("x")", "Toggl Track returned an invalid project list."},
      {R"([{"id": 1, "name": "a"}, {"id": 2, "name": "  "}])", "Toggl Track returned an invalid project."},
      {R"([{"id": 0, "name": "a"}])", "Toggl Track returned an invalid project."},
      {R"([{"id": 1.0, "name": "a"}])", "Toggl Track returned an invalid project."},
      {R"([{"id": 1, "name": 5}])", "Toggl Track returned an invalid project."},
      {R"([[1]])", "Toggl Track returned an invalid project."},
  };
  for (const auto& [body, message] : failures) {
    answer(200, body);
    EXPECT_EQ(failure([] { Toggl::projects("tok"); }), message) << body;
  }
}

TEST_F(TogglTest, LinkChoosesAWorkspaceTheAccountHas) {
  account();
  const std::string stored =
      R"({"name": "Ana \u00c9", "email": "ana@example.com", "default_workspace_id": 22, "workspaces": [)"
      R"({"id": 11, "name": "First"}, {"id": 22, "name": "Workspace 22"}, {"id": 33, "name": "Workspace 33"}, )"
      R"({"id": 44, "name": "Workspace 44"}, {"id": 55, "name": "5"}], "workspace_id": )";
  EXPECT_EQ(Toggl::link(db, "tok", std::nullopt)["workspace_id"], JSON(22));
  EXPECT_EQ(this->stored("toggl_account"), stored + "22}");
  EXPECT_EQ(Toggl::link(db, "tok", 33)["workspace_id"], JSON(33));
  // A workspace the account lacks falls back to the first, not to the default.
  EXPECT_EQ(Toggl::link(db, "tok", 99)["workspace_id"], JSON(11));
  EXPECT_EQ(this->stored("toggl_account"), stored + "11}");

  account(R"({"default_workspace_id": null})", R"([{"id": 5}, {"id": 6}])");
  EXPECT_EQ(Toggl::link(db, "tok", std::nullopt)["workspace_id"], JSON(5));

  // A failing link leaves the earlier record.
  const std::string before = this->stored("toggl_account");
  answer(401, "{}");
  EXPECT_NE(failure([&] { Toggl::link(db, "tok", std::nullopt); }), "");
  EXPECT_EQ(this->stored("toggl_account"), before);
}

TEST_F(TogglTest, ChooseWorkspaceFromTheStoredListWithoutTraffic) {
  EXPECT_EQ(failure([&] { Toggl::chooseWorkspace(db, 1); }), "Connect Toggl Track first.");
  Store::setSetting(db, "toggl_account", "{not json");
  EXPECT_EQ(failure([&] { Toggl::chooseWorkspace(db, 1); }), "Connect Toggl Track first.");
  Store::setSetting(db, "toggl_account", "");
  EXPECT_EQ(failure([&] { Toggl::chooseWorkspace(db, 1); }), "Connect Toggl Track first.");

  Store::setSetting(db, "toggl_account",
                    R"({"name": "", "workspace_id": 5.0, "workspaces": [{"id": 5.0, "name": "A"}, {"id": 6, "name": "B"}]})");
  EXPECT_EQ(failure([&] { Toggl::chooseWorkspace(db, 7); }), "Choose one of this account's workspaces.");
  EXPECT_EQ(Toggl::chooseWorkspace(db, 6).pythonText(std::nullopt),
            R"({"name": "", "workspace_id": 6, "workspaces": [{"id": 5.0, "name": "A"}, {"id": 6, "name": "B"}]})");
  // The JSON equality takes the integer 5 for the stored 5.0.
  EXPECT_EQ(Toggl::chooseWorkspace(db, 5)["workspace_id"], JSON(5));
  EXPECT_TRUE(server.requests().empty());

  Toggl::unlink(db);
  Toggl::unlink(db);
  EXPECT_EQ(stored("toggl_account"), "absent");
  EXPECT_EQ(Toggl::linked(db), std::nullopt);
}

}  // namespace
}  // namespace pendrel
