#pragma once
// The start screen: shown for a second while the program comes up; its one-shot timer then
// finishes the start-up (window settings, font, language, function keys, autostart, standard
// devices, password, layout snapshot) and the screen goes.

#include <QWidget>

class QTimer;

namespace corvela {

struct Program;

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
    void applyFont();

    Program& program_;
    QTimer* timer_;
};

} // namespace corvela
