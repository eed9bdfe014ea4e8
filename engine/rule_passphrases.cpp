#include "engine/rule_passphrases.h"

#include <algorithm>
#include <cmath>
#include <deque>
#include <map>
#include <optional>
#include <tuple>
#include <unordered_map>

#include "engine/rule_count.h"
#include "engine/rule_states.h"
#include "engine/wide_count.h"

namespace morvane {
namespace {

// Counting refuses rather than takes long: at most this many states in a
// layer, and this many moves between them in all.
constexpr size_t kMostStates = size_t{1} << 20;
constexpr uint64_t kMostSteps = uint64_t{40} << 20;

constexpr const char* kCaseWords[] = {"lower case", "Title case", "UPPER case", "random case"};

std::string Words(int k) { return std::to_string(k) + (k == 1 ? " word" : " words"); }
std::string Digits(int n) { return std::to_string(n) + (n == 1 ? " digit" : " digits"); }

// One text a token can stand as, in the rule's characters, with the key of
// the lines its characters serve.
struct Token {
    std::vector<int> characters;  // indices into the rule's alphabet
    int lines_key = 0;
};

// What tokens do from one runs state: their length, the lines they serve,
// the runs after them, and how many of them do it.
struct Effect {
    int length = 0, lines_key = 0, runs = 0;
    uint64_t tokens = 0;
};

std::string Quoted(const Text& text) { return "\"" + ToUtf8(text) + "\""; }

// Counts the passphrases a rule accepts, token by token: a state is how
// many words and digits are placed, the length so far, the lines served and
// the runs at the end. Runs that nothing which can follow would carry on are
// the start's, so that states meet.
class PassphraseCounter {
public:
    PassphraseCounter(const PassphraseRule& rule, const std::vector<Text>& words, const PassphraseOptions& options)
        : rule_(rule), options_(options), states_(rule.rule) {
        std::fill(std::begin(index_), std::end(index_), -1);
        for (int i = 0; i < states_.characters(); ++i) index_[static_cast<unsigned char>(states_.alphabet()[i])] = i;
        for (const Text& word : words) {
            const Text forms[] = {LowerCase(word), TitleCase(word), UpperCase(word)};
            switch (options.word_case) {
                case WordCase::kLower: Add(kWord, forms[0]); break;
                case WordCase::kTitle: Add(kWord, forms[1]); break;
                case WordCase::kUpper: Add(kWord, forms[2]); break;
                case WordCase::kRandom:
                    Add(kWord, forms[0]);
                    if (forms[1] != forms[0]) Add(kWord, forms[1]);
                    if (forms[2] != forms[0] && forms[2] != forms[1]) Add(kWord, forms[2]);
                    break;
            }
        }
        for (char32_t digit = U'0'; digit <= U'9'; ++digit) Add(kDigit, Text(1, digit));
        if (options.separators.empty()) Add(kSeparator, options.separator);
        for (char32_t c : DistinctSeparators(options.separators)) Add(kSeparator, Text(1, c));
        for (const Token& t : tokens_[kSeparator]) AddFirst(kSeparatorFollows, t);
        for (const Token& t : tokens_[kWord]) AddFirst(kTokenFollows, t);
        if (options.digits > 0)
            for (const Token& t : tokens_[kDigit]) AddFirst(kTokenFollows, t);
    }

    // The passphrases the rule takes, or none when the states to count
    // them would be too many.
    std::optional<WideCount> Count() {
        if (!Why().empty()) return WideCount{};  // the tokens alone keep every passphrase out
        const int words = options_.words, digits = options_.digits, tokens = words + digits;
        width_ = WidthFor();
        Layer layer(width_);
        uint64_t one[kWideLimbs] = {1};
        layer.Add(Key({}), one, 1);
        steps_ = 0;
        for (int t = 0; t < tokens; ++t) {
            Layer placed(width_);
            if (t > 0) {
                Step(layer, kSeparator, kTokenFollows, 0, 0, 0, placed);
                std::swap(layer, placed);
                placed = Layer(width_);
            }
            const Following next = t + 1 == tokens ? kNothingFollows : kSeparatorFollows;
            Step(layer, kWord, next, 1, 0, words, placed);
            if (digits > 0) Step(layer, kDigit, next, 0, 1, digits, placed);
            if (placed.keys.size() > kMostStates || steps_ > kMostSteps) return std::nullopt;
            layer = std::move(placed);
        }
        WideCount total;
        for (size_t i = 0; i < layer.keys.size(); ++i) {
            const State s = Unpack(layer.keys[i]);
            if (s.length < rule_.shortest || !states_.Complete(s.lines)) continue;
            WideCount count;
            std::copy_n(layer.At(i), width_, count.limbs.begin());
            total.Add(count);
        }
        return total;
    }

