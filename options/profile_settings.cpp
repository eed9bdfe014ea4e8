/*
 * Resolves a site's password rule into generation settings, describes settings in a short phrase,
 * and lists the options that would rebuild them. TakeSiteRule looks options.site up in the tables
 * and does one of three things. It returns the lookup's refusal, or it fills in a default rule
 * shaped by the chosen character kinds when the site has none, or it installs the known rule
 * through MakeByASitesRule. SettingsOfProfile runs a profile's options through the same parse and
 * lookup. Every function that can fail returns its problem as a string, and an empty string means
 * success.
 */
#include "options/profile_settings.h"

#include "engine/rule_choice.h"

namespace morvane {
namespace {

// Puts `between` in front only when the list already holds something, so "upper" then "lower"
// gives "upper, lower" with no leading separator.
void Join(std::string& list, std::string_view item, std::string_view between = ", ") {
    if (!list.empty()) list += between;
    list += item;
}

// Gives one number when shortest() equals max_length, e.g. "16 characters". Otherwise it gives
// min_length and max_length as a range, e.g. "8 to 12 long".
std::string LengthsInWords(const GenerationSettings& s, std::string_view unit) {
    if (s.shortest() == s.max_length) return std::to_string(s.max_length) + std::string(unit);
    return std::to_string(s.min_length) + " to " + std::to_string(s.max_length) + std::string(unit);
}

const char* CaseName(WordCase word_case) {
    switch (word_case) {
        case WordCase::kLower: return "lower";
        case WordCase::kTitle: return "title";
        case WordCase::kUpper: return "upper";
        case WordCase::kRandom: return "random";
    }
    // Reached only by a value outside the four named cases, which then reads as the lower-case
    // default.
    return "lower";
}

}  // namespace

// Clears `note` first, so a caller reusing the string never sees a note from an earlier call. An
// empty site changes nothing and refuses nothing.
std::string TakeSiteRule(CliOptions& options, const SiteTables& tables, std::string& note) {
    note.clear();
    if (options.site.empty()) return {};
    const SiteFound found = FindSite(options.site, tables);
    // A refusal from the lookup is returned with the site exactly as the user typed it, not its
    // bare host.
    if (!found.refusal.empty()) return "--site " + options.site + ": " + found.refusal;
    if (found.rule.empty()) {
        // The strong default, shaped by the kinds of characters chosen.
        if (options.settings.passphrases()) {
            note = "no password rule is known for " + HostOf(options.site) + ": passphrases as asked";
            return {};
        }
        const GenerationSettings& s = options.settings;
        // Only the four classes with no extra Other characters count as "every kind". With
        // --no-special the note says "of the kinds chosen" instead.
        const bool every_kind = s.upper && s.lower && s.numbers && s.special && !s.other_in;
        // With no length given this reads e.g. "20 characters of every kind". With -l 12 it reads
        // "12 characters …". A min/max range given gives the maximum with " characters at most".
        note = "no password rule is known for " + HostOf(options.site) + ": " +
               std::to_string(s.length_given ? s.max_length : kDefaultRuleLength) +
               (s.length_given && s.shortest() != s.max_length ? " characters at most" : " characters") +
               (every_kind ? " of every kind" : " of the kinds chosen");
        // `s` refers to options.settings itself, so the rule is built from the settings as they
        // stood before the writes that follow. The mode is set to site rules, but `site` is
        // cleared and unknown_site recorded. DescribeMaking and RuleNamed read those two fields to
        // speak of character classes or "the rule" rather than a named site's rule.
        options.settings.rules = DefaultSiteRule(s, s.each_type());
        options.settings.mode = GenerationMode::kSiteRules;
        options.settings.site.clear();
        options.settings.unknown_site = HostOf(options.site);
        // Without a given length, both ends become the default rule length, so the length the note
        // states is the length made.
        if (!s.length_given) options.settings.min_length = options.settings.max_length = kDefaultRuleLength;
        return {};
    }
    // Reached only for a known rule. A character option the user gave (decided_by_a_rule names it)
    // is refused here, while an unknown site returned earlier and keeps such options.
    if (!options.decided_by_a_rule.empty())
        return "--site " + options.site + ": " + options.decided_by_a_rule + " does not apply: " + found.site +
               "'s rule decides which characters a password holds";
    // Runs before the rule is stored, so the passphrase choice is taken from the settings as the
    // user left them.
    MakeByASitesRule(options.settings);
    options.settings.rules = found.rule;
    options.settings.site = found.site;
    // The lookup's own note, such as one about a shared account, replaces the cleared one.
    note = found.note;
    return {};
}

void MakeByASitesRule(GenerationSettings& settings) {
    // Records makes_passphrases() before the mode changes, so what it reported under the user's
    // mode is kept once the mode becomes kSiteRules.
    settings.as_passphrase = settings.makes_passphrases();
    settings.mode = GenerationMode::kSiteRules;
}

// `settings` is written only after both the parse and the site lookup succeed, so on any problem
// the caller's settings are untouched. The lookup's note is dropped here.
std::string SettingsOfProfile(const ProfileOptions& profile, const SiteTables& tables, GenerationSettings& settings) {
    CliOptions options;
    if (std::string problem = ParseProfileOptions(profile, options); !problem.empty()) return problem;
    std::string note;
    if (std::string problem = TakeSiteRule(options, tables, note); !problem.empty()) return problem;
    settings = options.settings;
    return {};
}

// Builds a single line in one of four ways: passphrases, pronounceable groups, a known or typed
// rule, or character classes. Unknown-site defaults take the character-class way. The unique and
// count clauses are added after whichever branch ran.
std::string DescribeMaking(const GenerationSettings& s) {
    std::string what;
    if (s.makes_passphrases()) {
        what = "passphrases of " + std::to_string(s.passphrase.words) + (s.passphrase.words == 1 ? " word" : " words");
        if (s.passphrase.digits > 0)
            what += " and " + std::to_string(s.passphrase.digits) + (s.passphrase.digits == 1 ? " digit" : " digits");
        // Lower case is the default and is left unsaid; only another case is named.
        if (s.passphrase.word_case != WordCase::kLower) what += std::string(", ") + CaseName(s.passphrase.word_case) + " case";
        // A separator list takes precedence. A single separator is named only when it differs from
        // the one a default PassphraseOptions holds.
        if (!s.passphrase.separators.empty())
            what += ", one of \"" + ToUtf8(s.passphrase.separators) + "\" between each";
        else if (s.passphrase.separator != PassphraseOptions{}.separator)
            what += ", \"" + ToUtf8(s.passphrase.separator) + "\" between";
        if (s.passphrase.min_word_length > 0 || s.passphrase.max_word_length > 0)
            what += ", words of " + WordLengthsInWords(s.passphrase);
        if (!s.word_list_file.empty()) what += ", words of " + s.word_list_file;
        // An empty site means the rule was typed, so the rule text itself is quoted.
        if (s.site_rules()) what += s.site.empty() ? "; by the rule \"" + s.rules + "\"" : "; by " + s.site + "'s rule";
    } else {
        if (s.pronounceable()) {
            what = "pronounceable passwords of " + std::to_string(s.groups) + (s.groups == 1 ? " group" : " groups");
        } else if (s.site_rules() && s.unknown_site.empty()) {
            what = s.site.empty() ? "passwords by the rule \"" + s.rules + "\"" : "passwords by " + s.site + "'s rule";
            if (s.length_given) what += ", " + LengthsInWords(s, " long");
        } else {
            std::string classes;
            if (s.upper) Join(classes, "upper");
            if (s.lower) Join(classes, "lower");
            if (s.numbers) Join(classes, "digits");
            if (s.special) Join(classes, "special");
            // Other characters are named only when both the option is on and text was given.
            if (s.other_in && !s.other_in_text.empty()) Join(classes, "\"" + ToUtf8(s.other_in_text) + "\"");
            what = "passwords of " + LengthsInWords(s, " characters") + ": " + classes;
            if (s.each_type()) what += "; one of each type";
            if (!s.unknown_site.empty()) what += "; no rule is known for " + s.unknown_site;
        }
        if (s.spaces && !s.pronounceable()) what += "; blanks let in";  // the syllables take no blank
        if (s.look_alikes_out) what += "; no look-alikes";
        if (s.other_out && !s.other_out_text.empty()) what += "; without \"" + ToUtf8(s.other_out_text) + "\"";
    }
    if (s.unique) what += "; none twice";
    // Compared with a default-constructed GenerationSettings, so the default count is never
    // stated.
    if (s.count != GenerationSettings{}.count) what += "; " + std::to_string(s.count) + " a run";
    return what;
}

// Walks the catalogue in its own order. Entries with no read function are skipped, and a read that
// yields nullopt leaves its option out.
ProfileOptions KeptOptionsOf(const GenerationSettings& s) {
    ProfileOptions kept;
    for (const OptionEntry& entry : OptionCatalogue())
        if (std::optional<std::string> value = entry.read ? entry.read(s) : std::nullopt)
            kept.push_back({entry.long_name, std::move(*value)});
    return kept;
}

}  // namespace morvane
