/*
 * Lets the user build a motion figure for one of the runner's slots by clicking on a square
 * drawing area, editing its points in a table, and setting factors, scales, offsets and PAN/TILT
 * channel lists. MacroDrawingArea paints every created slot's path and marker straight from the
 * runner and forwards presses, double clicks and moves to the editor's pressAt, startFigureAt and
 * moveTo. Every editor method works on slot(), the runner's slot at current_, so selectSlot
 * decides which slot the fields, table and clicks act on. The figure geometry itself comes from
 * pressOnArea and applyFigure: the editor validates the fields, stores them into the slot, then
 * refreshes labels, table and area. A change listener set in the constructor and cleared in the
 * destructor lets the runner push check box and marker updates back.
 */
#include "effects/macro_editor.h"

#include "app/show_commands.h"
#include "app/extra_texts.h"
#include "app/file_dialogs.h"
#include "app/main_frame.h"
#include "app/notices.h"
#include "app/program.h"
#include "app/texts.h"
#include "effects/macro_files.h"
#include "files/real_number.h"
#include "files/text_file.h"

#include <QCheckBox>
#include <QHeaderView>
#include <QLabel>
#include <QLineEdit>
#include <QMenu>
#include <QMouseEvent>
#include <QPainter>
#include <QPainterPath>
#include <QPushButton>
#include <QRadioButton>
#include <QRegularExpressionValidator>
#include <QSlider>
#include <QTableWidget>

#include <algorithm>

namespace corvela {

namespace {

// The drawing area is a fixed square of this size; pressAt clamps presses to 0..270 in both axes.
constexpr int kAreaSize = 271;
constexpr int kFrameLow = 8;   // the frame's inside runs from 8 to 263
// moveTo and clickText subtract kFrameLow, so a pointer clamped to 8..263 is shown as 0..255.
constexpr int kFrameHigh = 263;
// Diameter of a slot marker, drawn with its bounding box's top-left corner at slot.marker.
constexpr int kMarkerSize = 16;
// Offset fields accept integers from -10000 to 10000; anything outside makes pressAt and
// applyFields do nothing.
constexpr int kMaxOffset = 10000;
const QString kListError = QStringLiteral("Error!!");

// One colour per slot, indexed by slot number minus one; used for the path, the marker, the slot
// radio and the point table's background.
const std::array<QColor, kMacroSlots> kSlotColours{QColor(255, 255, 0), QColor(0, 0, 255), QColor(255, 0, 0),
    QColor(0, 128, 0), QColor(255, 0, 255), QColor(0, 255, 0), QColor(0, 255, 255), QColor(0, 128, 128)};

// Expects a slot number from 1 to kMacroSlots; slot 1 gives the first colour.
QColor slotColour(int number)
{
    return kSlotColours[static_cast<std::size_t>(number - 1)];
}

// Copies widget pixels unchanged, without removing the frame margin.
MacroPoint macroPoint(QPoint point)
{
    return {point.x(), point.y()};
}

// Text of a click label: picture coordinates less the frame's 8 pixels, "x-y".
QString clickText(const std::optional<MacroPoint>& point)
{
    // A point at (40, 108) shows as "32-100"; an empty optional gives an empty label.
    return point ? QStringLiteral("%1-%2").arg(point->x - kFrameLow).arg(point->y - kFrameLow) : QString();
}

// Returns nullopt when the text is not an integer or lies outside -limit..limit; the range check
// happens before narrowing to int, so "250" gives 250 and "-10001" with limit 10000 is rejected.
std::optional<int> fieldInteger(const QLineEdit* field, int limit)
{
    const auto value = parseInteger(field->text().toStdString());
    if (!value || *value < -limit || *value > limit)
        return std::nullopt;
    return static_cast<int>(*value);
}

// Rejects text that parseRealNumber cannot read and any value whose magnitude exceeds the limit,
// on either side of zero.
std::optional<double> fieldDecimal(const QLineEdit* field, double limit)
{
    const auto value = parseRealNumber(field->text().toStdString());
    if (!value || std::abs(*value) > limit)
        return std::nullopt;
    return value;
}

} // namespace

// The square the figures are drawn on: the frame, every slot's path and the markers.
class MacroDrawingArea : public QWidget {
public:
    // Mouse tracking makes moveTo run on every move, so the position labels update even without a
    // button held.
    MacroDrawingArea(MacroEditor& editor, MacroRunner& runner, QWidget* parent)
        : QWidget(parent), editor_(editor), runner_(runner)
    {
        setObjectName("drawingArea");
        setFixedSize(kAreaSize, kAreaSize);
        setMouseTracking(true);
    }

protected:
    // Paints in two passes, all paths first and then all markers, so no path is drawn over a
    // marker.
    void paintEvent(QPaintEvent*) override
    {
        QPainter painter(this);
        painter.fillRect(rect(), Qt::white);
        painter.setPen(Qt::black);
        // The frame's inside spans 255 pixels each way.
        painter.drawRect(kFrameLow, kFrameLow, kFrameHigh - kFrameLow, kFrameHigh - kFrameLow);
        for (int number = 1; number <= runner_.createdSlots(); ++number) {
            const MacroSlot& slot = runner_.slot(number);
            painter.setPen(slotColour(number));
            // A slot with one point or none draws no line; the path begins at the first point, so
            // the first lineTo adds no visible segment.
            if (slot.points.size() > 1) {
                QPainterPath path(QPointF(slot.points.front().x, slot.points.front().y));
                for (const MacroPoint& point : slot.points)
                    path.lineTo(point.x, point.y);
                painter.drawPath(path);
            }
        }
        painter.setRenderHint(QPainter::Antialiasing);
        for (int number = 1; number <= runner_.createdSlots(); ++number) {
            const MacroSlot& slot = runner_.slot(number);
            // Empty slots get no marker, except the current one, so the slot being edited always
            // shows where its marker is.
            if (slot.points.empty() && number != editor_.currentSlot())
                continue;
            painter.setPen(Qt::black);
            painter.setBrush(slotColour(number));
            painter.drawEllipse(slot.marker.x, slot.marker.y, kMarkerSize, kMarkerSize);
        }
    }