    // Why no passphrase of the recipe can keep the rule, where the tokens
    // alone tell; empty when they do not.
    std::string Why() const {
        const int words = options_.words, tokens = words + options_.digits;
        if (tokens_[kWord].empty())
            return "the rule allows no word of the list in " +
                   std::string(kCaseWords[static_cast<int>(options_.word_case)]);
        if (options_.digits > 0 && tokens_[kDigit].empty()) return "the rule allows no digit";
        if (tokens > 1 && tokens_[kSeparator].empty())
            return options_.separators.empty() ? "the rule does not allow the separator " + Quoted(options_.separator)
                                               : "the rule allows none of the separators " + Quoted(options_.separators);
        const auto [shortest_word, longest_word] = LengthsOf(kWord);
        const auto [shortest_gap, longest_gap] = tokens > 1 ? LengthsOf(kSeparator) : std::pair{0, 0};
        const int shortest = words * shortest_word + options_.digits + (tokens - 1) * shortest_gap;
        const int longest = words * longest_word + options_.digits + (tokens - 1) * longest_gap;
        const std::string recipe = "passphrase of " + std::to_string(words) + (words == 1 ? " word" : " words");
        if (shortest > rule_.longest)
            return "the shortest " + recipe + " has " + std::to_string(shortest) + " characters, and the rule allows at most " +
                   std::to_string(rule_.longest);
        if (longest < rule_.shortest)
            return "the longest " + recipe + " has " + std::to_string(longest) + " characters, and the rule asks for at least " +
                   std::to_string(rule_.shortest);
        for (size_t line = 0; line < rule_.rule.required.size(); ++line)
            if (!Serves(line))
                return "no passphrase of the recipe holds a character for \"required: " + rule_.rule.required_texts[line] + "\"";
        return {};
    }

    // Whether a token the recipe places holds a character of the line.
    bool Serves(size_t line) const {
        const int tokens = options_.words + options_.digits;
        for (int kind = 0; kind < kKinds; ++kind) {
            if ((kind == kDigit && options_.digits == 0) || (kind == kSeparator && tokens == 1)) continue;
            for (const Token& token : tokens_[kind])
                if (std::any_of(token.characters.begin(), token.characters.end(), [&](int c) {
                        return rule_.rule.required[line].test(static_cast<unsigned char>(states_.alphabet()[c]));
                    }))
                    return true;
        }
        return false;
    }
    bool AllowsSeparator() const { return !tokens_[kSeparator].empty(); }
    bool AllowsWords() const { return !tokens_[kWord].empty(); }

private:
    enum Kind { kWord, kDigit, kSeparator, kKinds };
    enum Following { kNothingFollows, kSeparatorFollows, kTokenFollows, kFollowings };
    struct State {
        int words = 0, digits = 0, length = 0, lines = 0, runs = 0;
    };
    static uint64_t Key(const State& s) {
        return (((static_cast<uint64_t>(s.words) << 8 | static_cast<uint64_t>(s.digits)) << 8 |
                 static_cast<uint64_t>(s.length)) << 20 | static_cast<uint64_t>(s.lines)) << 20 | static_cast<uint64_t>(s.runs);
    }
    static State Unpack(uint64_t key) {
        constexpr uint64_t k20 = (1u << 20) - 1;
        return {static_cast<int>(key >> 56), static_cast<int>(key >> 48 & 0xFF), static_cast<int>(key >> 40 & 0xFF),
                static_cast<int>(key >> 20 & k20), static_cast<int>(key & k20)};
    }

