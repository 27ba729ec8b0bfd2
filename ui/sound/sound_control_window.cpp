/*
 * Builds the sound-control window, which edits the program's sound settings and runs sound
 * capture. Widget handlers write into program_.soundControl.sound unless showing_ is set, the flag
 * showSettings raises while it copies the settings into the widgets. startCapture creates a
 * SoundInput whose samples go through takeSamples and blocks_ into processBlock, where control_
 * analyses each block and the report moves meters, threshold, indicator, beat clock and sequence
 * rows. Clock beats reach playClockBeat in tracking mode, and a close of the surrounding child
 * window, caught by eventFilter, stores its place, saves the settings and stops capture.
 */
#include "sound/sound_control_window.h"

#include "app/main_frame.h"
#include "app/notices.h"
#include "app/program.h"
#include "app/texts.h"
#include "files/line_text.h"
#include "files/text_file.h"
#include "console/indicator_lamp.h"
#include "scenes/sequence_table_window.h"
#include "sound/beat_clock_timer.h"
#include "sound/beat_texts.h"
#include "sound/sound_input.h"

#include <QCheckBox>
#include <QComboBox>
#include <QEvent>
#include <QKeyEvent>
#include <QGroupBox>
#include <QLabel>
#include <QLineEdit>
#include <QProgressBar>
#include <QPushButton>
#include <QSlider>
#include <QTimer>

#include <cmath>
#include <cstdlib>

