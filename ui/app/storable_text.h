#pragma once
// Names typed and file names chosen that go into the desk's files (Windows-1252) are checked
// when they are entered: a character the code page cannot hold is refused visibly, never
// turned into "?" in the file.

#include "app/prompt_panel.h"

#include <QString>

class QWidget;

namespace corvela {

class MainFrame;

// True when the text is one line and Windows-1252 holds every character of it; otherwise the
// operator is told of the line break or which characters cannot be stored (in the frame's
// language) and the answer is false.
bool storableOrTold(QWidget* parent, const QString& text);

// Asks for a name with the prompt panel until the answer can be stored (each refusal told and
// the typed answer offered again) or the operator cancels (kCancelAnswer).
QString askStorableName(MainFrame& frame, const QString& title, const QString& prompt, const QString& preset = {});

} // namespace corvela
