#pragma once
// Password fields show "#" for every character typed.

#include <QProxyStyle>

class QLineEdit;

namespace corvela {

class HashMaskStyle : public QProxyStyle {
public:
    using QProxyStyle::QProxyStyle;
    int styleHint(StyleHint hint, const QStyleOption* option = nullptr, const QWidget* widget = nullptr,
        QStyleHintReturn* returnData = nullptr) const override
    {
        if (hint == SH_LineEdit_PasswordCharacter)
            return '#';
        return QProxyStyle::styleHint(hint, option, widget, returnData);
    }
};

// The field shows "#" in place of its characters while it is in password mode.
inline void maskWithHashes(QWidget* field)
{
    auto* style = new HashMaskStyle;
    style->setParent(field);
    field->setStyle(style);
}

} // namespace corvela
