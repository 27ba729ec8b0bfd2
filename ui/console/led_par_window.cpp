/*
 * Shows the LED-PAR board in a scroll area, with one movable group box per desk and one box of
 * five sliders (red, green, blue, master, effect). Each desk's box edits that desk's channel
 * count, start, channels, colour buttons and groups. The sliders mix the colour of the current
 * desk. The window owns the board; each panel holds the window and its desk's index, writes every
 * change into the board and then draws itself again from it through showDesk. After a slider move
 * or a colour click the board writes its levels to the program's desk and the main console
 * redraws. The right-button menu adds, loads, saves and arranges desks, shows or hides the sliders
 * and creates a scene.
 */
#include "console/led_par_window.h"

#include "app/extra_texts.h"
#include "app/file_dialogs.h"
#include "app/main_frame.h"
#include "app/notices.h"
#include "app/program.h"
#include "app/show_commands.h"
#include "app/storable_text.h"
#include "app/texts.h"
#include "console/main_console.h"
#include "files/text_file.h"
#include "scenes/scene_commands.h"

#include <QCheckBox>
#include <QComboBox>
#include <QKeyEvent>
#include <QLabel>
#include <QLineEdit>
#include <QMenu>
#include <QMouseEvent>
#include <QPainter>
#include <QPointer>
#include <QSlider>

#include <algorithm>

