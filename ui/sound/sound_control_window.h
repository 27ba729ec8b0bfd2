#pragma once
// The sound control window: the sound card's input drives the light. Recorded blocks go to the
// engine's SoundControl (engine/sound/sound_control.h); the window shows its bars, level and
// beats and keeps its settings in the program's "sndctrl.ini" store.

#include "app/extra_texts.h"
#include "sound/sound_control.h"

#include <QWidget>

#include <array>
#include <memory>
#include <set>

class QCheckBox;
class QComboBox;
class QFrame;
class QGroupBox;
class QLabel;
class QLineEdit;
class QProgressBar;
class QPushButton;
class QSlider;
class QTimer;

namespace corvela {

class IndicatorLamp;
struct Program;
class MainFrame;
class SoundInput;
enum class Language;

class SoundControlWindow : public QWidget {
    Q_OBJECT
public:
    explicit SoundControlWindow(Program& program);
    ~SoundControlWindow() override;
    bool capturing() const { return control_.running(); }

    QSize sizeHint() const override;
    const SoundControl& control() const { return control_; }

    // The frame menu's "Musiksteuerung per &Soundkarte": shown at its saved place.
    void open();
    // "Start" and "Stop".
    void startCapture();
    void stopCapture();
    // Recorded unsigned 8-bit samples, in whatever pieces the sound system hands them over.
    void takeSamples(const QByteArray& bytes);
    // The band editors' "OK".
    void takeBandEdit();
    void takeChannelListEdit();
    // The close query: the place and the settings are written, a capture stops.
    void closeWindow();
    // The controls follow the settings (after "sndctrl.ini" was read).
    void showSettings();
    // Beat tracking: the latest block's word on the beat, shown and handed to the beat clock.
    bool holdsBeat() const { return holdsBeat_; }

protected:
    bool event(QEvent* event) override;
    bool eventFilter(QObject* watched, QEvent* event) override;
    void resizeEvent(QResizeEvent* event) override;

private:
    void buildControls();
    void processBlock(std::span<const std::uint8_t> block, Clock::Duration time);
    void followTracker(const SoundBlockReport& report, Clock::Duration blockEnd);
    void showTracking(bool holds, double bpm, bool silent);
    void showBeatSteps(const SoundBlockReport& report);
    void playClockBeat();
    void chooseMode(BeatMode mode);
    void captureFailed(const QString& reason);
    void editBand(int band);
    void editChannelList(int band);
    void showBeatInterval();
    void showThreshold();
    void setIndicator(const QColor& colour);
    void chooseRate();
    void saveSettings();
    MainFrame& frame() const;
    QString extra(ExtraText text) const;

    Program& program_;
    SoundControl control_;
    SampleBlocks blocks_;
    CaptureTiming timing_;
    bool holdsBeat_ = false;
    // While the controls are set from the settings, their signals write nothing back.
    bool showing_ = false;
    std::unique_ptr<SoundInput> input_;
    int editedBand_ = 0;
    // Channel lists already reported as faulty; each is told once.
    std::set<std::string> reportedLists_;

    QComboBox* rate_ = nullptr;
    QPushButton* start_ = nullptr;
    QPushButton* stop_ = nullptr;
    QProgressBar* meter_ = nullptr;
    QLineEdit* levelDisplay_ = nullptr;
    QSlider* threshold_ = nullptr;
    QLabel* thresholdDisplay_ = nullptr;
    QCheckBox* autoThreshold_ = nullptr;
    QSlider* beatInterval_ = nullptr;
    QLabel* beatIntervalDisplay_ = nullptr;
    QLabel* indicator_ = nullptr;
    QTimer* indicatorReset_ = nullptr;
    std::array<QCheckBox*, kSequenceTables> tableBoxes_{};
    QCheckBox* withoutFade_ = nullptr;
    std::array<QCheckBox*, kMacroSlots> macroBoxes_{};
    QCheckBox* soundToLight_ = nullptr;
    std::array<QProgressBar*, kSoundBands> bars_{};
    std::array<QPushButton*, kSoundBands> bandButtons_{};
    std::array<QPushButton*, kSoundBands> channelButtons_{};
    QGroupBox* bandEditor_ = nullptr;
    QLineEdit* frequencyEdit_ = nullptr;
    QLineEdit* factorEdit_ = nullptr;
    QGroupBox* channelEditor_ = nullptr;
    QLineEdit* channelEdit_ = nullptr;
    QComboBox* mode_ = nullptr;
    IndicatorLamp* beatLamp_ = nullptr;
    QLabel* tempo_ = nullptr;
    QLabel* silent_ = nullptr;
};

} // namespace corvela