    void Add(Kind kind, const Text& text) {
        Token token;
        std::vector<uint32_t> lines;
        for (char32_t c : text) {
            if (c >= 128 || index_[c] < 0) return;  // a character the rule does not allow
            token.characters.push_back(index_[c]);
            if (const uint32_t served = LinesServedBy(rule_.rule, static_cast<int>(c))) lines.push_back(served);
        }
        if (token.characters.empty()) return;
        std::sort(lines.begin(), lines.end());
        const auto [found, added] = key_ids_.try_emplace(lines, static_cast<int>(key_characters_.size()));
        if (added) key_characters_.push_back(token.characters);
        token.lines_key = found->second;
        tokens_[kind].push_back(std::move(token));
    }

    void AddFirst(Following following, const Token& token) {
        std::vector<int>& firsts = followers_[following];
        if (std::find(firsts.begin(), firsts.end(), token.characters.front()) == firsts.end())
            firsts.push_back(token.characters.front());
    }

    std::pair<int, int> LengthsOf(Kind kind) const {
        int shortest = INT32_MAX, longest = 0;
        for (const Token& token : tokens_[kind]) {
            shortest = std::min(shortest, static_cast<int>(token.characters.size()));
            longest = std::max(longest, static_cast<int>(token.characters.size()));
        }
        return {shortest, longest};
    }

    // The runs after a token, or the start's when nothing that can follow
    // carries them on.
    int Settled(int runs, Following following) const {
        for (int c : followers_[following])
            if (states_.RunsAfter(runs, c) != states_.FreshRuns(c)) return runs;
        return 0;
    }

    const std::vector<Effect>& EffectsOf(Kind kind, int runs, Following following) {
        std::vector<int>& known = effect_index_[kind][following];
        if (known.size() <= static_cast<size_t>(runs)) known.resize(static_cast<size_t>(runs) + 1, -1);
        if (known[static_cast<size_t>(runs)] >= 0) return effects_[static_cast<size_t>(known[static_cast<size_t>(runs)])];
        known[static_cast<size_t>(runs)] = static_cast<int>(effects_.size());
        std::vector<Effect>& found = effects_.emplace_back();
        std::map<std::tuple<int, int, int>, uint64_t> grouped;
        for (const Token& token : tokens_[kind]) {
            int after = runs;
            for (int c : token.characters)
                if ((after = states_.RunsAfter(after, c)) < 0) break;
            if (after >= 0)
                ++grouped[{static_cast<int>(token.characters.size()), token.lines_key, Settled(after, following)}];
        }
        for (const auto& [effect, tokens] : grouped)
            found.push_back({std::get<0>(effect), std::get<1>(effect), std::get<2>(effect), tokens});
        return found;
    }

    int LinesAfter(int lines, int key) {
        const size_t keys = key_characters_.size(), at = static_cast<size_t>(lines) * keys + static_cast<size_t>(key);
        if (lines_after_.size() <= at) lines_after_.resize((static_cast<size_t>(lines) + 1) * keys, -1);
        int& after = lines_after_[at];
        if (after < 0) {
            after = lines;
            for (int c : key_characters_[static_cast<size_t>(key)]) after = states_.LinesAfter(after, c);
        }
        return after;
    }

    // The counts of one layer of states, `width` limbs each, wide enough
    // for every passphrase of the recipe.
    struct Layer {
        explicit Layer(int width) : width(width) {}
        int width;
        std::unordered_map<uint64_t, uint32_t> index;
        std::vector<uint64_t> keys, limbs;
        uint64_t* At(size_t i) { return limbs.data() + i * static_cast<size_t>(width); }
        // Adds `count` times `factor` to the state's count.
        void Add(uint64_t key, const uint64_t* count, uint64_t factor) {
            const auto [found, added] = index.try_emplace(key, static_cast<uint32_t>(keys.size()));
            if (added) {
                keys.push_back(key);
                limbs.resize(limbs.size() + static_cast<size_t>(width), 0);
            }
            uint64_t* sum = At(found->second);
            unsigned __int128 carry = 0;
            for (int i = 0; i < width; ++i) {
                carry += static_cast<unsigned __int128>(count[i]) * factor + sum[i];
                sum[i] = static_cast<uint64_t>(carry);
                carry >>= 64;
            }
        }
    };

