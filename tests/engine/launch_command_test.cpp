/*
 * Checks how a desktop entry's Exec line becomes an argument vector for opening one file, and how
 * parseDesktopEntry reads such an entry from a file's text. Each ExecLine case builds an entry
 * with a fixed name and icon. It expects launchCommand to return the split arguments, or nullopt
 * for a line that cannot be split.
 */
#include "app/launch_command.h"
#include "test_name.h"

#include <gtest/gtest.h>

namespace corvela {
namespace {

using Command = std::vector<std::string>;

// The path holds a space that the URL form encodes as %20, so each case shows which field code
// receives which form.
const std::string kPath = "/home/op/Shows/my spot.bib";
const std::string kUrl = "file:///home/op/Shows/my%20spot.bib";
const std::string kEntryPath = "/usr/share/applications/editor.desktop";

struct ExecCase {
    const char* name;
    std::string exec;
    std::optional<Command> command;
};

void PrintTo(const ExecCase& execCase, std::ostream* out) { *out << execCase.exec; }

class ExecLine : public ::testing::TestWithParam<ExecCase> {};

TEST_P(ExecLine, BecomesProgramAndArguments)
{
    const DesktopEntry entry{GetParam().exec, "Text Editor", "accessories-text-editor"};
    EXPECT_EQ(launchCommand(entry, kEntryPath, kPath, kUrl), GetParam().command);
}

// %U takes the URL, while %F and %f take the path, also inside an argument. Without any file code
// the path is appended, and %i expands to "--icon" plus the icon. %d and %m vanish, and %% becomes
// a literal percent. Within quotes a backslash escapes a quote, a dollar, a backquote or itself.
INSTANTIATE_TEST_SUITE_P(Cases, ExecLine,
    ::testing::Values(
        ExecCase{"file list", "gnome-text-editor %U", Command{"gnome-text-editor", kUrl}},
        ExecCase{"single file with options", "mousepad --new-window %F", Command{"mousepad", "--new-window", kPath}},
        ExecCase{"file inside an argument", "kate --file=%f", Command{"kate", "--file=" + kPath}},
        ExecCase{"no file code adds the file", "leafpad", Command{"leafpad", kPath}},
        ExecCase{"icon, name and entry", "edit %i --caption %c --desktop %k %f",
            Command{"edit", "--icon", "accessories-text-editor", "--caption", "Text Editor", "--desktop", kEntryPath, kPath}},
        ExecCase{"quoted program and escapes", R"("/opt/my editor/bin/ed" "say \"hi\" \$HOME \\ \`x\`" %f)",
            Command{"/opt/my editor/bin/ed", R"(say "hi" $HOME \ `x`)", kPath}},
        ExecCase{"deprecated codes are left out", "ed %d %m -x %f", Command{"ed", "-x", kPath}},
        ExecCase{"percent sign", "ed --ratio=50%% %f", Command{"ed", "--ratio=50%", kPath}},
        ExecCase{"many blanks", "  ed   \t %f  ", Command{"ed", kPath}},
        ExecCase{"quote left open", "\"ed %f", std::nullopt}, ExecCase{"empty line", "", std::nullopt},
        ExecCase{"empty program", "\"\" %f", std::nullopt}),
    [](const auto& testInfo) { return testing::readableTestName(testInfo.param.name); });

// Only the [Desktop Entry] group is read, so action groups before and after it are ignored. CRLF
// endings and blanks around '=' are accepted, and Name[de] does not replace Name. \s becomes a
// space before Exec is split.
TEST(DesktopEntry, TakesTheMainGroupWithItsEscapes)
{
    const std::string text = "# an editor\r\n"
                             "[Desktop Action new-window]\r\n"
                             "Exec=other --new\r\n"
                             "[Desktop Entry]\r\n"
                             "Type=Application\r\n"
                             "Name[de]=Texteditor\r\n"
                             "Name = Text Editor\r\n"
                             "Icon=org.example.Editor\r\n"
                             "Exec=\"/opt/my\\sapps/ed\" --tab\\s%F\r\n"
                             "[Desktop Action quit]\r\n"
                             "Exec=other --quit\r\n";
    const auto entry = parseDesktopEntry(text);
    ASSERT_TRUE(entry);
    EXPECT_EQ(entry->name, "Text Editor");
    EXPECT_EQ(entry->icon, "org.example.Editor");
    EXPECT_EQ(entry->exec, "\"/opt/my apps/ed\" --tab %F");
    EXPECT_EQ(launchCommand(*entry, kEntryPath, kPath, kUrl), (Command{"/opt/my apps/ed", "--tab", kPath}));
    EXPECT_FALSE(entry->terminal);
    // Terminal is false unless the entry sets Terminal=true.
    EXPECT_TRUE(parseDesktopEntry("[Desktop Entry]\nExec=vim %F\nTerminal=true\n")->terminal);

    // An entry without Exec, or a file without the main group, gives no entry at all.
    EXPECT_FALSE(parseDesktopEntry("[Desktop Entry]\nName=No command\n"));
    EXPECT_FALSE(parseDesktopEntry("[Other]\nExec=ed\n"));
}

} // namespace
} // namespace corvela
