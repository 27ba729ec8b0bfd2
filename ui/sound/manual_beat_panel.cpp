/*
 * Builds the manual-beat panel and runs it on the program's manualBeat state. Space presses in the
 * tap field go through eventFilter to tap, which feeds the tapper and, once a round is done, sets
 * the beat clock. Start begins a run whose rows step from playBeat, either on this panel's own
 * timer at manualBeat's interval or, while the beat clock runs, on BeatClockTimer's beats. The
 * check boxes choose which sequence tables a beat steps, and ending the beat hides the panel.
 */
#include "sound/manual_beat_panel.h"

#include "app/main_frame.h"
#include "app/program.h"
#include "scenes/sequence_table_window.h"
#include "sound/beat_clock_timer.h"

#include <QCheckBox>
#include <QKeyEvent>
#include <QLabel>
#include <QLineEdit>
#include <QPushButton>
#include <QTimer>

namespace corvela {

namespace {

// One prompt per count of taps still needed: tapper.tap's return indexes it, so that count must
// lie between 0 (thanks) and kTapsPerRound.
constexpr std::array<Slot, kTapsPerRound + 1> kTapPrompts{
    Slot::BeatTapThanks, Slot::BeatTapOneMore, Slot::BeatTapTwoMore, Slot::BeatTapThreeMore, Slot::BeatTapFourMore};

} // namespace

ManualBeatPanel::ManualBeatPanel(Program& program, QWidget* parent) : QFrame(parent), program_(program)
{
    setObjectName("ManBeat");
    setFrameShape(QFrame::Panel);
    setFrameShadow(QFrame::Raised);
    setAutoFillBackground(true);
    setFixedSize(440, 170);

    instruction_ = new QLabel("Bitte den gewünschten Takt mit der Leertaste simulieren (vier Schläge)", this);
    instruction_->setObjectName("MBeatLabel");
    instruction_->setGeometry(5, 5, 430, 34);
    instruction_->setAlignment(Qt::AlignCenter);
    instruction_->setWordWrap(true);
    instruction_->setAutoFillBackground(true);
    QPalette colours = instruction_->palette();
    colours.setColor(QPalette::Window, QColor(0, 128, 128));
    colours.setColor(QPalette::WindowText, Qt::white);
    instruction_->setPalette(colours);

    // Shows the prompts; the space bar taps into it, so typed text would only hide them.
    tapField_ = new QLineEdit(this);
    tapField_->setObjectName("Edit2");
    tapField_->setReadOnly(true);
    tapField_->setAlignment(Qt::AlignCenter);
    tapField_->setGeometry(60, 44, 320, 26);
    // The panel filters the field's keys so a space press becomes a tap instead of reaching the
    // field.
    tapField_->installEventFilter(this);

    auto button = [this](const char* name, const char* caption, int x) {
        auto* made = new QPushButton(caption, this);
        made->setObjectName(name);
        made->setGeometry(x, 80, 130, 30);
        return made;
    };
    start_ = button("Button3", "&Start", 12);
    stop_ = button("Button4", "Sto&p", 155);
    end_ = button("Button5", "Beat been&den", 298);
    connect(start_, &QPushButton::clicked, this, [this] { startRun(); });
    connect(stop_, &QPushButton::clicked, this, [this] { stopRun(); });
    connect(end_, &QPushButton::clicked, this, [this] { endBeat(); });

    for (int table = 0; table < kSequenceTables; ++table) {
        auto* box = new QCheckBox(QStringLiteral("Sequenz %1").arg(QChar('A' + table)), this);
        box->setObjectName(QStringLiteral("chk_s%1").arg(table + 1));
        box->setGeometry(12 + table * 107, 124, 105, 24);
        // Boxes start from the stored choice; chooseTables writes every box back on each toggle.
        box->setChecked(program_.manualBeat.stepsTable[static_cast<std::size_t>(table)]);
        connect(box, &QCheckBox::toggled, this, [this] { chooseTables(); });
        tables_[static_cast<std::size_t>(table)] = box;
    }

    // Without a tapped tempo the run steps at this timer's pace; with one, on the beat clock's.
    timer_ = new QTimer(this);
    timer_->setObjectName("ManualBeatTimer");
    timer_->setTimerType(Qt::PreciseTimer);
    // Not single-shot: playBeat restarts it with the current interval after each step, or stops
    // it.
    connect(timer_, &QTimer::timeout, this, [this] { playBeat(); });
    // A MIDI clock's Start and Stop are a run of their own: its beats step the chosen tables
    // without the Start button.
    connect(program_.beatClockTimer, &BeatClockTimer::beat, this, [this] {
        // A running run steps on each clock beat; otherwise only a MIDI clock's beats step the
        // tables, each as a one-beat run.
        if (program_.manualBeat.running())
            playBeat();
        else if (program_.beatClock.source() == BeatSource::Midi)
            stepOutsideRun();
    });
    hide();
}

MainFrame& ManualBeatPanel::frame() const
{
    return *program_.frame;
}

bool ManualBeatPanel::runs() const
{
    return program_.manualBeat.running();
}

void ManualBeatPanel::open()
{
    if (auto* area = parentWidget())
        move((area->width() - width()) / 2, std::max(0, (area->height() - height()) / 2));
    show();
    raise();
    // Each opening starts with the four-taps prompt and the focus in the tap field, ready for
    // space presses.
    tapField_->setText(frame().text(Slot::BeatTapFourMore));
    tapField_->setFocus();
}

void ManualBeatPanel::tap()
{
    const Clock::Duration now = program_.clock.now();
    BeatClock& clock = program_.beatClock;
    const int left = program_.manualBeat.tapper.tap(now);
    // A return of 1 shows the one-more prompt, 0 the thanks.
    tapField_->setText(frame().text(kTapPrompts[static_cast<std::size_t>(left)]));
    if (clock.running() && clock.source() != BeatSource::Taps) {
        // The tracker (or a MIDI clock) keeps the tempo; a tap pulls the phase towards it.
        clock.nudge(now);
    } else if (const auto beat = program_.manualBeat.tapper.beat(); left == 0 && beat) {
        clock.follow(*beat, now);
    }
    // Rearmed after every tap, since nudge or follow may have moved the clock's next beat.
    program_.beatClockTimer->rearm();
    // After the last tap the focus goes to Start, so the next space press clicks it instead of
    // starting a new round.
    if (left == 0)
        start_->setFocus();
}

void ManualBeatPanel::chooseTables()
{
    for (int table = 0; table < kSequenceTables; ++table)
        program_.manualBeat.stepsTable[static_cast<std::size_t>(table)] = tables_[static_cast<std::size_t>(table)]->isChecked();
}

void ManualBeatPanel::startRun()
{
    if (!program_.manualBeat.start())
        return; // already running: the run goes on at its pace
    // Focus moves to Stop so a space press ends the run; the first beat is stepped right away
    // rather than one interval later.
    stop_->setFocus();
    playBeat();
}

void ManualBeatPanel::stepChosenTables()
{
    // Steps every chosen table once and shows each recalled row in its table's window; step.table
    // indexes sequenceWindows.
    for (const auto& step : program_.manualBeat.beat(program_.sequenceTables()))
        program_.sequenceWindows[static_cast<std::size_t>(step.table)]->showRecalledRow(step.report);
}

void ManualBeatPanel::stepOutsideRun()
{
    // A beat outside the operator's run is a run of one beat.
    program_.manualBeat.start();
    stepChosenTables();
    program_.manualBeat.stop();
}

void ManualBeatPanel::playBeat()
{
    stepChosenTables();
    // While the beat clock runs, its beats call playBeat instead, so the own timer stops; after
    // Stop it stops too. Otherwise it waits manualBeat's current interval for the next step.
    if (!program_.manualBeat.running() || program_.beatClock.running()) {
        timer_->stop();
        return;
    }
    timer_->start(program_.manualBeat.beatInterval());
}

void ManualBeatPanel::stopRun()
{
    // Unlike endBeat the panel stays open, back at the four-taps prompt with the focus in the tap
    // field for a new tempo.
    program_.manualBeat.stop();
    timer_->stop();
    tapField_->setFocus();
    tapField_->setText(frame().text(Slot::BeatTapFourMore));
}

void ManualBeatPanel::endBeat()
{
    // Hides the panel and ends the run; the tapped tempo and the beat clock are left as they are.
    hide();
    program_.manualBeat.stop();
    timer_->stop();
}

bool ManualBeatPanel::eventFilter(QObject* watched, QEvent* event)
{
    if (watched == tapField_ && event->type() == QEvent::KeyPress) {
        auto* key = static_cast<QKeyEvent*>(event);
        // Auto-repeat is ignored so a held space counts as one tap; the consumed press never
        // reaches the read-only field.
        if (key->key() == Qt::Key_Space && !key->isAutoRepeat()) {
            tap();
            return true;
        }
    }
    return QFrame::eventFilter(watched, event);
}

} // namespace corvela
