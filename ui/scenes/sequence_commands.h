#pragma once
// The console's sequence commands: saving and loading the four tables, "Seque&nz erstellen",
// the automatic mode, calling a table by letter (Q and the console's SQa-SQd), the autostart of
// table A and the close check for unsaved tables.

#include "app/extra_texts.h"

#include <QObject>
#include <QString>

#include <filesystem>
#include <vector>

namespace corvela {

struct Program;
class MainFrame;
class SequenceTableWindow;
class SequenceTable;
struct SequenceSaveVerdict;

class SequenceCommands : public QObject {
    Q_OBJECT
public:
    explicit SequenceCommands(Program& program);

    void showTable(int table);
    void saveTable(int table);
    void loadTable(int table);
    // Loads a sequence file into the table without a dialog; false (the operator was told) when
    // it could not be loaded.
    bool loadFile(int table, const std::filesystem::path& file);
    // A function key's sequence: loaded and started.
    bool loadAndStart(int table, const std::filesystem::path& file);
    void createSequence();
    void automaticOn();
    void automaticOff();
    void toggleAutostart();
    // Starts table A from the last sequence file when the autostart setting is on.
    void autostartIfSet();
    // The key Q: asks for the letter; the console buttons give it.
    void callSequenceByKey();
    void callSequence(const QString& selector);
    // The close check: false when the operator chose to save a table first.
    bool confirmTablesSaved();

private:
    SequenceTableWindow& window(int table) const;
    std::vector<std::filesystem::path> sceneFolders() const;
    void afterLoad(int table, int longestFadeTime);
    // The membership list and table A's grid show a programme table A was filled with.
    void showProgramme(const std::vector<int>& scenes);
    QString text(Slot slot) const;
    QString message(ExtraText text) const;
    // Tells why the table cannot be saved as it is.
    void refuseSave(const SequenceTable& sequence, const SequenceSaveVerdict& verdict) const;
    void notice(const QString& text) const;
    MainFrame& frame() const;

    Program& program_;
};

} // namespace corvela
