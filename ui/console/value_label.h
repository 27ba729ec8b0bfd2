#pragma once
// The value label over a fader: a centred text in the window's text colour. It changes at every
// output tick while levels move, so it costs less than a QLabel: no rich text, no layout, and the
// accessibility name-change events only while an accessibility client listens. Accessibility
// tools read its text as a static text's name.

#include <QWidget>

namespace corvela {

class ValueLabel : public QWidget {
    Q_OBJECT
public:
    ValueLabel(const QString& text, QWidget* parent);

    QString text() const { return text_; }
    void setText(const QString& text);
    // For the numbers a tick shows: compared and copied without a new string each time, and
    // left for the window to repaint. Returns whether the text changed.
    bool setTextUnpainted(QLatin1StringView text);
    QSize sizeHint() const override;

protected:
    void paintEvent(QPaintEvent* event) override;

private:
    void announceText();

    QString text_;
};

} // namespace corvela
