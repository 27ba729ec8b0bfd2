#pragma once
// Puts the texts of the language table into a window's controls. A control is found by its
// objectName, or by the "textKey" property when its objectName must differ.

#include "app/language.h"

#include <QList>
#include <QString>

#include <vector>

class QObject;
class QWidget;

namespace corvela {

inline QString qtText(const std::string& text)
{
    return QString::fromStdString(text);
}

// Applies the window's assignments; controls are searched below the given roots.
void applyTexts(QWidget* window, const QList<QObject*>& roots, const std::vector<TextAssignment>& assignments);

} // namespace corvela
