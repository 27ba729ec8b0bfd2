#include "app/operator_folder.h"

#include "app/extra_texts.h"
#include "files/text_file.h"

#include <unistd.h>

#include <algorithm>
#include <system_error>
#include <utility>

namespace corvela {

namespace fs = std::filesystem;

namespace {

constexpr const char* kSettingsFile = "corvela.ini";
// The subfolders copied with the top-level files, as corvela-setup copies them.
constexpr const char* kDataSubfolders[] = {"Fixtures", "Images", "Stages"};
// Pictures an older folder is given when they are shipped later.
constexpr const char* kPictureSubfolders[] = {"Fixtures", "Stages"};
constexpr const char* kDefaultPicture = "Tavik.bmp";

bool standsThere(const fs::path& path)
{
    std::error_code error;
    return fs::symlink_status(path, error).type() != fs::file_type::not_found;
}

std::string described(const fs::path& path, const std::error_code& error)
{
    return path.string() + ": " + error.message();
}

// The regular files of a folder, sorted by name; a missing folder has none.
std::vector<fs::path> regularFiles(const fs::path& folder)
{
    std::vector<fs::path> files;
    std::error_code error;
    for (fs::directory_iterator entry(folder, error), end; !error && entry != end; entry.increment(error)) {
        std::error_code typeError;
        if (entry->is_regular_file(typeError))
            files.push_back(entry->path());
    }
    std::sort(files.begin(), files.end());
    return files;
}

// Adds files and folders to a folder and takes them away again when the whole does not succeed.
class FolderFiller {
public:
    FolderFiller(fs::path folder, Language language) : folder_(std::move(folder)), language_(language) {}

    // Copies `source` to `name` inside the folder unless something stands there already.
    // Throws FileError or std::filesystem::filesystem_error; a file is added whole or not at all.
    void addFile(const fs::path& source, const fs::path& name)
    {
        const fs::path target = folder_ / name;
        if (standsThere(target))
            return;
        writeFileBytes(target, readFileBytes(source));
        added_.push_back(target);
        madeInOrder_.push_back(target);
    }

    void addFolder(const fs::path& name)
    {
        const fs::path target = folder_ / name;
        std::error_code error;
        if (fs::is_directory(target, error))
            return;
        if (!fs::create_directory(target, error) || error)
            throw fs::filesystem_error("create_directory", target, error ? error : std::make_error_code(std::errc::file_exists));
        madeInOrder_.push_back(target);
    }

    void rollBack()
    {
        for (auto made = madeInOrder_.rbegin(); made != madeInOrder_.rend(); ++made) {
            std::error_code ignored;
            fs::remove(*made, ignored);
        }
        madeInOrder_.clear();
        added_.clear();
    }

