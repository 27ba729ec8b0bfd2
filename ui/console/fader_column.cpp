/*
 * Builds one console column, made of a value label, a fader and a flash button. Its setters touch
 * a control only when its text, colour, tooltip, visibility or enabled state differs from the new
 * one. showLevel moves the fader with its signals blocked and its own repaint held, and returns
 * the rectangle that changed so the caller repaints it. area() caches the union of the three
 * geometries, and the event filter clears that cache on any move or resize. Free helpers pick the
 * mode and mark colours, build a ColumnSource for a channel and tie a channel-name listener to an
 * owner's lifetime.
 */
#include "console/fader_column.h"

#include "devices/column_levels.h"

#include <QEvent>

namespace corvela {

namespace {

// Holds a control's repaints back while its value changes: its window repaints the place instead.
class HeldRepaint {
public:
    // Only a control that had updates enabled is held. The destructor therefore never re-enables
    // updates on a control that was already disabled elsewhere.
    explicit HeldRepaint(QWidget* control) : control_(control), held_(control->updatesEnabled())
    {
        if (held_)
            control_->setAttribute(Qt::WA_UpdatesDisabled);
    }
    ~HeldRepaint()
    {
        if (held_)
            control_->setAttribute(Qt::WA_UpdatesDisabled, false);
    }
    HeldRepaint(const HeldRepaint&) = delete;
    HeldRepaint& operator=(const HeldRepaint&) = delete;

private:
    QWidget* control_;
    bool held_;
};

} // namespace

// Mastered channels are red and globally linked ones blue. Plain, and any value not listed, falls
// through to black.
QColor modeColour(ChannelMode mode)
{
    switch (mode) {
    case ChannelMode::Mastered:
        return Qt::red;
    case ChannelMode::GlobalLinked:
        return Qt::blue;
    case ChannelMode::Plain:
        break;
    }
    return Qt::black;
}

// Parking outranks marking, so a parked channel is green even when it is marked. A number that is
// not a channel gets the plain colour, and the arrays are never read for it.
QColor markColour(const SceneStore& scenes, int channel, const QColor& plain)
{
    if (!isChannel(channel))
        return plain;
    if (scenes.isParked(channel))
        return QColor(0, 255, 0);
    return scenes.marks[static_cast<std::size_t>(channel)] == FaderMark::Marked ? QColor(255, 0, 255) : plain;
}

void setTextIfChanged(QAbstractButton* button, const QString& text)
{
    if (button->text() != text)
        button->setText(text);
}

void setTextIfChanged(QLabel* label, const QString& text)
{
    if (label->text() != text)
        label->setText(text);
}

void setLabelColour(QWidget* label, const QColor& colour)
{
    if (label->palette().color(QPalette::WindowText) == colour)
        return;
    QPalette palette = label->palette();
    palette.setColor(QPalette::WindowText, colour);
    label->setPalette(palette);
}

QString faderHint(const Desk& desk, int channel)
{
    return QString::fromStdString(desk.faderHint(channel));
}

// The listener is forgotten when the owner is destroyed. The desk is captured by reference, so it
// must outlive the owner.
void followChannelNames(Desk& desk, QObject* owner, const std::function<void(int channel)>& changed)
{
    const int listener = desk.functionName.listen(changed);
    QObject::connect(owner, &QObject::destroyed, [&desk, listener] { desk.functionName.forget(listener); });
}

// The names Wert<n> and Fader<n> let controls be found by name. The event filter on all three
// controls keeps area() current.
FaderColumn::FaderColumn(QWidget* parent, int number, const QString& buttonName) : QObject(parent)
{
    label_ = new ValueLabel(QStringLiteral("0"), parent);
    label_->setObjectName(QStringLiteral("Wert%1").arg(number));

    fader_ = new ChannelFader(parent);
    fader_->setObjectName(QStringLiteral("Fader%1").arg(number));
    fader_->setToolTip("Channel");
    fader_->setContextMenuPolicy(Qt::CustomContextMenu);
    connect(fader_, &QSlider::valueChanged, this, &FaderColumn::moved);
    connect(fader_, &QWidget::customContextMenuRequested, this,
        [this](const QPoint& at) { emit menuRequested(fader_->mapToGlobal(at)); });

    button_ = new FlashButton(QString::number(number), parent);
    button_->setObjectName(buttonName);
    button_->setFocusPolicy(Qt::NoFocus);
    connect(button_, &FlashButton::flashDown, this, &FaderColumn::flashDown);
    connect(button_, &FlashButton::flashUp, this, &FaderColumn::flashUp);
    for (QWidget* control : {static_cast<QWidget*>(label_), static_cast<QWidget*>(fader_), static_cast<QWidget*>(button_)})
        control->installEventFilter(this);
}

// For a number outside the channel range, only the channel and the mark colour are filled in.
// Flag, shown level and mode keep ColumnSource's defaults.
ColumnSource channelColumnSource(const Desk& desk, const SceneStore& scenes, int channel, const QColor& plainText)
{
    ColumnSource source;
    source.channel = channel;
    if (isChannel(channel)) {
        source.flag = desk.flag[channel];
        source.shown = columnShownLevel(desk, channel);
        source.mode = desk.mode[channel];
    }
    source.mark = markColour(scenes, channel, plainText).rgba();
    return source;
}

QRect FaderColumn::area() const
{
    // Asked for every column at every output tick; the controls' geometries are read only after a move.
    if (!area_.isValid())
        area_ = label_->geometry().united(fader_->geometry()).united(button_->geometry());
    return area_;
}

// Clearing area_ makes the next area() call compute the union again. Returning the base result
// lets the event through unchanged.
bool FaderColumn::eventFilter(QObject* watched, QEvent* event)
{
    if (event->type() == QEvent::Move || event->type() == QEvent::Resize)
        area_ = QRect();
    return QObject::eventFilter(watched, event);
}

// The fader is touched only when its position or selection differs; the selection end is always
// set to 255. Blocking signals keeps the move from reaching moved. Holding the repaint leaves
// painting to the caller, who gets the fader's geometry, plus the label's geometry when
// setTextUnpainted reports a change.
QRect FaderColumn::showLevel(int position, int selectionStart, const std::string& text)
{
    QRect changed;
    if (position != fader_->value() || selectionStart != fader_->selectionStart() || fader_->selectionEnd() != 255) {
        const HeldRepaint held(fader_);
        const QSignalBlocker block(fader_);
        fader_->setValueAndSelection(position, selectionStart, 255);
        changed = fader_->geometry();
    }
    // The numbers and flag letters of a level are ASCII.
    if (const QLatin1StringView shown(text.data(), static_cast<qsizetype>(text.size())); label_->setTextUnpainted(shown))
        changed |= label_->geometry();
    return changed;
}

void FaderColumn::setValueText(const QString& text)
{
    label_->setText(text);
}

void FaderColumn::setMarkColour(const QColor& colour)
{
    if (colour == markColour_)
        return;
    markColour_ = colour;
    setLabelColour(label_, colour);
}

void FaderColumn::setCaption(const QString& text)
{
    setTextIfChanged(button_, text);
}

// An invalid colour always gets past this check. The caption can then go back to the window's
// colour even when an invalid colour is already cached.
void FaderColumn::setModeColour(const QColor& colour)
{
    if (colour == modeColour_ && colour.isValid())
        return;
    modeColour_ = colour;
    button_->setCaptionColour(colour);
}

void FaderColumn::setHint(const QString& hint)
{
    if (fader_->toolTip() != hint)
        fader_->setToolTip(hint);
}

void FaderColumn::setShown(bool shown)
{
    for (QWidget* control : std::initializer_list<QWidget*>{label_, fader_, button_}) {
        // isVisibleTo compares against the control's own visibility. A hidden parent window
        // therefore does not make every call run setVisible again.
        if (control->isVisibleTo(control->parentWidget()) != shown)
            control->setVisible(shown);
    }
}

void FaderColumn::setColumnEnabled(bool enabled)
{
    for (QWidget* control : std::initializer_list<QWidget*>{label_, fader_, button_}) {
        if (control->isEnabled() != enabled)
            control->setEnabled(enabled);
    }
}

} // namespace corvela
