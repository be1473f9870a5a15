// WelcomeForm: the first-run screen's steps and its first-project form: the client chosen, the rate check and the command.
#pragma once

#include <optional>
#include <string>
#include <string_view>
#include <vector>

namespace pendrel {

// The screen's three steps; the number shown is the value plus 1.
enum class WelcomeStep { welcome = 0, permissions = 1, project = 2 };

// What the user typed into the project step, with what the shown snapshot
// says of the ledger: its self client and currency, or nothing while no
// snapshot is loaded.
struct WelcomeForm {
  std::string name;
  std::string client;
  std::string rate;
  bool hasSnapshot = false;
  std::optional<std::string> snapshotSelfClient;
  std::optional<std::string> snapshotCurrency;
};

namespace WelcomeForms {

// The step of a raw value; nothing from 3 on or below 0.
std::optional<WelcomeStep> step(int raw);
// "N of 3", and the spoken "Step N of 3".
std::string stepCount(WelcomeStep step);
std::string stepCountAccessible(WelcomeStep step);

// The snapshot's self client, else "Me".
std::string selfClient(const WelcomeForm& form);
// The client typed, trimmed; the self client when that is empty.
std::string chosenClient(const WelcomeForm& form);
// Whether the project is billable: its client is another than the self
// client, compared exactly, case and all.
bool billable(const WelcomeForm& form);
// A rate that the form would refuse: typed for another client and not an
// amount with at most two decimals. A blank rate is fine.
bool invalidRate(const WelcomeForm& form);
// Whether "Start tracking" can be pressed: not with an invalid rate, and not
// with a name while no snapshot is loaded. An empty name only closes.
bool canStart(const WelcomeForm& form);
// The rate field shows only for another client than the self client.
bool showsRate(const WelcomeForm& form);
// The rate field's placeholder: the currency (else "EUR") and " per hour".
std::string ratePlaceholder(const WelcomeForm& form);
// The line under the fields while there is no failure to show: the hint
// while the rate is invalid, else nothing.
std::optional<std::string> rateHint(const WelcomeForm& form);

// The "project add" vector of the form, options first, the name last after
// "--"; nothing when the name is blank or the rate is invalid.
std::optional<std::vector<std::string>> arguments(const WelcomeForm& form);

}  // namespace WelcomeForms

}  // namespace pendrel
