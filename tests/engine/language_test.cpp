/*
 * Checks the per-language text tables and the frame menu layout. Screen replays each language's
 * assignments into a map keyed by describe() and keeps slot texts in TextSlots. A target that a
 * later language leaves out therefore keeps the earlier language's text, and the switch cases test
 * which texts survive a change. Other tests check slot coverage, per-window target counts,
 * Spanish's gaps and borrowed English texts. They also check UTF-8 validity, menu structure, and
 * that mnemonic letters stay distinct within a menu.
 */
#include "app/language.h"
#include "app/menu_layout.h"

#include <gtest/gtest.h>

#include <algorithm>
#include <cctype>
#include <map>
#include <ostream>
#include <set>
#include <stdexcept>
#include <string>
#include <vector>

namespace corvela {
namespace {

// Menu keys start with "menu"; the items the program has always named keep their names.
bool isFrameMenuKey(const std::string& key)
{
    return key.starts_with("menu") || key == "mnuStart" || key == "mnuStop" || key == "MenuBO";
}


// Flattens a target into window/control/kind/index. Targets with equal fields give equal strings,
// so the result serves as the key for Screen and for the duplicate and coverage sets.
std::string describe(const TextTarget& target) {
    return target.window + "/" + target.control + "/" + std::to_string(static_cast<int>(target.kind)) +
           "/" + std::to_string(target.index);
}

// Builders for the target shapes the cases use; index -1 marks a target addressed by window and
// control alone.
TextTarget slotTarget(int slot) { return {TargetKind::Slot, "DMXMDI", "slot", slot}; }
TextTarget frameMenu(const std::string& key) { return {TargetKind::ControlText, "DMXMDI", key, -1}; }
TextTarget framePanel(int panel) { return {TargetKind::StatusPanel, "DMXMDI", "statusBar", panel}; }
TextTarget trackballPanel(int panel) {
    return {TargetKind::StatusPanel, "Joystick_Child", "statusBar", panel};
}
TextTarget control(const std::string& window, const std::string& key) {
    return {TargetKind::ControlText, window, key, -1};
}
TextTarget caption(const std::string& window) { return {TargetKind::WindowCaption, window, "", -1}; }

// What the program shows: every target keeps the text it was given last.
class Screen {
public:
    // Slot texts go to TextSlots and everything else into shown_. Each assignment overwrites only
    // its own key, so targets the new language omits keep the previous language's text.
    void apply(Language language) {
        slots_.apply(language);
        for (const TextAssignment& assignment : languageAssignments(language)) {
            shown_[describe(assignment.target)] = assignment.text;
        }
    }

