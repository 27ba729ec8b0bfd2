#pragma once
// Where the desk keeps the operator's files when it is started without a program folder
// (from the desktop's menu, or by ./run): $XDG_DATA_HOME/corvela, prepared from the shipped
// data on the first start and completed with pictures shipped later. The operator's own files
// are never overwritten.

#include "app/language.h"

#include <filesystem>
#include <optional>
#include <string>
#include <string_view>
#include <vector>

namespace corvela {

// The language of a locale name as the environment gives it ("de_DE.UTF-8", "fr", "C"):
// German, French or Spanish by its first two letters, English otherwise.
Language languageOfLocale(std::string_view locale);

// The start settings template shipped for a language: corvela.de, corvela.uk, corvela.fr, corvela.es.
const char* settingsTemplate(Language language);

// The first candidate folder that holds the shipped data (its English template), or nothing.
std::optional<std::filesystem::path> findShippedData(const std::vector<std::filesystem::path>& candidates);

// $XDG_DATA_HOME/corvela, or $HOME/.local/share/corvela when XDG_DATA_HOME is unset, empty or
// relative (as the XDG base directory rules say). Nothing when neither gives an absolute folder.
std::optional<std::filesystem::path> operatorFolderLocation(const char* xdgDataHome, const char* home);

struct FolderPreparation {
    bool ready = false;     // the folder holds start settings and the desk may start there
    bool prepared = false;  // this run gave it its start settings
    std::vector<std::filesystem::path> added; // files added in this run, in the order copied
    // What went wrong, in the language asked for; empty when nothing did. When a new folder
    // could not be prepared, everything this run added is gone again.
    std::string fault;
};

// Makes `folder` ready from the shipped data. A folder without corvela.ini gets every top-level
// file of `shipped` and its Fixtures, Images and Stages folders (files already there are kept),
// then corvela.ini from the language's template, last, so a folder with corvela.ini is whole.
// A folder that does not exist yet is built beside it under another name and renamed into place.
// A folder with corvela.ini only gets the shipped pictures it lacks (Fixtures, Stages, Tavik.bmp);
// if that fails the folder is still ready and `fault` says what is missing.
FolderPreparation prepareOperatorFolder(const std::filesystem::path& shipped, const std::filesystem::path& folder,
    Language language);

// Where the desk runs and what to tell the operator first.
struct StartFolder {
    std::optional<std::filesystem::path> folder; // nothing: the desk must not start
    std::string notice;                          // a message for the operator, or empty
    bool prepared = false;                       // the operator's folder got its start settings now
};

struct StartPlaces {
    std::filesystem::path current;   // the folder the program was started in
    const char* xdgDataHome = nullptr;
    const char* home = nullptr;
    std::string_view locale;         // the operator's locale name, for the language of messages
    std::vector<std::filesystem::path> shippedCandidates;
};

// A start folder that holds corvela.ini is the program folder (a folder made by corvela-setup,
// or any folder an operator starts the desk in). Otherwise the operator's folder is prepared
// and used.
StartFolder chooseStartFolder(const StartPlaces& places);

} // namespace corvela
