// overviewPage: the summary of the shown period, from the week strip to the recent activity.
#pragma once

class QWidget;

namespace pendrel {

class Dashboard;
struct OpenRouterAccount;
struct Snapshot;
struct Summary;

// The week strip (this or last week only), the summary sentence, the three
// figure tiles, provider usage, OpenRouter activity, agents, billing and the
// first 12 activities; each block only when it has something to show.
QWidget* overviewPage(Dashboard& dashboard, const Snapshot& snapshot);

// The Agents block: codex, claude and the other agents' usage rows, and the manual-rate estimate.
QWidget* agentsSection(const Summary& totals, const Snapshot& snapshot);

// The OpenRouter block; "Usage by model" keeps its open state in the window while the page stays.
QWidget* openRouterActivity(Dashboard& dashboard, const OpenRouterAccount& account);

}  // namespace pendrel