namespace corvela {

namespace {

const QString kDeskFilter = QStringLiteral("*.prl|*.prl");
// Object names of the slider captions and keys of their texts under the window's name; both arrays
// are in the field order red, green, blue, master, effect.
constexpr std::array<const char*, kLedParFields> kFieldKeys{
    "redLabel", "greenLabel", "blueLabel", "masterLabel", "effectLabel"};
constexpr std::array<const char*, kLedParFields> kFieldNames{"red", "green", "blue", "master", "effect"};

QColor qtColour(const LedParColour& colour)
{
    return {colour.red, colour.green, colour.blue};
}

// A label of the fader box ("Rot", ...) in a language; the desks' labels say the same.
QString fieldText(Language language, int field)
{
    // The text is looked up in the given language, then in German, and is empty when neither has
    // it.
    const TextTarget target{TargetKind::ControlText, "PARLDMX", kFieldKeys[static_cast<std::size_t>(field)]};
    const TextAssignment* found = findAssignment(language, target);
    if (!found)
        found = findAssignment(Language::German, target);
    return found ? qtText(found->text) : QString();
}

} // namespace

// ---- Colour button -----------------------------------------------------------------------------

ColourSwatch::ColourSwatch(QWidget* parent) : QAbstractButton(parent)
{
    // A swatch takes focus by click and tab, so the panel's filter sees it gain focus and its
    // border shows it.
    setFocusPolicy(Qt::StrongFocus);
}

void ColourSwatch::setColour(const QColor& colour)
{
    // The same colour again skips the repaint.
    if (colour == colour_)
        return;
    colour_ = colour;
    update();
}

void ColourSwatch::paintEvent(QPaintEvent*)
{
    QPainter painter(this);
    painter.fillRect(rect(), colour_);
    painter.setPen(isDown() || hasFocus() ? palette().color(QPalette::Highlight) : palette().color(QPalette::Mid));
    // Shrunk by one pixel so the right and bottom edges of the one-pixel frame fall inside the
    // widget.
    painter.drawRect(rect().adjusted(0, 0, -1, -1));
}

// ---- One desk ----------------------------------------------------------------------------------

LedParDeskPanel::LedParDeskPanel(LedParWindow& window, int index, QWidget* canvas)
    : QGroupBox(canvas), window_(window), index_(index)
{
    // Object names count from 1: the desk at index 0 is PARL1.
    const int number = index + 1;
    setObjectName(QStringLiteral("PARL%1").arg(number));
    setAutoFillBackground(true);
    resize(kLedParDeskWidth, kLedParDeskHeight);

    countList_ = new QComboBox(this);
    countList_->setObjectName(QStringLiteral("DMXkanaele%1").arg(number));
    countList_->setGeometry(8, 18, 184, 20);
    // Three empty entries whose texts applyLanguage writes; entry = channel count - 3, so entry 0
    // stands for 3 channels and entry 2 for 5.
    for (int entry = 0; entry < 3; ++entry)
        countList_->addItem(QString());
    connect(countList_, &QComboBox::currentIndexChanged, this, &LedParDeskPanel::chooseChannelCount);

    startList_ = new QComboBox(this);
    startList_->setObjectName(QStringLiteral("Startkanal%1").arg(number));
    startList_->setGeometry(8, 39, 100, 20);
    // The entry index is the start index, from 0 to kLedParLastStartIndex.
    for (int entry = 0; entry <= kLedParLastStartIndex; ++entry)
        startList_->addItem(QStringLiteral("Start: %1").arg(entry));
    connect(startList_, &QComboBox::currentIndexChanged, this, &LedParDeskPanel::chooseStart);

    channelTitle_ = new QLabel(this);
    auto* title = channelTitle_;
    title->setObjectName(QStringLiteral("channelTitle%1").arg(number));
    title->setGeometry(140, 42, 52, 14); // room for "Channel" too
    title->setAlignment(Qt::AlignRight | Qt::AlignVCenter);
    for (int field = 0; field < kLedParFields; ++field) {
        // Rows stand 19 pixels apart from 56, so the fifth field, effect, stands at 132.
        const int top = 56 + 19 * field;
        auto* label = new QLabel(this);
        label->setObjectName(QStringLiteral("%1Name%2").arg(kFieldNames[static_cast<std::size_t>(field)]).arg(number));
        label->setGeometry(110, top, 44, 18);
        fieldLabels_[static_cast<std::size_t>(field)] = label;
        auto* edit = new QLineEdit(this);
        edit->setObjectName(QStringLiteral("%1Channel%2").arg(kFieldNames[static_cast<std::size_t>(field)]).arg(number));
        edit->setGeometry(154, top, 38, 18);
        edit->setMaxLength(6);
        // Filtered for the focus that makes this desk current and for keys typed into the effect
        // field.
        edit->installEventFilter(this);
        connect(edit, &QLineEdit::editingFinished, this, [this, field] { commitField(field); });
        fields_[static_cast<std::size_t>(field)] = edit;
    }

    for (int button = 1; button <= kLedParColourButtons; ++button) {
        auto* swatch = new ColourSwatch(this);
        swatch->setObjectName(QStringLiteral("ColB%1").arg(button));
        // Three swatches per row, 33 pixels apart: button 5 lands in column 1, row 1, at (41, 93).
        swatch->setGeometry(8 + 33 * ((button - 1) % 3), 60 + 33 * ((button - 1) / 3), 33, 33);
        swatch->setColour(qtColour(ledParButtonColour(button)));
        swatch->installEventFilter(this);
        // Clicks go to the window with the desk's index and the one-based button number.
        connect(swatch, &QAbstractButton::clicked, this, [this, button] { window_.colourClicked(index_, button); });
        buttons_[static_cast<std::size_t>(button - 1)] = swatch;
    }

    for (int group = 1; group <= kLedParGroups; ++group) {
        auto* box = new QCheckBox(this);
        box->setObjectName(QStringLiteral("Gruppe%1G%2").arg(number).arg(group));
        box->setGeometry(110, 152 + 15 * (group - 1), 86, 15);
        box->installEventFilter(this);
        connect(box, &QCheckBox::toggled, this,
            [this, group](bool ticked) { window_.board().setGroup(index_, group, ticked); });
        groups_[static_cast<std::size_t>(group - 1)] = box;
    }

    colourLabel_ = new QLabel(this);
    colourLabel_->setObjectName(QStringLiteral("colourLabel%1").arg(number));
    colourLabel_->setGeometry(8, 228, 184, 18);
    colourLabel_->setAutoFillBackground(true);
    // The lists are filtered too, so focusing them makes this desk current.
    for (QWidget* control : {static_cast<QWidget*>(countList_), static_cast<QWidget*>(startList_)})
        control->installEventFilter(this);
    // The texts come first, then showDesk selects the entries and fills the fields.
    applyLanguage();
    showDesk();
}

void LedParDeskPanel::applyLanguage()
{
    const MainFrame& frame = *window_.program().frame;
    // Entry 0 reads "3 " followed by the channels word, and entry 2 reads "5 ".
    for (int entry = 0; entry < 3; ++entry)
        countList_->setItemText(entry, QStringLiteral("%1 ").arg(entry + 3) + frame.text(Slot::LedParChannelsWord));
    for (int field = 0; field < kLedParFields; ++field)
        fieldLabels_[static_cast<std::size_t>(field)]->setText(fieldText(frame.language(), field));
    for (int group = 1; group <= kLedParGroups; ++group)
        groups_[static_cast<std::size_t>(group - 1)]->setText(frame.text(Slot::LedParGroupWord) + QString::number(group));
    channelTitle_->setText(frame.text(Slot::LedParChannelTitle));
    // The placeholders show while a list has no current entry.
    startList_->setPlaceholderText(frame.text(Slot::LedParStartChannel));
    countList_->setPlaceholderText(frame.text(Slot::LedParChannelCount));
}

void LedParDeskPanel::showDesk()
{
    const LedParDesk& desk = window_.board().desk(index_);
    setTitle(QString::fromStdString(desk.name));
    {
        // Blocked so that setting the lists from the desk does not call chooseChannelCount or
        // chooseStart, which would write the same values back and make this desk current.
        const QSignalBlocker quietCount(countList_);
        const QSignalBlocker quietStart(startList_);
        countList_->setCurrentIndex(desk.channelCount - 3);
        startList_->setCurrentIndex(desk.startIndex);
    }
    for (int field = 0; field < kLedParFields; ++field) {
        QLineEdit* edit = fields_[static_cast<std::size_t>(field)];
        edit->setText(QString::number(desk.channels[static_cast<std::size_t>(field)]));
        // A field the desk does not use is greyed out, yet it still shows its stored channel.
        edit->setEnabled(desk.fieldUsed(field));
    }
    for (int group = 0; group < kLedParGroups; ++group) {
        const QSignalBlocker quiet(groups_[static_cast<std::size_t>(group)]);
        groups_[static_cast<std::size_t>(group)]->setChecked(desk.groups[static_cast<std::size_t>(group)]);
    }
    colourLabel_->setText(QString::fromStdString(ledParColourText(desk)));
    QPalette palette = colourLabel_->palette();
    palette.setColor(QPalette::Window, qtColour(desk.colour));
    // Readable on dark and light colours alike.
    const bool dark = desk.colour.red * 299 + desk.colour.green * 587 + desk.colour.blue * 114 < 128'000;
    palette.setColor(QPalette::WindowText, dark ? Qt::white : Qt::black);
    colourLabel_->setPalette(palette);
    // The mix swatch shows the desk's mixed colour rather than a fixed button colour.
    colourButton(kLedParMixButton)->setColour(qtColour(desk.mixed));
}

void LedParDeskPanel::chooseChannelCount(int entry)
{
    // Made current first, so the board's change applies to this desk; the showDesk afterwards puts
    // a refused choice back to the stored count.
    window_.board().setCurrent(index_);
    if (!window_.board().setChannelCount(index_, entry + 3))
        window_.refusedChannel();
    showDesk();
}

void LedParDeskPanel::chooseStart(int entry)
{
    // As for the count, a refused start brings the notice, and the redraw selects the stored start
    // again.
    window_.board().setCurrent(index_);
    if (!window_.board().setStartIndex(index_, entry))
        window_.refusedChannel();
    showDesk();
}

void LedParDeskPanel::commitField(int field)
{
    const LedParDesk& desk = window_.board().desk(index_);
    QLineEdit* edit = fields_[static_cast<std::size_t>(field)];
    const QString shown = QString::number(desk.channels[static_cast<std::size_t>(field)]);
    // An unchanged text returns quietly, because editingFinished also comes when the focus leaves
    // without an edit.
    if (edit->text() == shown)
        return;
    const auto channel = parseInteger(edit->text().toStdString());
    // Text that is no number and a channel the board refuses are reported alike.
    if (!channel || !window_.board().setChannel(index_, field, *channel)) {
        // Put back first: the notice takes the focus, which finishes the editing once more.
        edit->setText(shown);
        window_.refusedChannel();
    }
    showDesk();
}

bool LedParDeskPanel::eventFilter(QObject* watched, QEvent* event)
{
    // Focus on any filtered control makes this desk the one the sliders act on.
    if (event->type() == QEvent::FocusIn)
        window_.board().setCurrent(index_);
    // A letter or sign typed into the effect field makes it channel 1.
    if (watched == fields_[Effect] && event->type() == QEvent::KeyPress) {
        const QString typed = static_cast<QKeyEvent*>(event)->text();
        if (!typed.isEmpty() && typed.front().isPrint() && !typed.front().isDigit()) {
            fields_[Effect]->setText(QStringLiteral("1"));
            // The key is swallowed, so the letter never reaches the field; digits pass through
            // unchanged.
            return true;
        }
    }
    return QGroupBox::eventFilter(watched, event);
}

void LedParDeskPanel::mousePressEvent(QMouseEvent* event)
{
    // Any press makes this desk current before it is handled.
    window_.board().setCurrent(index_);
    if (event->button() == Qt::RightButton) {
        // The right button opens the window's menu instead of dragging.
        window_.menu()->popup(event->globalPosition().toPoint());
        return;
    }
    if (event->button() != Qt::LeftButton)
        return QGroupBox::mousePressEvent(event);
    // The press point within the panel is kept so the panel follows the cursor at the same offset;
    // raise puts the panel above any panels it may cover.
    grab_ = event->position().toPoint();
    dragging_ = true;
    raise();
}

void LedParDeskPanel::mouseMoveEvent(QMouseEvent* event)
{
    if (!dragging_)
        return;
    // The new top-left corner is the cursor in the canvas less the grab offset, held at 0 or more.
    // A cursor at (300, 200) grabbed at (20, 10) moves the panel to (280, 190); a cursor at (10,
    // 5) moves it to (0, 0).
    const QPoint place = parentWidget()->mapFromGlobal(event->globalPosition().toPoint()) - grab_;
    move(std::max(0, place.x()), std::max(0, place.y()));
}

void LedParDeskPanel::mouseReleaseEvent(QMouseEvent* event)
{
    if (!dragging_ || event->button() != Qt::LeftButton)
        return;
    dragging_ = false;
    // The panel makes a last move to the release point, and then the board keeps the position so
    // that saving and re-added panels use it.
    mouseMoveEvent(event);
    window_.board().moveDesk(index_, x(), y());
}

// ---- The window --------------------------------------------------------------------------------

LedParWindow::LedParWindow(Program& program) : program_(program)
{
    // The same name as the text target that fieldText looks up.
    setObjectName("PARLDMX");
    setWindowTitle("LED-PAR");
    canvas_ = new QWidget;
    canvas_->setObjectName("parlCanvas");
    canvas_->installEventFilter(this);
    // The canvas keeps the size fitCanvas gives it, and the scroll area scrolls over it.
    setWidget(canvas_);
    setWidgetResizable(false);

    faderBox_ = new QGroupBox(QStringLiteral("Fader"), canvas_);
    faderBox_->setObjectName("Fader");
    faderBox_->setAutoFillBackground(true);
    faderBox_->resize(kLedParDeskWidth, kLedParDeskHeight);
    for (int field = 0; field < kLedParFields; ++field) {
        // Columns stand 37 pixels apart, so the effect slider starts at 156.
        const int left = 8 + 37 * field;
        auto* name = new QLabel(faderBox_);
        name->setObjectName(kFieldKeys[static_cast<std::size_t>(field)]);
        // Captions stay German, because the window's applyLanguage renews only the panels.
        name->setText(fieldText(Language::German, field));
        name->setGeometry(left - 3, 20, 40, 16);
        // Five captions side by side in a desk's width.
        QFont small = name->font();
        small.setPointSizeF(small.pointSizeF() * 0.8);
        name->setFont(small);
        name->setAlignment(Qt::AlignCenter);
        auto* slider = new QSlider(Qt::Vertical, faderBox_);
        slider->setObjectName(QStringLiteral("%1Fader").arg(kFieldNames[static_cast<std::size_t>(field)]));
        slider->setRange(0, 255);
        slider->setPageStep(16);
        slider->setTickPosition(QSlider::TicksRight);
        slider->setTickInterval(16);
        slider->setGeometry(left, 38, 34, 184);
        // Every value change runs faderMoved, including those from setFadersQuietly.
        connect(slider, &QSlider::valueChanged, this, &LedParWindow::faderMoved);
        faders_[static_cast<std::size_t>(field)] = slider;
        auto* value = new QLabel(QStringLiteral("0"), faderBox_);
        value->setObjectName(QStringLiteral("%1Value").arg(kFieldNames[static_cast<std::size_t>(field)]));
        value->setGeometry(left - 2, 224, 38, 16);
        value->setAlignment(Qt::AlignCenter);
        faderValues_[static_cast<std::size_t>(field)] = value;
    }

    menu_ = new QMenu(this);
    menu_->setObjectName("parlMenu");
    // Adds a named action to a menu and connects it to the window.
    auto item = [this](QMenu* menu, const char* name, const QString& text, auto action) {
        QAction* made = menu->addAction(text);
        made->setObjectName(name);
        connect(made, &QAction::triggered, this, action);
        return made;
    };
    QMenu* file = menu_->addMenu(QStringLiteral("&Datei"));
    file->setObjectName("menuFile");
    item(file, "menuNewDesk", QStringLiteral("&Neues Bedien-Pult"), [this] { newDesk(); });
    item(file, "menuLoadDesk", QStringLiteral("Bedien-Pult &laden"), [this] { loadDesks(); });
    item(file, "menuSaveDesk", QStringLiteral("Bedien-Pult &speichern"), [this] { saveDesks(); });
    QMenu* windowMenu = menu_->addMenu(QStringLiteral("&Fenster"));
    windowMenu->setObjectName("menuWindow");
    item(windowMenu, "menuArrangeDesks", QStringLiteral("Parl-Geräte &anordnen"), [this] { arrangeDesks(); });
    QMenu* faders = menu_->addMenu(QStringLiteral("F&ader"));
    faders->setObjectName("menuFader");
    // Two checkable items used as a pair. showFaders keeps exactly one of them checked, even when
    // the checked one is triggered again and unchecks itself.
    fadersVisible_ = item(faders, "menuFaderVisible", QStringLiteral("Fader &sichtbar"), [this] { showFaders(true); });
    fadersHidden_ = item(faders, "menuFaderHidden", QStringLiteral("Fader &unsichtbar"), [this] { showFaders(false); });
    fadersVisible_->setCheckable(true);
    fadersHidden_->setCheckable(true);
    fadersVisible_->setChecked(true);
    // Skipped when the program has no scene commands.
    item(menu_, "menuCreateScene", QStringLiteral("&Szene erstellen"), [this] {
        if (program_.sceneCommands)
            program_.sceneCommands->createScene();
    });

    connect(program_.frame, &MainFrame::languageChanged, this, &LedParWindow::applyLanguage);
    resize(sizeHint());
    // Arranged after the resize, because the arrangement depends on the viewport's width.
    arrangeDesks();
}

void LedParWindow::fitCanvas()
{
    // A hidden slider box counts as one pixel at the origin.
    QRect used = faderBox_->isHidden() ? QRect(0, 0, 1, 1) : faderBox_->geometry();
    for (LedParDeskPanel* panel : panels_)
        used = used.united(panel->geometry());
    // The canvas spans every panel and the box with 9 pixels to spare, and is never smaller than
    // the viewport: a panel ending at x 409 makes it 418 wide in a narrower viewport.
    canvas_->resize(std::max(used.right() + 9, viewport()->width()), std::max(used.bottom() + 9, viewport()->height()));
}

void LedParWindow::addPanel(int index)
{
    auto* panel = new LedParDeskPanel(*this, index, canvas_);
    panels_.push_back(panel);
    const LedParDesk& desk = board_.desk(index);
    // A new panel stands where its desk says.
    panel->move(desk.left, desk.top);
    panel->show();
}

void LedParWindow::newDesk()
{
    MainFrame& frame = *program_.frame;
    // A full board is reported before the question.
    if (board_.full()) {
        showNotice(this, "Corvela", qtText(extraText(frame.language(), ExtraText::TooManyLedParDesks)));
        return;
    }
    // The question waits in its own loop, and the QPointer tells whether the window was closed
    // meanwhile.
    const QPointer<LedParWindow> alive(this);
    const QString answer =
        askStorableName(frame, frame.text(Slot::NewDeviceTitle), frame.text(Slot::NewDeviceNamePrompt),
            QString::fromStdString(board_.proposedName()));
    // The board may have filled up while the question waited.
    if (!alive || answer == kCancelAnswer)
        return;
    // addDesk can still refuse, and that is reported like a full board.
    const auto index = board_.addDesk(answer.toStdString());
    if (!index) {
        showNotice(this, "Corvela", qtText(extraText(frame.language(), ExtraText::TooManyLedParDesks)));
        return;
    }
    addPanel(*index);
    arrangeDesks();
}

bool LedParWindow::addFixtureDesk(const std::string& name, int red, int green, int blue, int master)
{
    // Adds a desk without asking; a positive master channel gives it 4 channels, otherwise it
    // keeps red, green and blue on 3.
    const auto index = board_.addDesk(name);
    if (!index)
        return false;
    board_.setChannel(*index, Red, red);
    board_.setChannel(*index, Green, green);
    board_.setChannel(*index, Blue, blue);
    if (master > 0)
        board_.setChannel(*index, Master, master);
    board_.setChannelCount(*index, master > 0 ? 4 : 3);
    addPanel(*index);
    arrangeDesks();
    return true;
}

void LedParWindow::arrangeDesks()
{
    const int width = viewport()->width();
    // The board places the desks for the viewport's width; the panels follow, and the slider box
    // goes where arrangedLedParPlace puts it for that many desks.
    board_.arrange(width);
    for (LedParDeskPanel* panel : panels_) {
        const LedParDesk& desk = board_.desk(panel->index());
        panel->move(desk.left, desk.top);
    }
    const ControlPlace place = arrangedLedParPlace(board_.count(), width);
    faderBox_->move(place.left, place.top);
    fitCanvas();
}

void LedParWindow::showFaders(bool visible)
{
    faderBox_->setVisible(visible);
    // Raised so a shown box lies above any panels that overlap it.
    if (visible)
        faderBox_->raise();
    fadersVisible_->setChecked(visible);
    fadersHidden_->setChecked(!visible);
    fitCanvas();
}

void LedParWindow::saveDesks()
{
    MainFrame& frame = *program_.frame;
    FileDialogRequest request = fileRequest(true, program_.directories.data, kDeskFilter, "prl");
    request.proposedName = QStringLiteral("Config_1.prl");
    const QString chosen = chooseFile(&frame, request);
    // A cancelled dialog gives an empty name and saves nothing.
    if (chosen.isEmpty())
        return;
    try {
        writeLedParFile(chosen.toStdString(), board_.desks());
        // The part is marked saved only after the write succeeds; a FileError brings a notice with
        // its description instead.
        showPartSaved(program_, ShowPartKind::LedPar);
    } catch (const FileError& error) {
        showNotice(&frame, "Corvela",
            qtText(extraText(frame.language(), ExtraText::LedParDesksNotSaved)) + "\n" + frame.describe(error));
    }
}

void LedParWindow::replaceDesks(const std::vector<LedParDesk>& desks)
{
    // Every panel goes with the old board; the new panels stand where their desks say, without
    // arranging.
    for (auto* panel : panels_)
        delete panel;
    panels_.clear();
    board_ = LedParBoard{};
    board_.addDesks(desks);
    for (int index = 0; index < board_.count(); ++index)
        addPanel(index);
    fitCanvas();
}

void LedParWindow::loadDesks()
{
    MainFrame& frame = *program_.frame;
    const QString chosen = chooseFile(&frame, fileRequest(false, program_.directories.data, kDeskFilter, "prl"));
    if (chosen.isEmpty())
        return;
    std::vector<LedParDesk> loaded;
    try {
        loaded = readLedParFile(chosen.toStdString());
    } catch (const FileError& error) {
        showNotice(&frame, "Corvela",
            qtText(extraText(frame.language(), ExtraText::LedParDesksNotLoaded)) + "\n" + frame.describe(error));
        return;
    }
    // All or nothing: with 2 free places a file of 3 desks is refused and the board stays as it
    // was.
    const int free = kMaxLedParDesks - board_.count();
    if (static_cast<int>(loaded.size()) > free) {
        showNotice(&frame, "Corvela",
            qtText(extraText(frame.language(), ExtraText::LedParDesksDoNotFit))
                .arg(loaded.size())
                .arg(free));
        return;
    }
    // The desks present are arranged; the loaded ones go where they were saved.
    arrangeDesks();
    const int first = board_.count();
    board_.addDesks(loaded);
    // Loaded desks get the indices after those already present, so only the new ones need panels.
    for (int index = first; index < board_.count(); ++index)
        addPanel(index);
    fitCanvas();
    // Only a board that was empty now equals the file, so only then is the part marked saved.
    if (first == 0)
        showPartSaved(program_, ShowPartKind::LedPar); // the desks are the file's
}

void LedParWindow::setFadersQuietly(const std::array<int, kLedParFields>& values)
{
    // The flag makes faderMoved refresh the value labels only, without mixing or output, for each
    // valueChanged these setValue calls emit.
    settingFaders_ = true;
    for (int field = 0; field < kLedParFields; ++field)
        faders_[static_cast<std::size_t>(field)]->setValue(values[static_cast<std::size_t>(field)]);
    settingFaders_ = false;
}

void LedParWindow::colourClicked(int index, int button)
{
    board_.clickColour(index, button);
    const LedParDesk& desk = board_.desk(index);
    std::array<int, kLedParFields> values{};
    for (int field = 0; field < kLedParFields; ++field)
        values[static_cast<std::size_t>(field)] = faders_[static_cast<std::size_t>(field)]->value();
    // The mix button loads the desk's colour into the red, green and blue sliders, while other
    // buttons leave them where they are; master and effect take the desk's values in every case.
    if (button == kLedParMixButton)
        values = {desk.colour.red, desk.colour.green, desk.colour.blue, values[Master], values[Effect]};
    values[Master] = desk.master;
    values[Effect] = desk.effect;
    setFadersQuietly(values);
    // Every panel redraws, not only the clicked one.
    for (LedParDeskPanel* panel : panels_)
        panel->showDesk();
    output();
}

void LedParWindow::faderMoved()
{
    // The value labels follow the sliders even when the move is quiet.
    for (int field = 0; field < kLedParFields; ++field)
        faderValues_[static_cast<std::size_t>(field)]->setText(
            QString::number(faders_[static_cast<std::size_t>(field)]->value()));
    // Without a current desk (-1) the sliders move but change nothing.
    if (settingFaders_ || board_.current() < 0)
        return;
    board_.mixColour({faders_[Red]->value(), faders_[Green]->value(), faders_[Blue]->value()},
        faders_[Master]->value(), faders_[Effect]->value());
    for (LedParDeskPanel* panel : panels_)
        panel->showDesk();
    output();
}

void LedParWindow::output()
{
    // The board writes its levels into the program's desk, and the main console, when there is
    // one, redraws to show them.
    board_.output(program_.desk);
    if (program_.mainConsole)
        program_.mainConsole->redraw();
}

void LedParWindow::refusedChannel()
{
    showNotice(this, "Corvela", qtText(extraText(program_.frame->language(), ExtraText::ChannelOutOfRange)));
}

void LedParWindow::applyLanguage()
{
    for (LedParDeskPanel* panel : panels_)
        panel->applyLanguage();
}

bool LedParWindow::eventFilter(QObject* watched, QEvent* event)
{
    // A right click on the empty canvas opens the same menu as a panel does, and the click is
    // consumed.
    if (watched == canvas_ && event->type() == QEvent::MouseButtonPress &&
        static_cast<QMouseEvent*>(event)->button() == Qt::RightButton) {
        menu_->popup(static_cast<QMouseEvent*>(event)->globalPosition().toPoint());
        return true;
    }
    return QScrollArea::eventFilter(watched, event);
}

} // namespace corvela