    // Qt sends a press before a double click, so a double click reaches pressAt first and then
    // startFigureAt, which presses again.
    void mousePressEvent(QMouseEvent* event) override
    {
        if (event->button() == Qt::LeftButton)
            editor_.pressAt(event->position().toPoint());
    }

    void mouseDoubleClickEvent(QMouseEvent* event) override
    {
        if (event->button() == Qt::LeftButton)
            editor_.startFigureAt(event->position().toPoint());
    }

    // Passes the left button and Shift state so moveTo can drag the marker or send the position to
    // the runner.
    void mouseMoveEvent(QMouseEvent* event) override
    {
        editor_.moveTo(event->position().toPoint(), event->buttons().testFlag(Qt::LeftButton),
            event->modifiers().testFlag(Qt::ShiftModifier));
    }

private:
    MacroEditor& editor_;
    MacroRunner& runner_;
};

// buildControls must run before createSlot, which reads the channel fields and enables the slot
// radios.
MacroEditor::MacroEditor(Program& program) : program_(program)
{
    setObjectName("Makros");
    setWindowTitle(" "); // the language table gives the title
    buildControls();
    // Check boxes and markers follow the runner when it changes, while the editor is shown.
    runner().setChangeListener([this] {
        if (isVisible())
            followRunner();
    });
    // Makes the next slot current; when all eight already exist it returns false and current_
    // stays 1.
    createSlot();
    connect(program.frame, &MainFrame::languageChanged, this, [this] { showHint(); });
    resize(sizeHint());
}

MacroEditor::~MacroEditor()
{
    runner().setChangeListener({});
}

MainFrame& MacroEditor::frame() const
{
    return *program_.frame;
}

MacroRunner& MacroEditor::runner() const
{
    return program_.macros;
}

void MacroEditor::buildControls()
{
    area_ = new MacroDrawingArea(*this, program_.macros, this);
    area_->move(10, 10);

    // A null name leaves the label without an object name; only the width varies between labels,
    // the height is always 20.
    auto label = [this](const char* name, const QString& text, int x, int y, int width = 90) {
        auto* made = new QLabel(text, this);
        if (name)
            made->setObjectName(name);
        made->setGeometry(x, y, width, 20);
        return made;
    };
    auto field = [this](const char* name, const QString& text, int x, int y, const QString& pattern) {
        auto* made = new QLineEdit(text, this);
        made->setObjectName(name);
        made->setGeometry(x, y, 58, 22);
        // The validator is parented to its field, so it goes away with the field.
        made->setValidator(new QRegularExpressionValidator(QRegularExpression(pattern), made));
        return made;
    };
    const QString digits = QStringLiteral("[0-9]*");
    // Allows an optional minus sign and either a point or a comma as the decimal separator.
    const QString decimal = QStringLiteral("-?[0-9]*[.,]?[0-9]*");
    const QString whole = QStringLiteral("-?[0-9]*");

    hint_ = label("hintLabel", {}, 10, 282, 275);
    hint_->setWordWrap(true);
    hint_->resize(275, 34);
    firstPoint_ = label("firstPointLabel", {}, 10, 318, 80);
    secondPoint_ = label("secondPointLabel", {}, 90, 318, 80);
    positionX_ = label("positionXLabel", "0", 180, 318, 40);
    positionY_ = label("positionYLabel", "0", 230, 318, 40);
    label("menuHintLabel", "Rechte Maustaste=Menü", 10, 340, 250);

    // Starts with the single empty row that showPoints keeps below the points.
    points_ = new QTableWidget(1, 2, this);
    points_->setObjectName("pointTable");
    points_->setHorizontalHeaderLabels({"X", "Y"});
    points_->verticalHeader()->setDefaultSectionSize(18);
    points_->horizontalHeader()->setDefaultSectionSize(60);
    points_->setGeometry(290, 85, 170, 190);
    // cellChanged also fires for items set by code, which is why pointEdited checks
    // showingPoints_.
    connect(points_, &QTableWidget::cellChanged, this, &MacroEditor::pointEdited);

    label("macroTypeLabel", "Makrotyp", 290, 10);
    // The figure's value is its index in figureRadios_, so indices with no figure here stay null.
    const std::array<std::pair<MacroFigure, const char*>, 5> figures{{{MacroFigure::Circle, "circleRadio"},
        {MacroFigure::Rectangle, "rectangleRadio"}, {MacroFigure::Eight, "eightRadio"},
        {MacroFigure::Spiral, "spiralRadio"}, {MacroFigure::FreeHand, "freeHandRadio"}}};
    const std::array<const char*, 5> figureCaptions{"Kreis", "Rechteck", "Acht", "Spirale", "Frei Hand"};
    auto* figureGroup = new QWidget(this);
    figureGroup->setGeometry(290, 30, 420, 50);
    for (std::size_t index = 0; index < figures.size(); ++index) {
        const auto [figure, name] = figures[index];
        auto* radio = new QRadioButton(figureCaptions[index], figureGroup);
        radio->setObjectName(name);
        // Three buttons per row: index 3 ("Acht" row start) lands at (0, 22).
        radio->setGeometry(static_cast<int>(index % 3) * 90, static_cast<int>(index / 3) * 22, 88, 20);
        connect(radio, &QRadioButton::clicked, this, [this, figure] { chooseFigure(figure); });
        figureRadios_[static_cast<std::size_t>(figure)] = radio;
    }
    figureRadios_[static_cast<std::size_t>(MacroFigure::Circle)]->setChecked(true);

    label("macroNumberLabel", "Makro-Nr.", 470, 85);
    auto* slotGroup = new QWidget(this);
    slotGroup->setGeometry(470, 105, 120, 8 * 22);
    for (int number = 1; number <= kMacroSlots; ++number) {
        const auto index = static_cast<std::size_t>(number - 1);
        auto* radio = new QRadioButton(QStringLiteral("Makro %1").arg(number), slotGroup);
        radio->setObjectName(QStringLiteral("macro%1Radio").arg(number));
        radio->setGeometry(0, (number - 1) * 22, 90, 20);
        // A slot radio stays disabled until createSlot makes that slot.
        radio->setEnabled(false);
        QPalette palette = radio->palette(); // the indicator in the slot's colour
        palette.setColor(QPalette::Window, slotColour(number));
        radio->setPalette(palette);
        connect(radio, &QRadioButton::clicked, this, [this, number] { selectSlot(number); });
        slotRadios_[index] = radio;
        auto* check = new QCheckBox(slotGroup);
        check->setObjectName(QStringLiteral("macro%1Check").arg(number));
        check->setGeometry(95, (number - 1) * 22, 20, 20);
        // Clicks only reach a created slot; followRunner unticks check boxes of slots that do not
        // exist.
        connect(check, &QCheckBox::clicked, this, [this, number](bool checked) {
            if (runner().isCreated(number))
                runner().slot(number).enabled = checked;
        });
        slotChecks_[index] = check;
    }

    auto button = [this](const char* name, const QString& text, int x, int y, auto action) {
        auto* made = new QPushButton(text, this);
        made->setObjectName(name);
        made->setGeometry(x, y, 100, 26);
        connect(made, &QPushButton::clicked, this, action);
        return made;
    };
    button("startButton", "Start", 600, 105, [this] { startPlayback(); });
    button("stopButton", "Stop", 600, 135, [this] { stopPlayback(); });
    button("applyButton", "Anwenden", 600, 225, [this] { applyFields(); });
    // Only repaints the area; the slot is not changed.
    button("refreshButton", "Aktualisieren", 600, 255, [this] { area_->update(); });

    label("stepsLabel", "Schritte", 290, 290, 70);
    stepsField_ = field("stepsField", "255", 360, 290, digits);
    // Rewrites the field with its normalised value: "0" becomes "1", a number above
    // kMaxMacroPoints becomes kMaxMacroPoints.
    connect(stepsField_, &QLineEdit::editingFinished, this, [this] { stepsField_->setText(QString::number(steps())); });
    label("xFactorLabel", "X-Faktor", 290, 318, 70);
    xFactorField_ = field("xFactorField", "1", 360, 318, decimal);
    label("yFactorLabel", "Y-Faktor", 290, 346, 70);
    yFactorField_ = field("yFactorField", "1", 360, 346, decimal);
    label("panChannelLabel", "PAN- Kanal", 430, 290, 88);
    panField_ = field("panChannelField", "4", 518, 290, QStringLiteral("[0-9,]*"));
    label("tiltChannelLabel", "TILT- Kanal", 430, 318, 88);
    tiltField_ = field("tiltChannelField", "5", 518, 318, QStringLiteral("[0-9,]*"));
    // textEdited fires only for user typing and stores the lists on every keystroke without
    // checking the result; Return stores them again and shows kListError when they are rejected.
    for (QLineEdit* list : {panField_, tiltField_}) {
        connect(list, &QLineEdit::textEdited, this, &MacroEditor::channelFieldsEdited);
        connect(list, &QLineEdit::returnPressed, this, [this] {
            if (!slot().setChannelTexts(panField_->text().toStdString(), tiltField_->text().toStdString()))
                hint_->setText(kListError);
        });
    }
    label("xScaleLabel", "X-Skalierung", 430, 346, 88);
    xScaleField_ = field("xScaleField", "100", 518, 346, decimal);
    label(nullptr, "%", 581, 346, 15);
    label("yScaleLabel", "Y-Skalierung", 430, 374, 88);
    yScaleField_ = field("yScaleField", "100", 518, 374, decimal);
    label(nullptr, "%", 581, 374, 15);
    label(nullptr, "Offset X", 600, 290, 55);
    xOffsetField_ = field("xOffsetField", "0", 655, 290, whole);
    label(nullptr, "Offset Y", 600, 318, 55);
    yOffsetField_ = field("yOffsetField", "0", 655, 318, whole);
    // Return in any of these six fields rebuilds the figure as the "Anwenden" button does.
    for (QLineEdit* applied : {xFactorField_, yFactorField_, xScaleField_, yScaleField_, xOffsetField_, yOffsetField_})
        connect(applied, &QLineEdit::returnPressed, this, [this] { applyFields(); });

    label("stepWidthLabel", "Schrittweite", 10, 370, 90);
    stepWidth_ = new QSlider(Qt::Horizontal, this);
    stepWidth_->setObjectName("stepWidthSlider");
    stepWidth_->setRange(1, kMaxMacroStepWidth);
    stepWidth_->setPageStep(10);
    stepWidth_->setGeometry(100, 370, 150, 22);
    stepWidthValue_ = label("stepWidthValue", "1", 255, 370, 30);
    // The label shows what the runner holds after setStepWidth, not the raw slider value.
    connect(stepWidth_, &QSlider::valueChanged, this, [this](int width) {
        runner().setStepWidth(width);
        stepWidthValue_->setText(QString::number(runner().stepWidth()));
    });

    menu_ = new QMenu(this);
    menu_->setObjectName("macroMenu");
    auto item = [this](const char* name, const QString& text, auto action) {
        QAction* made = menu_->addAction(text);
        made->setObjectName(name);
        connect(made, &QAction::triggered, this, action);
    };
    item("menuNewMacro", "&Neues Makro", [this] { createSlot(); });
    item("menuLoadMacro", "Makro &laden", [this] { loadSlot(); });
    item("menuSaveMacro", "Makro &speichern", [this] { saveSlot(); });
    item("menuDeleteMacro", "Makro lös&chen", [this] { deleteSlot(); });
    // A right click emits customContextMenuRequested with a widget position, mapped to global for
    // the popup.
    setContextMenuPolicy(Qt::CustomContextMenu);
    connect(this, &QWidget::customContextMenuRequested, this, [this](QPoint at) { menu_->popup(mapToGlobal(at)); });
}

// The new slot's check box starts ticked and it takes the channel lists currently in the fields
// before selectSlot loads it into the controls.
bool MacroEditor::createSlot()
{
    const auto number = runner().createSlot();
    if (!number)
        return false;
    const auto index = static_cast<std::size_t>(*number - 1);
    slotRadios_[index]->setEnabled(true);
    slotChecks_[index]->setChecked(true);
    // A new slot plays on the channels its fields show.
    runner().slot(*number).setChannelTexts(panField_->text().toStdString(), tiltField_->text().toStdString());
    selectSlot(*number);
    return true;
}

// Ignores slots that do not exist. Channel fields are only overwritten when the slot already has
// PAN channels; otherwise the fields keep their texts.
void MacroEditor::selectSlot(int number)
{
    if (!runner().isCreated(number))
        return;
    current_ = number;
    slotRadios_[static_cast<std::size_t>(number - 1)]->setChecked(true);
    MacroSlot& chosen = slot();
    if (!chosen.panChannels.empty()) {
        panField_->setText(QString::fromStdString(chosen.panText));
        tiltField_->setText(QString::fromStdString(chosen.tiltText));
    }
    // Zero factors are replaced by 1 in the slot itself, not just in the fields.
    if (chosen.xFactor == 0)
        chosen.xFactor = 1;
    if (chosen.yFactor == 0)
        chosen.yFactor = 1;
    if (chosen.figure != MacroFigure::None)
        figureRadios_[static_cast<std::size_t>(chosen.figure)]->setChecked(true);
    showFactorsAndScales();
    xOffsetField_->setText(QString::number(chosen.offset.x));
    // The Y offset field shows the stored value negated: a stored offset.y of -20 appears as 20.
    yOffsetField_->setText(QString::number(-chosen.offset.y));
    QPalette palette = points_->palette();
    // The table's background is a lighter shade of the slot's colour.
    palette.setColor(QPalette::Base, slotColour(number).lighter(170));
    points_->setPalette(palette);
    showPoints();
    showClickLabels(chosen.first, chosen.second);
    showHint();
    area_->update();
}

void MacroEditor::showFactorsAndScales()
{
    xFactorField_->setText(QString::fromStdString(realNumberText(slot().xFactor)));
    yFactorField_->setText(QString::fromStdString(realNumberText(slot().yFactor)));
    xScaleField_->setText(QString::fromStdString(realNumberText(slot().xScalePercent)));
    yScaleField_->setText(QString::fromStdString(realNumberText(slot().yScalePercent)));
}

// Returns the first checked radio by index, skipping null entries; Circle when none is checked.
MacroFigure MacroEditor::chosenFigure() const
{
    for (std::size_t number = 0; number < figureRadios_.size(); ++number) {
        if (figureRadios_[number] && figureRadios_[number]->isChecked())
            return static_cast<MacroFigure>(number);
    }
    return MacroFigure::Circle;
}

// Free hand disables the factor fields; free hand and rectangle leave their texts alone.
void MacroEditor::chooseFigure(MacroFigure figure)
{
    figureRadios_[static_cast<std::size_t>(figure)]->setChecked(true);
    showHint();
    const bool freeHand = figure == MacroFigure::FreeHand;
    xFactorField_->setEnabled(!freeHand);
    yFactorField_->setEnabled(!freeHand);
    if (freeHand || figure == MacroFigure::Rectangle)
        return;
    // The figure's usual factors, unless a figure of this slot is already made.
    const double yDefault = figure == MacroFigure::Eight ? 2 : figure == MacroFigure::Spiral ? 5 : 1;
    const double xDefault = figure == MacroFigure::Spiral ? 5 : 1;
    // Once the slot has a second point, the factors it was drawn with stay in the fields.
    if (!slot().second) {
        xFactorField_->setText(QString::fromStdString(realNumberText(xDefault)));
        yFactorField_->setText(QString::fromStdString(realNumberText(yDefault)));
    }
}

void MacroEditor::showHint()
{
    // The hint says what the next click on the area does, from how far the slot's figure is drawn.
    const MacroSlot& shown = slot();
    const MacroFigure figure = chosenFigure();
    if (figure == MacroFigure::FreeHand) {
        // In free hand the hint only depends on whether a first point exists yet.
        hint_->setText(frame().text(shown.first ? Slot::MacroNextPointHint : Slot::MacroStartPointHint));
        return;
    }
    const bool rectangle = figure == MacroFigure::Rectangle;
    // Both points set means done; only the first means the radius or opposite corner comes next;
    // none means the centre or first corner.
    if (shown.first && shown.second)
        hint_->setText(qtText(extraText(frame().language(), ExtraText::MacroFigureDone)));
    else if (shown.first)
        hint_->setText(frame().text(rectangle ? Slot::MacroOppositeCornerHint : Slot::MacroRadiusHint));
    else
        hint_->setText(frame().text(rectangle ? Slot::MacroFirstCornerHint : Slot::MacroCentreHint));
}

// Called on each keystroke.
void MacroEditor::channelFieldsEdited()
{
    slot().setChannelTexts(panField_->text().toStdString(), tiltField_->text().toStdString());
}

// Text that does not parse gives kDefaultMacroSteps; "0" gives 1.
int MacroEditor::steps()
{
    const auto value = parseInteger(stepsField_->text().toStdString());
    return value ? static_cast<int>(std::clamp<long long>(*value, 1, kMaxMacroPoints)) : kDefaultMacroSteps;
}

// Both fields are checked before either is stored, so a bad Y leaves the old X in the slot.
bool MacroEditor::takeFactors()
{
    const auto x = fieldDecimal(xFactorField_, kMaxMacroFactor);
    const auto y = fieldDecimal(yFactorField_, kMaxMacroFactor);
    if (!x || !y)
        return false;
    slot().xFactor = *x;
    slot().yFactor = *y;
    return true;
}

// startFigure runs on the current slot first, so the following press is handled on that prepared
// slot.
void MacroEditor::startFigureAt(QPoint at)
{
    startFigure(slot());
    pressAt(at);
}

void MacroEditor::pressAt(QPoint at)
{
    // takeFactors runs before the offsets are checked, so valid factors are stored even when an
    // offset is rejected.
    const auto xOffset = fieldInteger(xOffsetField_, kMaxOffset);
    const auto yOffset = fieldInteger(yOffsetField_, kMaxOffset);
    if (!takeFactors() || !xOffset || !yOffset)
        return;
    const MacroFigure figure = chosenFigure();
    // Read before pressOnArea so a free-hand segment's labels can show the new point and the one
    // before it.
    const auto previous = slot().previousFreeHand;
    // Clamps to the whole area, not the frame: (-5, 300) becomes (0, 270).
    const auto point = macroPoint(QPoint(std::clamp(at.x(), 0, kAreaSize - 1), std::clamp(at.y(), 0, kAreaSize - 1)));
    switch (pressOnArea(slot(), figure, point, steps(), {*xOffset, *yOffset})) {
    // A first point or a free-hand start leaves the click labels unchanged.
    case AreaPress::FirstPoint:
        break;
    case AreaPress::FigureDone:
        showClickLabels(slot().first, slot().second);
        break;
    case AreaPress::FreeHandStart:
        break;
    case AreaPress::FreeHandSegment:
        showClickLabels(point, previous);
        break;
    // An ignored press skips the table, hint and repaint.
    case AreaPress::Ignored:
        return;
    }
    showPoints();
    showHint();
    area_->update();
}

void MacroEditor::moveTo(QPoint at, bool leftButton, bool shift)
{
    // Frame-relative and clamped: a pointer at (300, 4) gives (255, 0).
    const MacroPoint position{std::clamp(at.x(), kFrameLow, kFrameHigh) - kFrameLow,
        std::clamp(at.y(), kFrameLow, kFrameHigh) - kFrameLow};
    positionX_->setText(QString::number(position.x));
    positionY_->setText(QString::number(position.y));
    if (leftButton) {
        // Dragging with the left button moves the current slot's marker.
        slot().marker = position;
        area_->update();
    }
    // With Shift held the position is sent to the runner for the current slot.
    if (shift)
        runner().sendPosition(current_, position);
}

void MacroEditor::applyFields()
{
    const auto xOffset = fieldInteger(xOffsetField_, kMaxOffset);
    const auto yOffset = fieldInteger(yOffsetField_, kMaxOffset);
    const auto xScale = fieldDecimal(xScaleField_, kMaxMacroScalePercent);
    const auto yScale = fieldDecimal(yScaleField_, kMaxMacroScalePercent);
    // takeFactors comes last, so factors are stored only when offsets and scales are all valid.
    if (!xOffset || !yOffset || !xScale || !yScale || !takeFactors())
        return;
    applyFigure(slot(), chosenFigure(), {*xOffset, *yOffset}, *xScale, *yScale, steps());
    showPoints();
    area_->update();
}

void MacroEditor::startPlayback()
{
    runner().setRunning(true);
}

void MacroEditor::stopPlayback()
{
    runner().setRunning(false);
    // playbackRow is treated as one-based; row 1 selects the table's first row.
    points_->setCurrentCell(slot().playbackRow - 1, 0);
}

void MacroEditor::deleteSlot()
{
    // The slot stays created and its radio enabled; followRunner resyncs check boxes and
    // applyFields rebuilds from the fields.
    clearSlot(slot());
    showClickLabels({}, {});
    followRunner();
    applyFields();
}

void MacroEditor::saveSlot()
{
    // Taken before the modal dialog so the file and the saved part match the slot that was current
    // when saving began.
    const int number = current_;
    FileDialogRequest request = fileRequest(true, program_.directories.data, frame().text(Slot::MacroFileFilter), "mkr");
    request.proposedName = QStringLiteral("Makro %1").arg(number);
    const QString chosen = chooseFile(&frame(), request);
    if (chosen.isEmpty())
        return;
    // Slots are never removed, so the slot asked for is still there after the dialog.
    try {
        writeMacroFile(chosen.toStdString(), macroFileContent(runner().slot(number)));
        // Slot 3 marks ShowPartKind::Macro1 + 2 as saved.
        showPartSaved(program_, static_cast<ShowPartKind>(static_cast<int>(ShowPartKind::Macro1) + number - 1));
    } catch (const FileError& error) {
        showNotice(&frame(), "Corvela", frame().describe(error));
    }
}

void MacroEditor::loadSlot()
{
    const QString chosen =
        chooseFile(&frame(), fileRequest(false, program_.directories.data, frame().text(Slot::MacroFileFilter), "mkr"));
    if (chosen.isEmpty())
        return;
    MacroFileContent content;
    // The file is read before any slot is chosen, so a failed read changes nothing.
    try {
        content = readMacroFile(chosen.toStdString());
    } catch (const FileError& error) {
        showNotice(&frame(), "Corvela", frame().describe(error));
        return;
    }
    // A slot holding a figure keeps it: the file goes into a new slot while one is left.
    if (slot().first && runner().createdSlots() < kMacroSlots)
        createSlot();
    MacroSlot& target = slot();
    loadMacroFile(target, content);
    if (content.figure == MacroFigure::FreeHand) {
        // The points already carry their scale: they are the drawing from now on.
        target.xScalePercent = 100;
        target.yScalePercent = 100;
    }
    panField_->setText(QString::fromStdString(target.panText));
    tiltField_->setText(QString::fromStdString(target.tiltText));
    if (content.figure != MacroFigure::None)
        figureRadios_[static_cast<std::size_t>(content.figure)]->setChecked(true);
    showFactorsAndScales();
    // Figures other than free hand with a second point are rebuilt from the fields just shown.
    if (content.figure != MacroFigure::FreeHand && content.second)
        applyFields();
    showClickLabels(target.first, target.second);
    showPoints();
    area_->update();
    // Uses current_, which may be the slot createSlot just made.
    showPartSaved(program_, static_cast<ShowPartKind>(static_cast<int>(ShowPartKind::Macro1) + current_ - 1));
}

void MacroEditor::askMacro()
{
    // The cancel answer leaves everything as it was; any other text goes to the runner.
    const QString answer = frame().ask(PromptType::Input, "Macro", "Macro :");
    if (answer == kCancelAnswer)
        return;
    runner().promptCommand(answer.toStdString());
    followRunner();
}

// setChecked does not emit clicked, so updating a box here never writes back into the slot.
void MacroEditor::followRunner()
{
    for (int number = 1; number <= kMacroSlots; ++number) {
        QCheckBox* check = slotChecks_[static_cast<std::size_t>(number - 1)];
        const bool enabled = runner().isCreated(number) && runner().slot(number).enabled;
        if (check->isChecked() != enabled)
            check->setChecked(enabled);
    }
    // Markers are repainted only while playback runs.
    if (runner().running())
        area_->update();
}

void MacroEditor::showPoints()
{
    // Each setItem emits cellChanged; the flag keeps pointEdited from reacting to this rebuild.
    showingPoints_ = true;
    const auto& points = slot().points;
    // Three points give four rows, the last one empty for typing a new point.
    points_->setRowCount(static_cast<int>(points.size()) + 1); // one empty row follows the points
    for (int row = 0; row < points_->rowCount(); ++row) {
        const bool filled = row < static_cast<int>(points.size());
        const MacroPoint point = filled ? points[static_cast<std::size_t>(row)] : MacroPoint{};
        points_->setItem(row, 0, new QTableWidgetItem(filled ? QString::number(point.x) : QString()));
        points_->setItem(row, 1, new QTableWidgetItem(filled ? QString::number(point.y) : QString()));
    }
    showingPoints_ = false;
}

void MacroEditor::pointEdited(int row, int column)
{
    if (showingPoints_)
        return;
    auto& points = slot().points;
    const auto value = parseInteger(points_->item(row, column)->text().toStdString());
    const bool valid = value && std::abs(*value) <= kMaxMacroPointValue;
    // An edit to an existing point that is not a valid integer within kMaxMacroPointValue is
    // undone by showPoints.
    if (row < static_cast<int>(points.size())) {
        // A cell that is no point keeps the number it had.
        if (valid) {
            MacroPoint& point = points[static_cast<std::size_t>(row)];
            (column == 0 ? point.x : point.y) = static_cast<int>(*value);
        }
        showPoints();
    } else if (valid && points_->item(row, 1 - column) && static_cast<int>(points.size()) < kMaxMacroPoints) {
        // The empty row filled in: a new point at the end.
        const auto other = parseInteger(points_->item(row, 1 - column)->text().toStdString());
        if (other && std::abs(*other) <= kMaxMacroPointValue) {
            const int x = static_cast<int>(column == 0 ? *value : *other);
            const int y = static_cast<int>(column == 0 ? *other : *value);
            points.push_back({x, y});
            showPoints();
        }
    }
    area_->update();
}

void MacroEditor::showClickLabels(const std::optional<MacroPoint>& first, const std::optional<MacroPoint>& second)
{
    firstPoint_->setText(clickText(first));
    secondPoint_->setText(clickText(second));
}

// The runner listener ignores changes while hidden, so hint and check boxes are brought up to date
// when shown.
void MacroEditor::showEvent(QShowEvent* event)
{
    QWidget::showEvent(event);
    showHint();
    followRunner();
}

} // namespace corvela
