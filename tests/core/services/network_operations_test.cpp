// NetworkOperations: the table, the credential rule, the clock, and PendrelCLI end to end against a local server.
#include "core/services/network_operations.h"

#include <gtest/gtest.h>

#include <filesystem>
#include <fstream>
#include <sstream>

#include "core/engine/ledger/store.h"
#include "tests/core/services/service_fixture.h"
#include "tests/support/run_program.h"

namespace pendrel {
namespace {

constexpr const char* kModels = R"({"data": [{"id": "x/y", "pricing": {"prompt": "0.000001", "completion": "0.000002"}}]})";
constexpr const char* kActivity =
    R"({"data": [{"date": "2026-01-30", "model": "m", "requests": 1, "prompt_tokens": 1, "completion_tokens": 1, "usage": 0.25}]})";

TEST(NetworkOperationsTable, RowsInOrder) {
  std::string rows;
  for (const EngineOperation& operation : NetworkOperations::all()) {
    rows += operation.name + " " + std::string(name(operation.effect)) + " " + operation.summary + "\n";
  }
  EXPECT_EQ(rows,
            "refresh_prices external Cache public OpenRouter token prices in USD.\n"
            "sync_openrouter external Read the last 30 complete days of OpenRouter account activity.\n"
            "clear_openrouter write.config Clear locally cached OpenRouter account activity.\n"
            "link_toggl external Verify a Toggl Track token and remember the connected account.\n"
            "choose_toggl_workspace write.config Choose the Toggl Track workspace to read.\n"
            "unlink_toggl write.config Forget the connected Toggl Track account.\n"
            "list_toggl_projects external Toggl Track projects the token can read.\n"
            "import_toggl external Import completed Toggl Track time of one Toggl project into a local project.\n");
}

TEST(NetworkOperationsSecret, FirstMatchWins) {
  test::ScopedVariable environment("PENDREL_TEST_KEY", "from-environment");
  const std::string combining = [] {
    std::string text;
    for (int i = 0; i < 1500; ++i) text += "e\xCC\x81";
    return text;
  }();
  struct Case {
    const char* what;
    JSON params;
    std::optional<std::string> input;
    std::optional<std::string_view> variable;
    std::string secret;
  };
  const Case cases[] = {
      {"empty key beats input and environment", JSON::object({{"key", ""}}), "input", "PENDREL_TEST_KEY", ""},
      {"key unchanged", JSON::object({{"key", " k \n"}}), "input", std::nullopt, " k \n"},
      {"integer key", JSON::object({{"key", 123}}), std::nullopt, std::nullopt, "123"},
      {"float key", JSON::object({{"key", 1.5}}), std::nullopt, std::nullopt, "1.5"},
      {"null key reads input", JSON::object({{"key", nullptr}}), "  in\n", "PENDREL_TEST_KEY", "  in\n"},
      {"empty input still wins", JSON::object(), "", "PENDREL_TEST_KEY", ""},
      {"bad UTF-8 replaced", JSON::object(), "a\xFF\xFE\xE2\x82" "b", std::nullopt, "a\xEF\xBF\xBD\xEF\xBF\xBD\xEF\xBF\xBD" "b"},
      {"cut at 1024 characters", JSON::object(), std::string(5000, 'k'), std::nullopt, std::string(1024, 'k')},
      {"characters, not scalars", JSON::object(), combining, std::nullopt, combining.substr(0, 1024 * 3)},
      {"environment", JSON::object(), std::nullopt, "PENDREL_TEST_KEY", "from-environment"},
      {"unset environment", JSON::object(), std::nullopt, "PENDREL_TEST_UNSET", ""},
      {"nothing", JSON::object(), std::nullopt, std::nullopt, ""},
  };
  for (const Case& c : cases) {
    const OperationContext context{"/nonexistent/ledger", OperationContext::Actor::cli, c.input};
    EXPECT_EQ(NetworkOperations::secret(c.params, context, c.variable), c.secret) << c.what;
  }
  const OperationContext context{"/nonexistent/ledger", OperationContext::Actor::cli, std::nullopt};
  for (const JSON& key : {JSON(true), JSON::array(), JSON::object()}) {
    EXPECT_EQ(test::errorMessage([&] { NetworkOperations::secret(JSON::object({{"key", key}}), context, std::nullopt); }),
              "key must be a string");
  }
}

class NetworkOperationsTest : public test::ServiceTest {};

TEST_F(NetworkOperationsTest, RefreshPricesFloorsTheClockToSeconds) {
  answer(200, kModels);
  for (const auto& [now, seconds] : {std::pair{"-1", -1}, std::pair{"1767225600999", 1767225600}}) {
    test::ScopedVariable clock("PENDREL_NOW", now);
    EXPECT_EQ(call("refresh_prices")["fetched_at"], JSON(seconds)) << now;
  }
  test::ScopedVariable clock("PENDREL_NOW", "1767225600999");
  EXPECT_EQ(call("refresh_prices", JSON::object({{"if_stale", true}}))["refreshed"], JSON(false));
  EXPECT_EQ(refusal("refresh_prices", JSON::object({{"if_stale", "yes"}})), "if_stale must be true or false");
  EXPECT_EQ(server.requests().size(), 2u);
}

TEST_F(NetworkOperationsTest, SyncTakesTheKeyThenTheEnvironment) {
  answer(200, kActivity);
  test::ScopedVariable clock("PENDREL_NOW", "1769819400000");
  test::ScopedVariable environment("OPENROUTER_MANAGEMENT_KEY", "env-key");
  EXPECT_EQ(refusal("sync_openrouter", JSON::object({{"key", ""}})), "Enter an OpenRouter management key");
  EXPECT_TRUE(server.requests().empty());

  EXPECT_EQ(call("sync_openrouter").pythonText(std::nullopt), R"({"days": 30, "groups": 1})");
  EXPECT_EQ(call("sync_openrouter", JSON::object({{"key", "given"}}))["groups"], JSON(1));
  const auto requests = server.requests();
  ASSERT_EQ(requests.size(), 2u);
  EXPECT_EQ(requests[0].header("authorization"), "Bearer env-key");
  EXPECT_EQ(requests[1].header("authorization"), "Bearer given");

  EXPECT_EQ(call("clear_openrouter"), JSON(nullptr));
  EXPECT_EQ(stored("openrouter_account_activity"), "absent");
}

TEST_F(NetworkOperationsTest, TogglParametersInTheirOrder) {
  test::ScopedVariable environment("OPENROUTER_MANAGEMENT_KEY", "tok");
  const std::pair<JSON, std::string> imports[] = {
      {JSON::object({{"key", true}}), "key must be a string"},
      {JSON::object({{"source", nullptr}, {"project", 5}}), "source is required"},
      {JSON::object({{"source", "x"}}), "source must be an integer"},
      {JSON::object({{"source", 1}}), "project is required"},
      {JSON::object({{"source", 1}, {"project", "P"}, {"end", "2024-05-02"}}), "start is required"},
      {JSON::object({{"source", 1}, {"project", "P"}, {"start", "2024-05-01"}}), "end is required"},
      // Without a credential (the environment is never read) the import itself refuses the empty token.
      {JSON::object({{"source", 1}, {"project", "P"}, {"start", "2024-05-01"}, {"end", "2024-05-02"}}),
       "Unknown project: P"},
  };
  for (const auto& [params, message] : imports) {
    EXPECT_EQ(test::errorMessage([&] { call("import_toggl", params); },
                                 message.starts_with("Unknown") ? EngineError::Kind::notFound : EngineError::Kind::invalid),
              message);
  }
  Store::createProject(db, "P", std::nullopt, "internal", std::nullopt);
  EXPECT_EQ(refusal("import_toggl", JSON::object({{"source", 1}, {"project", "P"}, {"start", "2024-05-01"}, {"end", "2024-05-02"}})),
            "Enter a Toggl Track API token.");
  EXPECT_EQ(refusal("list_toggl_projects", JSON::object()), "Enter a Toggl Track API token.");
  EXPECT_EQ(refusal("link_toggl", JSON::object({{"key", "tok"}, {"workspace", "w"}})), "workspace must be an integer");
  EXPECT_EQ(refusal("choose_toggl_workspace", JSON::object({{"id", nullptr}})), "id is required");
  EXPECT_EQ(refusal("choose_toggl_workspace", JSON::object({{"id", true}})), "id must be an integer");
  EXPECT_EQ(refusal("choose_toggl_workspace", JSON::object({{"id", "7"}})), "Connect Toggl Track first.");
  EXPECT_EQ(call("unlink_toggl"), JSON(nullptr));
  EXPECT_TRUE(server.requests().empty());
}

// PendrelCLI as a process, with the key only on standard input.
class NetworkCommandTest : public test::ServiceTest {
 protected:
  test::ProgramRun run(const std::vector<std::string>& arguments, const std::string& now,
                       std::optional<std::string> input = std::nullopt, std::vector<std::string> extra = {}) {
    std::vector<std::string> argv = {std::string(PENDREL_BIN_DIR) + "/PendrelCLI"};
    argv.insert(argv.end(), arguments.begin(), arguments.end());
    test::ProgramOptions options;
    options.input = std::move(input);
    std::vector<std::string> environment = {"HOME=" + folder.path(), "PENDREL_DB=" + path, "PATH=/usr/bin:/bin",
                                            "PENDREL_HTTP_ROOT=" + server.root(), "PENDREL_NOW=" + now};
    environment.insert(environment.end(), extra.begin(), extra.end());
    options.environment = environment;
    return test::runProgram(argv, options);
  }
  // Every byte of the ledger's files.
  std::string ledgerBytes() {
    std::string bytes;
    for (const auto& entry : std::filesystem::directory_iterator(folder.path())) {
      std::ifstream file(entry.path(), std::ios::binary);
      bytes += std::string(std::istreambuf_iterator<char>(file), {});
    }
    return bytes;
  }
};

TEST_F(NetworkCommandTest, RefreshPricesAtBothSidesOfTheStalenessLimit) {
  answer(200, kModels);
  test::ProgramRun first = run({"refresh-prices"}, "1767225600000");
  ASSERT_EQ(first.status, 0) << first.err;
  EXPECT_EQ(first.out, "{\n  \"models\": 1,\n  \"fetched_at\": 1767225600,\n  \"refreshed\": true\n}\n");

  test::ProgramRun fresh = run({"refresh-prices", "--if-stale"}, "1767311999999");
  ASSERT_EQ(fresh.status, 0) << fresh.err;
  EXPECT_EQ(fresh.out, "{\n  \"models\": 1,\n  \"fetched_at\": 1767225600,\n  \"refreshed\": false\n}\n");
  EXPECT_EQ(server.requests().size(), 1u);

  test::ProgramRun stale = run({"refresh-prices", "--if-stale"}, "1767312000000");
  ASSERT_EQ(stale.status, 0) << stale.err;
  EXPECT_EQ(stale.out, "{\n  \"models\": 1,\n  \"fetched_at\": 1767312000,\n  \"refreshed\": true\n}\n");
  EXPECT_EQ(server.requests().size(), 2u);

  answer(404, "{}");
  test::ProgramRun failed = run({"refresh-prices"}, "1767312000000");
  EXPECT_EQ(failed.status, 1);
  EXPECT_EQ(failed.err, "pendrel: Could not refresh OpenRouter prices: HTTP Error 404: Not Found\n");
}

TEST_F(NetworkCommandTest, OpenRouterSyncWithTheKeyOnStandardInput) {
  const std::string key = "sk-or-v1-0123456789abcdef";
  answer(200, kActivity);
  test::ProgramRun sync = run({"openrouter-sync", "--key-stdin"}, "1769819400000", key + "\n");
  ASSERT_EQ(sync.status, 0) << sync.err;
  EXPECT_EQ(sync.out, "{\n  \"days\": 30,\n  \"groups\": 1\n}\n");
  ASSERT_EQ(server.requests().size(), 1u);
  EXPECT_EQ(server.requests()[0].header("authorization"), "Bearer " + key);
  EXPECT_EQ(stored("openrouter_account_activity"),
            R"({"start": "2026-01-01", "end_exclusive": "2026-01-31", "fetched_at": 1769819400, "records": )"
            R"([{"day": "2026-01-30", "model": "m", "requests": 1, "tokens": 2, "spend_usd": "0.25"}]})");

  answer(401, "{}");
  test::ProgramRun denied = run({"openrouter-sync", "--key-stdin"}, "1769819400000", key);
  EXPECT_EQ(denied.status, 1);
  EXPECT_EQ(denied.err, "pendrel: OpenRouter denied access. Use a valid management key with activity access.\n");

  test::ProgramRun clear = run({"openrouter-sync", "--clear"}, "1769819400000");
  ASSERT_EQ(clear.status, 0) << clear.err;
  EXPECT_EQ(clear.out, "");
  EXPECT_EQ(stored("openrouter_account_activity"), "absent");

  for (const test::ProgramRun* each : {&sync, &denied, &clear}) {
    EXPECT_EQ(each->out.find(key), std::string::npos);
    EXPECT_EQ(each->err.find(key), std::string::npos);
  }
  EXPECT_EQ(ledgerBytes().find(key), std::string::npos);
}

TEST_F(NetworkCommandTest, AnEmptyKeyParameterWinsOverTheEnvironment) {
  answer(200, kActivity);
  test::ProgramRun run = this->run({"call", "sync_openrouter", "--json", R"({"key": ""})"}, "1769819400000", std::nullopt,
                                   {"OPENROUTER_MANAGEMENT_KEY=env-key"});
  EXPECT_EQ(run.status, 1);
  EXPECT_EQ(run.err, "pendrel: Enter an OpenRouter management key\n");
  EXPECT_TRUE(server.requests().empty());

  test::ProgramRun fromEnvironment =
      this->run({"openrouter-sync"}, "1769819400000", std::nullopt, {"OPENROUTER_MANAGEMENT_KEY=env-key"});
  ASSERT_EQ(fromEnvironment.status, 0) << fromEnvironment.err;
  EXPECT_EQ(server.requests().at(0).header("authorization"), "Bearer env-key");
}

TEST_F(NetworkCommandTest, TogglWithTheTokenOnStandardInput) {
  const std::string token = "0123456789abcdef0123456789abcdef";
  Store::createProject(db, "Local", std::nullopt, "internal", std::nullopt);
  route({{"/api/v9/me", {200, R"({"id": 9, "fullname": "Ana", "email": "a@b.c", "default_workspace_id": 3})"}},
         {"/api/v9/me/workspaces", {200, R"([{"id": 3, "name": "Home"}, {"id": 4, "name": "Work"}])"}},
         {"/api/v9/me/projects", {200, R"([{"id": 77, "name": "Source", "workspace_id": 3}])"}},
         {"/api/v9/me/time_entries",
          {200, R"([{"id": 1, "project_id": 77, "start": "2024-05-01T09:00:00+00:00", "stop": "2024-05-01T10:00:00+00:00"}])"}}});
  test::ProgramRun link = run({"toggl", "link", "--workspace", "4"}, "1714600000000", token + "\n");
  ASSERT_EQ(link.status, 0) << link.err;
  EXPECT_TRUE(link.out.ends_with("  \"workspace_id\": 4\n}\n")) << link.out;
  EXPECT_EQ(stored("toggl_account"), R"({"name": "Ana", "email": "a@b.c", "default_workspace_id": 3, "workspaces": )"
                                     R"([{"id": 3, "name": "Home"}, {"id": 4, "name": "Work"}], "workspace_id": 4})");
  test::ProgramRun projects = run({"toggl", "projects"}, "1714600000000", token);
  ASSERT_EQ(projects.status, 0) << projects.err;
  EXPECT_EQ(projects.out, "[\n  {\n    \"id\": 77,\n    \"name\": \"Source\",\n    \"archived\": false,\n    \"workspace_id\": 3\n  }\n]\n");
  test::ProgramRun import = run({"toggl", "import", "--source", "77", "--project", "Local", "--start", "2024-05-01", "--end",
                                 "2024-05-02"},
                                "1714600000000", token);
  ASSERT_EQ(import.status, 0) << import.err;
  EXPECT_EQ(import.out, "{\n  \"entries\": 1\n}\n");
  EXPECT_EQ(rows("SELECT * FROM toggl_time"), "[[1, 9, 77, \"Local\", 1714554000000, 1714557600000]]");

  const std::string basic = "Basic MDEyMzQ1Njc4OWFiY2RlZjAxMjM0NTY3ODlhYmNkZWY6YXBpX3Rva2Vu";
  for (const auto& request : server.requests()) EXPECT_EQ(request.header("authorization"), basic) << request.target;
  for (const test::ProgramRun* each : {&link, &projects, &import}) {
    EXPECT_EQ(each->out.find(token), std::string::npos);
    EXPECT_EQ(each->err.find(token), std::string::npos);
  }
  EXPECT_EQ(ledgerBytes().find(token), std::string::npos);
}

}  // namespace
}  // namespace pendrel
