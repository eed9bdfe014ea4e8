/*
 * Builds the strip of generation options: one exclusive group of four mode buttons, a row for
 * passwords, a row for passphrases with a Recipe popup and a word-list chooser, and a row for a
 * site and its rule with a message line under it. Any control's change ends in the Changed signal,
 * and ShowWhatApplies enables only the controls of the checked mode. TakeSite looks typed text up
 * in the site tables that BuildSiteRow loads once, and it fills the rule field. CheckRule checks
 * that rule, narrows the length box to the rule's range and writes the message. Settings reads the
 * controls into a GenerationSettings, and Take sets them from one.
 */
#include "app/generation_strip.h"

#include <QDesktopServices>
#include <QUrl>

#include <QButtonGroup>
#include <QCompleter>
#include <QSignalBlocker>

#include <algorithm>

#include "engine/rule_choice.h"
#include <QFileDialog>
#include <QFileInfo>
#include <QFormLayout>
#include <QHBoxLayout>
#include <QMenu>
#include <QWidgetAction>
#include <QToolButton>
#include <QVBoxLayout>

#include "platform/qt/qt_text.h"

namespace morvane {
namespace {

// Besides naming the built-in list, its width in the strip's font fixes the width of lblWordList,
// so a longer file name is elided to that width.
const QString kBuiltInList = QStringLiteral("EFF words");  // the list in use when none is chosen

// A label that names its field to a screen reader.
QLabel* BuddyLabel(QWidget* parent, const char* text, QWidget* buddy) {
    auto* label = new QLabel(text, parent);
    // With a buddy, the letter after "&" in a label's text, as in "&Separators:", moves the
    // keyboard focus to the field when pressed with Alt.
    label->setBuddy(buddy);
    return label;
}

}  // namespace

GenerationStrip::GenerationStrip(QWidget* parent) : QWidget(parent) {
    setObjectName("generationStrip");
    auto* rows = new QVBoxLayout(this);
    rows->setContentsMargins(8, 2, 8, 2);
    rows->setSpacing(2);
    optPasswords = new QRadioButton("Pass&words", this);
    optPassphrases = new QRadioButton("Passphrases", this);
    // This is checked before any signal is connected, so building the strip neither emits Changed
    // nor runs the mode handlers. ShowWhatApplies at the end sets the first enabled state instead.
    optPasswords->setChecked(true);
    // The group is exclusive, so checking one mode unchecks the mode before it, and toggled fires
    // for both buttons.
    auto* modes = new QButtonGroup(this);
    modes->addButton(optPasswords);
    modes->addButton(optPassphrases);
    optSiteRules = new QRadioButton("Site rules", this);
    optSiteRules->setToolTip("Passwords that keep a site's password rules");
    modes->addButton(optSiteRules);
    optPronounceable = new QRadioButton("Pronounceable", this);
    optPronounceable->setToolTip("Syllables a person can say, six letters a group, one letter upper case and one a digit");
    modes->addButton(optPronounceable);
    spnGroups = new QSpinBox(this);
    spnGroups->setObjectName("spnGroups");
    spnGroups->setRange(kFewestGroups, kMostGroups);
    spnGroups->setValue(kDefaultGroups);
    spnGroups->setToolTip("Groups of six letters, joined by hyphens");
    chkEachType = new QCheckBox("One of each t&ype", this);
    chkEachType->setToolTip("Every password holds at least one character of each chosen type");
    spnWords = new QSpinBox(this);
    spnWords->setRange(kFewestPassphraseWords, kMostPassphraseWords);
    // A default-built PassphraseOptions supplies the starting word count and separator, so the
    // strip starts at the engine's own defaults.
    spnWords->setValue(PassphraseOptions{}.words);
    spnWords->setToolTip("Words in a passphrase");
    txtSeparator = new QLineEdit(ToQt(PassphraseOptions{}.separator), this);
    txtSeparator->setToolTip("What stands between the words");
    // The field is as wide as four "M" characters of the strip's font plus 12 pixels, which is
    // room for a short separator.
    txtSeparator->setMaximumWidth(fontMetrics().horizontalAdvance("MMMM") + 12);
    cboCase = new QComboBox(this);
    // The item order must match the WordCase values, because Settings casts the current index to
    // WordCase and Take sets the index from one: index 0 stands for the first value, 1 for the
    // second, and so on.
    cboCase->addItems({"lower", "Title", "UPPER", "rAnDoM"});
    cboCase->setToolTip("The case of the words; rAnDoM picks one of the three for each word");
    spnDigits = new QSpinBox(this);
    // A minimum of 0 lets a passphrase go without digits.
    spnDigits->setRange(0, kMostPassphraseDigits);
    spnDigits->setToolTip("Random digits standing between the words");
    // Tool buttons, short, take no more width than their text: the row
    // keeps within the window's width. A screen reader hears "Word list...".
    cmdWordList = new QToolButton(this);
    // NameWordListButton sets this button's accessible name and description, so a screen reader
    // hears more than the short visible text.
    cmdWordList->setText("List...");
    cmdWordList->setToolTip("Choose a word list of your own: a file of words, one a line");
    lblWordList = new QLabel(kBuiltInList, this);
    lblWordList->setObjectName("lblWordList");
    lblWordList->setToolTip("The word list in use: the EFF Large Wordlist");
    // A long file name is shortened in its middle: the strip keeps within
    // the window's width.
    lblWordList->setFixedWidth(fontMetrics().horizontalAdvance(kBuiltInList) + 8);
    cmdBuiltInList = new QToolButton(this);
    // This button shows only while a file of the user's is in use; ShowWhatApplies hides it for
    // the built-in list.
    cmdBuiltInList->setText("EFF");
    cmdBuiltInList->setToolTip("Draw from the EFF Large Wordlist again");

    // Binds the strip as the labels' parent, so the rows below pass only the text and the buddy.
    const auto label = [this](const char* text, QWidget* buddy) { return BuddyLabel(this, text, buddy); };
    // Two rows within the client area's width: passwords with their rule,
    // passphrases with their options.
    auto* passwords = new QHBoxLayout;
    passwords->addWidget(optPasswords);
    passwords->addWidget(chkEachType);
    passwords->addSpacing(16);
    passwords->addWidget(optPronounceable);
    passwords->addWidget(label("Groups:", spnGroups));
    passwords->addWidget(spnGroups);
    passwords->addStretch(1);
    auto* passphrases = new QHBoxLayout;
    passphrases->addWidget(optPassphrases);
    passphrases->addWidget(label("Words:", spnWords));
    passphrases->addWidget(spnWords);
    passphrases->addWidget(label("Separator:", txtSeparator));
    passphrases->addWidget(txtSeparator);
    passphrases->addWidget(label("Case:", cboCase));
    passphrases->addWidget(cboCase);
    passphrases->addWidget(label("Digits:", spnDigits));
    passphrases->addWidget(spnDigits);
    // BuildRecipe creates cmdRecipe and the recipe's fields. It must therefore run before the
    // button is added to the row, and before ShowWhatApplies reads txtSeparators.
    BuildRecipe();
    passphrases->addWidget(cmdRecipe);
    passphrases->addWidget(cmdWordList);
    passphrases->addWidget(lblWordList);
    passphrases->addWidget(cmdBuiltInList);
    passphrases->addStretch(1);
    rows->addLayout(passwords);
    rows->addLayout(passphrases);
    // BuildSiteRow ends with CheckRule, which reads every control through Settings, so it has to
    // come after all the controls above are created.
    BuildSiteRow(rows);

    // Gives the word-list buttons their screen-reader names for the built-in list before any file
    // is chosen.
    NameWordListButton();
    // optPasswords needs no handler of its own. Leaving Passphrases, Site rules or Pronounceable
    // unchecks that button, so its handler here runs, and ShowWhatApplies reads every button
    // afresh.
    connect(optPassphrases, &QRadioButton::toggled, this, [this] {
        ShowWhatApplies();
        emit Changed();
    });
    // CheckRule runs both on entering and on leaving Site rules. Outside that mode it empties its
    // message; inside it, it checks the rule and narrows the length box.
    connect(optSiteRules, &QRadioButton::toggled, this, [this] {
        ShowWhatApplies();
        CheckRule();
        emit Changed();
    });
    connect(optPronounceable, &QRadioButton::toggled, this, [this] {
        ShowWhatApplies();
        emit Changed();
    });
    // These controls need nothing more than Changed, so each signal is passed on to it directly.
    connect(spnGroups, &QSpinBox::valueChanged, this, &GenerationStrip::Changed);
    connect(chkEachType, &QCheckBox::toggled, this, &GenerationStrip::Changed);
    connect(spnWords, &QSpinBox::valueChanged, this, &GenerationStrip::Changed);
    connect(spnDigits, &QSpinBox::valueChanged, this, &GenerationStrip::Changed);
    connect(txtSeparator, &QLineEdit::textChanged, this, &GenerationStrip::Changed);
    connect(cboCase, &QComboBox::currentIndexChanged, this, &GenerationStrip::Changed);
    connect(cmdWordList, &QToolButton::clicked, this, &GenerationStrip::ChooseWordList);
    // An empty file name stands for the built-in list in UseWordList.
    connect(cmdBuiltInList, &QToolButton::clicked, this, [this] { UseWordList({}); });
    // Sets the first enabled and visible state, since the mode was checked before the handlers
    // that call ShowWhatApplies were connected.
    ShowWhatApplies();
}

// The recipe's options that most passphrases do without, in a popup of a
// small button, so that the row keeps within the window's width.
void GenerationStrip::BuildRecipe() {
    cmdRecipe = new QToolButton(this);
    cmdRecipe->setObjectName("cmdRecipe");
    cmdRecipe->setText("Recipe");
    // InstantPopup opens the menu when any part of the button is clicked, with no separate arrow
    // to press.
    cmdRecipe->setPopupMode(QToolButton::InstantPopup);
    auto* menu = new QMenu(cmdRecipe);
    // The form sits in a QWidgetAction so that a line edit and spin boxes can live inside a menu.
    // The form's parent is the menu, so the menu owns it.
    auto* form = new QWidget(menu);
    auto* fields = new QFormLayout(form);
    txtSeparators = new QLineEdit(form);
    txtSeparators->setObjectName("txtSeparators");
    txtSeparators->setPlaceholderText("0123456789!#%");
    txtSeparators->setToolTip("Each gap between the words draws one of these characters; empty: the separator");
    const auto word_length = [form](const char* name, const char* tip) {
        auto* box = new QSpinBox(form);
        box->setObjectName(name);
        // At the minimum the box shows the special text "any" rather than 0. In DescribeRecipe and
        // in the order checks below, 0 means no bound.
        box->setRange(0, kLongestWordLimit);
        box->setSpecialValueText("any");
        box->setToolTip(tip);
        return box;
    };
    spnMinWordLength = word_length("spnMinWordLength", "Only words of at least this many characters are drawn");
    spnMaxWordLength = word_length("spnMaxWordLength", "Only words of at most this many characters are drawn");
    fields->addRow(BuddyLabel(form, "&Separators:", txtSeparators), txtSeparators);
    fields->addRow(BuddyLabel(form, "S&hortest word:", spnMinWordLength), spnMinWordLength);
    fields->addRow(BuddyLabel(form, "&Longest word:", spnMaxWordLength), spnMaxWordLength);
    auto* action = new QWidgetAction(menu);
    action->setDefaultWidget(form);
    menu->addAction(action);
    cmdRecipe->setMenu(menu);
    // Opening the popup puts the focus in the separators field, so the user can type at once.
    connect(menu, &QMenu::aboutToShow, txtSeparators, [this] { txtSeparators->setFocus(); });
    // The bounds keep their order: the one moved pushes the other.
    connect(spnMinWordLength, &QSpinBox::valueChanged, this, [this](int least) {
        // A bound of 0 means "any" and pushes nothing. Example: with the longest at 5, raising the
        // shortest to 7 sets the longest to 7. That setValue runs the handler below, which finds 7
        // not above 7 and stops, so the pair never loops.
        if (least > 0 && spnMaxWordLength->value() > 0 && spnMaxWordLength->value() < least) spnMaxWordLength->setValue(least);
        DescribeRecipe();
        emit Changed();
    });
    connect(spnMaxWordLength, &QSpinBox::valueChanged, this, [this](int most) {
        // Example: with the shortest at 7, lowering the longest to 4 sets the shortest to 4. The
        // shortest's handler then sees that the longest, 4, is not below 4 and leaves it. Setting
        // the longest to 0 ("any") moves nothing.
        if (most > 0 && spnMinWordLength->value() > most) spnMinWordLength->setValue(most);
        DescribeRecipe();
        emit Changed();
    });
    connect(txtSeparators, &QLineEdit::textChanged, this, [this] {
        // ShowWhatApplies runs here because a nonempty set of separators disables the single
        // separator field.
        ShowWhatApplies();
        DescribeRecipe();
        emit Changed();
    });
    // Gives the button its text and tooltip for the empty recipe it starts with.
    DescribeRecipe();
}

// The button tells what its options hold, to the eye and to a screen reader.
void GenerationStrip::DescribeRecipe() {
    // Only the two lengths are copied into a default PassphraseOptions, which WordLengthsInWords
    // then phrases.
    PassphraseOptions recipe;
    recipe.min_word_length = spnMinWordLength->value();
    recipe.max_word_length = spnMaxWordLength->value();
    // Example: separators "!#" give "Separators !#", and an empty field gives "One separator".
    QString said = txtSeparators->text().isEmpty() ? "One separator" : "Separators " + txtSeparators->text();
    // Word lengths are spoken of only when at least one bound is set rather than "any".
    if (recipe.min_word_length > 0 || recipe.max_word_length > 0)
        said += ", words of " + QString::fromStdString(WordLengthsInWords(recipe));
    cmdRecipe->setToolTip("Separators and word lengths: " + said);
    cmdRecipe->setAccessibleDescription(said);
    // The star tells that the closed popup holds something set. Example: empty separators with a
    // shortest word of 4 give "Recipe*"; empty separators and both bounds at "any" give "Recipe".
    cmdRecipe->setText(txtSeparators->text().isEmpty() && recipe.min_word_length == 0 && recipe.max_word_length == 0
                           ? "Recipe"
                           : "Recipe*");
}

// The site, its rule and the length, with what is wrong under them.
void GenerationStrip::BuildSiteRow(QVBoxLayout* rows) {
    std::string problem;
    // LoadSiteTables returns the tables and writes into problem why a table was not read. sites_
    // is kept for every later lookup and for sites().
    sites_ = LoadSiteTables(problem);
    // A broken table of the user's is left out, and why is said under the rule.
    site_problem_ = QString::fromStdString(problem);
    QStringList known;
    // Every known site name feeds the completer.
    for (const std::string& site : KnownSites(sites_)) known << QString::fromStdString(site);
    txtSite = new QLineEdit(this);
    txtSite->setObjectName("txtSite");
    txtSite->setPlaceholderText("example.com");
    txtSite->setToolTip("The site, by its domain or a whole address; its known rule fills the rule field");
    txtSite->setFixedWidth(fontMetrics().horizontalAdvance("accounts.example.com") + 12);
    auto* completer = new QCompleter(known, txtSite);
    completer->setCaseSensitivity(Qt::CaseInsensitive);
    // Matching is case-insensitive and by containment. Example: when both are known, typing
    // "EXAMPLE" offers "accounts.example.com" as well as "example.com".
    completer->setFilterMode(Qt::MatchContains);
    txtSite->setCompleter(completer);
    txtRule = new QLineEdit(this);
    txtRule->setObjectName("txtRule");
    txtRule->setPlaceholderText("minlength: 12; required: digit; allowed: lower, upper");
    txtRule->setToolTip("The rule in the Password Rules language: minlength, maxlength, required, allowed, "
                        "max-consecutive, max-repeating, max-sequential");
    spnRuleLength = new QSpinBox(this);
    spnRuleLength->setObjectName("spnRuleLength");
    spnRuleLength->setRange(kShortestLength, kLongestLength);
    spnRuleLength->setValue(kDefaultRuleLength);
    spnRuleLength->setToolTip("Characters in each password, within the rule's range");
    lblRuleProblem = new QLabel(this);
    lblRuleProblem->setObjectName("lblRuleProblem");
    lblRuleProblem->setAccessibleName("Rule check");
    // One line kept for it, so that the window keeps its height.
    lblRuleProblem->setFixedHeight(fontMetrics().height() + 2);
    QPalette warning = lblRuleProblem->palette();
    // The palette's WindowText turns only this label's text red.
    warning.setColor(QPalette::WindowText, QColor(0xB0, 0x00, 0x20));
    lblRuleProblem->setPalette(warning);
    const auto label = [this](const char* text, QWidget* buddy) { return BuddyLabel(this, text, buddy); };
    auto* row = new QHBoxLayout;
    row->addWidget(optSiteRules);
    row->addWidget(label("Domain:", txtSite));
    row->addWidget(txtSite);
    row->addWidget(label("Rule:", txtRule));
    row->addWidget(txtRule, 1);
    row->addWidget(label("Length:", spnRuleLength));
    row->addWidget(spnRuleLength);
    chkAsPassphrase = new QCheckBox("As a passphrase", this);
    chkAsPassphrase->setToolTip("Passphrases of the passphrase options that the rule takes, in place of passwords");
    row->addWidget(chkAsPassphrase);
    rows->addLayout(row);
    lblChangePage = new QLabel(this);
    lblChangePage->setObjectName("lblChangePage");
    lblChangePage->setTextFormat(Qt::RichText);
    lblChangePage->setTextInteractionFlags(Qt::LinksAccessibleByMouse | Qt::LinksAccessibleByKeyboard);
    // Takes the problem label's height, so the link line keeps to the same single line.
    lblChangePage->setFixedHeight(lblRuleProblem->height());
    connect(lblChangePage, &QLabel::linkActivated, this, [this](const QString& page) {
        // When no browser opens, the link stays and the reason goes to its tooltip.
        if (!QDesktopServices::openUrl(QUrl(page)))
            lblChangePage->setToolTip("No browser could be started to open " + page);
    });
    auto* checks = new QHBoxLayout;
    checks->addWidget(lblRuleProblem, 1);
    checks->addWidget(lblChangePage);
    rows->addLayout(checks);

    // textEdited fires for the user's typing but not for setText. Take's filling of txtSite
    // therefore looks nothing up, and Take calls TakeSite itself.
    connect(txtSite, &QLineEdit::textEdited, this, &GenerationStrip::TakeSite);
    // qOverload picks the QString form of activated, so choosing a completion also looks the site
    // up.
    connect(completer, qOverload<const QString&>(&QCompleter::activated), this, &GenerationStrip::TakeSite);
    connect(txtRule, &QLineEdit::textChanged, this, [this] {
        CheckRule();
        emit Changed();
    });
    connect(spnRuleLength, &QSpinBox::valueChanged, this, [this] {
        CheckRule();
        emit Changed();
    });
    connect(chkAsPassphrase, &QCheckBox::toggled, this, [this] {
        ShowWhatApplies();
        emit Changed();
    });
    // Writes the first message. Passwords is checked at this point, so the message stays empty.
    CheckRule();
}

// A known site puts its rule in the rule field, at the default length
// brought into the rule's range. Any other takes out the rule of the site
// before it, which is not its rule: passwords then are the strong default
// until a rule is typed.
void GenerationStrip::TakeSite(const QString& text) {
    // found_ keeps the whole lookup, including any refusal, note and change page, for CheckRule
    // and ShowChangePage.
    found_ = FindSite(text.toStdString(), sites_);
    // A site counts as found only when it has a rule and no refusal. A refused site still fills
    // found_, so CheckRule can show the refusal.
    const bool found = !found_.rule.empty() && found_.refusal.empty();
    // This is true when the site before was found and the rule field still holds its rule
    // untouched. Example: example.com put "minlength: 12" in the field, and the user then types an
    // unknown site without editing the rule, so the rule is taken out. Had the user edited the
    // rule, it would stay as the user's own.
    const bool field_was_a_sites = !site_.first.empty() && txtRule->text().toStdString() == site_.second.rule;
    site_ = found ? std::pair{found_.site, SiteRule{found_.rule}} : std::pair<std::string, SiteRule>{};
    ShowChangePage();
    if (found) {
        // Setting the rule fires textChanged, and that handler's CheckRule narrows the length
        // range before the clamp below.
        txtRule->setText(QString::fromStdString(found_.rule));
    } else if (field_was_a_sites) {
        // Blocks the spin box so that widening its range emits no valueChanged midway. Clearing
        // the rule still emits textChanged, whose handler checks the rule and emits Changed.
        const QSignalBlocker quiet(spnRuleLength);
        spnRuleLength->setRange(kShortestLength, kLongestLength);
        txtRule->clear();
    }
    if (found || field_was_a_sites)
        spnRuleLength->setValue(std::clamp(kDefaultRuleLength, spnRuleLength->minimum(), spnRuleLength->maximum()));
    // Runs once more now that site_ and found_ are final, since the messages read both.
    CheckRule();
    emit Changed();
}

// The rule as it is typed: the reader's refusal with its place, or a rule
// no password keeps, said under it; the length keeps within its range.
void GenerationStrip::CheckRule() {
    // Starts from the strip's own settings, so the rule is checked with the chosen mode and
    // passphrase options.
    GenerationSettings rule = Settings();
    rule.rules = txtRule->text().toStdString();
    // The window's own exclusions are left out of the check, so the message speaks of the rule
    // alone.
    rule.look_alikes_out = rule.other_out = false;
    rule.spaces = true;  // what the window's own options take out is the strength line's to say
    // The length box's value is left out, so the check finds the rule's own range.
    rule.length_given = false;
    QString problem;
    LengthRange range;
    // HostOf reduces a domain or a whole address to the host that the messages name.
    const QString host = QString::fromStdString(HostOf(txtSite->text().toStdString()));
    // Outside Site rules the problem stays empty and the table problem is skipped below, so the
    // label is emptied.
    if (!optSiteRules->isChecked()) {
        // What the strip says of sites and rules holds in Site rules alone.
    } else if (rule.rules.empty()) {
        // With no rule, the length may take the full range again; the blocked spin box emits
        // nothing while it widens.
        const QSignalBlocker quiet(spnRuleLength);
        spnRuleLength->setRange(kShortestLength, kLongestLength);
        // A refused site's refusal comes first. Otherwise a typed host gets the no-rule message.
        // Example: host example.com and length 16 give "No rule is known for example.com: 16
        // characters of every kind".
        if (!found_.refusal.empty())
            problem = QString::fromStdString(found_.refusal);
        else if (!host.isEmpty())
            problem = "No rule is known for " + host + ": " + QString::number(spnRuleLength->value()) +
                      " characters of every kind";
    } else if (std::string wrong = RuleTextProblem(rule, &range); !wrong.empty()) {
        problem = QString::fromStdString(wrong);
        // This branch holds only for a nonempty problem, so a first character exists to be
        // upper-cased.
        problem[0] = problem[0].toUpper();
    } else {
        const QSignalBlocker quiet(spnRuleLength);
        // Narrowing the range makes the spin box clamp its value into it. The box is blocked, so
        // CheckRule is not entered again.
        spnRuleLength->setRange(range.low, range.high);
        // Messages go in this order of weight: the rule's notes; the found site's note while its
        // rule is unchanged; that an edited rule is no longer the site's; and that a typed host
        // has no known rule. Example: notes "a" and "b" give "Note: a; b".
        if (!range.notes.empty()) {
            problem = QString::fromStdString("Note: " + range.notes.front());
            for (size_t i = 1; i < range.notes.size(); ++i) problem += "; " + QString::fromStdString(range.notes[i]);
        } else if (!site_.first.empty() && site_.second.rule == rule.rules && !found_.note.empty()) {
            problem = QString::fromStdString(found_.note);
        } else if (!site_.first.empty() && site_.second.rule != rule.rules) {
            problem = "Your own rule: it is no longer " + QString::fromStdString(site_.first) + "'s";
        } else if (site_.first.empty() && !host.isEmpty()) {
            problem = "No rule is known for " + host + ": the rule typed here is used";
        }
    }
    // The table problem is said only when nothing else is, and only in Site rules.
    if (problem.isEmpty() && optSiteRules->isChecked()) problem = site_problem_;
    // The label shows the text elided in its middle to the label's width; the tooltip and the rule
    // field's accessible description keep it whole.
    lblRuleProblem->setText(fontMetrics().elidedText(problem, Qt::ElideMiddle, lblRuleProblem->width()));
    lblRuleProblem->setToolTip(problem);
    txtRule->setAccessibleDescription(problem);
}

// The page where the site's password is changed, one click away, and
// whether the site wants the one-time code after the password.
void GenerationStrip::ShowChangePage() {
    QString text;
    const QString host = QString::fromStdString(HostOf(txtSite->text().toStdString()));
    if (!found_.change_page.empty())
        text = "<a href=\"" + QString::fromStdString(found_.change_page).toHtmlEscaped() + "\">Change the password at " +
               host.toHtmlEscaped() + "</a>";
    // With a change page, the one-time-code note follows it after a middle dot; with no page, the
    // note stands alone.
    if (found_.code_after_password) text += (text.isEmpty() ? "" : " &middot; ") + QString("It wants the one-time code after the password");
    lblChangePage->setText(text);
    // The tooltip shows the page's address itself.
    lblChangePage->setToolTip(QString::fromStdString(found_.change_page));
    // The line shows only when there is something to say and Site rules is checked;
    // ShowWhatApplies keeps to the same rule when the mode changes.
    lblChangePage->setVisible(!text.isEmpty() && optSiteRules->isChecked());
}

void GenerationStrip::ShowWhatApplies() {
    const bool rules = optSiteRules->isChecked();
    // Passphrase options apply in Passphrases mode, and in Site rules when As a passphrase is
    // checked.
    const bool phrases = optPassphrases->isChecked() || (rules && chkAsPassphrase->isChecked());
    // One of each type applies to plain passwords only, and the group count applies to
    // pronounceable passwords only.
    chkEachType->setEnabled(optPasswords->isChecked());
    spnGroups->setEnabled(optPronounceable->isChecked());
    for (QWidget* w : std::initializer_list<QWidget*>{txtSite, txtRule, chkAsPassphrase}) w->setEnabled(rules);
    spnRuleLength->setEnabled(rules && !phrases);  // a passphrase's length is its words'
    for (QWidget* w : std::initializer_list<QWidget*>{spnWords, cboCase, spnDigits, cmdRecipe, cmdWordList,
                                                      lblWordList, cmdBuiltInList})
        w->setEnabled(phrases);
    txtSeparator->setEnabled(phrases && txtSeparators->text().isEmpty());  // the set stands in its place
    // The way back to the built-in list shows only while a file is in use.
    cmdBuiltInList->setVisible(!word_list_file_.isEmpty());
    // lblChangePage starts as nullptr, and the check keeps this line from using it until
    // BuildSiteRow has made it.
    if (lblChangePage) lblChangePage->setVisible(!lblChangePage->text().isEmpty() && rules);
}

// Cancel leaves the list in use as it is.
void GenerationStrip::ChooseWordList() {
    QFileDialog dialog(this, "Word List");
    // Uses Qt's own dialog rather than the platform's.
    dialog.setOption(QFileDialog::DontUseNativeDialog);
    dialog.setFileMode(QFileDialog::ExistingFile);
    dialog.setNameFilters({"Word lists (*.txt *.wordlist)", "All Files (*)"});
    // The dialog opens at the file in use, if there is one.
    if (!word_list_file_.isEmpty()) dialog.selectFile(word_list_file_);
    // Cancel, or no file picked, changes nothing.
    if (dialog.exec() == QDialog::Accepted && !dialog.selectedFiles().isEmpty())
        UseWordList(dialog.selectedFiles().first());
}

QString GenerationStrip::WordListName() const {
    // Gives the file name without its folders, or the built-in list's name.
    return word_list_file_.isEmpty() ? kBuiltInList : QFileInfo(word_list_file_).fileName();
}

// A file of the user's, or the built-in list when empty.
void GenerationStrip::UseWordList(const QString& file) {
    word_list_file_ = file;
    // The name is elided in its middle to the label's fixed width, and the tooltip keeps the whole
    // path.
    lblWordList->setText(fontMetrics().elidedText(WordListName(), Qt::ElideMiddle, lblWordList->width()));
    lblWordList->setToolTip(file.isEmpty() ? "The word list in use: the EFF Large Wordlist"
                                           : "The word list in use: " + file);
    // Renames the button for screen readers, shows or hides the built-in button, and reports the
    // change.
    NameWordListButton();
    ShowWhatApplies();
    emit Changed();
}

// Read as what they do, with the list in use.
void GenerationStrip::NameWordListButton() {
    cmdWordList->setAccessibleName("Word list...");
    cmdWordList->setAccessibleDescription("In use: " + WordListName());
    cmdBuiltInList->setAccessibleName("Use the EFF word list");
}

// Sets each control through its setter, so the handlers run as they do for a user. Any setter
// whose value changes emits Changed, so Changed can fire many times during Take.
void GenerationStrip::Take(const GenerationSettings& settings, const QString& site) {
    (settings.passphrases()      ? optPassphrases
     : settings.site_rules()     ? optSiteRules
     : settings.pronounceable() ? optPronounceable
                                 : optPasswords)
        ->setChecked(true);
    spnGroups->setValue(settings.groups);
    chkEachType->setChecked(settings.each_type());
    spnWords->setValue(settings.passphrase.words);
    txtSeparator->setText(ToQt(settings.passphrase.separator));
    // The index follows the WordCase value, which relies on the combo's items standing in the
    // enum's order.
    cboCase->setCurrentIndex(static_cast<int>(settings.passphrase.word_case));
    spnDigits->setValue(settings.passphrase.digits);
    txtSeparators->setText(ToQt(settings.passphrase.separators));
    spnMinWordLength->setValue(settings.passphrase.min_word_length);
    spnMaxWordLength->setValue(settings.passphrase.max_word_length);
    // As a passphrase is checked only for Site rules settings.
    chkAsPassphrase->setChecked(settings.site_rules() && settings.as_passphrase);
    // An empty file name returns to the built-in list.
    UseWordList(QString::fromStdString(settings.word_list_file));
    // setText emits no textEdited, so the lookup waits for the TakeSite call below.
    txtSite->setText(site);
    // The site before is forgotten, so TakeSite finds no earlier site's rule in the field and
    // keeps the settings' rule unless the site is found. Example: a rule "minlength: 20" with an
    // unknown site stays; with a known site, that site's rule replaces it.
    site_ = {};
    found_ = {};
    ShowChangePage();
    txtRule->setText(QString::fromStdString(settings.rules));
    // The default length is clamped into whatever range the rule set through its textChanged.
    spnRuleLength->setValue(std::clamp(kDefaultRuleLength, spnRuleLength->minimum(), spnRuleLength->maximum()));
    if (!site.isEmpty()) TakeSite(site);
    CheckRule();
    // The saved length comes last, after the range is narrowed, so the spin box clamps it into the
    // rule's range.
    if (settings.site_rules() && settings.length_given) spnRuleLength->setValue(settings.max_length);
}

GenerationSettings GenerationStrip::Settings() const {
    GenerationSettings choice;
    // The checkbox splits plain passwords into kEachType and kCharacters. The earlier modes win,
    // so the checkbox counts only when none of them is checked.
    choice.mode = optPassphrases->isChecked()     ? GenerationMode::kPassphrase
                  : optSiteRules->isChecked()     ? GenerationMode::kSiteRules
                  : optPronounceable->isChecked() ? GenerationMode::kPronounceable
                  : chkEachType->isChecked()  ? GenerationMode::kEachType
                                              : GenerationMode::kCharacters;
    choice.rules = txtRule->text().toStdString();
    // The site's name stands in the strength line while its rule is unchanged.
    if (!site_.first.empty() && site_.second.rule == choice.rules) choice.site = site_.first;
    choice.as_passphrase = choice.site_rules() && chkAsPassphrase->isChecked();
    // A site rule's password takes one fixed length, the spin box's value; a passphrase's length
    // is left to its words.
    if (choice.site_rules() && !choice.as_passphrase) {
        choice.length_given = true;
        choice.min_length = choice.max_length = spnRuleLength->value();
        choice.variable_length = false;
    }
    choice.groups = spnGroups->value();
    choice.passphrase.words = spnWords->value();
    choice.passphrase.separator = FromQt(txtSeparator->text());
    // The cast relies on the combo's items standing in WordCase's order.
    choice.passphrase.word_case = static_cast<WordCase>(cboCase->currentIndex());
    choice.passphrase.digits = spnDigits->value();
    choice.passphrase.separators = FromQt(txtSeparators->text());
    choice.passphrase.min_word_length = spnMinWordLength->value();
    choice.passphrase.max_word_length = spnMaxWordLength->value();
    // An empty name means the built-in list.
    choice.word_list_file = word_list_file_.toStdString();
    return choice;
}

}  // namespace morvane
