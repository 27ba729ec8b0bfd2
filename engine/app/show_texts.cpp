/*
 * Holds the user texts about shows in four languages and hands out one of them by text and
 * language. The table has one row per ShowText value, in that enum's order, and one column per
 * language. showText indexes the table directly by the enum value, so rows must not be reordered,
 * inserted out of place or skipped, or every later text would come out wrong.
 */
#include "app/show_texts.h"

#include <array>

namespace corvela {

namespace {

using Texts = std::array<std::string, 4>; // German, English, French, Spanish

// Built once, on the first call. The array has ShowText::Count rows, and any rows missing at the
// end are empty strings rather than a compile error.
const std::array<Texts, static_cast<std::size_t>(ShowText::Count)>& texts()
{
    // Each row lists German, English, French and Spanish in that order. All four texts of a row
    // carry the same "%1" placeholders and line breaks, so one argument fits every language.
    static const std::array<Texts, static_cast<std::size_t>(ShowText::Count)> all{{
        {"Show (show.ini)|show.ini", "Show (show.ini)|show.ini", "Spectacle (show.ini)|show.ini",
            "Espectáculo (show.ini)|show.ini"},
        {"Die Show wurde nicht gespeichert; die bisherige Show bleibt unverändert.",
            "The show was not saved; the show saved before stays as it was.",
            "Le spectacle n'a pas été enregistré ; l'ancien spectacle reste tel quel.",
            "El espectáculo no se guardó; el espectáculo anterior queda como estaba."},
        {"Die Show wurde nicht geöffnet; nichts wurde geändert.", "The show was not opened; nothing was changed.",
            "Le spectacle n'a pas été ouvert ; rien n'a été modifié.",
            "El espectáculo no se abrió; no se cambió nada."},
        {"Diese Teile der Show kennt diese Version nicht; sie wurden ausgelassen: %1",
            "This version does not know these parts of the show; they were left out: %1",
            "Cette version ne connaît pas ces parties du spectacle ; elles ont été laissées de côté : %1",
            "Esta versión no conoce estas partes del espectáculo; se omitieron: %1"},
        {"Nicht gespeichert:\n%1\n\nAlles speichern?", "Not saved:\n%1\n\nSave all?",
            "Non enregistré :\n%1\n\nTout enregistrer ?", "Sin guardar:\n%1\n\n¿Guardar todo?"},
        {"Alles &speichern", "&Save all", "Tout &enregistrer", "&Guardar todo"},
        {"&Ohne Speichern beenden", "&Close without saving", "&Fermer sans enregistrer", "&Cerrar sin guardar"},
        {"&Abbrechen", "C&ancel", "&Annuler", "C&ancelar"},
        {"Szenen", "Scenes", "Scènes", "Escenas"},
        {"Sequenztabelle %1", "Sequence table %1", "Table de séquence %1", "Tabla de secuencia %1"},
        {"Geräte und Bühne", "Devices and stage", "Appareils et scène", "Aparatos y escenario"},
        {"Gruppenfenster", "Group windows", "Fenêtres de groupe", "Ventanas de grupo"},
        {"LED-PAR-Pulte", "LED-PAR desks", "Pupitres LED-PAR", "Pupitres LED-PAR"},
        {"Synchrongruppen", "Synchronous groups", "Groupes synchrones", "Grupos síncronos"},
        {"Makros", "Macros", "Macros", "Macros"},
        {"Funktionstastenbelegung", "Function key table", "Table des touches de fonction",
            "Tabla de teclas de función"},
        {"Corvela wurde nicht ordentlich beendet. Die zuletzt automatisch gesicherte Show wiederherstellen?",
            "Corvela did not close properly. Restore the show it saved last by itself?",
            "Corvela ne s'est pas fermé correctement. Restaurer le spectacle enregistré automatiquement en dernier ?",
            "Corvela no se cerró correctamente. ¿Restaurar el espectáculo que guardó automáticamente por última vez?"},
        {"Automatische Sicherung fehlgeschlagen: ", "Automatic save failed: ", "Échec de l'enregistrement automatique : ",
            "Falló el guardado automático: "},
        {"(keine)", "(none)", "(aucun)", "(ninguno)"},
        {"Die Show %1 gibt es nicht mehr.", "The show %1 is no longer there.", "Le spectacle %1 n'existe plus.",
            "El espectáculo %1 ya no existe."},
        {"Soundsteuerung", "Sound control settings", "Réglages de la commande par le son",
            "Ajustes del control por sonido"},
    }};
    return all;
}

} // namespace

const std::string& showText(Language language, ShowText text)
{
    // The row is the enum's value and the column is languageCode(language) - 1. A code of 1 picks
    // the German column and a code of 4 picks the Spanish one.
    return texts()[static_cast<std::size_t>(text)][static_cast<std::size_t>(languageCode(language) - 1)];
}

} // namespace corvela
