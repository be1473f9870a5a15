// A scripted stand-in for the model's command runner: argument vectors in, bytes or an error out, every call recorded.
#pragma once

#include <QCoreApplication>
#include <QPointer>

#include <algorithm>
#include <functional>
#include <optional>
#include <string>
#include <vector>

#include "app/model/core/ledger.h"
#include "app/model/ledger_model.h"

namespace pendrel::test {

// Each call is answered by the last rule whose words begin the vector, on
// the GUI thread after the call returns, as the real runner answers; a
// vector that no rule knows prints nothing. Calls that match a held prefix
// wait until the test releases them.
class FakeLedgerRunner {
 public:
  struct Call {
    std::vector<std::string> arguments;
    std::optional<std::string> input;
    std::optional<std::string> secretInput;
    Ledger::Pool pool;
  };

  void answer(std::vector<std::string> prefix, std::string output) {
    rules_.push_back({std::move(prefix), std::move(output), std::nullopt});
  }
  void fail(std::vector<std::string> prefix, std::string message) {
    rules_.push_back({std::move(prefix), {}, std::move(message)});
  }
  void hold(std::vector<std::string> prefix) { held_.push_back(std::move(prefix)); }
  // Answers every held call, and those that come later.
  void release() {
    held_.clear();
    std::vector<std::function<void()>> waiting = std::move(waiting_);
    waiting_.clear();
    for (auto& answer : waiting) answer();
  }

  LedgerModel::Runner runner() {
    return [this](std::vector<std::string> arguments, std::optional<std::string> input,
                  std::optional<std::string> secretInput, const QObject* receiver,
                  std::function<void(const Ledger::Outcome&)> done, Ledger::Pool pool) {
      calls.push_back({arguments, std::move(input), std::move(secretInput), pool});
      Ledger::Outcome outcome;
      if (const Rule* rule = match(arguments)) {
        if (rule->failure) {
          outcome.error = std::make_exception_ptr(Ledger::CommandError(*rule->failure));
        } else {
          outcome.output = rule->output;
        }
      }
      auto answer = [receiver = QPointer<const QObject>(receiver), done = std::move(done), outcome] {
        QMetaObject::invokeMethod(
            QCoreApplication::instance(), [receiver, done, outcome] {
              if (receiver) done(outcome);
            },
            Qt::QueuedConnection);
      };
      if (isHeld(arguments)) {
        waiting_.push_back(std::move(answer));
      } else {
        answer();
      }
    };
  }

  std::vector<std::vector<std::string>> vectors() const {
    std::vector<std::vector<std::string>> out;
    for (const Call& call : calls) out.push_back(call.arguments);
    return out;
  }
  // The calls whose vectors begin with the words.
  std::vector<Call> callsOf(const std::vector<std::string>& prefix) const {
    std::vector<Call> out;
    std::copy_if(calls.begin(), calls.end(), std::back_inserter(out),
                 [&](const Call& call) { return begins(call.arguments, prefix); });
    return out;
  }
  bool ran(const std::vector<std::string>& prefix) const { return !callsOf(prefix).empty(); }

  std::vector<Call> calls;

 private:
  struct Rule {
    std::vector<std::string> prefix;
    std::string output;
    std::optional<std::string> failure;
  };
  static bool begins(const std::vector<std::string>& arguments, const std::vector<std::string>& prefix) {
    return arguments.size() >= prefix.size() && std::equal(prefix.begin(), prefix.end(), arguments.begin());
  }
  const Rule* match(const std::vector<std::string>& arguments) const {
    for (auto rule = rules_.rbegin(); rule != rules_.rend(); ++rule) {
      if (begins(arguments, rule->prefix)) return &*rule;
    }
    return nullptr;
  }
  bool isHeld(const std::vector<std::string>& arguments) const {
    return std::any_of(held_.begin(), held_.end(), [&](const auto& prefix) { return begins(arguments, prefix); });
  }

  std::vector<Rule> rules_;
  std::vector<std::vector<std::string>> held_;
  std::vector<std::function<void()>> waiting_;
};

}  // namespace pendrel::test
