#pragma once

#include <QString>
#include <QStringView>

namespace corvela::setup {

// Language codes as the installed program reads them from corvela.ini.
enum class SetupLanguage { German = 1, English = 2, French = 3, Spanish = 4 };

// The wizard's texts in one language.
struct SetupTexts {
    QString title;
    QString next;
    QString back;
    QString exit;
    QString directoryGroup;
    QString quitQuestion;
    QString confirmationFirst;
    QString confirmationSecond;
    QString linkQuestion;
    QString success;
    // Buttons of the yes/no questions.
    QString yes;
    QString no;
};

const SetupTexts& setupTexts(SetupLanguage language);

// "Create destination directory <folder> and install all program files ?" in the chosen language.
QString confirmationQuestion(SetupLanguage language, const QString& installFolder);

// The settings template that becomes corvela.ini: corvela.de, corvela.uk, corvela.fr or corvela.es.
QString templateFileName(SetupLanguage language);

// Texts that do not change with the language.
inline constexpr QStringView kWindowCaption = u"Corvela/Pellux Setup";
inline constexpr QStringView kInitialTitle = u"Setup Tool for Corvela/ Pellux";
inline constexpr QStringView kLanguageFrameCaption = u"Sprache/Language/Langue/Lenguaje";
inline constexpr QStringView kInitialExitCaption = u"E&xit";
inline constexpr QStringView kQuitQuestionBeforeChoice = u"Quit Setup Programme?";
inline constexpr QStringView kAlreadyExistsSuffix = u" allready exist's";
inline constexpr QStringView kCannotCreatePrefix = u"Cannot create ";

// Captions of the four language buttons, German first.
QString languageButtonCaption(SetupLanguage language);

}  // namespace corvela::setup
