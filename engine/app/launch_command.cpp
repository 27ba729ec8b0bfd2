/*
 * Turns a desktop file's text into a DesktopEntry, and that entry into an argument vector that
 * opens one file. parseDesktopEntry reads only the lines inside the [Desktop Entry] group, trims
 * their blanks and undoes the value escapes through unescapeValue. launchCommand then splits Exec
 * with splitExec and expands the field codes of each argument. Escapes work on two levels: a
 * backslash pair that is not a value escape survives unescapeValue, so that splitExec's quoting
 * can still read it.
 */
#include "app/launch_command.h"

#include <sstream>

namespace corvela {

namespace {

std::string trimmed(const std::string& text)
{
    const auto first = text.find_first_not_of(" \t\r");
    if (first == std::string::npos)
        return {};
    const auto last = text.find_last_not_of(" \t\r");
    // Example: "  ab \r" gives first 2 and last 3, so substr(2, 2) is "ab".
    return text.substr(first, last - first + 1);
}

// The escapes every string value may hold: \s \n \t \r \\.
std::string unescapeValue(const std::string& value)
{
    std::string result;
    for (std::size_t i = 0; i < value.size(); ++i) {
        // A lone backslash at the very end is kept as it is.
        if (value[i] != '\\' || i + 1 == value.size()) {
            result += value[i];
            continue;
        }
        switch (value[++i]) {
        case 's':
            result += ' ';
            break;
        case 'n':
            result += '\n';
            break;
        case 't':
            result += '\t';
            break;
        case 'r':
            result += '\r';
            break;
        case '\\':
            result += '\\';
            break;
        default: // not an escape of the value level: the Exec quoting reads it
            result += '\\';
            result += value[i];
            break;
        }
    }
    return result;
}

// Splits an Exec value into arguments: blanks separate them, double quotes group them, and
// inside quotes a backslash makes the next ", `, $ or \ literal.
std::optional<std::vector<std::string>> splitExec(const std::string& exec)
{
    std::vector<std::string> arguments;
    std::string current;
    bool inArgument = false;
    bool quoted = false;
    for (std::size_t i = 0; i < exec.size(); ++i) {
        const char c = exec[i];
        if (quoted) {
            if (c == '"') {
                quoted = false;
            } else if (c == '\\' && i + 1 < exec.size() && std::string("\"`$\\").find(exec[i + 1]) != std::string::npos) {
                current += exec[++i];
            } else {
                current += c;
            }
        } else if (c == ' ' || c == '\t' || c == '\n') {
            // Pushes only when something was read, so a run of blanks makes no empty argument,
            // while "" makes one because the quote set inArgument.
            if (inArgument)
                arguments.push_back(current);
            current.clear();
            inArgument = false;
        } else if (c == '"') {
            quoted = true;
            inArgument = true;
        } else {
            current += c;
            inArgument = true;
        }
    }
    // An unclosed quote makes the whole line unusable.
    if (quoted)
        return std::nullopt;
    if (inArgument)
        arguments.push_back(current);
    return arguments;
}

} // namespace

std::optional<DesktopEntry> parseDesktopEntry(const std::string& text)
{
    std::istringstream lines(text);
    std::string line;
    bool inMainGroup = false;
    bool hasExec = false;
    DesktopEntry entry;
    while (std::getline(lines, line)) {
        line = trimmed(line);
        if (line.empty() || line[0] == '#')
            continue;
        if (line[0] == '[') {
            // Any other group header ends the main group, and its keys are skipped until [Desktop
            // Entry] appears again; a repeated key overwrites the earlier value.
            inMainGroup = line == "[Desktop Entry]";
            continue;
        }
        const auto equals = line.find('=');
        if (!inMainGroup || equals == std::string::npos)
            continue;
        const std::string key = trimmed(line.substr(0, equals));
        const std::string value = unescapeValue(trimmed(line.substr(equals + 1)));
        if (key == "Exec") {
            entry.exec = value;
            hasExec = true;
        } else if (key == "Name") {
            entry.name = value;
        } else if (key == "Icon") {
            entry.icon = value;
        } else if (key == "Terminal") {
            // Only the exact value true sets terminal; anything else, including True, gives false.
            entry.terminal = value == "true";
        }
    }
    // A line "Exec=" with nothing after it still counts as having Exec; launchCommand then rejects
    // the empty value.
    if (!hasExec)
        return std::nullopt;
    return entry;
}

std::optional<std::vector<std::string>> launchCommand(const DesktopEntry& entry, const std::string& entryPath,
    const std::string& filePath, const std::string& fileUrl)
{
    const auto split = splitExec(entry.exec);
    if (!split || split->empty())
        return std::nullopt;
    std::vector<std::string> command;
    bool fileGiven = false;
    for (const std::string& argument : *split) {
        // %i stands for two arguments, or none without an icon.
        if (argument == "%i") {
            if (!entry.icon.empty()) {
                command.push_back("--icon");
                command.push_back(entry.icon);
            }
            continue;
        }
        std::string expanded;
        bool dropped = false;
        for (std::size_t i = 0; i < argument.size(); ++i) {
            // A % at the end of an argument is kept literally.
            if (argument[i] != '%' || i + 1 == argument.size()) {
                expanded += argument[i];
                continue;
            }
            switch (argument[++i]) {
            case 'f':
            case 'F':
                expanded += filePath;
                fileGiven = true;
                break;
            case 'u':
            case 'U':
                expanded += fileUrl;
                fileGiven = true;
                break;
            case 'c':
                expanded += entry.name;
                break;
            case 'k':
                expanded += entryPath;
                break;
            case '%':
                expanded += '%';
                break;
            default: // deprecated and unknown codes are left out
                dropped = true;
                break;
            }
        }
        // An argument that was nothing but left-out codes goes with them.
        if (!(dropped && expanded.empty()))
            command.push_back(expanded);
    }
    // The program name must not be empty; for example Exec=%x leaves no arguments at all.
    if (command.empty() || command.front().empty())
        return std::nullopt;
    // Example: Exec "viewer --full" with the path /a.png gives viewer, --full, /a.png.
    if (!fileGiven)
        command.push_back(filePath);
    return command;
}

} // namespace corvela
