#pragma once
// The four languages of the user interface and the table that puts every
// language-dependent text into its place.
//
// For each language the table is an ordered list of assignments, each giving one
// text to one target. A target the language has no assignment for keeps the text
// of the language shown before (the Spanish table leaves the password menu items
// and the trackball window's status panels alone, for instance).
//
// Targets name the window by its objectName and the control by its key, which is
// the control's objectName in the user interface:
//
//   DMXMDI (frame)
//     slot / 27..174, 228..231       text slots (see TextSlots)
//     menu keys of frameMenuBar()     menu captions (menu_layout.h lists them)
//     statusBar / 1..5               status panels
//     MBeatLabel, Button3, Button4, Button5, chk_s1..chk_s4   manual-beat panel
//     saveSingleDevice, saveAllDevices                       device-save box (radio buttons)
//   Form1 (main console)
//     window caption; automaticOnButton, automaticOffButton, Button14, Button1
//   grp1..grp10 (group windows, window pop-up menu)
//     menuGroupName, menuChannelAssignment, menuTrackballAssignment, menuBackgroundColor,
//     menuTrackballAreaVisible, menuSceneFaderAssignment, menuAssignAllFaders,
//     menuClearAssignments, menuCreateScene
//   Scene_child (scene desk)
//     window caption; fadeTimeLabel (text and hint); individualFadeTime, generalFadeTime
//     (radio buttons); showFaderMembership (check box)
//   Joystick_Child (trackball window)
//     menuTrackballFaderAssignment; statusBar / 0..3
//   Pfolg (fader membership list)
//     window caption
//   seq_gen, seq_gen2, seq_gen3, seq_gen4 (sequence tables A..D)
//     window caption; startStopButton; grid header cells 0..4; startWithFirstStep (check box)
//   mcont (sound control)
//     window caption; Auto, chk_s1..chk_s4, Label1, CheckBox1; centerFrequencyLabel,
//     amplitudeFactorLabel, channelListLabel, channelListExampleLabel, macrosLabel
//   SyncWin (synchronous groups)
//     window caption; menuNewSyncGroup, menuArrangeSyncGroups, menuSaveSyncGroups,
//     menuLoadSyncGroups
//   lo_libs (loaded libraries)
//     window caption; menuDeleteLibrary, menuDeleteAllLibraries, menuEditValues
//   Makros (macro editor)
//     startButton, stopButton, applyButton, refreshButton; stepsLabel, xFactorLabel,
//     yFactorLabel, panChannelLabel, tiltChannelLabel, xScaleLabel, yScaleLabel,
//     macroTypeLabel, macroNumberLabel, stepWidthLabel, menuHintLabel; circleRadio,
//     rectangleRadio, eightRadio, spiralRadio, freeHandRadio; macro1Radio..macro8Radio;
//     menuNewMacro, menuLoadMacro, menuSaveMacro, menuDeleteMacro
//   grp_wahl (group selection)
//     alle, keine
//   Ft_bel (function-key table)
//     window caption; grid header cells 0..5; insertSequencesButton (text and hint);
//     menuAddSequences, menuAddScenes, menuLoadTable, menuSaveTable, menuPrintTable,
//     menuClearTable
//   Stage (stage plan pop-up menu)
//     menuNewDevice, menuArrangeDevices, menuDeleteDevice, menuNewBackground, menuSaveStage
//   PARLDMX (LED-PAR desk)
//     menuFile, menuNewDesk, menuLoadDesk, menuSaveDesk, menuWindow, menuArrangeDesks,
//     menuFader, menuFaderVisible, menuFaderHidden; redLabel, greenLabel, blueLabel,
//     masterLabel, effectLabel
//   PasswortM (password prompt)
//     window caption; passwordLabel

#include <array>
#include <optional>
#include <string>
#include <string_view>
#include <vector>

