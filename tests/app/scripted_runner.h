// ScriptedRunner: a stand-in for Ledger::run that records each command and answers it when the test says so.
#pragma once

#include <QObject>
#include <exception>
#include <functional>
#include <string>
#include <vector>

#include "app/runner/ledger_runner.h"

namespace pendrel::test {

struct ScriptedRunner {
  using Arguments = std::vector<std::string>;
  using Runner = std::function<void(Arguments, const QObject*, std::function<void(const Ledger::Outcome&)>)>;
  struct Call {
    Arguments arguments;
    std::function<void(const Ledger::Outcome&)> done;
  };
  std::vector<Call> calls;

  Runner runner() {
    return [this](Arguments arguments, const QObject*, std::function<void(const Ledger::Outcome&)> done) {
      calls.push_back({std::move(arguments), std::move(done)});
    };
  }
  void answer(std::size_t call, std::string output) { calls.at(call).done({std::move(output), nullptr}); }
  void fail(std::size_t call, const std::string& message) {
    calls.at(call).done({{}, std::make_exception_ptr(Ledger::CommandError(message))});
  }
};

}  // namespace pendrel::test
