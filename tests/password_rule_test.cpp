// The Password Rules language: what it reads, how lines combine, and what
// it refuses, with where.
#include <gtest/gtest.h>

#include <cmath>
#include <fstream>
#include <map>
#include <sstream>
#include <string>
#include <vector>

#include <algorithm>

#include "engine/password_rule.h"
#include "engine/rule_choice.h"
#include "engine/rule_count.h"
#include "engine/rule_sampler.h"
#include "engine/site_rules.h"
#include "tests/chi_square.h"

using namespace morvane;

namespace {

PasswordRule Parsed(const std::string& text) {
    auto result = ParsePasswordRule(text);
    if (auto* problem = std::get_if<RuleProblem>(&result)) {
        ADD_FAILURE() << text << ": " << problem->position << ": " << problem->message;
        return {};
    }
    return std::get<PasswordRule>(result);
}

RuleProblem Refused(const std::string& text) {
    auto result = ParsePasswordRule(text);
    if (!std::holds_alternative<RuleProblem>(result)) {
        ADD_FAILURE() << text << " was read";
        return {};
    }
    return std::get<RuleProblem>(result);
}

std::string Members(const RuleCharacters& set) {
    std::string members;
    for (int c = 32; c < 127; ++c)
        if (set.test(static_cast<size_t>(c))) members += static_cast<char>(c);
    return members;
}

// The rules of the bundled table, read from its JSON without the program's
// own reader.
std::vector<std::pair<std::string, std::string>> BundledRules() {
    std::ifstream in(MORVANE_PASSWORD_RULES_JSON);
    std::stringstream all;
    all << in.rdbuf();
    const std::string json = all.str();
    std::vector<std::pair<std::string, std::string>> rules;
    const std::string key = "\"password-rules\": \"";
    for (size_t at = json.find(key); at != std::string::npos; at = json.find(key, at)) {
        const size_t name_end = json.rfind("\": {", at);
        const size_t name_start = json.rfind('"', name_end - 1) + 1;
        std::string rule;
        for (at += key.size(); json[at] != '"'; ++at) {
            if (json[at] == '\\') ++at;  // \" \\ \/
            rule += json[at];
        }
        rules.emplace_back(json.substr(name_start, name_end - name_start), rule);
    }
    return rules;
}

}  // namespace

TEST(PasswordRuleLanguage, ClassesLinesAndLimitsAreReadAsTheLanguageSays) {
    const PasswordRule samsung = Parsed("minlength: 8; maxlength: 15; required: digit; required: special; required: upper,lower;");
    EXPECT_EQ(samsung.min_length, 8);
    EXPECT_EQ(samsung.max_length, 15);
    ASSERT_EQ(samsung.required.size(), 3u);
    EXPECT_EQ(Members(samsung.required[0]), "0123456789");
    EXPECT_EQ(samsung.required[1].count(), 33u);  // the blank and the 32 symbols
    EXPECT_EQ(samsung.required[2].count(), 52u);  // one line: upper OR lower
    EXPECT_EQ(samsung.allowed.count(), 95u);      // what is required is allowed

    // Neither required nor allowed: all of printable ASCII.
    EXPECT_EQ(Parsed("minlength: 6; maxlength: 16;").allowed.count(), 95u);
    // Allowed lines are united, and the last ';' and blanks are optional.
    const PasswordRule allowed = Parsed("  allowed: digit ;allowed:[-_] , LOWER ;required:upper");
    EXPECT_EQ(allowed.allowed.count(), 10u + 2 + 26 + 26);
    EXPECT_TRUE(allowed.allowed.test('-') && allowed.allowed.test('_'));
    // A line given twice needs two places.
    EXPECT_EQ(Parsed("required: digit; required: digit").required.size(), 2u);
    // Repeats: the largest minimum, the smallest maximum; max-consecutive is both limits.
    const PasswordRule limits = Parsed("minlength: 6; minlength: 10; maxlength: 40; maxlength: 20; "
                                       "max-consecutive: 3; max-repeating: 2");
    EXPECT_EQ(limits.min_length, 10);
    EXPECT_EQ(limits.max_length, 20);
    EXPECT_EQ(limits.max_repeating, 2);
    EXPECT_EQ(limits.max_sequential, 3);
    // Custom classes: '-' first, ']' last written "]]"; names in any case.
    EXPECT_EQ(Members(Parsed("allowed: [-abc]]").allowed), "-]abc");
    EXPECT_EQ(Members(Parsed("allowed: [!#$]").allowed), "!#$");
    EXPECT_EQ(Parsed("required: Ascii-Printable").allowed.count(), 95u);
    EXPECT_EQ(Parsed("required: unicode").allowed.count(), 95u);
    // Characters beyond printable ASCII are left out, with a note.
    const PasswordRule beyond = Parsed("allowed: lower, [-\xc3\xa9!]");
    EXPECT_EQ(Members(beyond.allowed), "!-abcdefghijklmnopqrstuvwxyz");
    EXPECT_EQ(beyond.notes.size(), 1u);
}