    // Limbs enough for every row of tokens the recipe can write.
    int WidthFor() const {
        const int k = options_.words, n = options_.digits;
        const auto log2_of = [](size_t x) { return x > 1 ? std::log2(static_cast<double>(x)) : 0.0; };
        double bits = std::lgamma(k + n + 1.0) / std::log(2.0) - std::lgamma(k + 1.0) / std::log(2.0) -
                      std::lgamma(n + 1.0) / std::log(2.0);
        bits += n * log2_of(tokens_[kDigit].size()) + k * log2_of(tokens_[kWord].size()) +
                (k + n - 1) * log2_of(tokens_[kSeparator].size());
        return std::min(kWideLimbs, static_cast<int>(bits / 64) + 2);
    }

    // Places one token of `kind` after every state of `from`, where there
    // is room for it, into `to`.
    void Step(Layer& from, Kind kind, Following following, int words, int digits, int most, Layer& to) {
        for (size_t i = 0; i < from.keys.size(); ++i) {
            const State s = Unpack(from.keys[i]);
            if ((words && s.words >= most) || (digits && s.digits >= most)) continue;
            for (const Effect& effect : EffectsOf(kind, s.runs, following)) {
                if (s.length + effect.length > rule_.longest) continue;
                const State next{s.words + words, s.digits + digits, s.length + effect.length,
                                 LinesAfter(s.lines, effect.lines_key), effect.runs};
                to.Add(Key(next), from.At(i), effect.tokens);
                ++steps_;
            }
        }
    }

