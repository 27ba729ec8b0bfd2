/*
 * Checks text bound for the Windows-1252 files before it is accepted, and tells the operator, in
 * the language of the nearest frame, when it cannot be stored.
 */
#include "app/storable_text.h"

#include "app/extra_texts.h"
#include "app/main_frame.h"
#include "app/notices.h"
#include "app/texts.h"
#include "files/text_file.h"

#include <QWidget>

namespace corvela {

namespace {

Language languageOf(QWidget* parent)
{
    // Walks up the parents to the first MainFrame; without one, the notice falls back to German.
    for (QWidget* widget = parent; widget; widget = widget->parentWidget()) {
        if (const auto* frame = qobject_cast<const MainFrame*>(widget))
            return frame->language();
    }
    return Language::German;
}

} // namespace

bool storableOrTold(QWidget* parent, const QString& text)
{
    // Each value is one line of its file: a line break would split it (a pasted one, or one in
    // a chosen file's name).
    if (text.contains('\n') || text.contains('\r')) {
        showNotice(parent, "Corvela", qtText(extraText(languageOf(parent), ExtraText::LineBreakNotStorable)));
        return false;
    }
    const std::string missing = charactersWithoutWindows1252(text.toStdString());
    if (missing.empty())
        return true;
    QStringList characters;
    // The missing characters come back as one UTF-8 string; each code point is shown on its own,
    // separated by spaces.
    for (const char32_t character : QString::fromStdString(missing).toUcs4())
        characters << QString::fromUcs4(&character, 1);
    showNotice(parent, "Corvela", qtText(extraText(languageOf(parent), ExtraText::CharactersNotStorable)).arg(characters.join(' ')));
    return false;
}

QString askStorableName(MainFrame& frame, const QString& title, const QString& prompt, const QString& preset)
{
    QString offered = preset;
    for (;;) {
        const QString answer = frame.ask(PromptType::Input, title, prompt, offered);
        // A cancel is returned without the check; a refused answer is offered again so the
        // operator can edit it.
        if (answer == kCancelAnswer || storableOrTold(&frame, answer))
            return answer;
        offered = answer;
    }
}

} // namespace corvela