TEST(PasswordRuleLanguage, WhatCannotBeReadIsRefusedSayingWhatAndWhere) {
    struct Case {
        const char* rule;
        size_t position;
        const char* message;
    } cases[] = {
        {"minlength: 8; colour: blue", 15, "unknown property \"colour\""},
        {"MinLength: 8", 1, "unknown property \"MinLength\""},
        {"required: upper, vowels", 18, "unknown class \"vowels\""},
        {"allowed: [a-z]", 12, "'-' stands only first in a class: there are no ranges such as [a-z]"},
        {"required: [abc; minlength: 5", 11, "the class opened here has no ']'"},
        {"minlength: 12; maxlength: 8", 16, "minlength 12 is above maxlength 8"},
        {"maxlength: 8; required: digit; minlength: 12", 32, "minlength 12 is above maxlength 8"},
        {"minlength: 99999999999999999999", 12, "minlength 99999999999999999999 is too large: at most 2147483647"},
        {"minlength: eight", 12, "minlength must be a whole number of at least 1"},
        {"maxlength: 0", 12, "maxlength must be a whole number of at least 1"},
        {"required upper", 1, "\"required\" has no ':' and value after it"},
        {"required: upper lower", 17, "';' expected after the value of required"},
        {"required: upper,", 17, "a class is missing"},
    };
    for (const Case& c : cases) {
        const RuleProblem problem = Refused(c.rule);
        EXPECT_EQ(problem.position, c.position) << c.rule;
        EXPECT_EQ(problem.message, c.message) << c.rule;
    }
    // Empty values mean the property is absent, as the other readers of
    // the language take them, each with a note.
    const struct {
        const char* rule;
        const char* same_as;
        std::vector<std::string> notes;
    } empty[] = {
        {"allowed:;", "", {"the empty allowed at 1 is left out"}},
        {"required: ; required: upper", "required: upper", {"the empty required at 1 is left out"}},
        {"allowed:[]; minlength: 8", "minlength: 8", {"the allowed at 1 holds no printable ASCII character and is left out"}},
        {"minlength:; maxlength: 12", "maxlength: 12", {"the empty minlength at 1 is left out"}},
        {"required: [\xF0\x9F\x98\x80]; required: digit", "required: digit",
         {"the required at 1 holds no printable ASCII character and is left out"}},
        {"allowed: [\xC3\xA9]", "", {"the allowed at 1 holds no printable ASCII character and is left out"}},
    };
    for (const auto& c : empty) {
        const auto read = ParsePasswordRule(c.rule);
        ASSERT_TRUE(std::holds_alternative<PasswordRule>(read)) << c.rule;
        const PasswordRule& rule = std::get<PasswordRule>(read);
        const PasswordRule same = std::get<PasswordRule>(ParsePasswordRule(c.same_as));
        EXPECT_EQ(rule.allowed, same.allowed) << c.rule;
        EXPECT_EQ(rule.required, same.required) << c.rule;
        EXPECT_EQ(rule.min_length, same.min_length) << c.rule;
        EXPECT_EQ(rule.max_length, same.max_length) << c.rule;
        EXPECT_EQ(rule.notes, c.notes) << c.rule;
    }
    GenerationSettings noted;
    noted.mode = GenerationMode::kSiteRules;
    noted.rules = "allowed: [a\xC3\xA9]; minlength: 5";
    LengthRange range;
    EXPECT_EQ(RuleTextProblem(noted, &range), "");
    EXPECT_EQ(range.notes, std::vector<std::string>{"characters beyond printable ASCII in the class at 10 are left out"});
}

TEST(PasswordRuleLanguage, EveryBundledSitesRuleIsRead) {
    const auto rules = BundledRules();
    ASSERT_EQ(rules.size(), 434u);
    for (const auto& [site, rule] : rules) {
        auto result = ParsePasswordRule(rule);
        if (auto* problem = std::get_if<RuleProblem>(&result))
            ADD_FAILURE() << site << ": \"" << rule << "\" at " << problem->position << ": " << problem->message;
        else
            EXPECT_GT(std::get<PasswordRule>(result).allowed.count(), 0u) << site;
    }
}

