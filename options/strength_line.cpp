/*
 * Builds the strength line: a text, a level and, below Good, advice on the least change that
 * reaches Good. DescribeStrength builds a Generator from a copy of the settings and turns each
 * refusal into a "no password can be made" line. It then reports passphrases, pronounceable
 * passwords or character passwords, each from the generator's bits. Each advice helper tries
 * larger values one at a time, up to its limit, until the bits reach Good.
 */
#include "options/strength_line.h"

#include <charconv>

#include "engine/generator.h"
#include "engine/passphrase_maker.h"
#include "engine/word_list_file.h"
#include "engine/strength.h"

namespace morvane {
namespace {

// The rule that makes the outputs, first in the strength's parentheses.
std::string RuleNamed(const GenerationSettings& settings) {
    // Empty when no rule applies. A typed rule or an unknown site's default has an empty `site`,
    // so it reads "the rule, ", as in "(the rule, 94 characters, 20 long)".
    if (!settings.site_rules()) return {};
    return settings.site.empty() ? "the rule, " : settings.site + "'s rule, ";
}

// One decimal with a point, whatever the locale.
std::string OneDecimal(double value) {
    // std::to_chars with fixed format and precision 1 ignores the locale, so 96.68 becomes "96.7"
    // with a point everywhere. If the value does not fit the buffer, "?" is shown.
    char buffer[32];
    auto [end, error] = std::to_chars(buffer, buffer + sizeof buffer, value, std::chars_format::fixed, 1);
    return error == std::errc() ? std::string(buffer, end) : "?";
}

// Derives the level from the same word the line prints, so word and level cannot disagree. Any
// word other than the three named counts as Excellent.
StrengthLevel LevelOf(double bits) {
    std::string word = StrengthWord(bits);
    if (word == "Poor") return StrengthLevel::kPoor;
    if (word == "Weak") return StrengthLevel::kWeak;
    if (word == "Good") return StrengthLevel::kGood;
    return StrengthLevel::kExcellent;
}

// Compares by the enumerators' declared order.
bool GoodEnough(double bits) { return LevelOf(bits) >= StrengthLevel::kGood; }

// The fewest groups that make pronounceable passwords Good.
std::string GroupsAdvice(GenerationSettings more) {
    for (++more.groups; more.groups <= kMostGroups; ++more.groups)
        if (GoodEnough(Generator(more).BitsOf(0))) return std::to_string(more.groups) + " groups make it Good";
    return {};
}

// The fewest words that make passphrases Good, weighed on the list read
// once.
std::string PassphraseAdvice(const GenerationSettings& settings) {
    // A word list that fails to load gives no advice, and its problem text is dropped.
    std::string problem;
    const auto list = LoadPassphraseWords(settings, problem);
    if (!list) return {};
    // Under a rule the bits depend on what the rule lets through, so a full Generator is built for
    // each word count. The search stops at the first count the generator cannot make.
    if (settings.site_rules()) {  // the rule's count, while the rule takes more words
        GenerationSettings more = settings;
        for (more.passphrase.words = settings.passphrase.words + 1; more.passphrase.words <= kMostPassphraseWords;
             ++more.passphrase.words) {
            const Generator generator(more);
            if (!generator.ready()) break;
            if (GoodEnough(generator.BitsOf(0))) return std::to_string(more.passphrase.words) + " words make it Good";
        }
        return {};
    }
    // Without a rule, only the passphrase options change, and the bits are weighed against the
    // list loaded once above rather than reloading it per count.
    PassphraseOptions more = settings.passphrase;
    for (more.words = settings.passphrase.words + 1; more.words <= kMostPassphraseWords; ++more.words)
        if (GoodEnough(PassphraseBits(*list, more))) return std::to_string(more.words) + " words make it Good";
    return {};
}

// The shortest length that makes passwords of the pool Good.
std::string LengthAdvice(const GenerationSettings& settings, const Generator& generator, int shortest) {
    // Tries each length above the current shortest. With variable lengths the advice is phrased as
    // a Min Length, since that end decides the level. When even kLongestLength falls short, it
    // points to the strong profile.
    for (int length = shortest + 1; length <= kLongestLength; ++length) {
        if (!GoodEnough(generator.BitsOf(static_cast<size_t>(length)))) continue;
        const std::string n = std::to_string(length);
        return settings.variable_length ? "a Min Length of " + n + " makes it Good" : n + " characters make it Good";
    }
    return "Profiles > strong makes it Good";
}

}  // namespace

// kNone marks a line with no password behind it, distinct from every strength level.
StrengthLine NoPasswordLine(const std::string& why) {
    return {"Strength: no password can be made: " + why, StrengthLevel::kNone};
}

StrengthLine DescribeStrength(const GenerationSettings& settings) {
    GenerationSettings one = settings;
    one.unique = false;  // the strength of one output does not hang on the count
    const Generator generator(one);
    switch (generator.refusal()) {
        case GeneratorRefusal::kNone: break;
        case GeneratorRefusal::kWordListRefused:
        case GeneratorRefusal::kRuleRefused:
        case GeneratorRefusal::kEachTypeImpossible:
        // These refusals carry their own text from the generator; the three below are worded here.
        case GeneratorRefusal::kNothingToSay: return NoPasswordLine(generator.problem());
        case GeneratorRefusal::kEmptiedByExclusion: return NoPasswordLine("the exclusions leave no character.");
        case GeneratorRefusal::kPoolTooLarge: return NoPasswordLine("more than 32767 characters to draw from.");
        case GeneratorRefusal::kNothingToDrawFrom: return NoPasswordLine("there is no character to draw from.");
        case GeneratorRefusal::kTooFewPossible: break;  // the count is not weighed here
    }
    if (settings.makes_passphrases()) {
        const double bits = generator.BitsOf(0);
        // E.g. "Strength: 83.7 bits per passphrase (<site>'s rule, 7772 words, 6 drawn, 1 digit):
        // Good". Here word_count() is the list's size and passphrase.words the number drawn.
        std::string text = "Strength: " + OneDecimal(bits) + " bits per passphrase (" + RuleNamed(settings) +
                           std::to_string(generator.word_count()) + " words, " +
                           std::to_string(settings.passphrase.words) + " drawn";
        if (const int digits = settings.passphrase.digits; digits > 0)
            text += ", " + std::to_string(digits) + (digits == 1 ? " digit" : " digits");
        // Repeated separators count once, and no clause is added when the list is empty.
        if (const size_t separators = DistinctSeparators(settings.passphrase.separators).size(); separators > 0)
            text += ", " + std::to_string(separators) + (separators == 1 ? " separator" : " separators");
        const StrengthLevel level = LevelOf(bits);
        // Advice is weighed only below Good, and from the caller's settings, not the copy with
        // unique turned off.
        return {text + "): " + StrengthWord(bits), level, level < StrengthLevel::kGood ? PassphraseAdvice(settings) : ""};
    }
    if (settings.pronounceable()) {
        const double bits = generator.BitsOf(0);
        const StrengthLevel level = LevelOf(bits);
        return {"Strength: " + OneDecimal(bits) + " bits per password (pronounceable, " + std::to_string(settings.groups) +
                    (settings.groups == 1 ? " group" : " groups") + " of 6 letters): " + StrengthWord(bits),
                level, level < StrengthLevel::kGood ? GroupsAdvice(one) : ""};
    }
    // When a rule chose the lengths, its range and its allowed set are reported instead of the
    // settings' own lengths and pool.
    const auto& rule = generator.rule_choice();
    const int min_length = rule ? rule->min_length : settings.shortest();
    const int max_length = rule ? rule->max_length : settings.max_length;
    // The bits are taken at both ends of the range, and the level is judged at the shorter end,
    // the weakest password that can come out.
    const double least = generator.BitsOf(static_cast<size_t>(min_length));
    const double most = generator.BitsOf(static_cast<size_t>(max_length));
    // Counts distinct characters. Under a rule that is the rule's allowed set; otherwise the
    // pool's distinct members, e.g. 94 for every kind.
    std::string distinct = std::to_string(rule ? rule->rule.allowed.count() : CountDistinct(generator.pool())) +
                           " characters, ";
    if (rule) distinct = RuleNamed(settings) + distinct;
    std::string text = "Strength: ";
    if (min_length == max_length) {
        text += OneDecimal(least) + " bits per password (" + distinct + std::to_string(min_length) + " long)";
    } else {
        text += OneDecimal(least) + " to " + OneDecimal(most) + " bits per password (" + distinct +
                std::to_string(min_length) + " to " + std::to_string(max_length) + " long)";
    }
    const StrengthLevel level = LevelOf(least);
    std::string advice;
    // Under the each-type rule and a site's rule the counts go only as far
    // as the lengths chosen.
    if (level < StrengthLevel::kGood && settings.mode == GenerationMode::kCharacters)
        advice = LengthAdvice(settings, generator, min_length);
    return {text + ": " + StrengthWord(least), level, advice};
}

}  // namespace morvane