    // Slot reads go through TextSlots, which throws out_of_range for numbers that are not text
    // slots. A target that was never assigned reads "<never set>", so a missing text fails the
    // comparison with a visible value.
    std::string shown(const TextTarget& target) const {
        if (target.kind == TargetKind::Slot) {
            return slots_.text(target.index);
        }
        const auto found = shown_.find(describe(target));
        return found == shown_.end() ? std::string("<never set>") : found->second;
    }

private:
    TextSlots slots_;
    std::map<std::string, std::string> shown_;
};

struct Expected {
    TextTarget target;
    std::string text;
};

struct SwitchCase {
    const char* name;
    std::vector<Language> applied; // in order; the last one is the language switched to
    std::vector<Expected> expected;
};

// Lets gtest print a case by its name instead of dumping the struct's bytes.
void PrintTo(const SwitchCase& switchCase, std::ostream* out) { *out << switchCase.name; }

// Spanish does not assign the password menu items or the trackball panels. After GermanToSpanish
// those targets still show German, and after EnglishToSpanish they show English. Slots 158 and 174
// show English under Spanish because Spanish borrows English texts there.
const std::vector<SwitchCase>& switchCases() {
    static const std::vector<SwitchCase> cases{
        {"GermanToEnglish",
         {Language::German, Language::English},
         {{slotTarget(32), "Really quit the program?"},
          {slotTarget(81), ""},
          {slotTarget(103), "Sequence  (*.squ)|*.squ"},
          {slotTarget(158), "Load device icon"},
          {slotTarget(228), "&Yes"},
          {frameMenu("menuFile"), "&File"},
          {frameMenu("menuCopyChannels"), "&Copy Channels"},
          {frameMenu("menuPassword"), "&Password"},
          {frameMenu("MenuBO"), "Blackou&t"},
          {framePanel(4), "Current Fader:"},
          {framePanel(5), "Active Sequences: "},
          {trackballPanel(0), "X-Channel"},
          {caption("seq_gen3"), "Sequence table C"},
          {control("Stage", "menuNewDevice"), "&New device"}}},
        {"GermanToSpanish",
         {Language::German, Language::Spanish},
         {{slotTarget(32), "¿Realmente desea salir del programa?"},
          {slotTarget(81), ""},
          {slotTarget(158), "Load device icon"},
          {slotTarget(174), "Old password"},
          {slotTarget(230), "&Cancelar"},
          {frameMenu("menuFile"), "&Archivo"},
          {frameMenu("menuLoadDevice"), "&Cargar aparato "},
          {frameMenu("menuPassword"), "&Passwort"},
          {frameMenu("menuProtectProgram"), "Programm schüt&zen"},
          {frameMenu("menuNewPassword"), "&Neues Passwort"},
          {frameMenu("menuDeletePassword"), "Passwort &löschen"},
          {framePanel(1), "Escena Actual: "},
          {trackballPanel(0), "X-Kanal"},
          {trackballPanel(3), "Y-Wert"},
          {control("PARLDMX", "redLabel"), "Red"},
          {caption("PasswortM"), "Password Manager"}}},
        {"EnglishToSpanish",
         {Language::English, Language::Spanish},
         {{slotTarget(81), ""},
          {slotTarget(231), "Confirmación"},
          {frameMenu("menuPassword"), "&Password"},
          {frameMenu("menuDeletePassword"), "&Delete password"},
          {frameMenu("menuSceneChangeConfirmed"), "&Con Confirmación"},
          {framePanel(3), "Duración Escena: "},
          {trackballPanel(2), "X-Value"},
          {control("Joystick_Child", "menuTrackballFaderAssignment"),
           "&Asignación de faders del joystick"}}},
        {"SpanishToFrench",
         {Language::German, Language::Spanish, Language::French},
         {{slotTarget(81), " "},
          {slotTarget(142), "Fonction commutateur ou fonction flash pour le bouton flash (\"C\" ou \"F\") ?"},
          {slotTarget(166), "Channel"},
          {slotTarget(228), "&Oui"},
          {frameMenu("menuPassword"), "&Password"},
          {frameMenu("menuProtectProgram"), "Protect program &by password"},
          {frameMenu("menuWindow"), "&Fenêtre"},
          {framePanel(2), "Durée de transition"},
          {trackballPanel(0), "Canal X"},
          {control("Stage", "menuSaveStage"), "&Save stage"},
          {control("PasswortM", "passwordLabel"), "Password:"}}},
        {"BackToGerman",
         {Language::French, Language::German},
         {{slotTarget(81), "ein"},
          {slotTarget(142), "Schaltfunktion oder Tastfunktion für den Flash-Button (\"S\" oder \"T\")?"},
          {frameMenu("menuPassword"), "&Passwort"},
          {framePanel(3), "Szenendauer:"},
          {trackballPanel(1), "Y-Kanal"},
          {caption("Form1"), "Velmora USB-DMX-Steuerung"}}},
    };
    return cases;
}

class LanguageSwitch : public ::testing::TestWithParam<SwitchCase> {};

// All the languages in applied are laid over one Screen in order. The expectations therefore cover
// both the texts of the last language and the leftovers of earlier ones.
TEST_P(LanguageSwitch, ShowsTheTextsOfTheNewLanguageAndKeepsWhatItLeavesAlone) {
    Screen screen;
    for (Language language : GetParam().applied) {
        screen.apply(language);
    }
    for (const Expected& expected : GetParam().expected) {
        EXPECT_EQ(screen.shown(expected.target), expected.text) << describe(expected.target);
    }
}

INSTANTIATE_TEST_SUITE_P(Switches, LanguageSwitch, ::testing::ValuesIn(switchCases()),
                         [](const auto& testInfo) { return std::string(testInfo.param.name); });

TEST(TextSlots, AreEmptyUntilALanguageIsApplied) {
    const TextSlots slots;
    // A fresh TextSlots returns empty text for valid numbers, here the two ends of the slot range
    // 27..231.
    EXPECT_EQ(slots.text(27), "");
    EXPECT_EQ(slots.text(231), "");
}

TEST(TextSlots, RefuseNumbersThatAreNoTextSlots) {
    const TextSlots slots;
    // 175 and 227 are refused although they lie between 27 and 231, so the valid slots do not form
    // one contiguous run.
    for (int number : {0, 26, 175, 227, 232, -1}) {
        EXPECT_THROW(static_cast<void>(slots.text(number)), std::out_of_range) << number;
    }
}

TEST(LanguageCode, ReadFromSettingsFallsBackToGermanWhenInvalid) {
    // Only a line whose trimmed text is a number from 1 to 4 picks a language, and blanks around
    // it are accepted. Empty text, trailing letters, other numbers and a number too large to parse
    // all fall back to German.
    const std::vector<std::pair<std::string, Language>> cases{
        {"1", Language::German},   {"2", Language::English}, {"3", Language::French},
        {"4", Language::Spanish},  {" 3 ", Language::French}, {"", Language::German},
        {"0", Language::German},   {"5", Language::German},  {"-2", Language::German},
        {"abc", Language::German}, {"2x", Language::German}, {"99999999999999999999", Language::German},
    };
    for (const auto& [line, language] : cases) {
        EXPECT_EQ(languageFromSettingsLine(line), language) << '"' << line << '"';
    }
}

TEST(LanguageCode, OnlyOneToFourNameALanguage) {
    EXPECT_EQ(languageFromCode(0), std::nullopt);
    EXPECT_EQ(languageFromCode(5), std::nullopt);
    // languageCode and languageFromCode must round-trip for each language in kAllLanguages.
    for (Language language : kAllLanguages) {
        EXPECT_EQ(languageFromCode(languageCode(language)), language);
    }
}

TEST(LanguageTable, EveryLanguageFillsExactlyTheTextSlots) {
    for (Language language : kAllLanguages) {
        // A multiset rather than a set, so a slot assigned twice raises the count. Each language
        // must assign 152 slots: each number in 27..231 exactly once when isTextSlot accepts it,
        // and never otherwise.
        std::multiset<int> slots;
        for (const TextAssignment& assignment : languageAssignments(language)) {
            if (assignment.target.kind == TargetKind::Slot) {
                slots.insert(assignment.target.index);
                EXPECT_TRUE(isTextSlot(assignment.target.index)) << assignment.target.index;
            }
        }
        EXPECT_EQ(slots.size(), 152u) << languageCode(language);
        for (int slot = 27; slot <= 231; ++slot) {
            EXPECT_EQ(slots.count(slot), isTextSlot(slot) ? 1u : 0u) << languageCode(language) << " " << slot;
        }
    }
}

TEST(LanguageTable, NoLanguageAssignsATargetTwice) {
    for (Language language : kAllLanguages) {
        // A repeated target would let the later text win silently in Screen, so every describe()
        // key must be new within one language.
        std::set<std::string> seen;
        for (const TextAssignment& assignment : languageAssignments(language)) {
            EXPECT_TRUE(seen.insert(describe(assignment.target)).second)
                << languageCode(language) << " " << describe(assignment.target);
        }
    }
}

std::set<std::string> targetsOf(Language language) {
    std::set<std::string> targets;
    for (const TextAssignment& assignment : languageAssignments(language)) {
        targets.insert(describe(assignment.target));
    }
    return targets;
}

TEST(LanguageTable, EnglishAndFrenchReachEveryGermanTargetAndSpanishLeavesOnlyItsGaps) {
    const std::set<std::string> german = targetsOf(Language::German);
    EXPECT_EQ(targetsOf(Language::English), german);
    EXPECT_EQ(targetsOf(Language::French), german);

    // Spanish must reach exactly the German targets minus the four password menu items and
    // trackball panels 0 to 3. This matches what the GermanToSpanish case shows left in German.
    std::set<std::string> spanishGaps{describe(frameMenu("menuPassword")),
                                      describe(frameMenu("menuProtectProgram")),
                                      describe(frameMenu("menuNewPassword")),
                                      describe(frameMenu("menuDeletePassword"))};
    for (int panel = 0; panel <= 3; ++panel) {
        spanishGaps.insert(describe(trackballPanel(panel)));
    }
    std::set<std::string> spanishExpected;
    for (const std::string& target : german) {
        if (!spanishGaps.contains(target)) {
            spanishExpected.insert(target);
        }
    }
    EXPECT_EQ(targetsOf(Language::Spanish), spanishExpected);
}

TEST(LanguageTable, FrenchAndSpanishShowTheEnglishTextsOfTheirBorrowedTargets) {
    // The borrowed targets are slots 158..174 plus the English assignments of the PARLDMX, Stage
    // and PasswortM windows.
    std::vector<TextTarget> borrowed;
    for (int slot = 158; slot <= 174; ++slot) {
        borrowed.push_back(slotTarget(slot));
    }
    for (const char* window : {"PARLDMX", "Stage", "PasswortM"}) {
        for (const TextAssignment& assignment : windowAssignments(Language::English, window)) {
            borrowed.push_back(assignment.target);
        }
    }
    // 17 slots plus 15, 5 and 2 window targets. The count check keeps the loop from passing on an
    // empty list.
    ASSERT_EQ(borrowed.size(), 17u + 15u + 5u + 2u);
    for (const TextTarget& target : borrowed) {
        const TextAssignment* english = findAssignment(Language::English, target);
        ASSERT_NE(english, nullptr) << describe(target);
        for (Language language : {Language::French, Language::Spanish}) {
            const TextAssignment* other = findAssignment(language, target);
            ASSERT_NE(other, nullptr) << describe(target);
            // French and Spanish must carry the same text as English for each borrowed target, not
            // merely some text.
            EXPECT_EQ(other->text, english->text) << describe(target);
        }
    }
}

TEST(LanguageTable, EveryWindowHasItsNumberOfTargets) {
    std::map<std::string, std::size_t> expected{
        {"Form1", 5},    {"Scene_child", 6}, {"Joystick_Child", 5}, {"Pfolg", 1},
        {"mcont", 13},   {"SyncWin", 5},     {"lo_libs", 4},        {"Makros", 33},
        {"grp_wahl", 2}, {"Ft_bel", 15},     {"Stage", 5},          {"PARLDMX", 15},
        {"PasswortM", 2}};
    for (int group = 1; group <= 10; ++group) {
        expected["grp" + std::to_string(group)] = 9;
    }
    for (const char* table : {"seq_gen", "seq_gen2", "seq_gen3", "seq_gen4"}) {
        expected[table] = 8;
    }
    // Frame: the slots, 85 menu captions (the show's three, the fixture library in two menus, control
    // surfaces and learn), status panels 1-5, manual-beat panel and device-save box.
    expected["DMXMDI"] = 152 + 85 + 5 + 10;

    std::map<std::string, std::size_t> actual;
    // Counts come from the German table, which English and French match target for target.
    for (const TextAssignment& assignment : languageAssignments(Language::German)) {
        ++actual[assignment.target.window];
    }
    // Comparing whole maps also fails when the table names a window that expected lacks.
    EXPECT_EQ(actual, expected);
    for (const auto& [window, count] : expected) {
        // windowAssignments must agree with the count taken from the full German table.
        EXPECT_EQ(windowAssignments(Language::German, window).size(), count) << window;
    }
}

// Walks the string one encoded character at a time, with the lead byte fixing the length. 0xC0 and
// 0xC1 are refused as overlong two-byte leads, and leads above 0xF4 as beyond the Unicode range.
// Each continuation byte must match the 10xxxxxx pattern.
bool isValidUtf8(const std::string& text) {
    std::size_t i = 0;
    while (i < text.size()) {
        const auto lead = static_cast<unsigned char>(text[i]);
        std::size_t length = 0;
        if (lead < 0x80) {
            length = 1;
        } else if ((lead & 0xE0) == 0xC0 && lead >= 0xC2) {
            length = 2;
        } else if ((lead & 0xF0) == 0xE0) {
            length = 3;
        } else if ((lead & 0xF8) == 0xF0 && lead <= 0xF4) {
            length = 4;
        } else {
            return false;
        }
        // Checked before reading continuation bytes, so a sequence cut off at the end of the
        // string fails instead of indexing past it.
        if (i + length > text.size()) {
            return false;
        }
        for (std::size_t k = 1; k < length; ++k) {
            if ((static_cast<unsigned char>(text[i + k]) & 0xC0) != 0x80) {
                return false;
            }
        }
        i += length;
    }
    return true;
}

TEST(LanguageTable, AllTextsAreUtf8) {
    for (Language language : kAllLanguages) {
        for (const TextAssignment& assignment : languageAssignments(language)) {
            EXPECT_TRUE(isValidUtf8(assignment.text)) << describe(assignment.target);
        }
    }
}

TEST(FrameMenu, EveryTranslatedItemHasItsCaptionInEachLanguage) {
    const std::set<std::string> spanishLeavesAlone{"menuPassword", "menuProtectProgram", "menuNewPassword",
                                                   "menuDeletePassword"};
    for (const MenuEntry* entry : frameMenuEntries()) {
        const TextTarget target = frameMenu(entry->key);
        for (Language language : kAllLanguages) {
            const TextAssignment* assignment = findAssignment(language, target);
            // An item has a caption in a language exactly when captionFromLanguageTable is set,
            // except for the four password items in Spanish.
            const bool expectCaption = entry->captionFromLanguageTable &&
                                       !(language == Language::Spanish && spanishLeavesAlone.contains(entry->key));
            EXPECT_EQ(assignment != nullptr, expectCaption) << entry->key << " " << languageCode(language);
        }
        if (entry->captionFromLanguageTable) {
            // The German table text must equal the item's germanCaption, so the layout and the
            // table cannot drift apart.
            EXPECT_EQ(findAssignment(Language::German, target)->text, entry->germanCaption) << entry->key;
        }
    }
}

TEST(FrameMenu, EveryMenuCaptionOfTheTableBelongsToAnItem) {
    // The reverse direction: any frame-menu-looking key in the German table must name a known
    // entry.
    for (const TextAssignment& assignment : languageAssignments(Language::German)) {
        const TextTarget& target = assignment.target;
        if (target.window == "DMXMDI" && isFrameMenuKey(target.control)) {
            EXPECT_NE(findFrameMenuEntry(target.control), nullptr) << target.control;
        }
    }
}

TEST(FrameMenu, KeysAreUniqueAndNamed) {
    std::set<std::string> keys;
    // Keys must pass isFrameMenuKey, appear only once, and carry a German caption.
    for (const MenuEntry* entry : frameMenuEntries()) {
        EXPECT_TRUE(isFrameMenuKey(entry->key)) << entry->key;
        EXPECT_TRUE(keys.insert(entry->key).second) << entry->key;
        EXPECT_FALSE(entry->germanCaption.empty()) << entry->key;
    }
}

TEST(FrameMenu, MenusComeInOrderWithBlackoutLast) {
    std::vector<std::string> topLevel;
    // frameMenuBar lists the top-level entries in display order. The last of them, Blackout, is a
    // plain command shown with a picture rather than a submenu.
    for (const MenuEntry& entry : frameMenuBar()) {
        topLevel.push_back(entry.germanCaption);
    }
    const std::vector<std::string> expected{"&Datei",    "&Land",  "&Bibliotheken", "D&MX",
                                            "&Programme", "&Optionen", "&Gerät",   "&Fenster",
                                            "Musi&ksteuerung", "&Hilfe", "Blackou&t"};
    EXPECT_EQ(topLevel, expected);
    const MenuEntry& blackout = frameMenuBar().back();
    EXPECT_EQ(blackout.kind, MenuEntryKind::Command);
    EXPECT_TRUE(blackout.showsPicture);
}

TEST(FrameMenu, RadioGroupsStartWithAtMostOneCheckedItem) {
    std::map<std::string, int> checked;
    std::map<std::string, int> members;
    // Each radio item must be checkable. The language group starts with none checked, while the
    // scene-change and channels groups start with exactly one.
    for (const MenuEntry* entry : frameMenuEntries()) {
        if (!entry->radioGroup.empty()) {
            ++members[entry->radioGroup];
            checked[entry->radioGroup] += entry->checkedAtStart ? 1 : 0;
            EXPECT_TRUE(entry->checkable) << entry->key;
        }
    }
    EXPECT_EQ(members, (std::map<std::string, int>{{"language", 4}, {"sceneChange", 2}, {"channels", 2}}));
    EXPECT_EQ(checked, (std::map<std::string, int>{{"language", 0}, {"sceneChange", 1}, {"channels", 1}}));
    EXPECT_TRUE(findFrameMenuEntry("menuSceneChangeConfirmed")->checkedAtStart);
    EXPECT_TRUE(findFrameMenuEntry("menuChannels510")->checkedAtStart);
}

TEST(FrameMenu, HiddenItemsAreTheZoomStepsTheChannelRangesAndCopyChannels) {
    std::set<std::string> hiddenKeys;
    for (const MenuEntry* entry : frameMenuEntries()) {
        if (!entry->visible) {
            hiddenKeys.insert(entry->key);
        }
    }
    EXPECT_EQ(hiddenKeys, (std::set<std::string>{"menuZoomIn", "menuZoomOut", "menuChannels255",
                                                  "menuChannels510", "menuCopyChannels"}));
    // Being hidden and being disabled are separate flags; menuZoomIn has both cleared.
    EXPECT_FALSE(findFrameMenuEntry("menuZoomIn")->enabled);
}

TEST(FrameMenu, SubmenusHoldTheirItems) {
    // menuSaveSequence is a submenu with four children, the last keyed menuSaveSequenceD. Lookup
    // returns nullptr for unknown keys rather than throwing.
    const MenuEntry* save = findFrameMenuEntry("menuSaveSequence");
    ASSERT_NE(save, nullptr);
    EXPECT_EQ(save->kind, MenuEntryKind::Submenu);
    ASSERT_EQ(save->children.size(), 4u);
    EXPECT_EQ(save->children[3].key, "menuSaveSequenceD");
    EXPECT_EQ(findFrameMenuEntry("menuShowGroup10")->germanCaption, "G1&0");
    EXPECT_EQ(findFrameMenuEntry("menuChannels255")->germanCaption, "&255 DMX-Kanäle ");
    EXPECT_EQ(findFrameMenuEntry("no such key"), nullptr);
}

// The letter after "&" of a caption, lower case; 0 when it has none.
char mnemonicOf(const std::string& caption) {
    const auto at = caption.find('&');
    // Only the first '&' counts, and a caption ending in '&' yields 0.
    if (at == std::string::npos || at + 1 >= caption.size())
        return 0;
    return static_cast<char>(std::tolower(static_cast<unsigned char>(caption[at + 1])));
}

// With slot >= 0 the slot number alone picks the text. Otherwise the control must match, and the
// window must match too unless it is given empty. Returns the first match in table order, or an
// empty string when there is none.
std::string textOf(Language language, const std::string& window, const std::string& control, int slot = -1) {
    for (const TextAssignment& assignment : languageAssignments(language)) {
        const auto& target = assignment.target;
        if (slot >= 0 ? target.kind == TargetKind::Slot && target.index == slot
                      : target.control == control && (window.empty() || target.window == window))
            return assignment.text;
    }
    return {};
}

TEST(LanguageTable, GroupAndDeviceWindowMenusReachEachEntryByItsOwnLetter) {
    const std::vector<std::string> groupMenu{"menuGroupName", "menuChannelAssignment", "menuTrackballAssignment",
        "menuBackgroundColor", "menuTrackballAreaVisible", "menuSceneFaderAssignment", "menuCreateScene"};
    // A device window's menu takes G1's captions, its two scene-mark entries at the top level, and a
    // delete entry. German keeps its given captions, of which "A&lle Fader zuordnen" and
    // "Gerät &löschen" share their letter there.
    std::vector<std::string> deviceMenu(groupMenu.begin(), groupMenu.end());
    deviceMenu.erase(std::find(deviceMenu.begin(), deviceMenu.end(), "menuSceneFaderAssignment"));
    deviceMenu.insert(deviceMenu.end(), {"menuAssignAllFaders", "menuClearAssignments"});
    for (Language language : kAllLanguages) {
        std::set<char> letters;
        // Group menu letters must be present and distinct in every language.
        for (const auto& key : groupMenu) {
            const char letter = mnemonicOf(textOf(language, "grp1", key));
            EXPECT_TRUE(letter && letters.insert(letter).second) << languageCode(language) << " " << key;
        }
        if (language == Language::German)
            continue;
        letters.clear();
        for (const auto& key : deviceMenu) {
            // Device menu captions are read from grp1, because a device window takes G1's
            // captions.
            const char letter = mnemonicOf(textOf(language, "grp1", key));
            EXPECT_TRUE(letter && letters.insert(letter).second) << languageCode(language) << " " << key;
        }
        // The delete entry's caption is slot 132's text followed by menuDevice's caption. Its
        // letter must differ from every device menu letter.
        const std::string deleteEntry = textOf(language, "", "", 132) + textOf(language, "", "menuDevice");
        EXPECT_TRUE(letters.insert(mnemonicOf(deleteEntry)).second) << languageCode(language) << " " << deleteEntry;
    }
}


} // namespace
} // namespace corvela