TEST(PasswordRuleCount, TheExactCountAgreesWithTryingEveryStringOnSmallRules) {
    for (const char* text : {
             "allowed: [abc0]",
             "allowed: [abc01]; required: [ab]; required: [ab]; required: [0]",  // a line twice: two places
             "allowed: [abc01]; required: [a0], [b]; required: [0]",              // overlapping lines
             "allowed: [ab01]; required: [ab]; required: [01]; max-repeating: 1",
             "allowed: [abc12]; max-sequential: 2",
             "allowed: [abcd]; required: [d]; max-consecutive: 2",
             "allowed: [aAb]; required: [A]; required: [ab]; required: [a]",
         }) {
        const PasswordRule rule = Parsed(text);
        for (int length = 1; length <= 7; ++length)
            EXPECT_EQ(CountRulePasswords(rule, length).Decimal(),
                      std::to_string(CountRulePasswordsByEnumeration(rule, length)))
                << text << " at " << length;
    }
}

TEST(PasswordRuleCount, SitesHaveTheirExactStrengthWithTheBlankLeftOut) {
    const auto rules = BundledRules();
    const auto bits = [&](const std::string& site, int length) {
        const auto found = std::find_if(rules.begin(), rules.end(), [&](auto& r) { return r.first == site; });
        if (found == rules.end()) return -1.0;
        PasswordRule rule = Parsed(found->second);
        rule.allowed.reset(' ');
        for (RuleCharacters& line : rule.required) line.reset(' ');
        return CountRulePasswords(rule, length).Log2();
    };
    EXPECT_NEAR(bits("ubisoft.com", 16), 96.68, 0.005);
    EXPECT_NEAR(bits("activision.com", 20), 119.02, 0.005);
}

TEST(PasswordRuleSampler, EveryPasswordTheRuleAllowsIsEquallyLikely) {
    const PasswordRule rule = Parsed("allowed: [ab01]; required: [ab]; required: [01]; max-repeating: 2");
    constexpr int kLength = 4;
    const uint64_t valid = CountRulePasswordsByEnumeration(rule, kLength);
    ASSERT_GT(valid, 50u);
    RuleSampler sampler(rule, kLength);
    std::map<std::string, int> seen;
    const int per_password = 200;
    for (uint64_t i = 0; i < valid * per_password; ++i) {
        const std::string password = sampler.Draw();
        ASSERT_TRUE(KeepsRule(rule, password)) << password;
        ++seen[password];
    }
    ASSERT_EQ(seen.size(), valid);  // every one of them comes
    double chi = 0;
    for (const auto& [password, n] : seen) chi += (n - per_password) * (n - per_password) / double(per_password);
    const auto bounds = chi_square::FairBoundsFor(static_cast<double>(valid - 1));
    EXPECT_GT(chi, bounds.low);
    EXPECT_LT(chi, bounds.high);
}

// "At least six digits in 16 letters or digits": drawn evenly over every
// such password, a password holds 6.32 digits on average; six digits put
// first, then the rest filled and shuffled, would give 7.61.
TEST(PasswordRuleSampler, AtLeastSixDigitsGiveTheUnbiasedMeanNumberOfDigits) {
    const PasswordRule rule = Parsed("allowed: upper, lower; required: digit; required: digit; required: digit; "
                                     "required: digit; required: digit; required: digit");
    constexpr int kLength = 16;
    // The exact mean over every allowed password.
    double weighted = 0, total = 0;
    for (int digits = 6; digits <= kLength; ++digits) {
        const double ways = std::tgamma(kLength + 1) / (std::tgamma(digits + 1) * std::tgamma(kLength - digits + 1)) *
                            std::pow(10.0, digits) * std::pow(52.0, kLength - digits);
        weighted += ways * digits;
        total += ways;
    }
    const double exact = weighted / total;
    EXPECT_NEAR(exact, 6.32, 0.005);
    RuleSampler sampler(rule, kLength);
    const int draws = 20000;
    double sum = 0;
    for (int i = 0; i < draws; ++i) {
        const std::string password = sampler.Draw();
        sum += static_cast<double>(std::count_if(password.begin(), password.end(), [](char c) { return c >= '0' && c <= '9'; }));
    }
    // Six standard errors of the mean (a digit count spreads by about 0.6).
    EXPECT_NEAR(sum / draws, exact, 6 * 0.6 / std::sqrt(draws));
}

