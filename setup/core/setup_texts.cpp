/*
 * Holds the wizard's fixed wording in four languages and maps a SetupLanguage to its text table,
 * its settings-template file name and its language-button caption. Each lookup is a switch over
 * the four enumerators with a fallback after it, so a code cast from an out-of-range integer still
 * gets an answer. The tables are namespace-scope constants handed out by reference, so a caller
 * may keep the reference for the whole run.
 */
#include "setup_texts.h"

namespace corvela::setup {

namespace {

// Designated initialisers must follow the member order of SetupTexts; each table fills all twelve
// fields.
const SetupTexts kGerman{
    .title = QStringLiteral("Installations-Programm für Corvela/ Pellux"),
    .next = QStringLiteral("Weiter..."),
    .back = QStringLiteral("Zurück"),
    .exit = QStringLiteral("&Beenden"),
    .directoryGroup = QStringLiteral("Installations-Verzeichnis"),
    .quitQuestion = QStringLiteral("Setup-Programm beenden ?"),
    .confirmationFirst = QStringLiteral("Ziel-Verzeichnis "),
    .confirmationSecond = QStringLiteral(" erstellen und Programm hier installieren?"),
    .linkQuestion = QStringLiteral("Eintrag im Start-Menü automatisch erstellen ?"),
    .success = QStringLiteral("Installation erfolgreich beendet! "),
    .yes = QStringLiteral("&Ja"),
    .no = QStringLiteral("&Nein"),
};

// The & in exit, yes and no marks the letter that becomes the button's keyboard shortcut.
const SetupTexts kEnglish{
    .title = QStringLiteral("Setup Tool for Corvela/ Pellux"),
    .next = QStringLiteral("Next..."),
    .back = QStringLiteral("Back"),
    .exit = QStringLiteral("&Exit"),
    .directoryGroup = QStringLiteral("Installation directory"),
    .quitQuestion = QStringLiteral("Quit Setup Programme?"),
    .confirmationFirst = QStringLiteral("Create destination directory "),
    .confirmationSecond = QStringLiteral(" and install all program files ?"),
    .linkQuestion = QStringLiteral("Create automatically a link item in the START MENU ?"),
    .success = QStringLiteral("Program installation succeded! "),
    .yes = QStringLiteral("&Yes"),
    .no = QStringLiteral("&No"),
};

const SetupTexts kFrench{
    .title = QStringLiteral("Programme d'installation pour Corvela/ Pellux"),
    .next = QStringLiteral("Continuer..."),
    .back = QStringLiteral("Retourner"),
    .exit = QStringLiteral("&Quitter"),
    .directoryGroup = QStringLiteral("Répertoire pour l'installation"),
    .quitQuestion = QStringLiteral("Quitter le programme Setup ?"),
    .confirmationFirst = QStringLiteral("Crier répertoire "),
    .confirmationSecond = QStringLiteral(" pour l'installation du logiciel ?"),
    .linkQuestion = QStringLiteral("Crier une association dans le menu START ?"),
    .success = QStringLiteral("Installation du programme est terminé avec succès! "),
    .yes = QStringLiteral("&Oui"),
    .no = QStringLiteral("&Non"),
};

const SetupTexts kSpanish{
    .title = QStringLiteral("Herramienta de Configuración para Corvela/ Pellux"),
    .next = QStringLiteral("Siguiente..."),
    .back = QStringLiteral("Atrás"),
    .exit = QStringLiteral("&Salir"),
    .directoryGroup = QStringLiteral("Directorio de instalación"),
    .quitQuestion = QStringLiteral("¿Salir del Programa de Configuración?"),
    .confirmationFirst = QStringLiteral("¿Crear de directorio "),
    .confirmationSecond = QStringLiteral(" de destino y instalar todos los archivos de programa?"),
    .linkQuestion = QStringLiteral("¿Crear un icono de acceso en el MENÚ DE INICIO automáticamente?"),
    .success = QStringLiteral("¡Instalación del programa correcta! "),
    .yes = QStringLiteral("&Sí"),
    .no = QStringLiteral("&No"),
};

}  // namespace

// A value outside the four languages falls back to English, as templateFileName does.
const SetupTexts& setupTexts(SetupLanguage language) {
    switch (language) {
    case SetupLanguage::German: return kGerman;
    case SetupLanguage::English: return kEnglish;
    case SetupLanguage::French: return kFrench;
    case SetupLanguage::Spanish: return kSpanish;
    }
    return kEnglish;
}

// The folder is placed between the two halves as given, so each half carries its own space at the
// join. For English and ~/x this gives "Create destination directory ~/x and install all program
// files ?".
QString confirmationQuestion(SetupLanguage language, const QString& installFolder) {
    const SetupTexts& texts = setupTexts(language);
    return texts.confirmationFirst + installFolder + texts.confirmationSecond;
}

// These names must match files in the source folder. installSource looks for the English one to
// recognise a source, and installSteps copies the chosen one to corvela.ini.
QString templateFileName(SetupLanguage language) {
    switch (language) {
    case SetupLanguage::German: return QStringLiteral("corvela.de");
    case SetupLanguage::English: return QStringLiteral("corvela.uk");
    case SetupLanguage::French: return QStringLiteral("corvela.fr");
    case SetupLanguage::Spanish: return QStringLiteral("corvela.es");
    }
    return QStringLiteral("corvela.uk");
}

// Unlike the other lookups, a value outside the four languages gets an empty caption here.
QString languageButtonCaption(SetupLanguage language) {
    switch (language) {
    case SetupLanguage::German: return QStringLiteral("Installation in deutscher Sprache");
    case SetupLanguage::English: return QStringLiteral("Setup in english language");
    case SetupLanguage::French: return QStringLiteral("Installation en langue française");
    case SetupLanguage::Spanish: return QStringLiteral("Setup en lenguaje española");
    }
    return {};
}

}  // namespace corvela::setup
