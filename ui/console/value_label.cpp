/*
 * Paints one centred line of text and reports its changes to accessibility clients. The first
 * label constructed installs a factory, once for all labels, that makes assistive tools read the
 * text as the widget's name unless an explicit accessible name was set. setText stores, repaints
 * and announces. setTextUnpainted stores and announces only, so the caller decides when the window
 * repaints.
 */
#include "console/value_label.h"

#include <QAccessible>
#include <QAccessibleWidget>
#include <QPainter>

namespace corvela {

namespace {

class ValueLabelAccessible : public QAccessibleWidget {
public:
    explicit ValueLabelAccessible(ValueLabel* label) : QAccessibleWidget(label, QAccessible::StaticText) {}

    QString text(QAccessible::Text kind) const override
    {
        // Only the Name is replaced, and only while no accessible name was set explicitly; every
        // other kind falls through to the base class.
        if (kind == QAccessible::Name && widget()->accessibleName().isEmpty())
            return static_cast<const ValueLabel*>(widget())->text();
        return QAccessibleWidget::text(kind);
    }
};

QAccessibleInterface* accessibleValueLabel(const QString& className, QObject* object)
{
    // Qt asks the factory about every class, so null must come back for others. Only the exact
    // class name matches, not a subclass with its own meta-object.
    if (className == QLatin1String(ValueLabel::staticMetaObject.className()))
        return new ValueLabelAccessible(static_cast<ValueLabel*>(object));
    return nullptr;
}

} // namespace

ValueLabel::ValueLabel(const QString& text, QWidget* parent) : QWidget(parent), text_(text)
{
    // A function-local static is initialised once, so the factory is installed a single time
    // however many labels are made.
    static const bool accessible = (QAccessible::installFactory(accessibleValueLabel), true);
    (void)accessible;
}

void ValueLabel::setText(const QString& text)
{
    // Equal text returns early, which spares both the repaint and the accessibility event.
    if (text == text_)
        return;
    text_ = text;
    update();
    announceText();
}

bool ValueLabel::setTextUnpainted(QLatin1StringView text)
{
    if (text == text_)
        return false;
    text_ = text;
    announceText();
    return true;
}

void ValueLabel::announceText()
{
    // Asking for the label's accessible interface costs more than the rest of the change.
    if (QAccessible::isActive()) {
        QAccessibleEvent event(this, QAccessible::NameChanged);
        QAccessible::updateAccessibility(&event);
    }
}

QSize ValueLabel::sizeHint() const
{
    return fontMetrics().size(Qt::TextSingleLine, text_);
}

void ValueLabel::paintEvent(QPaintEvent*)
{
    QPainter painter(this);
    // The disabled colour group greys the text out while the label is disabled.
    painter.setPen(palette().color(isEnabled() ? QPalette::Active : QPalette::Disabled, QPalette::WindowText));
    painter.drawText(rect(), Qt::AlignCenter, text_);
}

} // namespace corvela