TEST(SiteRules, ASiteIsFoundByDomainOrUrlTheLongestKeyWinsAndTheUsersTableStandsFirst) {
    std::ifstream in(MORVANE_PASSWORD_RULES_JSON);
    std::stringstream all;
    all << in.rdbuf();
    TableProblem problem;
    const auto bundled = ReadSiteTable(all.str(), problem);
    ASSERT_TRUE(bundled) << problem.line << ":" << problem.column << ": " << problem.message;
    EXPECT_EQ(bundled->size(), 434u);

    const SiteTable none;
    const auto ubisoft = LookUpSite("https://www.Ubisoft.com/en-us/login?x=1", none, *bundled);
    ASSERT_TRUE(ubisoft);
    EXPECT_EQ(ubisoft->first, "ubisoft.com");
    EXPECT_EQ(LookUpSite("UBISOFT.COM.", none, *bundled)->first, "ubisoft.com");
    EXPECT_FALSE(LookUpSite("notubisoft.com", none, *bundled));
    EXPECT_FALSE(LookUpSite("example.invalid", none, *bundled));

    const auto own = ReadSiteTable(R"({
        "intranet.example.com": {"password-rules": "minlength: 12; required: digit;"},
        "example.com": {"password-rules": "minlength: 20;", "exact-domain-match-only": true},
        "ubisoft.com": {"password-rules": "minlength: 30;"}
    })", problem);
    ASSERT_TRUE(own) << problem.message;
    EXPECT_EQ(LookUpSite("https://wiki.intranet.example.com/x", *own, *bundled)->first, "intranet.example.com");
    EXPECT_EQ(LookUpSite("example.com", *own, *bundled)->second.rule, "minlength: 20;");
    EXPECT_FALSE(LookUpSite("www.example.com", *own, *bundled));  // exact domain only
    EXPECT_EQ(LookUpSite("ubisoft.com", *own, *bundled)->second.rule, "minlength: 30;");  // the user's overrides
    const auto mixed = ReadSiteTable(R"({"Intranet.Example": {"password-rules": "minlength: 9;"}})", problem);
    EXPECT_EQ(LookUpSite("https://intranet.example/", *mixed, none)->second.rule, "minlength: 9;");
}

// What a user pastes, read as a browser reads it: the host alone, in lower
// case and in its ASCII form; an '@' ends a user's name only before the
// path, the query or the fragment.
TEST(SiteRules, APastedAddressGivesItsHost) {
    const std::pair<const char*, const char*> cases[] = {
        {"https://www.ubisoft.com?login=me@apple.com", "www.ubisoft.com"},
        {"https://www.ubisoft.com#me@apple.com", "www.ubisoft.com"},
        {"https://www.ubisoft.com/a@apple.com", "www.ubisoft.com"},
        {"https://me@ubisoft.com/login", "ubisoft.com"},
        {"https://me:secret@ubisoft.com:8443/login", "ubisoft.com"},
        {"ubisoft.com:443", "ubisoft.com"},
        {"  UBISOFT.com.  ", "ubisoft.com"},
        {"b\xC3\xBC""cher.example", "xn--bcher-kva.example"},
        {"xn--bcher-kva.example", "xn--bcher-kva.example"},
        {"\xD0\xB0pple.com", "xn--pple-43d.com"},  // a Cyrillic a
        {"http://[::1]:8080/", "[::1]"},
    };
    for (const auto& [pasted, host] : cases) EXPECT_EQ(HostOf(pasted), host) << pasted;
    std::ifstream in(MORVANE_PASSWORD_RULES_JSON);
    std::stringstream all;
    all << in.rdbuf();
    TableProblem problem;
    const SiteTable bundled = *ReadSiteTable(all.str(), problem), none;
    EXPECT_EQ(LookUpSite("https://www.ubisoft.com?login=me@apple.com", none, bundled)->first, "ubisoft.com");
    EXPECT_FALSE(LookUpSite("\xD0\xB0pple.com", none, bundled));
    EXPECT_TRUE(LookUpSite("apple.com", none, bundled));
    SiteTable own;
    own["xn--bcher-kva.example"] = SiteRule{"minlength: 9;"};
    EXPECT_TRUE(LookUpSite("b\xC3\xBC""cher.example", own, none));
    for (const char* nowhere : {"192.168.1.1", "localhost", "http://[::1]/"}) EXPECT_FALSE(LookUpSite(nowhere, own, bundled));
}

TEST(SiteRules, ABrokenTableIsRefusedWithItsLineAndColumn) {
    struct Case {
        const char* json;
        int line, column;
        const char* message;
    } cases[] = {
        {"{\n  \"a.com\": {\"password-rules\": \"minlength: 8;\"}\n  \"b.com\": {}\n}", 3, 3, "',' or '}' expected"},
        {"{\"a.com\": {\"rules\": \"x\"}}", 1, 12, "unknown key \"rules\""},
        {"{\"a.com\": {\"exact-domain-match-only\": true}}", 1, 11, "an entry without \"password-rules\""},
        {"{\"a.com\": {\"password-rules\": \"x}}", 1, 34, "a string without its closing '\"'"},
        {"{} x", 1, 4, "nothing may follow the table"},
    };
    for (const Case& c : cases) {
        TableProblem problem;
        EXPECT_FALSE(ReadSiteTable(c.json, problem)) << c.json;
        EXPECT_EQ(problem.line, c.line) << c.json;
        EXPECT_EQ(problem.column, c.column) << c.json;
        EXPECT_EQ(problem.message, c.message) << c.json;
    }
}
