#pragma once
// Passphrases that a site's rule accepts: those of the recipe whose length
// lies in the rule's range, whose characters it allows, that give each
// required line a character of its own and keep its limits on runs. They
// are counted exactly, token by token; they are drawn whole from the recipe
// until the rule takes one, which leaves every accepted passphrase as likely
// as any other.
#include <optional>
#include <string>
#include <string_view>
#include <vector>

#include "engine/output_count.h"
#include "engine/passphrase_maker.h"
#include "engine/password_rule.h"

namespace morvane {

// The rule with the range of lengths it takes.
struct PassphraseRule {
    PasswordRule rule;
    int shortest = 0, longest = 0;
};

// A rule must take at least one passphrase in this many drawn, so that
// drawing until it takes one stays quick.
inline constexpr double kMostDrawsPerPassphrase = 10'000;

// How many different passphrases of the recipe the rule accepts; none when
// counting them would take too long.
std::optional<OutputCount> CountRulePassphrases(const PassphraseRule& rule, const std::vector<Text>& words,
                                                const PassphraseOptions& options);

// Why the rule takes too few passphrases of the recipe to draw them, with
// the least change to the recipe that would do; empty when it takes enough,
// and then `accepted` holds how many it takes.
std::string RulePassphraseProblem(const PassphraseRule& rule, const std::vector<Text>& words,
                                  const PassphraseOptions& options, OutputCount& accepted);

// Whether the rule accepts one passphrase, written in UTF-8.
bool AcceptsPassphrase(const PassphraseRule& rule, std::string_view passphrase);

}  // namespace morvane