    const PassphraseRule& rule_;
    PassphraseOptions options_;
    RuleStates states_;
    int index_[128];  // of each ASCII character in the alphabet, -1 when not allowed
    std::vector<Token> tokens_[kKinds];
    std::vector<int> followers_[kFollowings];
    std::map<std::vector<uint32_t>, int> key_ids_;
    std::vector<std::vector<int>> key_characters_;  // a token's characters for each key
    std::vector<int> lines_after_;  // by lines state and key, -1 until met
    std::deque<std::vector<Effect>> effects_;
    std::vector<int> effect_index_[kKinds][kFollowings];  // into effects_ by runs state, -1 until met
    int width_ = kWideLimbs;
    uint64_t steps_ = 0;
};

std::optional<OutputCount> CountOf(const std::optional<WideCount>& count) {
    if (!count) return std::nullopt;
    const BigCount big = count->ToBig();
    const auto exact = big.ToUint64();
    return exact && *exact < OutputCount::kMany ? OutputCount::Of(*exact) : OutputCount::FromBits(big.Log2());
}

// Whether the rule takes enough of the recipe's passphrases to draw them.
bool Enough(const std::optional<OutputCount>& accepted, const std::vector<Text>& words, const PassphraseOptions& options) {
    if (!accepted || accepted->capped == 0) return false;
    return accepted->bits >= CountPassphrases(words, options).bits - std::log2(kMostDrawsPerPassphrase);
}

// A separator the rule allows that is no letter or digit: one of the line's
// when given, else one of the usual ones; none when there is none.
char32_t SeparatorFor(const PasswordRule& rule, const RuleCharacters* line = nullptr) {
    for (char32_t c : line ? Text() : Text(U"-._!#%+="))
        if (rule.allowed.test(c)) return c;
    for (char32_t c = U'!'; line && c <= U'~'; ++c)
        if (line->test(c) && rule.allowed.test(c) && !std::isalnum(static_cast<int>(c))) return c;
    return 0;
}

// Whether the separators of the recipe write a character of the line.
bool SeparatorsServe(const PassphraseRule& rule, const PassphraseOptions& options, const RuleCharacters& line) {
    const Text& written = options.separators.empty() ? options.separator : options.separators;
    return std::any_of(written.begin(), written.end(),
                       [&](char32_t c) { return c < 128 && line.test(c) && rule.rule.allowed.test(c); });
}

// Puts a separator in the recipe: in place of the one, or beside it where
// the one serves a required line, or beside the set's.
void AddSeparator(const PassphraseRule& rule, PassphraseOptions& options, char32_t c, std::vector<std::string>& said) {
    const Text& one = options.separator;
    const bool one_serves = options.separators.empty() && one.size() == 1 &&
                            std::any_of(rule.rule.required.begin(), rule.rule.required.end(),
                                        [&](const RuleCharacters& line) { return SeparatorsServe(rule, options, line); });
    if (options.separators.empty() && !one_serves) {
        options.separator = Text(1, c);
        said.push_back("the separator " + Quoted(options.separator));
        return;
    }
    if (options.separators.empty()) options.separators = one;
    options.separators += c;
    said.push_back("the separators " + Quoted(options.separators));
}

// The recipe changed so that each required line has a token to serve it
// and the separator and digits are allowed: a case for letters, a digit
// for digits, a separator for the rest. What is said names each change.
PassphraseOptions Served(const PassphraseRule& rule, const PassphraseOptions& options, const PassphraseCounter& counter,
                         std::vector<std::string>& said) {
    PassphraseOptions served = options;
    const std::vector<RuleCharacters>& required = rule.rule.required;
    const auto holds = [&](const RuleCharacters& line, char32_t from, char32_t to) {
        for (char32_t c = from; c <= to; ++c)
            if (line.test(c) && rule.rule.allowed.test(c)) return true;
        return false;
    };
    const auto allows = [&](char32_t from, char32_t to) { return holds(RuleCharacters().set(), from, to); };
    const auto letters = [&](const RuleCharacters& line) { return holds(line, U'A', U'Z') || holds(line, U'a', U'z'); };
    const auto serves_now = [&](size_t line) {
        return counter.Serves(line) || SeparatorsServe(rule, served, required[line]) ||
               (served.word_case != options.word_case && letters(required[line])) ||
               (served.digits > options.digits && holds(required[line], U'0', U'9'));
    };
    if (options.digits > 0 && !allows(U'0', U'9')) {
        served.digits = 0;
        said.emplace_back("no digits");
    }
    if (!counter.AllowsWords()) {  // the case of the letters the rule allows
        const WordCase allowed = allows(U'a', U'z') ? WordCase::kLower : WordCase::kUpper;
        if (allowed != options.word_case) {
            served.word_case = allowed;
            said.emplace_back(kCaseWords[static_cast<int>(allowed)]);
        }
    }
    if (!counter.AllowsSeparator() && served.words + served.digits > 1) {
        // One that serves a line the recipe leaves out, where there is one.
        served.separators.clear();
        served.separator.clear();
        char32_t c = 0;
        for (size_t line = 0; line < required.size() && !c; ++line)
            if (!serves_now(line)) c = SeparatorFor(rule.rule, &required[line]);
        if (!c) c = SeparatorFor(rule.rule);
        if (c) {
            served.separator = Text(1, c);
            said.push_back("the separator " + Quoted(served.separator));
        } else {  // digits, where no sign is allowed
            for (char32_t d = U'0'; d <= U'9'; ++d)
                if (rule.rule.allowed.test(d)) served.separators += d;
            if (served.separators.empty()) served.separator = options.separator;
            else said.push_back("the separators " + Quoted(served.separators));
        }
    }
    for (size_t line = 0; line < required.size(); ++line) {
        if (serves_now(line)) continue;
        if (letters(required[line]) && served.word_case != WordCase::kTitle && served.word_case != WordCase::kRandom) {
            served.word_case = WordCase::kTitle;
            said.emplace_back("Title case");
        } else if (holds(required[line], U'0', U'9') && served.digits == options.digits &&
                   served.digits < kMostPassphraseDigits) {
            said.push_back(Digits(++served.digits));
        } else if (const char32_t c = SeparatorFor(rule.rule, &required[line])) {
            AddSeparator(rule, served, c, said);
        }
    }
    return served;
}

// Other numbers of words, the nearest first: one fewer, one more, then
// fewer down to one, then up to eight more.
std::vector<int> WordCounts(int words) {
    std::vector<int> counts;
    const auto add = [&](int k) {
        if (k >= kFewestPassphraseWords && k <= kMostPassphraseWords) counts.push_back(k);
    };
    add(words - 1);
    add(words + 1);
    for (int k = words - 2; k >= kFewestPassphraseWords; --k) add(k);
    for (int k = words + 2; k <= words + 8; ++k) add(k);
    return counts;
}

// Changes of one option, the smallest first.
std::vector<std::pair<PassphraseOptions, std::string>> Changes(const PassphraseOptions& options) {
    std::vector<std::pair<PassphraseOptions, std::string>> changes;
    for (const int k : WordCounts(options.words)) {
        if (changes.size() == 2) break;  // one fewer and one more come first
        PassphraseOptions changed = options;
        changed.words = k;
        changes.emplace_back(changed, Words(k));
    }
    if (options.digits < kMostPassphraseDigits) {
        PassphraseOptions changed = options;
        ++changed.digits;
        changes.emplace_back(changed, Digits(changed.digits));
    }
    for (int c = 0; c < 4; ++c) {
        if (static_cast<WordCase>(c) == options.word_case) continue;
        PassphraseOptions changed = options;
        changed.word_case = static_cast<WordCase>(c);
        changes.emplace_back(changed, kCaseWords[c]);
    }
    for (const int k : WordCounts(options.words)) {
        if (k == options.words - 1 || k == options.words + 1) continue;
        PassphraseOptions changed = options;
        changed.words = k;
        changes.emplace_back(changed, Words(k));
    }
    return changes;
}

}  // namespace

std::optional<OutputCount> CountRulePassphrases(const PassphraseRule& rule, const std::vector<Text>& words,
                                                const PassphraseOptions& options) {
    return CountOf(PassphraseCounter(rule, words, options).Count());
}

std::string RulePassphraseProblem(const PassphraseRule& rule, const std::vector<Text>& words,
                                  const PassphraseOptions& options, OutputCount& accepted) {
    PassphraseCounter counter(rule, words, options);
    const std::optional<OutputCount> counted = CountOf(counter.Count());
    if (!counted)
        return "the rule's lines and limits are too intricate to count over passphrases of so many words and digits; "
               "fewer make it simpler";
    accepted = *counted;
    if (Enough(accepted, words, options)) return {};
    std::string why = counter.Why();
    if (why.empty() && accepted.capped == 0) why = "no passphrase of the recipe keeps the rule";
    if (why.empty()) {
        const double share = CountPassphrases(words, options).bits - accepted.bits;
        why = "the rule takes only 1 in " + std::to_string(static_cast<long long>(std::exp2(share))) +
              " passphrases of the recipe, too few to draw";
    }
    // First what serves the rule's lines, with the words it may take; else
    // one option changed.
    std::vector<std::string> said;
    const PassphraseOptions served = Served(rule, options, counter, said);
    if (!said.empty()) {
        std::string changes;
        for (size_t i = 0; i < said.size(); ++i) changes += (i == 0 ? "" : i + 1 == said.size() ? " and " : ", ") + said[i];
        if (Enough(CountRulePassphrases(rule, words, served), words, served))
            return why + ": " + changes + " would do";
        for (const int k : WordCounts(served.words)) {
            PassphraseOptions changed = served;
            changed.words = k;
            if (Enough(CountRulePassphrases(rule, words, changed), words, changed))
                return why + ": " + changes + " and " + Words(k) + " would do";
        }
    }
    for (const auto& [changed, change] : Changes(options))
        if (Enough(CountRulePassphrases(rule, words, changed), words, changed))
            return why + ": " + change + " would do";
    return why;
}

bool AcceptsPassphrase(const PassphraseRule& rule, std::string_view passphrase) {
    if (passphrase.size() < static_cast<size_t>(rule.shortest) || passphrase.size() > static_cast<size_t>(rule.longest))
        return false;
    if (std::any_of(passphrase.begin(), passphrase.end(), [](char c) { return static_cast<unsigned char>(c) >= 128; }))
        return false;
    return KeepsRule(rule.rule, passphrase);
}

}  // namespace morvane
