#pragma once
// The console's scene commands: making and calling scenes, the scene files, the fader marks on
// the value labels, the parking of memberships and the crossfade timer ZeitFader. The frame's
// "&Programme" menu, the console's "Szene &erstellen" and the scene desk reach them here.

#include "scenes/crossfade.h"
#include "app/extra_texts.h"
#include "scenes/scene_operations.h"

#include <QObject>
#include <QString>

class QTimer;

namespace corvela {

struct Program;
class MainFrame;
class TickPacedTimer;

class SceneCommands : public QObject {
    Q_OBJECT
public:
    explicit SceneCommands(Program& program);

    // Making and calling scenes.
    void createScene();
    void recallSceneByNumber();
    // Puts scene index + 1 on the output at once.
    void applySceneValues(int sceneIndex);

    // Scene files.
    void saveScenes();
    void openScenes();
    void addScenesFromFile();

    // Value labels and faders of the console.
    void valueLabelPressed(int channel, Qt::MouseButton button, Qt::KeyboardModifiers modifiers);
    void toggleChannelMark(int channel);
    void clearAllMarks();
    void toggleParked(int channel);
    // Right mouse button on the console background.
    void rangeMarking();
    // A console fader got the focus.
    void faderEntered(int channel);

    // The console's crossfade to scene index + 1.
    void startConsoleFade(int sceneIndex);
    void fadeTick();
    QTimer* fadeTimer() const;

private:
    void loadScenes(SceneFileCommand command);
    void scheduleFadeTick();
    void showFadeTick(const FadeTick& tick);
    void scenesChanged();
    void showCurrentScene(int scene);
    QString text(Slot slot) const;
    void notice(const QString& text) const;
    QString message(ExtraText text) const;
    MainFrame& frame() const;

    Program& program_;
    TickPacedTimer* fadeTimer_;
};

} // namespace corvela