    const std::vector<fs::path>& added() const { return added_; }
    Language language() const { return language_; }

private:
    fs::path folder_;
    Language language_;
    std::vector<fs::path> added_;
    std::vector<fs::path> madeInOrder_;
};

// Runs `fill`; on failure returns the reason in the filler's language.
template <typename Fill>
std::optional<std::string> tryFilling(FolderFiller& filler, Fill fill)
{
    try {
        fill();
        return std::nullopt;
    } catch (const FileError& error) {
        return error.describe(languageCode(filler.language()));
    } catch (const fs::filesystem_error& error) {
        return described(error.path1(), error.code());
    }
}

void fillWholeFolder(FolderFiller& filler, const fs::path& shipped, Language language)
{
    for (const auto& file : regularFiles(shipped))
        filler.addFile(file, file.filename());
    for (const char* subfolder : kDataSubfolders) {
        filler.addFolder(subfolder);
        for (const auto& file : regularFiles(shipped / subfolder))
            filler.addFile(file, fs::path(subfolder) / file.filename());
    }
    // Last: a folder with start settings is a whole folder.
    filler.addFile(shipped / settingsTemplate(language), kSettingsFile);
}

std::string notPrepared(Language language, const fs::path& folder, const std::string& reason)
{
    return extraText(language, ExtraText::OperatorFolderNotPrepared, {folder.string(), reason});
}

// A folder that does not exist yet: built under another name beside it and renamed into place,
// so no half-made folder ever carries its name.
FolderPreparation prepareNewFolder(const fs::path& shipped, const fs::path& folder, Language language)
{
    FolderPreparation result;
    std::error_code error;
    fs::create_directories(folder.parent_path(), error);
    if (error) {
        result.fault = notPrepared(language, folder, described(folder.parent_path(), error));
        return result;
    }
    const fs::path building = folder.parent_path() /
        ("." + folder.filename().string() + ".preparing-" + std::to_string(::getpid()));
    fs::remove_all(building, error); // left by an earlier start of the same number
    if (!fs::create_directory(building, error) || error) {
        result.fault = notPrepared(language, folder, described(building, error));
        return result;
    }
    FolderFiller filler(building, language);
    auto failure = tryFilling(filler, [&] { fillWholeFolder(filler, shipped, language); });
    if (!failure) {
        // rename() replaces an empty folder silently: a folder that appeared meanwhile is kept.
        if (standsThere(folder))
            failure = described(folder, std::make_error_code(std::errc::file_exists));
        else {
            fs::rename(building, folder, error);
            if (error)
                failure = described(folder, error);
        }
    }
    if (failure) {
        fs::remove_all(building, error);
        result.fault = notPrepared(language, folder, *failure);
        return result;
    }
    result.ready = true;
    result.prepared = true;
    for (const auto& file : filler.added())
        result.added.push_back(folder / file.lexically_relative(building));
    return result;
}

} // namespace

Language languageOfLocale(std::string_view locale)
{
    const std::string_view prefix = locale.substr(0, 2);
    if (prefix == "de")
        return Language::German;
    if (prefix == "fr")
        return Language::French;
    if (prefix == "es")
        return Language::Spanish;
    return Language::English;
}

const char* settingsTemplate(Language language)
{
    switch (language) {
    case Language::German:
        return "corvela.de";
    case Language::French:
        return "corvela.fr";
    case Language::Spanish:
        return "corvela.es";
    case Language::English:
        break;
    }
    return "corvela.uk";
}

std::optional<fs::path> findShippedData(const std::vector<fs::path>& candidates)
{
    for (const auto& candidate : candidates) {
        std::error_code error;
        if (!candidate.empty() && fs::is_regular_file(candidate / settingsTemplate(Language::English), error))
            return candidate.lexically_normal();
    }
    return std::nullopt;
}

std::optional<fs::path> operatorFolderLocation(const char* xdgDataHome, const char* home)
{
    if (xdgDataHome && fs::path(xdgDataHome).is_absolute())
        return fs::path(xdgDataHome) / "corvela";
    if (home && fs::path(home).is_absolute())
        return fs::path(home) / ".local" / "share" / "corvela";
    return std::nullopt;
}

FolderPreparation prepareOperatorFolder(const fs::path& shipped, const fs::path& folder, Language language)
{
    if (!standsThere(folder))
        return prepareNewFolder(shipped, folder, language);

    FolderPreparation result;
    std::error_code error;
    if (!fs::is_directory(folder, error)) {
        result.fault = notPrepared(language, folder,
            described(folder, error ? error : std::make_error_code(std::errc::not_a_directory)));
        return result;
    }
    FolderFiller filler(folder, language);
    if (!standsThere(folder / kSettingsFile)) {
        // An existing folder without start settings: the operator's files in it stay as they are.
        if (const auto failure = tryFilling(filler, [&] { fillWholeFolder(filler, shipped, language); })) {
            filler.rollBack();
            result.fault = notPrepared(language, folder, *failure);
            return result;
        }
        result.ready = true;
        result.prepared = true;
        result.added = filler.added();
        return result;
    }

    result.ready = true;
    const auto failure = tryFilling(filler, [&] {
        for (const char* subfolder : kPictureSubfolders) {
            filler.addFolder(subfolder);
            for (const auto& file : regularFiles(shipped / subfolder))
                filler.addFile(file, fs::path(subfolder) / file.filename());
        }
        filler.addFile(shipped / kDefaultPicture, kDefaultPicture);
    });
    // The pictures added before a failure are whole and stay.
    result.added = filler.added();
    if (failure)
        result.fault = extraText(language, ExtraText::ShippedPicturesNotAdded, {folder.string(), *failure});
    return result;
}

StartFolder chooseStartFolder(const StartPlaces& places)
{
    StartFolder start;
    if (!places.current.empty() && standsThere(places.current / kSettingsFile)) {
        start.folder = places.current;
        return start;
    }
    const Language language = languageOfLocale(places.locale);
    const auto folder = operatorFolderLocation(places.xdgDataHome, places.home);
    if (!folder) {
        start.notice = extraText(language, ExtraText::OperatorFolderUnknown);
        return start;
    }
    const auto shipped = findShippedData(places.shippedCandidates);
    if (!shipped) {
        if (standsThere(*folder / kSettingsFile)) {
            start.folder = *folder; // an incomplete install does not keep a prepared folder from working
            return start;
        }
        std::string looked;
        for (const auto& candidate : places.shippedCandidates)
            looked += (looked.empty() ? "" : "\n") + candidate.lexically_normal().string();
        start.notice = extraText(language, ExtraText::ShippedDataMissing, {looked});
        return start;
    }
    const FolderPreparation preparation = prepareOperatorFolder(*shipped, *folder, language);
    start.notice = preparation.fault;
    start.prepared = preparation.prepared;
    if (preparation.ready)
        start.folder = *folder;
    return start;
}

} // namespace corvela
