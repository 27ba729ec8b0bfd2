#pragma once
// The whole show: "Save show" and "Open show" (a NAME.show folder with every part in its own
// format and a manifest), the recently opened shows, the close check of every kind of unsaved
// work, and the recovery show the desk keeps in its program folder a few seconds after changes.

#include "app/show.h"
#include "app/show_parts.h"
#include "app/show_texts.h"

#include <QObject>
#include <QString>
#include <QStringList>

#include <array>
#include <filesystem>
#include <functional>
#include <optional>
#include <string>
#include <vector>

class QTimer;

namespace corvela {

struct Program;

// The close question's answer.
enum class CloseChoice { SaveAll, CloseWithoutSaving, Cancel };
// Asks which; tests put an answering handler in place of the box.
using CloseQuestionHandler = std::function<CloseChoice(const QString& title, const QString& text)>;
CloseQuestionHandler setCloseQuestionHandler(CloseQuestionHandler handler);

// A part saved or loaded on its own counts as saved as it stands now.
void showPartSaved(Program& program, ShowPartKind kind);

class ShowCommands : public QObject {
    Q_OBJECT
public:
    // Seconds after a change before the recovery show is written; also the least time between two.
    static constexpr int kAutosaveDelay = 3000; // ms

    explicit ShowCommands(Program& program);

    void saveShow();
    void openShow();
    // Opens a show folder; false (the operator was told, nothing changed) when a part is damaged.
    bool openShowFolder(const std::filesystem::path& folder, bool recovery = false);
    // Writes the show into the folder, whole or not at all; the work then counts as saved.
    void writeShow(const std::filesystem::path& folder);
    std::optional<std::filesystem::path> currentShow() const { return currentShow_; }

    // The kinds of work not saved since they were last saved or loaded, as the operator reads them.
    QStringList unsavedWork();
    // Only the scenes and tables A-D are unsaved (or nothing is): the frame asks its own questions.
    bool onlyScenesAndTablesUnsaved();
    // The close question for every kind of unsaved work; true when the frame may close.
    bool confirmClose();
    // A clean quit: the recovery show is marked closed.
    void programClosing();
    // The start-up is finished: what the desk holds now counts as saved, and a recovery show
    // left by a crash is offered.
    void startUpFinished();

    // A part saved or loaded on its own: it counts as saved as it stands now.
    void partSaved(ShowPartKind kind);
    // The autosave's timer, running while a change waits to be saved.
    QTimer* autosaveTimer() const { return autosaveTimer_; }
    std::filesystem::path recoveryFolder() const;
    void autosave();
    // The desk's levels or macro playback may have moved on their own (an output tick shown, a
    // table's step): the autosave is started when they differ from what it saved last. Called on
    // the desk's thread only.
    void deskMayHaveChanged();
    void showRecentShows();

protected:
    bool eventFilter(QObject* watched, QEvent* event) override;

private:
    std::vector<ShowPart> writePart(ShowPartKind kind, const std::filesystem::path& folder);
    ShowManifest writeParts(const std::filesystem::path& folder, bool closed);
    std::string fingerprint(ShowPartKind kind);
    void takeBaseline();
    void rememberShow(const std::filesystem::path& folder);
    void markRecoveryClosed();
    // Writes the sound settings into the desk's own file with the password in force; false (the
    // operator was told) when that failed.
    bool saveSoundSettings();
    QString text(ShowText which) const;

    Program& program_;
    std::optional<std::filesystem::path> currentShow_;
    // The parts as they stood when last saved or loaded; empty: not tracked (scenes and tables
    // keep their own flags).
    std::array<std::optional<std::string>, kShowPartKinds> baseline_{};
    QTimer* autosaveTimer_;
    bool autosaving_ = false;  // once the start-up has offered the recovery show
    QString autosaveFault_;
    // The levels and macro playback as the recovery show (or the start) holds them.
    LiveShowState autosaved_;
    std::vector<std::filesystem::path> recent_;
};

} // namespace corvela