namespace corvela {

enum class Language { German = 1, English = 2, French = 3, Spanish = 4 };

inline constexpr std::array<Language, 4> kAllLanguages{Language::German, Language::English,
                                                       Language::French, Language::Spanish};

inline constexpr int languageCode(Language language) { return static_cast<int>(language); }

// The language of a code 1..4; nothing for any other code.
std::optional<Language> languageFromCode(int code);

// The language stored in a settings file line. An empty line, 0, anything that is
// not a number and any number outside 1..4 give German: a wrong code would
// otherwise leave every text of the program empty until a language is chosen.
Language languageFromSettingsLine(const std::string& line);

enum class TargetKind {
    Slot,          // a numbered text slot; control "slot", index = slot number
    WindowCaption, // the window's title; control empty
    ControlText,   // caption of a menu item, button, label, check box or radio button
    Hint,          // tooltip of a control
    StatusPanel,   // control "statusBar", index = panel
    HeaderCell,    // row 0 of a table; control "grid", index = column
};

struct TextTarget {
    TargetKind kind = TargetKind::ControlText;
    std::string window;  // objectName of the window, e.g. "DMXMDI", "seq_gen3"
    std::string control; // control key (objectName)
    int index = -1;      // slot, panel or column; -1 when the kind has none

    bool operator==(const TextTarget&) const = default;
};

struct TextAssignment {
    TextTarget target;
    std::string text; // UTF-8
};

// Every assignment of a language, in the order the language applies them:
// text slots, frame menu, frame status panels, frame controls, then the windows.
const std::vector<TextAssignment>& languageAssignments(Language language);

// The assignments of one window, in table order; how each window applies its own texts.
std::vector<TextAssignment> windowAssignments(Language language, std::string_view window);

// The assignment for a target, or nullptr when the language leaves that target alone.
const TextAssignment* findAssignment(Language language, const TextTarget& target);

// The numbers of the text slots: 27..174 and 228..231.
bool isTextSlot(int slot);

// The text slots the program shows, by what they say. Each is a slot number of the table.
enum class Slot : int {
    UnsavedScenesQuestion = 27,
    QuitQuestion = 32,
    CurrentDirectoryTitle = 33,
    NewDirectoryPrompt = 34,
    WholeNumbersOnly = 35,
    SceneWord = 36,
    AlreadyExistsOverwrite = 37,
    LastFaderOfGroupPrompt = 38,
    SeparateByCommasOrDash = 39,
    DeleteAllFaderMarksQuestion = 41,
    OnlyValues0To255 = 42,
    SceneNumberTitle = 43,
    SceneToChangePrompt = 44,
    FadeTimeTitle = 45,
    FadeTimePrompt = 46,
    DwellTimeTitle = 47,
    DwellTimePrompt = 48,
    SceneNameTitle = 49,
    SceneNamePrompt = 50,
    RecallSceneTitle = 51,
    ScenePrompt = 52,
    InvertChannelTitle = 57,
    InvertChannelPrompt = 58,
    FaderNameTitle = 59,
    FaderFunctionPrompt = 60,
    SetFaderAssignment = 61,
    FirstFaderOfGroupPrompt = 62,
    DirectValueTitle = 63,
    DirectValuePrompt = 64,
    AtMostTwentyChannels = 65,
    DeleteAllScenesQuestion = 76,
    DeleteChosenScenesQuestion = 77,
    OnlySceneNumbers1To2500 = 78,
    FadeTimesTitle = 79,
    ShortestTimePrompt = 80,
    SwitchedOn = 81,
    LongestTimePrompt = 82,
    FunctionKeyTitle = 83,
    SceneForFunctionKeyPrompt = 84,
    NumericSceneChoiceTitle = 85,
    SceneNumberPrompt = 86,
    CurrentSceneLabel = 89,
    FadeTimeLabel = 90,
    ActiveFaderLabel = 92,
    SceneSaveFilter = 101,
    SceneOpenFilter = 102,
    MembershipCaption = 109,
    MoveChannelsRangeTitle = 110,
    MoveChannelsRangePrompt = 111,
    MoveChannelsTargetTitle = 112,
    MoveChannelsTargetPrompt = 113,
    BeatIntervalEquals = 114, // " ms entspricht "
    BeatsPerMinute = 115,
    BeatTapFourMore = 116,
    BeatTapThreeMore = 117,
    BeatTapTwoMore = 118,
    BeatTapOneMore = 119,
    BeatTapThanks = 120,
    NewChannelFunctionTitle = 121,
    CreateLibraryTitle = 122,
    LibraryRangePrompt = 123,
    LibraryNamePrompt = 124,
    LibraryFileFilter = 125,
    DeleteAllLibrariesLead = 126,
    StartChannelPrompt = 127,
    FromMemoryQuestionEnd = 128,
    LibraryNameTitle = 130,
    ChannelFunctionHeader = 131,
    DeleteWord = 132,
    SyncGroupSaveFilterLead = 133, // + "(*.syc)|*.syc"
    ValueHeader = 134,
    MacroFileFilter = 135,
    MacroCentreHint = 136,
    MacroFirstCornerHint = 137,
    MacroStartPointHint = 138,
    MacroRadiusHint = 139,
    MacroOppositeCornerHint = 140,
    MacroNextPointHint = 141,
    FlashTypeQuestion = 142,
    InputError = 144,
    BlackoutActivated = 155,
    BlackoutCommand = 156,
    MarkFadersFirst = 157,
    LoadDeviceIcon = 158,
    LedParChannelCount = 159,
    LedParStartChannel = 160,
    LedParChannelTitle = 166,
    LedParGroupWord = 167,    // "Gruppe ", before the group number
    LedParChannelsWord = 168, // "DMX-Kanäle", after the channel count
    NewPasswordTitle = 169,
    PasswordPrompt = 170,
    DeletePasswordQuestion = 171,
    ProtectProgramQuestion = 173,
    OldPasswordTitle = 174,
    Yes = 228,
    No = 229,
    Cancel = 230,
    ConfirmationTitle = 231,
    // Sequence tables: slot + 2 × table for B-D where a letter is part of the text.
    UnsavedSequenceAQuestion = 28, // B-D: + table
    SaveScenesFirst = 40,
    ProgrammeTitle = 53,
    ProgrammePrompt = 54,
    ProgrammeDwellTitle = 55,
    ProgrammeDwellPrompt = 56,
    DeleteFromSequenceLead = 87,
    DeleteFromSequenceEnd = 88,
    DwellTimeLabel = 91,
    SequenceAStop = 93,
    SequenceAStart = 94,
    SequenceSaveFilter = 103,
    SequenceLabel = 104,
    SequenceOpenFilter = 105,
    DeleteSequenceQuestion = 154,
    // Group, device and trackball windows.
    SameChannelTwice = 66,
    OneNumberOnly = 67,
    ChannelAssignmentTitle = 68,
    ChannelAssignmentPrompt = 69,
    GroupNameTitle = 70,
    GroupNamePrompt = 71,
    XChannelTitle = 72,
    XChannelPrompt = 73,
    YChannelTitle = 74,
    YChannelPrompt = 75,
    GroupSaveFilter = 106,
    GroupOpenFilter = 107,
    PlusExample = 143,
    XChannelStatus = 145,
    YChannelStatus = 146,
    XValueStatus = 147,
    YValueStatus = 148,
    DeviceFilter = 149,
    DeviceGroupFilter = 151,
    NewDeviceTitle = 152,
    NewDeviceNamePrompt = 153,
};

// The current texts of the numbered slots, from which every message, prompt,
// file-dialog filter and prompt-panel button is taken when it is shown.
class TextSlots {
public:
    static constexpr int kHighestSlot = 231;

    // Empty until a language is applied. Throws std::out_of_range for a number that
    // is not a text slot.
    const std::string& text(int slot) const;
    const std::string& text(Slot slot) const { return text(static_cast<int>(slot)); }

    // Fills the slots this language assigns; the others keep their texts.
    void apply(Language language);

private:
    std::array<std::string, kHighestSlot + 1> texts_;
};

} // namespace corvela
