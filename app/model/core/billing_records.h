// Price, subscription and billing records of the snapshot. Money amounts stay decimal texts.
#pragma once

#include <cstdint>
#include <optional>
#include <string>
#include <string_view>
#include <vector>

#include "app/model/core/activity_records.h"
#include "app/model/core/decoding.h"

namespace pendrel {

// One provider and model seen in the usage entries, with its manual prices
// per million tokens in cents of the snapshot's currency.
struct ModelPrice {
  std::string provider{};
  std::string model{};
  std::optional<Tokens> prices{};
  std::optional<std::string> openrouterModel{};

  // "provider:model", the model's own separators kept.
  std::string id() const { return provider + ":" + model; }
};

struct Subscription {
  std::string name{};
  std::string monthly{};
  std::optional<std::string> provider{};

  const std::string& id() const { return name; }
};

struct Subscriptions {
  std::vector<Subscription> plans{};
  std::string monthlyTotal{};
};

// A colour ("#" and six hexadecimal digits) and icon path chosen for a client or a project.
struct Appearance {
  std::string scope{};
  std::string name{};
  std::optional<std::string> color{};
  std::optional<std::string> icon{};
};

// The billed amounts of the period.
struct BillingSummary {
  // One charge: "you", "agent_time" or "agent_usage".
  struct Line {
    std::string item{};
    std::optional<std::string> hours{};
    std::optional<std::string> rate{};
    std::optional<std::string> apiUsd{};
    std::optional<std::string> markup{};
    std::optional<std::int64_t> tokensWithoutApiPrice{};
    std::optional<std::string> amount{};

    const std::string& id() const { return item; }
  };
  struct ProjectBill {
    std::string project{};
    std::string agentMode{};
    std::vector<Line> lines{};
    std::string subtotal{};

    const std::string& id() const { return project; }
  };
  struct ClientBill {
    std::optional<std::string> client{};
    std::vector<ProjectBill> projects{};
    std::optional<std::string> monthlyCap{};
    std::optional<std::string> capReduction{};
    std::string total{};

    // The client, or the empty text for work without one.
    std::string id() const { return client.value_or(""); }
  };

  std::string currency{};
  std::optional<std::string> usdExchangeRate{};
  bool needsExchangeRate = false;
  bool missingHumanRate = false;
  std::vector<ClientBill> clients{};
  std::string total{};
};

// The stored terms of one client or project; every field may be absent.
struct BillingTerms {
  std::optional<std::string> name{};
  std::optional<std::string> humanRate{};
  std::optional<std::string> agentMode{};
  std::optional<std::string> agentRate{};
  std::optional<std::string> usageMarkup{};
  std::optional<std::string> monthlyCap{};

  // The terms with every field absent.
  static const BillingTerms empty;
};

struct BillingTermsListing {
  std::vector<BillingTerms> clients{};
  std::vector<BillingTerms> projects{};
  std::optional<std::string> usdExchangeRate{};

  // The first terms of that exact name (case-sensitive); nothing when none has it.
  std::optional<BillingTerms> client(std::string_view name) const;
  std::optional<BillingTerms> project(std::string_view name) const;
};

void read(const Decoding::Value& value, ModelPrice& out);
void read(const Decoding::Value& value, Subscription& out);
void read(const Decoding::Value& value, Subscriptions& out);
void read(const Decoding::Value& value, Appearance& out);
void read(const Decoding::Value& value, BillingSummary::Line& out);
void read(const Decoding::Value& value, BillingSummary::ProjectBill& out);
void read(const Decoding::Value& value, BillingSummary::ClientBill& out);
void read(const Decoding::Value& value, BillingSummary& out);
void read(const Decoding::Value& value, BillingTerms& out);
void read(const Decoding::Value& value, BillingTermsListing& out);

}  // namespace pendrel
