/*
 * Builds one way of drawing from its own copy of the settings: rule passphrases, a site rule's
 * samplers, pronounceable syllables, passphrases, or the character pool with an optional each-type
 * rule, along with the count and entropy that go with it. Build picks the path by mode. Any
 * failure goes through Refuse, which leaves ready() false, so Make, Next and AppendLinesUtf8
 * throw. Those three dispatch on which optional is filled, testing phrase_rule_ before phrases_
 * because rule passphrases fill both. When outputs must be new, made_ holds a key for each output
 * kept, and a bounded run of draws that meet only old outputs ends the run.
 */
#include "engine/generator.h"

#include <string.h>

#include <algorithm>
#include <cstring>

#include "engine/character_codes.h"
#include "engine/rand.h"
#include "engine/strength.h"
#include "engine/word_list_file.h"
#include "platform/base/runtime_error.h"

namespace morvane {

// The settings are copied, so SetLengths and SetUnique edit this generator's own copy and not the
// caller's.
Generator::Generator(const GenerationSettings& settings) : settings_(settings) { Build(); }

Generator::~Generator() = default;

// The makers and site rules are cleared, so a generator refused after it built one, as the pool
// path does before the each-type check, holds none of them; ready() then turns false.
void Generator::Refuse(GeneratorRefusal why, std::string problem) {
    refusal_ = why;
    problem_ = std::move(problem);
    maker_.reset();
    phrases_.reset();
    spoken_.reset();
    site_rule_.reset();
    phrase_rule_.reset();
}

// ChooseRule yields either the words of a refusal or the rule with a count of its passwords for
// each length, the counts indexed by the length itself.
void Generator::BuildSiteRule() {
    auto chosen = ChooseRule(settings_);
    if (auto* problem = std::get_if<std::string>(&chosen)) return Refuse(GeneratorRefusal::kRuleRefused, *problem);
    site_rule_ = std::get<RuleChoice>(std::move(chosen));
    BigCount total;
    // Lengths with no password are skipped, and rule_length_ends_ keeps running totals: counts of
    // 3 at length 8, 0 at 9 and 5 at 10 give rule_lengths_ {8, 10} and ends {3, 8}, which
    // MakeByRule draws against.
    for (int length = site_rule_->min_length; length <= site_rule_->max_length; ++length) {
        const BigCount& count = site_rule_->counts[static_cast<size_t>(length)];
        if (count.IsZero()) continue;
        rule_lengths_.push_back(length);
        total += count;
        rule_length_ends_.push_back(WideCount::FromBig(total));
    }
    // The count stays exact when the total fits in 64 bits and lies below OutputCount::kMany;
    // otherwise only its log2 is kept.
    const auto exact = total.ToUint64();
    possible_ = exact && *exact < OutputCount::kMany ? OutputCount::Of(*exact) : OutputCount::FromBits(total.Log2());
}

void Generator::BuildRulePassphrases() {
    auto narrowed = NarrowRule(settings_);
    if (auto* problem = std::get_if<std::string>(&narrowed)) return Refuse(GeneratorRefusal::kRuleRefused, *problem);
    RuleChoice& choice = std::get<RuleChoice>(narrowed);
    std::string problem;
    auto words = LoadPassphraseWords(settings_, problem);
    if (!words) return Refuse(GeneratorRefusal::kWordListRefused, problem);
    // A word that reads as a digit would write what a digit writes: each
    // passphrase the rule takes is then one text of one draw.
    if (settings_.passphrase.digits > 0)
        std::erase_if(*words, [](const Text& w) { return w.size() == 1 && w[0] >= U'0' && w[0] <= U'9'; });
    PassphraseRule rule{std::move(choice.rule), choice.range_low, choice.range_high};
    // The rule is checked against this word list and recipe before any draw, because
    // AppendPassphraseByRule redraws until the rule accepts; possible_ is handed to this check,
    // and no other line of this path assigns it.
    if (problem = RulePassphraseProblem(rule, *words, settings_.passphrase, possible_); !problem.empty())
        return Refuse(GeneratorRefusal::kRuleRefused, problem);
    phrase_rule_ = std::move(rule);
    word_count_ = words->size();
    // With kEachTextOnce and a random case, each distinct case form of a word is one choice, so
    // every text a passphrase can hold is drawn alike.
    phrases_.emplace(*words, settings_.passphrase, FormDrawing::kEachTextOnce);
}

void Generator::Build() {
    // Rule passphrases are tested first, since they also satisfy site_rules().
    if (settings_.site_rules() && settings_.as_passphrase) {
        BuildRulePassphrases();
        if (!ready()) return;
    } else if (settings_.site_rules()) {
        BuildSiteRule();
        if (!ready()) return;
    } else if (settings_.pronounceable()) {
        Text excluded;  // the blanks between them take nothing out: the sets hold none
        if (settings_.look_alikes_out) excluded += kLookAlikes;
        if (settings_.other_out) excluded += settings_.other_out_text;
        SpokenSets sets;
        // SpokenSetsWithout reports, in words, a set that the exclusions empty; that text becomes
        // problem().
        if (std::string problem = SpokenSetsWithout(excluded, sets); !problem.empty())
            return Refuse(GeneratorRefusal::kNothingToSay, problem);
        spoken_.emplace(std::move(sets), settings_.groups);
        possible_ = spoken_->Count();
    } else if (settings_.passphrases()) {
        std::string problem;
        const auto words = LoadPassphraseWords(settings_, problem);
        if (!words) return Refuse(GeneratorRefusal::kWordListRefused, problem);
        word_count_ = words->size();
        possible_ = CountPassphrases(*words, settings_.passphrase);
        passphrase_bits_ = PassphraseBits(*words, settings_.passphrase);
        phrases_.emplace(*words, settings_.passphrase);
    } else {
        switch (BuildPool(settings_, pool_)) {
            case PoolOutcome::kBuilt: break;
            case PoolOutcome::kNothingToDrawFrom: return Refuse(GeneratorRefusal::kNothingToDrawFrom);
            case PoolOutcome::kTooLarge: return Refuse(GeneratorRefusal::kPoolTooLarge);
            case PoolOutcome::kEmptiedByExclusion: return Refuse(GeneratorRefusal::kEmptiedByExclusion);
        }
        // With a fixed length shortest() is max_length, so maker_ draws only that length.
        const int shortest = settings_.shortest(), longest = settings_.max_length;
        const bool variable = settings_.variable_length;
        maker_.emplace(pool_, shortest, longest, variable);
        bits_per_character_ = BitsPerCharacter(pool_);
        if (settings_.each_type()) {
            rule_.emplace(settings_, pool_);
            // The each-type rule's own Problem decides whether these lengths can keep it; its
            // count then takes the place of the pool's plain count.
            if (std::string problem = rule_->Problem(shortest, longest, variable); !problem.empty())
                return Refuse(GeneratorRefusal::kEachTypeImpossible, problem);
            possible_ = rule_->CountOver(shortest, longest, variable);
        } else {
            // Without a rule the count follows from the number of distinct characters in the pool
            // over the drawn lengths.
            possible_ = OutputCount::Of(MaxPossiblePasswords(CountDistinct(pool_), shortest, longest, variable));
        }
    }
    // Reached by every path that built: a unique run asking for more outputs than can exist is
    // refused before it starts, and made_ gets room for count keys up front.
    if (settings_.unique && possible_.AsRunCount() < settings_.count)
        return Refuse(GeneratorRefusal::kTooFewPossible);
    if (settings_.unique) made_.Reserve(static_cast<size_t>(settings_.count));
}

// Tested in the same order as Make. Rule passphrases, passphrases and pronounceable passwords give
// one figure whatever the length. A site rule gives log2 of its count at that length, or 0 beyond
// its table. The pool gives bits per character times length, e.g. 6 bits over 8 characters for 48.
double Generator::BitsOf(size_t length) const {
    if (phrase_rule_) return possible_.bits;  // each passphrase the rule takes as likely
    if (phrases_) return passphrase_bits_;
    if (spoken_) return possible_.bits;
    if (site_rule_) return length < site_rule_->counts.size() ? site_rule_->counts[length].Log2() : 0;
    if (rule_) return rule_->Bits(static_cast<int>(length));
    return bits_per_character_ * static_cast<double>(length);
}

int Generator::LongestOutput() const {
    if (site_rule_) return site_rule_->max_length;
    if (phrase_rule_) return phrase_rule_->longest;
    if (spoken_) return spoken_->Length();
    if (!settings_.passphrases()) return settings_.max_length;
    const PassphraseOptions& p = settings_.passphrase;
    // An estimate: ten characters a word plus the single separator's length, and two for each
    // digit; four words, separator "-" and two digits give 4 × 11 + 2 × 2 = 48.
    return p.words * (10 + static_cast<int>(p.separator.size())) + p.digits * 2;
}

void Generator::SetLengths(int min_length, int max_length, bool variable_length) {
    // Only the pool modes hold maker_, so other modes ignore new lengths; unchanged lengths keep
    // maker_ as it is rather than rebuilding it.
    if (!maker_) return;
    const int shortest = variable_length ? min_length : max_length;
    if (shortest == settings_.shortest() && max_length == settings_.max_length &&
        variable_length == settings_.variable_length)
        return;
    maker_.emplace(pool_, shortest, max_length, variable_length);
    settings_.min_length = min_length;
    settings_.max_length = max_length;
    settings_.variable_length = variable_length;
}

void Generator::SetUnique(bool unique) { settings_.unique = unique; }

RuleSampler& Generator::SamplerFor(int length) {
    // Sized on first use to max_length + 1 slots so any length of the rule indexes it; each
    // sampler is made only when its length is first drawn and points at that length's count in
    // site_rule_.
    if (samplers_.empty()) samplers_.resize(static_cast<size_t>(site_rule_->max_length) + 1);
    auto& sampler = samplers_[static_cast<size_t>(length)];
    if (!sampler)
        sampler = std::make_unique<RuleSampler>(site_rule_->rule, length, RuleDrawing::kBest,
                                                &site_rule_->counts[static_cast<size_t>(length)]);
    return *sampler;
}

void Generator::MakeByRule(std::string& out) {
    // Each length as often as its passwords among all the rule allows, so
    // that every password of every length is equally likely.
    size_t pick = 0;
    // With one length there is nothing to weigh, and pick stays 0.
    if (rule_lengths_.size() > 1) {
        // The draw is placed by the first running end above it: with ends {3, 8}, draws 0 to 2
        // pick length 8 and 3 to 7 pick length 10, so the two lengths come 3 to 5; the draw is
        // wiped afterwards.
        WideCount drawn = DrawWideBelow(rule_length_ends_.back());
        while (!(drawn < rule_length_ends_[pick])) ++pick;
        ::explicit_bzero(&drawn, sizeof drawn);
    }
    SamplerFor(rule_lengths_[pick]).AppendTo(out);
}

void Generator::AppendPassphraseByRule(std::string& out) {
    // Each try is appended after start and tested alone, then wiped and cut away when the rule
    // refuses it, so out ends with what it held before plus one accepted passphrase.
    const size_t start = out.size();
    while (true) {
        phrases_->AppendUtf8(out);
        if (AcceptsPassphrase(*phrase_rule_, std::string_view(out).substr(start))) return;
        ::explicit_bzero(out.data() + start, out.size() - start);
        out.resize(start);
    }
}

void Generator::Make(Text& out) {
    if (!ready()) throw InvalidCallError();
    if (phrase_rule_) {
        std::string drawn;
        AppendPassphraseByRule(drawn);
        // The UTF-8 draw is converted and then wiped, leaving the passphrase only in out.
        out = FromUtf8(drawn);
        ::explicit_bzero(drawn.data(), drawn.size());
        return;
    }
    if (phrases_) return phrases_->Make(out);
    if (spoken_) return spoken_->Make(out);
    if (site_rule_) {
        std::string drawn;
        MakeByRule(drawn);
        // Each byte of the draw becomes one character of out.
        out.assign(drawn.begin(), drawn.end());
        ::explicit_bzero(drawn.data(), drawn.size());
        return;
    }
    // Pool draws are repeated while an each-type rule, when there is one, refuses them.
    do maker_->Make(out);
    while (rule_ && !rule_->Accepts(out));
}

bool Generator::Next(Text& out) {
    // Without uniqueness the first draw is returned; otherwise a draw counts only if made_ did not
    // hold it, and kMostRedrawsForANewPassword + 1 repeats in a row end with false.
    for (long long redraws = 0;; ++redraws) {
        Make(out);
        if (!settings_.unique || made_.Insert(out)) return true;
        if (redraws == kMostRedrawsForANewPassword) return false;
    }
}

int Generator::AppendLinesUtf8(std::string& out, int count, std::string_view line_end, size_t* ends) {
    // count is bounded by the size of the local arrays of ends and keys.
    if (!ready() || count < 0 || count > kLinesAtOnce) throw InvalidCallError();
    const size_t start = out.size();
    // Lines that are all kept are written with their ends where the caller
    // wants them, or none.
    const bool filtered = rule_ || settings_.unique;
    // Filtering needs every line's end, so the ends go to made_ends first, and KeepAccepted writes
    // the caller's ends for the lines it keeps.
    size_t made_ends[kLinesAtOnce];
    size_t* written_ends = filtered ? made_ends : ends;
    // A site rule of one length lets its sampler write the whole batch at once.
    if (site_rule_ && rule_lengths_.size() == 1) {  // of one length: drawn together
        SamplerFor(rule_lengths_[0]).AppendLines(out, count, line_end, written_ends);
    } else if (site_rule_ || phrases_ || spoken_) {  // made one by one
        for (int i = 0; i < count; ++i) {
            if (site_rule_) MakeByRule(out);
            else if (phrase_rule_) AppendPassphraseByRule(out);
            else if (spoken_) spoken_->AppendUtf8(out);
            else phrases_->AppendUtf8(out);
            if (written_ends) written_ends[i] = out.size();
            out += line_end;
        }
    } else {
        maker_->AppendLinesUtf8(out, count, line_end, written_ends);
    }
    if (!filtered) return count;
    const int kept = KeepAccepted(out, start, made_ends, count, line_end.size(), ends);
    if (!settings_.unique) return kept;
    // redraws_ counts the lines of consecutive calls that kept nothing: three such calls of 100
    // lines bring it to 300, and once it passes kMostRedrawsForANewPassword the call returns
    // kNoFurther.
    redraws_ = kept > 0 ? 0 : redraws_ + count;
    return redraws_ > kMostRedrawsForANewPassword ? kNoFurther : kept;
}

// Two passes: the first tests each line against the each-type rule and, for a unique run, takes
// its key and prefetches its slot; the second inserts the keys and slides each kept line, with its
// line end, down to the write point.
int Generator::KeepAccepted(std::string& out, size_t start, const size_t* made_ends, int count,
                            size_t line_end_size, size_t* ends) {
    bool accepted[kLinesAtOnce];
    DuplicateIndex::Key keys[kLinesAtOnce];
    // A line starts at start, or just after the previous line's end and its line end.
    const auto line_start = [&](int i) { return i == 0 ? start : made_ends[i - 1] + line_end_size; };
    for (int i = 0; i < count; ++i) {
        const std::string_view made = std::string_view(out).substr(line_start(i), made_ends[i] - line_start(i));
        accepted[i] = !rule_ || rule_->AcceptsUtf8(made);
        if (!accepted[i] || !settings_.unique) continue;
        // Every slot is asked for before the first is written, so that the
        // table's memory comes in for all of them together.
        keys[i] = DuplicateIndex::KeyOfUtf8(made);
        made_.Prefetch(keys[i]);
    }
    size_t write = start;
    int kept = 0;
    for (int i = 0; i < count; ++i) {
        // InsertKey refuses a key already held, so a repeat within this batch is dropped as well
        // as one from an earlier batch.
        if (!accepted[i] || (settings_.unique && !made_.InsertKey(keys[i]))) continue;
        const size_t from = line_start(i), line = made_ends[i] + line_end_size - from;
        // memmove, because source and destination overlap once earlier lines have been dropped.
        if (write != from) std::memmove(out.data() + write, out.data() + from, line);
        write += line;
        // ends is indexed by kept lines and points before each line end.
        if (ends) ends[kept] = write - line_end_size;
        ++kept;
    }
    ::explicit_bzero(out.data() + write, out.size() - write);  // the lines left out leave no copy
    out.resize(write);
    return kept;
}

}  // namespace morvane
