/*
 * The Profiles menu lists the built-in profiles above a separator and the user's own profiles
 * below it, ahead of the commands. Each entry is a checkable action whose tip says what the
 * profile makes and how strong it is. Strengths are counted on the thread pool and cached by the
 * options' text, and StrengthFound puts each result into the tips. Load rereads the profile file
 * every time the menu opens and rebuilds the list. Choose and SaveOptions record the profile in
 * use through NowInUse, and OptionsChanged clears that record once the window's options no longer
 * match it.
 */
#include "app/profiles_menu.h"

#include <QApplication>
#include <QInputDialog>
#include <QPointer>
#include <QThreadPool>

#include <utility>

#include "options/built_in_profiles.h"
#include "options/profile_settings.h"
#include "options/profile_store.h"
#include "options/strength_line.h"

namespace morvane {
namespace {

constexpr char kTitle[] = "Profiles";

// StrengthFound swaps this exact text for the counted strength, so a tip must carry it unchanged
// until then.
constexpr char kStrengthPending[] = "Its strength is being worked out.";

// The options as one text, to know a profile's strength again by.
std::string KeyOf(const ProfileOptions& options) {
    // Each option adds a "name=shown" line, so a length of 20 gives "length=20\n". The options
    // come in their stored order, so the same options in another order give another key.
    std::string key;
    for (const ProfileOption& option : options) key += option.name + '=' + option.Shown() + '\n';
    return key;
}

QAction* Command(QMenu* menu, const char* name, const char* caption) {
    // Parented to the menu, so the action is deleted with it; the object name lets the action be
    // found by name.
    auto* action = new QAction(caption, menu);
    action->setObjectName(name);
    menu->addAction(action);
    return action;
}

}  // namespace

ProfilesMenu::ProfilesMenu(QWidget* parent, MessageBoxService& box, SiteTables sites, WindowOptions window_options)
    : QMenu("Prof&iles", parent), box_(box), window_options_(std::move(window_options)), sites_(std::move(sites)) {
    setObjectName("mnuProfiles");
    setToolTipsVisible(true);
    // The group owns the profile entries, so List can clear them without touching the separators
    // or commands.
    entries_ = new QActionGroup(this);
    // At most one entry is checked, and none may be, as when the window's options match no
    // profile.
    entries_->setExclusionPolicy(QActionGroup::ExclusionPolicy::ExclusiveOptional);
    // This separator is the anchor: built-ins go in above it and the user's own profiles below it.
    own_start_ = addSeparator();
    own_start_->setObjectName("mnuOwnProfiles");
    addSeparator();
    mnuSaveProfile = Command(this, "mnuSaveProfile", "&Save Options as Profile...");
    mnuDeleteProfile = Command(this, "mnuDeleteProfile", "&Delete Profile...");
    addSeparator();
    mnuStartWithProfile = Command(this, "mnuStartWithProfile", "Start with &This Profile");
    mnuStartWithDefaults = Command(this, "mnuStartWithDefaults", "Start with the De&faults");
    connect(mnuSaveProfile, &QAction::triggered, this, &ProfilesMenu::SaveOptions);
    connect(mnuDeleteProfile, &QAction::triggered, this, &ProfilesMenu::DeleteOne);
    // chosen_ is read when the command fires, not when the connection is made.
    connect(mnuStartWithProfile, &QAction::triggered, this, [this] { StartWith(chosen_); });
    connect(mnuStartWithDefaults, &QAction::triggered, this, [this] { StartWith({}); });
    // What morvane-cli or an editor changed meanwhile shows when the menu opens.
    connect(this, &QMenu::aboutToShow, this, &ProfilesMenu::Load);
    // own_ is not loaded yet, so only the built-ins are listed until Load runs.
    List();
}

void ProfilesMenu::Say(const std::string& text) { box_.Show(text, kOkOnly, kTitle); }

// A profile whose settings cannot be made gets the problem as its whole tip, with no strength line
// and no count started.
std::string ProfilesMenu::TipOf(const ProfileOptions& options, const char* purpose) {
    GenerationSettings settings;
    if (std::string problem = SettingsOfProfile(options, sites_, settings); !problem.empty()) return problem;
    const std::string what = purpose ? std::string(purpose) : DescribeMaking(settings);
    const std::string key = KeyOf(options);
    // The first sight of an options text stores an empty strength and starts one count, so
    // identical options are counted once for the menu's lifetime.
    auto [known, added] = strengths_.try_emplace(key);
    if (added) {
        // A rule's strength can take a while to count: it never holds up
        // the window's start or the menu's opening.
        QPointer<ProfilesMenu> menu(this);
        QThreadPool::globalInstance()->start([menu, key, settings] {
            const std::string strength = DescribeStrength(settings).text;
            // Queued on the application object, so StrengthFound runs on the main thread that owns
            // the actions.
            QMetaObject::invokeMethod(
                QCoreApplication::instance(), [menu, key, strength] { if (menu) menu->StrengthFound(key, strength); }, Qt::QueuedConnection);
        });
    }
    // An empty cached strength means its count is still running.
    return what + "\n" + (known->second.empty() ? std::string(kStrengthPending) : known->second);
}

// The status bar draws one line of the window's width: it takes the
// strength alone, and the tip beside the entry says what the profile makes.
QString ProfilesMenu::StatusTipOf(const QString& tip) { return tip.section('\n', -1); }

void ProfilesMenu::StrengthFound(const std::string& key, const std::string& strength) {
    strengths_[key] = strength;
    // Every entry with the same key is updated, so a built-in and an own profile with identical
    // options both get the result.
    for (QAction* entry : entries_->actions()) {
        if (entry->property("profileKey").toString().toStdString() != key) continue;
        QString tip = entry->toolTip();
        tip.replace(kStrengthPending, QString::fromStdString(strength));
        entry->setToolTip(tip);
        entry->setStatusTip(StatusTipOf(tip));
    }
}

void ProfilesMenu::Load() {
    ProfileProblem problem;
    own_ = LoadProfiles(problem);
    // own_ is empty when the file failed to load. Only then is the problem text kept.
    const std::string said = own_ ? std::string() : problem.Text();
    // The same failure found again stays quiet. A successful load clears problem_said_, so a later
    // failure is reported again.
    const bool new_problem = !said.empty() && said != problem_said_;
    problem_said_ = said;
    List();
    if (new_problem) problem_to_say_ = said + "\r\nOnly the built-in profiles are listed until the file is mended.";
    // During LoadAtStart the message waits in problem_to_say_ until SayProblem is called.
    if (!loading_at_start_) SayProblem();
}

void ProfilesMenu::LoadAtStart() {
    loading_at_start_ = true;
    Load();
    loading_at_start_ = false;
}

void ProfilesMenu::SayProblem() {
    if (problem_to_say_.empty()) return;
    // Clearing the message before showing it ensures it is shown only once.
    Say(std::exchange(problem_to_say_, {}));
}

void ProfilesMenu::List() {
    // Deleting an action removes it from both the group and the menu.
    for (QAction* entry : entries_->actions()) delete entry;
    const auto add = [&](const std::string& name, const QString& caption, const ProfileOptions& options,
                         const char* purpose, QAction* before) {
        const std::string tip = TipOf(options, purpose);
        auto* entry = new QAction(caption, entries_);
        entry->setProperty("profileKey", QString::fromStdString(KeyOf(options)));
        entry->setObjectName(QString::fromStdString("mnuProfile_" + name));
        entry->setCheckable(true);
        entry->setChecked(name == chosen_);
        entry->setToolTip(QString::fromStdString(tip));
        entry->setStatusTip(StatusTipOf(QString::fromStdString(tip)));
        insertAction(before, entry);
        connect(entry, &QAction::triggered, this, [this, name] { Choose(name); });
    };
    for (const BuiltInProfile& profile : BuiltInProfiles())
        add(profile.name, QString::fromUtf8(profile.name) + " (built-in)", profile.options, profile.purpose, own_start_);
    const QList<QAction*> all = actions();
    // The separator before the commands. Each own profile inserted before it lands after the
    // previous one, so the file's order is kept.
    QAction* after_own = all.at(all.indexOf(own_start_) + 1);  // the separator before the commands
    if (own_)
        for (const Profile& profile : own_->profiles)
            add(profile.name, QString::fromStdString(profile.name), profile.options, nullptr, after_own);
    // With no own profiles the anchor is hidden, so two separators never show side by side.
    own_start_->setVisible(own_ && !own_->profiles.empty());
    ShowWhatApplies();
}

void ProfilesMenu::ShowWhatApplies() {
    const std::string start = own_ ? own_->window_start : std::string();
    // Enabled only when the profile file was read, a profile is chosen and it is not already the
    // window's start.
    mnuStartWithProfile->setEnabled(own_ && !chosen_.empty() && chosen_ != start);
    mnuStartWithProfile->setStatusTip(chosen_.empty() ? QString("Choose a profile first")
                                                      : QString::fromStdString("The window starts with " + chosen_));
    mnuStartWithDefaults->setEnabled(!start.empty());
    mnuStartWithDefaults->setStatusTip(start.empty() ? QString("The window starts with the defaults")
                                                     : QString::fromStdString("Now it starts with " + start));
}

void ProfilesMenu::ChooseWindowStart() {
    if (own_ && !own_->window_start.empty()) Choose(own_->window_start);
}

void ProfilesMenu::Choose(const std::string& name) {
    std::string problem;
    // When the own profiles did not load, an empty ProfileFile is searched instead.
    const std::optional<ProfileOptions> profile = FindProfileIn(own_ ? *own_ : ProfileFile{})(name, problem);
    if (!profile) return Say(problem);
    CliOptions options;
    if (std::string why = ParseProfileOptions(*profile, options); !why.empty()) return Say("Profile " + name + ": " + why);
    ProfileChoice choice{name, options.settings, options.site};
    if (!choice.site.empty()) MakeByASitesRule(choice.settings);
    emit Chosen(choice);
    std::string why;
    // The window's options are read back after Chosen; if they cannot be read, NowInUse clears the
    // choice.
    NowInUse(name, window_options_(why));
}

void ProfilesMenu::NowInUse(const std::string& name, const std::optional<GenerationSettings>& settings) {
    chosen_ = settings ? name : std::string();
    // This key is what OptionsChanged compares against later.
    chosen_options_ = settings ? KeyOf(KeptOptionsOf(*settings)) : std::string();
    for (QAction* entry : entries_->actions())
        entry->setChecked(!chosen_.empty() && entry->objectName() == QString::fromStdString("mnuProfile_" + chosen_));
    ShowWhatApplies();
    emit InUse(QString::fromStdString(chosen_));
}

void ProfilesMenu::OptionsChanged() {
    if (chosen_.empty()) return;
    std::string why;
    const std::optional<GenerationSettings> now = window_options_(why);
    // Any edit that changes the kept options unchecks the profile; changing them back does not
    // check it again.
    if (!now || KeyOf(KeptOptionsOf(*now)) != chosen_options_) NowInUse({}, std::nullopt);
}

void ProfilesMenu::SaveOptions() {
    std::string why;
    const std::optional<GenerationSettings> settings = window_options_(why);
    if (!settings) return Say("The options cannot be saved as a profile: " + why);
    // The dialog offers the user's own profile in use, never a built-in's
    // name, and stays open with the reason while a name is refused.
    const bool own_in_use = own_ && own_->Find(chosen_);
    QString typed = own_in_use ? QString::fromStdString(chosen_) : QString();
    std::string name, refused;
    while (true) {
        bool given = false;
        // A refused name keeps the dialog open, with the reason under the label and the typed text
        // offered again.
        const QString label = "Profile name (letters, digits, - and _):" +
                              (refused.empty() ? QString() : "\n" + QString::fromStdString(refused));
        typed = QInputDialog::getText(parentWidget(), "Save Options as Profile", label, QLineEdit::Normal, typed, &given);
        if (!given) return;
        name = typed.trimmed().toStdString();
        refused = ProfileNameProblem(name);
        if (refused.empty()) break;
    }
    // Overwriting an existing own profile asks first. Anything but Yes leaves it as it is.
    if (own_ && own_->Find(name) &&
        box_.Show("Replace the profile " + name + " with the window's options?", kYesNo, kTitle) != kResultYes)
        return;
    if (std::string problem = SaveProfile(name, KeptOptionsOf(*settings)); !problem.empty()) return Say(problem);
    // Load runs first, so the new entry exists when NowInUse checks it.
    Load();
    NowInUse(name, settings);
    emit Saved(QString::fromStdString(name));
}

void ProfilesMenu::DeleteOne() {
    QStringList names;
    if (own_)
        for (const Profile& profile : own_->profiles) names << QString::fromStdString(profile.name);
    if (names.isEmpty()) return Say("There is no profile of your own to delete: the built-in ones stay.");
    bool given = false;
    const QString name = QInputDialog::getItem(parentWidget(), "Delete Profile", "Profile to delete:", names,
                                               std::max<qsizetype>(0, names.indexOf(QString::fromStdString(chosen_))),
                                               false, &given);
    if (!given) return;
    if (std::string problem = DeleteProfile(name.toStdString()); !problem.empty()) return Say(problem);
    // The choice is cleared before Load, so the rebuilt list does not check a deleted name.
    if (chosen_ == name.toStdString()) NowInUse({}, std::nullopt);
    Load();
}

void ProfilesMenu::StartWith(const std::string& name) {
    // An empty name, from Start with the Defaults, goes to the store like any other name.
    if (std::string problem = SetWindowStart(name); !problem.empty()) return Say(problem);
    Load();
}

}  // namespace morvane
