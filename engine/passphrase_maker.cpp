/*
 * Makes passphrases as rows of word tokens and digit tokens, joined by one separator or by one
 * drawn from a set for each gap, and counts and measures them. The maker precomputes each word's
 * lower, Title and UPPER forms as text and as UTF-8, and places digits so that every arrangement
 * is equally likely. PassphraseBits gives the entropy by formula, turning to CountPassphrases when
 * a word form reads as a digit. Counts use 128-bit arithmetic that saturates at 2^120, beyond
 * which only a log2 sum is kept. PassphraseProblem checks the options and the list's size and
 * words its findings for the user.
 */
#include "engine/passphrase_maker.h"

#include <algorithm>
#include <cmath>
#include <set>

#include "engine/rand.h"
#include "engine/word_list.h"

namespace morvane {
namespace {

// Indices 0 to 2 into forms_ and utf8_, in this order.
constexpr int kCaseForms = 3;  // lower, Title, UPPER
constexpr int kDigitValues = 10;

// Single code points only: A to Z, and 0xC0 to 0xDE except 0xD7, take 0x20 more to reach their
// small letters; 0x178 becomes 0xFF, and every other character stays as it is.
char32_t Lower(char32_t c) {
    if ((c >= U'A' && c <= U'Z') || (c >= 0xC0 && c <= 0xDE && c != 0xD7)) return c + 0x20;
    if (c == 0x178) return 0xFF;
    return c;
}

// The inverse of Lower over the same ranges.
char32_t Upper(char32_t c) {
    if ((c >= U'a' && c <= U'z') || (c >= 0xE0 && c <= 0xFE && c != 0xF7)) return c - 0x20;
    if (c == 0xFF) return 0x178;
    return c;
}

// kRandom also maps to 0 here; DrawWord draws the form itself in that case instead.
int FormIndex(WordCase word_case) {
    switch (word_case) {
        case WordCase::kTitle: return 1;
        case WordCase::kUpper: return 2;
        default: return 0;
    }
}

bool IsDigitText(const Text& t) { return t.size() == 1 && t[0] >= U'0' && t[0] <= U'9'; }

using Big = unsigned __int128;
// Every product is capped here, so counts saturate rather than wrap.
constexpr Big kBigCap = Big{1} << 120;

Big Times(Big a, Big b) {
    if (a == 0 || b == 0) return 0;
    // Comparing a with cap / b before multiplying keeps a * b from overflowing 128 bits.
    if (a > kBigCap / b) return kBigCap;
    return a * b;
}

Big Power(Big base, int exponent) {
    Big result = 1;
    for (int i = 0; i < exponent; ++i) result = Times(result, base);
    return result;
}

// Multiplying and then dividing at each step stays exact, since step i yields C(n-k+i, i):
// Binomial(5, 2) goes 1 × 4 / 1 = 4, then 4 × 5 / 2 = 10.
Big Binomial(int n, int k) {
    Big result = 1;
    for (int i = 1; i <= k; ++i) result = Times(result, static_cast<Big>(n - k + i)) / i;
    return result;
}

double Log2Binomial(int n, int k) {
    // The natural log of n! / (k! (n-k)!) by lgamma, converted to base 2; Log2Binomial(4, 2) is
    // log2 6.
    return (std::lgamma(n + 1.0) - std::lgamma(k + 1.0) - std::lgamma(n - k + 1.0)) / std::log(2.0);
}

// -sum p log2 p over the texts one word token can stand as.
double WordTokenBits(const std::vector<Text>& words, WordCase word_case) {
    const double list = static_cast<double>(words.size());
    // With one fixed case each token is one of the list's words, all equally likely.
    if (word_case != WordCase::kRandom) return std::log2(list);
    // Each form is drawn with 1/3 of its word's chance; forms that are the
    // same text add up.
    double forms_bits = 0;
    for (const Text& w : words) {
        const Text lower = LowerCase(w), title = TitleCase(w), upper = UpperCase(w);
        // alike counts the equal pairs among the three forms, which can only be 0, 1 or 3: "a"
        // gives "a", "A" and "A", one pair, hence 2/3 and 1/3; a word with no letter has three
        // equal forms and adds nothing.
        const int alike = (title == upper) + (lower == title) + (lower == upper);
        if (alike == 0) forms_bits += std::log2(3.0);
        else if (alike == 1) forms_bits += std::log2(3.0) - 2.0 / 3.0;  // 2/3 log2 3/2 + 1/3 log2 3
    }
    // The bits of the word choice plus the mean bits of its form.
    return std::log2(list) + forms_bits / list;
}

}  // namespace

double PassphraseBits(const std::vector<Text>& words, const PassphraseOptions& options) {
    // An empty list gives -INFINITY before any form is looked at.
    if (words.empty()) return -INFINITY;
    // A form that is a single digit lets one text read as a word or a digit, and the closed
    // formula below would count such texts twice, so the exact count's bits are used instead.
    if (options.digits > 0) {
        for (const Text& w : words)
            for (const Text& f : {LowerCase(w), TitleCase(w), UpperCase(w)})
                if (IsDigitText(f)) return CountPassphrases(words, options).bits;  // a word that reads as a digit
    }
    const int k = options.words, n = options.digits;
    const double gap_choices = static_cast<double>(std::max<size_t>(DistinctSeparators(options.separators).size(), 1));
    // Places of the digits, ten values for each digit, each word token, and a choice per gap: 4
    // lowercase words from 7776, one digit and one separator give log2 5 + log2 10 + 4 log2 7776 ≈
    // 57.3 bits.
    return Log2Binomial(k + n, n) + n * std::log2(static_cast<double>(kDigitValues)) +
           k * WordTokenBits(words, options.word_case) + (k + n - 1) * std::log2(gap_choices);
}

Text LowerCase(const Text& word) {
    Text out = word;
    for (char32_t& c : out) c = Lower(c);
    return out;
}

Text UpperCase(const Text& word) {
    Text out = word;
    for (char32_t& c : out) c = Upper(c);
    return out;
}

Text TitleCase(const Text& word) {
    // Lowered first, so "hELLO" becomes "Hello".
    Text out = LowerCase(word);
    if (!out.empty()) out[0] = Upper(out[0]);
    return out;
}

// Callers pass at least one bound above zero; with both at zero this would read "at most 0
// characters".
std::string WordLengthsInWords(const PassphraseOptions& options) {
    const int least = options.min_word_length, most = options.max_word_length;
    if (least > 0 && most > 0) return least == most ? std::to_string(least) + " characters" :
                                                       std::to_string(least) + " to " + std::to_string(most) + " characters";
    return least > 0 ? "at least " + std::to_string(least) + " characters" : "at most " + std::to_string(most) + " characters";
}

// First occurrences in their order: "-_-" gives "-_".
Text DistinctSeparators(const Text& set) {
    Text distinct;
    for (char32_t c : set)
        if (distinct.find(c) == Text::npos) distinct += c;
    return distinct;
}

Text PassphraseOptions::KeptOutOfWords() const {
    // With no set, the single separator is kept out of words; a set holding a digit keeps every
    // digit out as well.
    if (separators.empty()) return separator;
    const bool digit = std::any_of(separators.begin(), separators.end(), [](char32_t c) { return c >= U'0' && c <= U'9'; });
    return digit ? separators + U"0123456789" : separators;
}

std::string PassphraseProblem(const std::vector<Text>& words, const PassphraseOptions& options) {
    // Checks run in order, and only the first failure is reported.
    if (options.words < kFewestPassphraseWords || options.words > kMostPassphraseWords)
        return "Enter a number of words from 1 to 64.";
    if (options.digits < 0 || options.digits > kMostPassphraseDigits)
        return "Enter a number of digits from 0 to 64.";
    // A separator set is checked only for control characters; the single separator, used when
    // there is no set, must also be non-empty and hold no digit.
    if (!options.separators.empty()) {
        if (std::any_of(options.separators.begin(), options.separators.end(), IsControlCharacter))
            return "The separators must not hold a control character.";
    } else if (options.separator.empty()) {
        return "Enter a separator: without one, different passphrases could read the same.";
    } else if (std::any_of(options.separator.begin(), options.separator.end(),
                           [](char32_t c) { return c >= U'0' && c <= U'9'; })) {
        return "The separator must not hold a digit.";
    }
    if (options.separators.empty() && std::any_of(options.separator.begin(), options.separator.end(), IsControlCharacter))
        return "The separator must not hold a control character.";
    // When either length bound is set, the message for a short list names the bounds.
    if (words.size() < kFewestWords && (options.min_word_length > 0 || options.max_word_length > 0))
        return "Only " + std::to_string(words.size()) + " words of the list are " + WordLengthsInWords(options) +
               " long; at least 1024 are needed.";
    if (words.size() < kFewestWords)
        return "The word list holds " + std::to_string(words.size()) +
               " different words without the separator; it needs at least 1024.";
    return {};
}

PassphraseMaker::PassphraseMaker(const std::vector<Text>& words, PassphraseOptions options, FormDrawing drawing)
    : options_(std::move(options)) {
    // Each text is entered once only when the case is random; a fixed case has one form per word.
    const bool each_text_once = drawing == FormDrawing::kEachTextOnce && options_.word_case == WordCase::kRandom;
    for (const Text& w : words) {
        const Text forms[kCaseForms] = {LowerCase(w), TitleCase(w), UpperCase(w)};
        for (int f = 0; f < kCaseForms; ++f) {
            // A form equal to an earlier form of the same word is not entered again, so "a" is
            // drawn as "a" or "A" at 1/2 each rather than 1/3 and 2/3; the index is the word's,
            // taken before its push.
            if (each_text_once && std::find(forms, forms + f, forms[f]) == forms + f)
                texts_.emplace_back(f, forms_[f].size());
            forms_[f].push_back(forms[f]);
            utf8_[f].push_back(ToUtf8(forms[f]));
        }
    }
    separator_utf8_ = ToUtf8(options_.separator);
    // Each distinct separator is kept as its own UTF-8 string and drawn anew for each gap.
    for (char32_t c : DistinctSeparators(options_.separators)) separators_utf8_.push_back(ToUtf8(Text(1, c)));
}

// Where the digits stand: each goes into a place drawn among the tokens so
// far, which makes every arrangement of words and digits equally likely.
// Returns the number of tokens; digit_at holds a digit, or -1 for a word.
int PassphraseMaker::Arrange(int* digit_at) {
    int tokens = options_.words;
    // Words plus digits fill at most kMostPassphraseWords + kMostPassphraseDigits slots, the size
    // of the callers' arrays, when PassphraseProblem's bounds hold.
    std::fill(digit_at, digit_at + tokens, -1);
    for (int d = 0; d < options_.digits; ++d) {
        // place runs from 0 to tokens, the end included, and the tail shifts up one slot: three
        // words with place 1 give word, digit, word, word.
        const int place = Rand(0, tokens);
        std::copy_backward(digit_at + place, digit_at + tokens, digit_at + tokens + 1);
        digit_at[place] = Rand(0, kDigitValues - 1);
        ++tokens;
    }
    return tokens;
}

// A word of the list in the chosen case: (its case form, its index).
std::pair<int, size_t> PassphraseMaker::DrawWord() {
    // Uniform over the distinct texts when texts_ was filled; otherwise a form is drawn, then a
    // word, each uniformly.
    if (!texts_.empty()) return texts_[static_cast<size_t>(Rand(0, static_cast<int>(texts_.size()) - 1))];
    const int form = options_.word_case == WordCase::kRandom ? Rand(0, kCaseForms - 1)
                                                              : FormIndex(options_.word_case);
    return {form, static_cast<size_t>(Rand(0, static_cast<int>(forms_[0].size()) - 1))};
}

void PassphraseMaker::Make(Text& passphrase) {
    // Make replaces its output, whereas AppendUtf8 below appends.
    passphrase.clear();
    int digit_at[kMostPassphraseWords + kMostPassphraseDigits];
    const int tokens = Arrange(digit_at);
    for (int t = 0; t < tokens; ++t) {
        // One separator throughout, or one drawn from the set for each gap.
        if (t > 0 && separators_utf8_.empty()) passphrase += options_.separator;
        else if (t > 0) passphrase += FromUtf8(separators_utf8_[static_cast<size_t>(Rand(0, static_cast<int>(separators_utf8_.size()) - 1))]);
        if (digit_at[t] >= 0) {
            passphrase += static_cast<char32_t>(U'0' + digit_at[t]);
        } else {
            const auto [form, word] = DrawWord();
            passphrase += forms_[form][word];
        }
    }
}

void PassphraseMaker::AppendUtf8(std::string& out) {
    int digit_at[kMostPassphraseWords + kMostPassphraseDigits];
    const int tokens = Arrange(digit_at);
    // The same draws as Make, in the same order, written from the stored UTF-8 with no conversion.
    for (int t = 0; t < tokens; ++t) {
        if (t > 0 && separators_utf8_.empty()) out += separator_utf8_;
        else if (t > 0) out += separators_utf8_[static_cast<size_t>(Rand(0, static_cast<int>(separators_utf8_.size()) - 1))];
        if (digit_at[t] >= 0) {
            out += static_cast<char>('0' + digit_at[t]);
        } else {
            const auto [form, word] = DrawWord();
            out += utf8_[form][word];
        }
    }
}

// A passphrase is a row of k word tokens and N digit tokens; it splits back
// into them in one way, since no word and no digit holds a character of the
// separator. The texts a word can stand as are the set S of its case forms;
// a digit stands as one of D = "0" to "9". Where S and D share texts, a row
// is possible when its tokens found only in S number at most k and those
// found only in D at most N: the sum below counts those rows.
OutputCount CountPassphrases(const std::vector<Text>& words, const PassphraseOptions& options) {
    // A set, so a text that several words or forms share is counted once.
    std::set<Text> forms;
    for (const Text& w : words) {
        switch (options.word_case) {
            case WordCase::kLower: forms.insert(LowerCase(w)); break;
            case WordCase::kTitle: forms.insert(TitleCase(w)); break;
            case WordCase::kUpper: forms.insert(UpperCase(w)); break;
            case WordCase::kRandom:
                forms.insert(LowerCase(w));
                forms.insert(TitleCase(w));
                forms.insert(UpperCase(w));
                break;
        }
    }
    const int k = options.words, n = options.digits;
    int both = 0;
    // both counts the texts that are single digits, so they lie in S and in D.
    for (const Text& f : forms) both += IsDigitText(f);
    const Big only_words = forms.size() - static_cast<size_t>(both);
    const Big only_digits = static_cast<Big>(kDigitValues - both);
    const double log_words = std::log2(static_cast<double>(only_words));
    const double log_digits = std::log2(static_cast<double>(only_digits));
    const double log_both = std::log2(static_cast<double>(both));
    Big exact = 0;
    double bits = -INFINITY;
    // i tokens read only as words and j only as digits; the shared rest each take one of the both
    // texts. With no digit forms only i = k, j = n survives, giving C(k+n, k) × W^k × 10^n.
    for (int i = 0; i <= k; ++i) {
        for (int j = 0; j <= n; ++j) {
            const int shared = k + n - i - j;
            if (shared > 0 && both == 0) continue;
            if ((i > 0 && only_words == 0) || (j > 0 && only_digits == 0)) continue;
            // (k+n)! / (i! j! shared!) orders, then a text for each token.
            exact += Times(Times(Times(Binomial(k + n, i), Binomial(k + n - i, j)), Power(only_words, i)),
                           Times(Power(only_digits, j), Power(static_cast<Big>(both), shared)));
            if (exact > kBigCap) exact = kBigCap;
            const double term = Log2Binomial(k + n, i) + Log2Binomial(k + n - i, j) + i * log_words +
                                j * log_digits + (shared > 0 ? shared * log_both : 0);
            // Adds powers of two in log form, log2(2^a + 2^b) = max(a, b) + log2(1 + 2^-|a-b|),
            // taking the first term as it is.
            bits = std::isinf(bits) ? term : std::max(bits, term) + std::log2(1 + std::exp2(-std::abs(bits - term)));
        }
    }
    // Each gap between the k + n tokens takes one of the set's characters.
    const Big gap_choices = std::max<size_t>(DistinctSeparators(options.separators).size(), 1);
    const int gaps = k + n - 1;
    // For example, 5 tokens and a set of 3 separators multiply the rows by 3^4 = 81.
    exact = Times(exact, Power(gap_choices, gaps));
    if (exact > kBigCap) exact = kBigCap;
    bits += gaps * std::log2(static_cast<double>(gap_choices));
    // Below the cap the exact count is returned; at the cap only the bits.
    return exact < kBigCap ? OutputCount::Of(exact) : OutputCount::FromBits(bits);
}

}  // namespace morvane
