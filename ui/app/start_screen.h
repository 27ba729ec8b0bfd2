#pragma once
// The start screen: shown for a second while the program comes up; its one-shot timer then
// finishes the start-up (window settings, font, language, function keys, autostart, standard
// devices, password, layout snapshot) and the screen goes.

#include <QWidget>

#include <filesystem>

class QTimer;

namespace corvela {

struct Program;

// The console's font as the start settings give it (name, size, style); a bad size is named with
// the settings file it came from and the rest still applies. Also used when a show is opened.
void applyStartSettingsFont(Program& program, const std::filesystem::path& settingsFile);

class StartScreen : public QWidget {
    Q_OBJECT
public:
    static constexpr int kDelay = 1000; // ms

    explicit StartScreen(Program& program);

    QTimer* timer() const { return timer_; }
    // In the middle of the frame, once the frame has its size.
    void centreOnFrame();
    // The timer's work; also run at once by the tests and the benchmark.
    void finishStartUp();

protected:
    bool eventFilter(QObject* watched, QEvent* event) override;

private:
    void applyWindowSettings();
    void placeConsoleBesideSceneDesk();

    Program& program_;
    QTimer* timer_;
};

} // namespace corvela