namespace corvela {

namespace {

// The window's design size, returned by sizeHint and used for the constructor's resize.
constexpr int kDesignWidth = 706;
constexpr int kDesignHeight = 456;
// Top of the level meter's range; processBlock clamps the level into 0–130, while the text beside
// it shows the level divided by 1.3, so 130 reads as 100.
constexpr int kLevelMeterMaximum = 130;
// How long a red or yellow indicator stays lit before indicatorReset_ turns it white.
constexpr int kIndicatorShownMs = 150;
// The band buttons' designer names: band number and the frequency they were made for.
constexpr std::array<const char*, kSoundBands> kBandNames{"1_50", "2_100", "3_250", "4_500", "5_1000", "6_2500", "7_5000",
    "8_10k"};
// Object names of the band bars, in the same band order as kBandNames.
constexpr std::array<const char*, kSoundBands> kBarNames{"p50", "p100", "p250", "p500", "p1000", "p2500", "p5000", "p10k"};
const QColor kIndicatorIdle = Qt::white;

// Round(x ÷ 1.3), halves to even.
int scaledForDisplay(int value)
{
    // E.g. 65 ÷ 1.3 gives 50, while 66 gives 50.77 and shows 51.
    return static_cast<int>(std::nearbyint(value / 1.3));
}

} // namespace

SoundControlWindow::SoundControlWindow(Program& program)
    : program_(program), control_(program.soundControl.sound)
{
    setObjectName("mcont");
    setWindowTitle("Musiksteuerung per Soundkarte");
    buildControls();
    resize(sizeHint());
    showSettings();
    // Widgets are built before showSettings fills them; the changed callback repaints them
    // whenever the settings change elsewhere, and the destructor clears it so it never calls into
    // a deleted window.
    program_.soundControl.changed = [this] { showSettings(); };
    // Clock beats go to playClockBeat, which ignores them unless capture runs in tracking mode.
    connect(program_.beatClockTimer, &BeatClockTimer::beat, this, [this] { playClockBeat(); });
}

SoundControlWindow::~SoundControlWindow()
{
    program_.soundControl.changed = nullptr;
}

QSize SoundControlWindow::sizeHint() const
{
    return {kDesignWidth, kDesignHeight};
}

MainFrame& SoundControlWindow::frame() const
{
    return *program_.frame;
}

QString SoundControlWindow::extra(ExtraText text) const
{
    return qtText(extraText(frame().language(), text));
}

void SoundControlWindow::buildControls()
{
    auto place = [](QWidget* control, const char* name, int x, int y, int width, int height) {
        control->setObjectName(name);
        control->setGeometry(x, y, width, height);
    };
    rate_ = new QComboBox(this);
    rate_->setEditable(true);
    for (const int rate : kSampleRateItems)
        rate_->addItem(QString::number(rate));
    // Starts on the list's second rate; showSettings then selects the stored item.
    rate_->setCurrentIndex(1);
    rate_->lineEdit()->setProperty("keepsTypedKeys", true);
    place(rate_, "ComboBox2", 10, 10, 90, 24);
    // currentTextChanged fires for typed text as well as for a chosen item; chooseRate stores only
    // list items.
    connect(rate_, &QComboBox::currentTextChanged, this, [this] { chooseRate(); });

    start_ = new QPushButton("Start", this);
    place(start_, "Button1", 110, 9, 70, 26);
    stop_ = new QPushButton("Stop", this);
    place(stop_, "Button2", 185, 9, 70, 26);
    // Stop is enabled only while capture runs; startCapture and stopCapture swap the two buttons
    // and lock or free the rate.
    stop_->setEnabled(false);
    connect(start_, &QPushButton::clicked, this, [this] { startCapture(); });
    connect(stop_, &QPushButton::clicked, this, [this] { stopCapture(); });

    meter_ = new QProgressBar(this);
    meter_->setOrientation(Qt::Vertical);
    meter_->setRange(0, kLevelMeterMaximum);
    meter_->setValue(0);
    meter_->setTextVisible(false);
    place(meter_, "pmeter", 10, 45, 22, 170);
    levelDisplay_ = new QLineEdit("0", this);
    levelDisplay_->setReadOnly(true);
    place(levelDisplay_, "Edit1", 40, 45, 44, 22);
    indicator_ = new QLabel(this);
    indicator_->setFrameShape(QFrame::Box);
    place(indicator_, "quadr", 40, 80, 20, 20);
    setIndicator(kIndicatorIdle);
    indicatorReset_ = new QTimer(this);
    indicatorReset_->setSingleShot(true);
    // The indicator returns to white when the single-shot reset fires; each threshold hit restarts
    // it.
    connect(indicatorReset_, &QTimer::timeout, this, [this] { setIndicator(kIndicatorIdle); });

    // The lowest position is at the top, so pulling the slider up asks for louder beats.
    threshold_ = new QSlider(Qt::Vertical, this);
    threshold_->setRange(kLowestThreshold, kHighestThreshold);
    threshold_->setPageStep(10);
    threshold_->setInvertedAppearance(true);
    // -1 is only a start value; showSettings sets the stored threshold.
    threshold_->setValue(-1);
    place(threshold_, "slider", 95, 45, 24, 170);
    // Besides the operator's moves this also runs when processBlock sets an automatic threshold,
    // so that value lands in the settings too; while showSettings fills the widgets only the
    // display changes.
    connect(threshold_, &QSlider::valueChanged, this, [this](int position) {
        if (!showing_)
            program_.soundControl.sound.threshold = position;
        showThreshold();
    });
    thresholdDisplay_ = new QLabel(this);
    place(thresholdDisplay_, "sl_anz", 125, 45, 40, 20);

    autoThreshold_ = new QCheckBox("Auto-Schwellwert", this);
    place(autoThreshold_, "Auto", 125, 72, 150, 22);
    connect(autoThreshold_, &QCheckBox::toggled, this, [this](bool on) {
        if (!showing_)
            program_.soundControl.sound.autoThreshold = on;
    });
    for (int table = 0; table < kSequenceTables; ++table) {
        auto* box = new QCheckBox(QStringLiteral("Sequenz %1").arg(QChar('A' + table)), this);
        box->setObjectName(QStringLiteral("chk_s%1").arg(table + 1));
        box->setGeometry(125, 98 + table * 22, 150, 22);
        // The table number is captured by value; a toggle stores the choice and then calls
        // control_.followBeats with all sequence tables.
        connect(box, &QCheckBox::toggled, this, [this, table](bool on) {
            if (showing_)
                return;
            program_.soundControl.sound.tablesFollowingBeat[static_cast<std::size_t>(table)] = on;
            control_.followBeats(program_.sequenceTables());
        });
        tableBoxes_[static_cast<std::size_t>(table)] = box;
    }
    withoutFade_ = new QCheckBox("ohne Überblendung", this);
    // The fade, macro and sound-to-light boxes write to control_ directly, not to the settings,
    // and showSettings never touches them, so they keep what the operator set.
    withoutFade_->setChecked(true);
    place(withoutFade_, "CheckBox1", 10, 225, 250, 22);
    connect(withoutFade_, &QCheckBox::toggled, this, [this](bool on) {
        control_.withoutFade = on;
        control_.followBeats(program_.sequenceTables());
    });

    auto* intervalCaption = new QLabel("Maximale Schläge/Minute", this);
    place(intervalCaption, "Label1", 10, 252, 250, 20);
    beatInterval_ = new QSlider(Qt::Horizontal, this);
    // Minimum time between beats in ms: 60000 ÷ 50 = 1200 beats per minute at the low end, 60000 ÷
    // 2000 = 30 at the high end; the caption below shows the 50 ms case until showBeatInterval
    // rewrites it.
    beatInterval_->setRange(50, 2000);
    beatInterval_->setPageStep(50);
    beatInterval_->setValue(50);
    place(beatInterval_, "Taktfader", 10, 274, 250, 24);
    connect(beatInterval_, &QSlider::valueChanged, this, [this](int position) {
        if (!showing_)
            program_.soundControl.sound.minimumBeatInterval = position;
        showBeatInterval();
    });
    beatIntervalDisplay_ = new QLabel("50 ms entspricht 1200 Beats/Minute", this);
    place(beatIntervalDisplay_, "ko_anz", 10, 300, 260, 20);
    // Rebuilt on a language change because the caption is made from the frame's texts.
    connect(&frame(), &MainFrame::languageChanged, this, [this] { showBeatInterval(); });

    auto* macrosCaption = new QLabel("Makros ein/aus", this);
    place(macrosCaption, "macrosLabel", 10, 328, 250, 20);
    for (int slot = 1; slot <= kMacroSlots; ++slot) {
        auto* box = new QCheckBox(QStringLiteral("M%1").arg(slot), this);
        box->setObjectName(QStringLiteral("ChM%1").arg(slot));
        // Four boxes per row: slot 6 sits in column (6−1) % 4 = 1 and row (6−1) / 4 = 1, at x 72
        // and y 374.
        box->setGeometry(10 + (slot - 1) % 4 * 62, 350 + (slot - 1) / 4 * 24, 60, 22);
        connect(box, &QCheckBox::toggled, this,
            [this, slot](bool on) { control_.switchesMacro[static_cast<std::size_t>(slot - 1)] = on; });
        macroBoxes_[static_cast<std::size_t>(slot - 1)] = box;
    }

    soundToLight_ = new QCheckBox("SOUND TO LIGHT", this);
    soundToLight_->setChecked(true);
    place(soundToLight_, "S_T_L_check", 280, 10, 200, 22);
    connect(soundToLight_, &QCheckBox::toggled, this, [this](bool on) { control_.soundToLight = on; });
    constexpr std::array<const char*, kSoundBands> kDesignCaptions{"50", "100", "250", "500", "1k", "2,5k", "5k", "10k"};
    for (int band = 0; band < kSoundBands; ++band) {
        // Bands are 52 px apart from x 280: the eighth band starts at 644, its bar 12 px further
        // in.
        const int x = 280 + band * 52;
        const auto index = static_cast<std::size_t>(band);
        auto* frequency = new QPushButton(kDesignCaptions[index], this);
        frequency->setObjectName(QStringLiteral("B%1").arg(kBandNames[index]));
        frequency->setGeometry(x, 38, 48, 24);
        // Handlers pass 1-based band numbers, so index 0's buttons edit band 1.
        connect(frequency, &QPushButton::clicked, this, [this, band] { editBand(band + 1); });
        bandButtons_[index] = frequency;
        auto* bar = new QProgressBar(this);
        bar->setOrientation(Qt::Vertical);
        bar->setRange(0, kBandBarMaximum);
        bar->setValue(0);
        bar->setTextVisible(false);
        place(bar, kBarNames[index], x + 12, 66, 24, 222);
        bars_[index] = bar;
        // The numbered caption is replaced by the band's channel list in showSettings.
        auto* channels = new QPushButton(QString::number(61 + band), this);
        channels->setObjectName(QStringLiteral("k%1").arg(kBandNames[index]));
        channels->setGeometry(x, 292, 48, 24);
        connect(channels, &QPushButton::clicked, this, [this, band] { editChannelList(band + 1); });
        channelButtons_[index] = channels;
    }

    // The two editors: captions, one or two fields and an "OK".
    auto label = [&place](QWidget* box, const char* text, const char* name, QRect at) {
        place(new QLabel(text, box), name, at.x(), at.y(), at.width(), at.height());
    };
    auto field = [&place](QWidget* box, const char* name, QRect at) {
        auto* edit = new QLineEdit(box);
        place(edit, name, at.x(), at.y(), at.width(), at.height());
        return edit;
    };
    // Takes a member function so each OK button calls its own editor's take method; every OK sits
    // at y 68 in its box.
    auto okButton = [this, &place](QWidget* box, const char* name, int x, void (SoundControlWindow::*take)()) {
        auto* ok = new QPushButton("OK", box);
        place(ok, name, x, 68, 62, 22);
        connect(ok, &QPushButton::clicked, this, [this, take] { (this->*take)(); });
    };
    bandEditor_ = new QGroupBox("Sound to Light", this);
    place(bandEditor_, "SndtoL_Box", 280, 322, 205, 94);
    label(bandEditor_, "Mitten-Frequenz", "centerFrequencyLabel", {6, 20, 100, 20});
    frequencyEdit_ = field(bandEditor_, "Edit2", {108, 18, 62, 22});
    label(bandEditor_, "Hz", "hzLabel", {174, 20, 25, 20});
    label(bandEditor_, "Amplituden-Faktor", "amplitudeFactorLabel", {6, 46, 100, 20});
    factorEdit_ = field(bandEditor_, "Edit3", {108, 44, 62, 22});
    factorEdit_->setText("1");
    okButton(bandEditor_, "OKButton", 108, &SoundControlWindow::takeBandEdit);
    // Both editors stay hidden until a band or channel button opens one.
    bandEditor_->hide();

    channelEditor_ = new QGroupBox("Sound to Light", this);
    place(channelEditor_, "SndtoL2_Box", 490, 322, 206, 94);
    label(channelEditor_, "DMX-Kanäle", "channelListLabel", {6, 20, 90, 20});
    label(channelEditor_, "(z.B. 4,9,12)", "channelListExampleLabel", {98, 20, 104, 20});
    channelEdit_ = field(channelEditor_, "Edit22", {6, 44, 194, 22});
    okButton(channelEditor_, "OKButton2", 138, &SoundControlWindow::takeChannelListEdit);
    channelEditor_->hide();

    // The beat: from the threshold or from the beat tracker, its tempo, whether the tracker holds
    // the beat, and a word when the input brings no sound.
    auto* modeLabel = new QLabel(this);
    place(modeLabel, "BeatModeLabel", 10, 428, 70, 22);
    mode_ = new QComboBox(this);
    // Two empty items that showBeatTexts fills; an item's index is cast to BeatMode, so item 0 is
    // threshold and item 1 tracking, and the items must stay in BeatMode's order.
    mode_->addItems({QString(), QString()});
    place(mode_, "BeatMode", 80, 426, 170, 24);
    // An index of -1 (no current item) is ignored, and so is a change made by showSettings, which
    // thus never stops the beat clock.
    connect(mode_, &QComboBox::currentIndexChanged, this, [this](int index) {
        if (!showing_ && index >= 0)
            chooseMode(static_cast<BeatMode>(index));
    });
    beatLamp_ = new IndicatorLamp(this);
    place(beatLamp_, "BeatLamp", 262, 431, 14, 14);
    auto* lampLabel = new QLabel(this);
    place(lampLabel, "BeatLampLabel", 282, 428, 110, 22);
    tempo_ = new QLabel(this);
    place(tempo_, "BeatTempo", 396, 428, 90, 22);
    silent_ = new QLabel(this);
    place(silent_, "InputSilent", 490, 428, 210, 22);
    QPalette warning = silent_->palette();
    warning.setColor(QPalette::WindowText, Qt::red);
    // The silent notice is red and hidden until showTracking reports a silent input during
    // capture.
    silent_->setPalette(warning);
    silent_->hide();
    auto showBeatTexts = [this, modeLabel, lampLabel] {
        const Language language = frame().language();
        modeLabel->setText(qtText(beatText(language, BeatText::ModeLabel)));
        mode_->setItemText(0, qtText(beatText(language, BeatText::ModeThreshold)));
        mode_->setItemText(1, qtText(beatText(language, BeatText::ModeTracking)));
        lampLabel->setText(qtText(beatText(language, BeatText::HoldsBeat)));
        silent_->setText(qtText(beatText(language, BeatText::InputSilent)));
        // Redraws the tempo text in the new language with the last hold state, the tracker's tempo
        // if there is a tracker, and the silent notice's current visibility.
        showTracking(holdsBeat_, control_.tracker() ? control_.tracker()->bpm() : 0, silent_->isVisible());
    };
    showBeatTexts();
    connect(&frame(), &MainFrame::languageChanged, this, showBeatTexts);

    // Enter released in an editor's field does what its "OK" does.
    for (QLineEdit* edit : {frequencyEdit_, factorEdit_, channelEdit_}) {
        edit->setProperty("keepsTypedKeys", true);
        edit->installEventFilter(this);
    }
}

// ---- Settings ------------------------------------------------------------------------------

void SoundControlWindow::showSettings()
{
    const SoundSettings& settings = program_.soundControl.sound;
    // showing_ keeps the handlers from writing back and from calling followBeats once per box;
    // followBeats runs a single time once the widgets are filled.
    showing_ = true;
    autoThreshold_->setChecked(settings.autoThreshold);
    for (int table = 0; table < kSequenceTables; ++table)
        tableBoxes_[static_cast<std::size_t>(table)]->setChecked(settings.tablesFollowingBeat[static_cast<std::size_t>(table)]);
    rate_->setCurrentIndex(settings.sampleRateIndex);
    threshold_->setValue(settings.threshold);
    beatInterval_->setValue(settings.minimumBeatInterval);
    mode_->setCurrentIndex(static_cast<int>(settings.mode));
    for (int band = 0; band < kSoundBands; ++band) {
        const SoundBand& setting = settings.bands[static_cast<std::size_t>(band)];
        // Band buttons show the centre frequency as text; channel buttons show the whole channel
        // list as caption and tooltip.
        bandButtons_[static_cast<std::size_t>(band)]->setText(qtText(realNumberText(setting.centreFrequency)));
        QPushButton* channels = channelButtons_[static_cast<std::size_t>(band)];
        channels->setText(qtText(setting.channelList));
        channels->setToolTip(qtText(setting.channelList));
    }
    showing_ = false;
    control_.followBeats(program_.sequenceTables());
    showThreshold();
    showBeatInterval();
}

void SoundControlWindow::chooseMode(BeatMode mode)
{
    program_.soundControl.sound.mode = mode;
    // Only a clock the tracker drives is stopped; tap or MIDI beats keep going. The rearm follows
    // so the timer goes by the stopped clock.
    if (mode == BeatMode::Threshold && program_.beatClock.source() == BeatSource::Tracker) {
        program_.beatClock.stop();
        program_.beatClockTimer->rearm();
    }
    // A mode change clears the hold lamp, the tempo and the silent notice until the next report.
    holdsBeat_ = false;
    showTracking(false, 0, false);
}

void SoundControlWindow::showThreshold()
{
    // Shows the magnitude of the position scaled by 1.3: positions -65 and 65 both read 50.
    thresholdDisplay_->setText(QString::number(scaledForDisplay(std::abs(threshold_->value()))));
}

void SoundControlWindow::showBeatInterval()
{
    const int interval = beatInterval_->value();
    // The interval and its rate in beats per minute, rounded: 300 ms shows 300 and 200.
    beatIntervalDisplay_->setText(QString::number(interval) + frame().text(Slot::BeatIntervalEquals) +
                                  QString::number(static_cast<int>(std::nearbyint(60000.0 / interval))) +
                                  frame().text(Slot::BeatsPerMinute));
}

void SoundControlWindow::chooseRate()
{
    // A typed rate is used for the capture, but the file keeps only an item of the list.
    const int item = rate_->findText(rate_->currentText());
    // A rate not in the list gives -1 and leaves the stored index unchanged; during showSettings
    // nothing is written.
    if (item >= 0 && !showing_)
        program_.soundControl.sound.sampleRateIndex = item;
}

void SoundControlWindow::saveSettings()
{
    try {
        // Saved with soundControl's password; a FileError becomes a notice with the frame's
        // description of it, and the window goes on.
        program_.soundControl.save(program_.soundControl.password);
    } catch (const FileError& error) {
        showNotice(&frame(), "Corvela", extra(ExtraText::SoundSettingsNotSaved) + "\n" + frame().describe(error));
    }
}

// ---- Showing and closing -------------------------------------------------------------------

void SoundControlWindow::open()
{
    // Moves the surrounding child window to the stored left and top before the frame shows it.
    if (QWidget* child = parentWidget())
        child->move(program_.soundControl.sound.left, program_.soundControl.sound.top);
    frame().showChildWindow(this);
}

void SoundControlWindow::closeWindow()
{
    if (QWidget* child = parentWidget()) {
        // The child window's place is kept in the settings so open puts it back there.
        program_.soundControl.sound.left = child->x();
        program_.soundControl.sound.top = child->y();
    }
    // At the program's end the close question has decided whether the settings are saved.
    if (!program_.output.closing())
        saveSettings();
    // Capture ends with the window, after the settings were saved.
    if (control_.running())
        stopCapture();
}

bool SoundControlWindow::event(QEvent* event)
{
    // The child window around this one is where a close arrives.
    if (event->type() == QEvent::ParentAboutToChange && parentWidget())
        parentWidget()->removeEventFilter(this);
    if (event->type() == QEvent::ParentChange && parentWidget())
        parentWidget()->installEventFilter(this);
    return QWidget::event(event);
}

bool SoundControlWindow::eventFilter(QObject* watched, QEvent* event)
{
    if (watched == parentWidget() && event->type() == QEvent::Close)
        closeWindow();
    if (event->type() == QEvent::KeyRelease) {
        const int key = static_cast<QKeyEvent*>(event)->key();
        // Return and keypad Enter both count, on release; the two band fields take the band edit
        // and the channel field the list edit.
        if (key == Qt::Key_Return || key == Qt::Key_Enter) {
            if (watched == frequencyEdit_ || watched == factorEdit_)
                takeBandEdit();
            else if (watched == channelEdit_)
                takeChannelListEdit();
        }
    }
    return QWidget::eventFilter(watched, event);
}

void SoundControlWindow::resizeEvent(QResizeEvent* event)
{
    QWidget::resizeEvent(event);
    // With "Zoom" on, the controls grow with the window.
    if (program_.frame)
        frame().rescaleWindow(this);
}

// ---- Band editors --------------------------------------------------------------------------

void SoundControlWindow::editBand(int band)
{
    // editedBand_ is shared by both editors, so the band last chosen by either kind of button is
    // the one an OK writes.
    editedBand_ = band;
    // band is 1-based; the frequency field starts from the button's caption, the factor from the
    // stored value.
    frequencyEdit_->setText(bandButtons_[static_cast<std::size_t>(band - 1)]->text());
    factorEdit_->setText(qtText(realNumberText(program_.soundControl.sound.bands[static_cast<std::size_t>(band - 1)].amplitudeFactor)));
    bandEditor_->show();
    frequencyEdit_->setFocus();
}

void SoundControlWindow::takeBandEdit()
{
    // Does nothing while the editor is hidden or before any band was chosen, e.g. for an Enter
    // released in a hidden field.
    if (!bandEditor_->isVisible() || editedBand_ < 1)
        return;
    bandEditor_->hide();
    const int band = editedBand_;
    SoundBand& setting = program_.soundControl.sound.bands[static_cast<std::size_t>(band - 1)];
    const std::string caption = bandCaptionOf(frequencyEdit_->text().trimmed().toStdString());
    const auto frequency = frequencyOfCaption(caption);
    // An unreadable frequency stops here with neither frequency nor factor stored; the editor is
    // already hidden.
    if (!frequency) {
        showNotice(&frame(), "Corvela", extra(ExtraText::SoundNotANumber).arg(qtText(caption)));
        return;
    }
    setting.centreFrequency = *frequency;
    bandButtons_[static_cast<std::size_t>(band - 1)]->setText(qtText(caption));
    const auto factor = parseSingleReal(factorEdit_->text().toStdString());
    // A bad factor comes after the frequency was stored, so the new frequency and caption stay and
    // only the factor keeps its old value.
    if (!factor) {
        showNotice(&frame(), "Corvela", extra(ExtraText::SoundNotANumber).arg(factorEdit_->text()));
        return;
    }
    setting.amplitudeFactor = *factor;
}

void SoundControlWindow::editChannelList(int band)
{
    editedBand_ = band;
    channelEdit_->setText(channelButtons_[static_cast<std::size_t>(band - 1)]->text());
    channelEditor_->show();
    channelEdit_->setFocus();
}

void SoundControlWindow::takeChannelListEdit()
{
    if (!channelEditor_->isVisible() || editedBand_ < 1)
        return;
    const auto index = static_cast<std::size_t>(editedBand_ - 1);
    // The list is cut to one line and to kChannelListCharacters characters; its entries are not
    // checked here, only reported through processBlock's faulty bands.
    const std::string list = firstCharacters(oneLine(channelEdit_->text().toStdString()), kChannelListCharacters);
    channelButtons_[index]->setText(qtText(list));
    channelButtons_[index]->setToolTip(qtText(list));
    program_.soundControl.sound.bands[index].channelList = list;
    channelEditor_->hide();
}

// ---- Capture -------------------------------------------------------------------------------

void SoundControlWindow::startCapture()
{
    // A second Start while capturing does nothing.
    if (control_.running())
        return;
    const auto rate = parseInteger(rate_->currentText().toStdString());
    // The rate comes from the combo's text, so a typed rate works: it must be a whole number from
    // 1 to kHighestSampleRate.
    if (!rate || *rate < 1 || *rate > kHighestSampleRate) {
        showNotice(&frame(), "Corvela", extra(ExtraText::SoundRateNotValid).arg(rate_->currentText()));
        return;
    }
    auto input = makeSoundInput();
    QString failure;
    if (!input->start(static_cast<int>(*rate), failure)) {
        // An empty failure text means no input exists at all and gets its own notice.
        showNotice(&frame(), "Corvela",
            failure.isEmpty() ? extra(ExtraText::SoundInputMissing) : extra(ExtraText::SoundInputFailed).arg(failure));
        return;
    }
    // The input is kept only once it started; a failed one goes with the local pointer.
    input_ = std::move(input);
    connect(input_.get(), &SoundInput::recorded, this, [this](const QByteArray& samples) { takeSamples(samples); });
    connect(input_.get(), &SoundInput::failed, this, [this](const QString& reason) { captureFailed(reason); });
    // Each capture starts with fresh blocks for its rate, reset timing and an empty set of told
    // lists, so a faulty list is told again in a new capture.
    blocks_ = SampleBlocks(static_cast<int>(*rate));
    timing_.reset();
    reportedLists_.clear();
    control_.start(static_cast<int>(*rate), program_.sequenceTables());
    start_->setEnabled(false);
    stop_->setEnabled(true);
    // The rate stays locked while capture runs, since blocks_ and control_ were set up for it.
    rate_->setEnabled(false);
}

void SoundControlWindow::captureFailed(const QString& reason)
{
    // Capture is stopped first, then the reason is shown.
    if (control_.running())
        stopCapture();
    showNotice(&frame(), "Corvela", extra(ExtraText::SoundInputFailed).arg(reason));
}

void SoundControlWindow::stopCapture()
{
    control_.stop();
    // Only a clock the tracker drives is stopped; tap and MIDI beats go on without the capture.
    if (program_.beatClock.source() == BeatSource::Tracker) {
        program_.beatClock.stop();
        program_.beatClockTimer->rearm();
    }
    holdsBeat_ = false;
    showTracking(false, 0, false);
    control_.followBeats(program_.sequenceTables());
    if (input_) {
        // A stop may come from the input's own signal: it is deleted once that has returned.
        input_->disconnect(this);
        input_->stop();
        input_.release()->deleteLater();
    }
    start_->setEnabled(true);
    stop_->setEnabled(false);
    rate_->setEnabled(true);
}

void SoundControlWindow::takeSamples(const QByteArray& bytes)
{
    // Samples that arrive while capture is stopped are dropped.
    if (!control_.running())
        return;
    // The bytes are viewed in place as unsigned 8-bit samples, not copied; the span lives only for
    // this call.
    const std::span<const std::uint8_t> samples(reinterpret_cast<const std::uint8_t*>(bytes.constData()),
        static_cast<std::size_t>(bytes.size()));
    // blocks_ gathers samples across calls and calls back once per complete block with the
    // sound-clock time of its end; one call can yield none or several blocks, each checked against
    // running again.
    blocks_.add(samples, [this](std::span<const std::uint8_t> block, Clock::Duration time) {
        if (control_.running())
            processBlock(block, time);
    });
}

void SoundControlWindow::processBlock(std::span<const std::uint8_t> block, Clock::Duration time)
{
    const SoundBlockReport report = control_.processBlock(block, time, program_.desk, program_.sequenceTables(), program_.macros);
    // Bars move only when the block analysed the bands; otherwise they keep their last values.
    if (report.bandsAnalysed) {
        for (int band = 0; band < kSoundBands; ++band)
            bars_[static_cast<std::size_t>(band)]->setValue(report.bars[static_cast<std::size_t>(band)]);
    }
    levelDisplay_->setText(QString::number(scaledForDisplay(report.level)));
    meter_->setValue(std::clamp(report.level, 0, kLevelMeterMaximum));
    // An automatic threshold moves the slider, and the slider's handler stores it in the settings.
    if (report.beat.newThreshold)
        threshold_->setValue(*report.beat.newThreshold);
    // Red marks a threshold hit for kIndicatorShownMs.
    if (report.beat.reachedThreshold) {
        setIndicator(Qt::red);
        indicatorReset_->start(kIndicatorShownMs);
    }
    // Only reports made in tracking go on to the beat clock.
    if (report.tracking)
        followTracker(report, time);
    showBeatSteps(report);
    // A faulty list is told once, not with every block. The notice waits for the operator after
    // this block is done: the capture goes on meanwhile and must not find a block half taken.
    for (const int band : report.faultyBands) {
        const std::string& list = program_.soundControl.sound.bands[static_cast<std::size_t>(band - 1)].channelList;
        // Keyed by the list text: two bands with the same faulty list give one notice per capture,
        // and an edited list is told anew.
        if (reportedLists_.insert(list).second)
            QTimer::singleShot(0, this, [this] { showNotice(&frame(), "Corvela", "Error!!"); });
    }
}

void SoundControlWindow::followTracker(const SoundBlockReport& report, Clock::Duration blockEnd)
{
    // The block's last sample is at blockEnd on the sound's clock: its delay says how sound
    // time maps onto the desk's, so each beat fires when it is heard, not when its block came.
    const Clock::Duration now = program_.clock.now();
    timing_.blockArrived(blockEnd, now);
    BeatClock& clock = program_.beatClock;
    // The beat counts as held only when the tracker says so and also gave a beat.
    holdsBeat_ = report.holdsBeat && report.trackedBeat.has_value();
    if (clock.source() == BeatSource::Midi && clock.running()) {
        // A MIDI clock is the musicians' own word on the beat: the tracker leaves it be.
    } else if (holdsBeat_) {
        BeatEvent beat = *report.trackedBeat;
        // The tracked beat's sound-clock time is turned into desk time before the clock follows
        // it.
        beat.time = timing_.deskTime(beat.time);
        clock.follow(beat, now);
    } else if (clock.source() == BeatSource::Tracker && clock.running()) {
        clock.stop(); // the beat is lost: nothing fires until it is found again
    }
    // Rearmed after every tracked block, whichever branch ran.
    program_.beatClockTimer->rearm();
    showTracking(holdsBeat_, report.bpm, report.silent);
}

void SoundControlWindow::showTracking(bool holds, double bpm, bool silent)
{
    const Language language = frame().language();
    const bool tracking = program_.soundControl.sound.mode == BeatMode::Tracking;
    // No lamp colour outside tracking mode; green while the beat is held, dark grey while it is
    // not.
    beatLamp_->setColour(!tracking ? QColor() : holds ? QColor(Qt::green) : QColor(Qt::darkGray));
    // One decimal: 128.46 bpm shows as 128.5 in the tempo text; no tempo, or threshold mode, gives
    // the no-tempo text.
    const QString tempo = bpm > 0 && tracking ? qtText(beatText(language, BeatText::Tempo)).arg(bpm, 0, 'f', 1)
                                              : qtText(beatText(language, BeatText::NoTempo));
    // Set only on a change, since this runs for every tracked block.
    if (tempo_->text() != tempo)
        tempo_->setText(tempo);
    // The silent notice shows only during capture.
    silent_->setVisible(silent && control_.running());
}

void SoundControlWindow::playClockBeat()
{
    // Without capture, or in threshold mode, clock beats step nothing here; processBlock's report
    // does the stepping then.
    if (!control_.running() || program_.soundControl.sound.mode != BeatMode::Tracking)
        return;
    showBeatSteps(control_.playBeat(program_.sequenceTables(), program_.macros));
}

void SoundControlWindow::showBeatSteps(const SoundBlockReport& report)
{
    // Each step's table indexes sequenceWindows, and that window shows the row the step recalled.
    for (const BeatTableStep& step : report.steps)
        program_.sequenceWindows[static_cast<std::size_t>(step.table)]->showRecalledRow(step.report);
    if (report.beatCompleted) {
        setIndicator(Qt::yellow);
        // Yellow marks a completed beat. In threshold mode the reset is left as it is, so a yellow
        // that follows a red flash in the same block ends with that flash's 150 ms.
        if (report.tracking || program_.soundControl.sound.mode == BeatMode::Tracking)
            indicatorReset_->start(kIndicatorShownMs);
    }
}

void SoundControlWindow::setIndicator(const QColor& colour)
{
    // A label paints no background of its own; filling it makes the Window colour show as the
    // indicator.
    indicator_->setAutoFillBackground(true);
    QPalette palette = indicator_->palette();
    palette.setColor(QPalette::Window, colour);
    indicator_->setPalette(palette);
}

} // namespace corvela
