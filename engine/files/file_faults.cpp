/*
 * Gives each FileFault a message in four languages. faultTexts maps each fault to four templates
 * with numbered marks "{1}", "{2}", .... fileFaultText picks the template for the language and
 * replaces each mark with the matching entry of details. lineWord gives the word for a line in the
 * same language. Both use languageIndex, so a language code outside 1..4 falls back to English in
 * both.
 */
#include "files/file_faults.h"

#include <array>
#include <map>

namespace corvela {

namespace {

using Texts = std::array<const char*, 4>; // German, English, French, Spanish

// Returned by reference to a function-local static, so the table is built once, on the first call,
// and is never copied.
const std::map<FileFault, Texts>& faultTexts()
{
    // Each entry needs all four texts in the column order of Texts. A text left out of the braces
    // is a null pointer, and fileFaultText builds a std::string from the chosen text. The map is
    // keyed by the enum, so the order of the entries does not matter. The marks a template uses
    // decide how many details a caller passes: OutsideRange uses three, NotAFunctionKey uses four,
    // and ReadError uses none.
    static const std::map<FileFault, Texts> texts{
        {FileFault::DoesNotExist, {"Die Datei gibt es nicht", "the file does not exist", "le fichier n'existe pas",
                                      "el archivo no existe"}},
        {FileFault::CannotReach, {"Die Datei ist nicht erreichbar ({1})", "cannot reach the file ({1})",
                                     "impossible d'atteindre le fichier ({1})", "no se puede acceder al archivo ({1})"}},
        {FileFault::LinkLeadsNowhere, {"Die symbolische Verknüpfung führt zu keiner Datei",
                                          "the symbolic link leads to no file",
                                          "le lien symbolique ne mène à aucun fichier",
                                          "el enlace simbólico no lleva a ningún archivo"}},
        {FileFault::LinkLoop, {"Die symbolischen Verknüpfungen drehen sich im Kreis",
                                  "the symbolic links go round in a loop",
                                  "les liens symboliques tournent en boucle",
                                  "los enlaces simbólicos forman un bucle"}},
        {FileFault::CannotFollowLink, {"Der symbolischen Verknüpfung kann nicht gefolgt werden ({1})",
                                          "cannot follow the symbolic link ({1})",
                                          "impossible de suivre le lien symbolique ({1})",
                                          "no se puede seguir el enlace simbólico ({1})"}},
        {FileFault::IsAFolder, {"Das ist ein Ordner, keine Datei", "this is a folder, not a file",
                                   "c'est un dossier, pas un fichier", "es una carpeta, no un archivo"}},
        {FileFault::NotAPlainFile, {"Das ist keine gewöhnliche Datei", "this is not a plain file",
                                       "ce n'est pas un fichier ordinaire", "no es un archivo normal"}},
        {FileFault::CannotOpen, {"Die Datei lässt sich nicht öffnen ({1})", "cannot open the file ({1})",
                                    "impossible d'ouvrir le fichier ({1})", "no se puede abrir el archivo ({1})"}},
        {FileFault::ReadError, {"Lesefehler", "read error", "erreur de lecture", "error de lectura"}},
        {FileFault::ReadOnly, {"Die Datei ist schreibgeschützt; sie wurde nicht geändert",
                                  "the file is read-only; it was not changed",
                                  "le fichier est en lecture seule ; il n'a pas été modifié",
                                  "el archivo es de solo lectura; no se ha modificado"}},
        {FileFault::CannotWrite, {"Die Datei lässt sich nicht schreiben ({1})", "cannot write the file ({1})",
                                     "impossible d'écrire le fichier ({1})", "no se puede escribir el archivo ({1})"}},
        {FileFault::WriteError, {"Schreibfehler ({1})", "write error ({1})", "erreur d'écriture ({1})",
                                    "error de escritura ({1})"}},
        {FileFault::CannotReplace, {"Die Datei lässt sich nicht ersetzen ({1})", "cannot replace the file ({1})",
                                       "impossible de remplacer le fichier ({1})",
                                       "no se puede reemplazar el archivo ({1})"}},
        {FileFault::CannotKeepDamagedCopy, {"Die beschädigte Datei lässt sich nicht aufbewahren ({1})",
                                               "cannot keep the damaged file ({1})",
                                               "impossible de conserver le fichier endommagé ({1})",
                                               "no se puede conservar el archivo dañado ({1})"}},
        {FileFault::EndsTooEarly, {"Die Datei endet zu früh", "the file ends too early",
                                      "le fichier se termine trop tôt", "el archivo termina demasiado pronto"}},
        {FileFault::GoesOnAfterLastValue, {"Die Datei geht nach ihrem letzten Wert weiter",
                                              "the file goes on after its last value",
                                              "le fichier continue après sa dernière valeur",
                                              "el archivo continúa después de su último valor"}},
        {FileFault::NotAWholeNumber, {"\"{1}\" ist keine Ganzzahl", "\"{1}\" is not a whole number",
                                         "« {1} » n'est pas un nombre entier", "\"{1}\" no es un número entero"}},
        {FileFault::OutsideRange, {"{1} liegt außerhalb von {2} bis {3}", "{1} is outside {2} to {3}",
                                      "{1} est hors de {2} à {3}", "{1} está fuera de {2} a {3}"}},
        {FileFault::NotAChannelFlag, {"\"{1}\" ist keine Kanalkennung (leer, r oder s)",
                                         "\"{1}\" is not a channel flag (blank, r or s)",
                                         "« {1} » n'est pas un marqueur de canal (vide, r ou s)",
                                         "\"{1}\" no es una marca de canal (vacío, r o s)"}},
        {FileFault::NotAFunctionKey, {"{1} ist keine Funktionstastenbelegung (0, 1 bis {2} oder {3} bis {4})",
                                         "{1} is not a function-key assignment (0, 1 to {2} or {3} to {4})",
                                         "{1} n'est pas une affectation de touche de fonction (0, 1 à {2} ou {3} à {4})",
                                         "{1} no es una asignación de tecla de función (0, 1 a {2} o {3} a {4})"}},
        {FileFault::NotAFaderReference, {"Eine Faderreferenz ist 255 oder 0, nicht {1}",
                                            "a fader reference is 255 or 0, not {1}",
                                            "une référence de fader vaut 255 ou 0, pas {1}",
                                            "una referencia de fader es 255 o 0, no {1}"}},
        {FileFault::TooManyScenes, {"Die Datei enthält {1} Szenen; 0 bis {2} passen",
                                       "the file holds {1} scenes; 0 to {2} fit",
                                       "le fichier contient {1} scènes ; 0 à {2} tiennent",
                                       "el archivo contiene {1} escenas; caben de 0 a {2}"}},
        {FileFault::LibraryStartsWithChannel, {"Eine Bibliothek beginnt mit einer Zeile \"Channel\"",
                                                  "a library starts with a \"Channel\" line",
                                                  "une bibliothèque commence par une ligne « Channel »",
                                                  "una biblioteca empieza con una línea \"Channel\""}},
        {FileFault::TooManyNamedValues, {"Mehr als {1} benannte Werte für einen Kanal",
                                            "more than {1} named values for one channel",
                                            "plus de {1} valeurs nommées pour un canal",
                                            "más de {1} valores con nombre para un canal"}},
        {FileFault::NoSceneFileNamed, {"Die Datei nennt keine Szenendatei", "the file names no scene file",
                                          "le fichier ne nomme aucun fichier de scènes",
                                          "el archivo no nombra ningún archivo de escenas"}},
        {FileFault::SceneFileNotFound, {"Die Szenendatei \"{1}\" wurde nicht gefunden",
                                           "the scene file \"{1}\" was not found",
                                           "le fichier de scènes « {1} » est introuvable",
                                           "no se encontró el archivo de escenas \"{1}\""}},
        {FileFault::NotASceneNumber, {"\"{1}\" ist keine Szenennummer von 1 bis {2}",
                                         "\"{1}\" is not a scene number 1 to {2}",
                                         "« {1} » n'est pas un numéro de scène de 1 à {2}",
                                         "\"{1}\" no es un número de escena de 1 a {2}"}},
        {FileFault::SceneNotInSceneFile, {"Szene {1} ist keine der {2} Szenen der Szenendatei",
                                             "scene {1} is not one of the {2} scenes of the scene file",
                                             "la scène {1} n'est pas l'une des {2} scènes du fichier de scènes",
                                             "la escena {1} no es una de las {2} escenas del archivo de escenas"}},
        {FileFault::NotATime, {"\"{1}\" ist keine Zeit in ms", "\"{1}\" is not a time in ms",
                                  "« {1} » n'est pas une durée en ms", "\"{1}\" no es un tiempo en ms"}},
        {FileFault::NotAChannelList, {"\"{1}\" ist keine Liste von höchstens {2} Kanälen von 1 bis 510",
                                         "\"{1}\" is not a list of at most {2} channels 1 to 510",
                                         "« {1} » n'est pas une liste d'au plus {2} canaux de 1 à 510",
                                         "\"{1}\" no es una lista de como máximo {2} canales de 1 a 510"}},
        {FileFault::NotTrueOrFalse, {"\"{1}\" ist weder True noch False", "\"{1}\" is neither True nor False",
                                        "« {1} » n'est ni True ni False", "\"{1}\" no es ni True ni False"}},
        {FileFault::NotAChannelBlock, {"\"{1}\" ist keine Zeile \"Channel\" mit einem Kanal von 1 bis 510",
                                          "\"{1}\" is not a \"Channel\" line with a channel 1 to 510",
                                          "« {1} » n'est pas une ligne « Channel » avec un canal de 1 à 510",
                                          "\"{1}\" no es una línea \"Channel\" con un canal de 1 a 510"}},
        {FileFault::NotAGroupFile, {"Die Datei hat {1} Zeilen; eine Gruppendatei dieser Art hat {2}",
                                       "the file has {1} lines; a group file of this kind has {2}",
                                       "le fichier a {1} lignes ; un fichier de groupes de ce type en a {2}",
                                       "el archivo tiene {1} líneas; un archivo de grupos de este tipo tiene {2}"}},
        {FileFault::NotASequenceLetter, {"\"{1}\" ist keine Sequenztabelle (leer, A, B, C oder D)",
                                            "\"{1}\" is not a sequence table (blank, A, B, C or D)",
                                            "« {1} » n'est pas une table de séquence (vide, A, B, C ou D)",
                                            "\"{1}\" no es una tabla de secuencia (vacío, A, B, C o D)"}},
        {FileFault::NotARealNumber, {"\"{1}\" ist keine Zahl", "\"{1}\" is not a number",
                                        "« {1} » n'est pas un nombre", "\"{1}\" no es un número"}},
        {FileFault::TextTooLong, {"Der Text hat {1} Zeichen; höchstens {2} passen",
                                     "the text has {1} characters; at most {2} fit",
                                     "le texte a {1} caractères ; {2} au plus tiennent",
                                     "el texto tiene {1} caracteres; caben {2} como máximo"}},
        {FileFault::NotAPasswordLine, {"Die Passwortzeilen sind weder ein Passwort-Hash noch Zahlen",
                                          "the password lines are neither a password hash nor numbers",
                                          "les lignes du mot de passe ne sont ni un hachage ni des nombres",
                                          "las líneas de la contraseña no son ni un hash ni números"}},
        {FileFault::NotAMacroFigure, {"{1} ist keine Makrofigur (0, 1, 2, 4, 5 oder 6)",
                                         "{1} is not a macro figure (0, 1, 2, 4, 5 or 6)",
                                         "{1} n'est pas une figure de macro (0, 1, 2, 4, 5 ou 6)",
                                         "{1} no es una figura de macro (0, 1, 2, 4, 5 o 6)"}},
        {FileFault::NotThePointHeader, {"\"{1}\" steht, wo der Tabellenkopf \"{2}\" stehen muss",
                                           "\"{1}\" stands where the table header \"{2}\" belongs",
                                           "« {1} » se trouve là où doit figurer l'en-tête « {2} »",
                                           "\"{1}\" está donde debe ir la cabecera \"{2}\""}},
        {FileFault::TooManyPoints, {"Mehr als {1} Punkte", "more than {1} points", "plus de {1} points",
                                       "más de {1} puntos"}},
        {FileFault::NotASyncMember, {"\"{1}\" ist keine Mitgliedszeile (Kanal 1 bis 510, \")\", Name)",
                                        "\"{1}\" is not a member line (channel 1 to 510, \")\", name)",
                                        "« {1} » n'est pas une ligne de membre (canal 1 à 510, « ) », nom)",
                                        "\"{1}\" no es una línea de miembro (canal 1 a 510, \")\", nombre)"}},
        {FileFault::TooManySyncGroups, {"Mehr als {1} Synchrongruppen", "more than {1} synchronized groups",
                                           "plus de {1} groupes de synchronisation", "más de {1} grupos sincronizados"}},
        {FileFault::TooManySyncLines, {"Mehr als {1} Zeilen in einer Synchrongruppe",
                                          "more than {1} lines in one synchronized group",
                                          "plus de {1} lignes dans un groupe de synchronisation",
                                          "más de {1} líneas en un grupo sincronizado"}},
        {FileFault::NotAPicture, {"Kein lesbares Bild (JPEG oder BMP)", "not a picture that can be read (JPEG or BMP)",
                                     "pas une image lisible (JPEG ou BMP)", "no es una imagen legible (JPEG o BMP)"}},
        {FileFault::TooManyLedParDesks, {"Mehr als {1} Bedien-Pulte", "more than {1} colour desks",
                                            "plus de {1} pupitres de couleur", "más de {1} pupitres de color"}},
        {FileFault::NotADeskChannel, {"Kanal {1} eines benutzten Feldes liegt nicht zwischen 1 und 510",
                                         "channel {1} of a field in use is not between 1 and 510",
                                         "le canal {1} d'un champ utilisé n'est pas entre 1 et 510",
                                         "el canal {1} de un campo en uso no está entre 1 y 510"}},
        {FileFault::ScenesDoNotFitAfterList, {"Die {1} Szenen der Szenendatei passen nicht hinter die {2} Szenen der Liste",
                                                 "the {1} scenes of the scene file do not fit after the {2} scenes of the list",
                                                 "les {1} scènes du fichier de scènes ne tiennent pas après les {2} scènes de la liste",
                                                 "las {1} escenas del archivo de escenas no caben tras las {2} escenas de la lista"}},
        {FileFault::NotASurfaceWord, {"\"{1}\" ist hier keines von: {2}", "\"{1}\" is none of: {2}",
                                         "\"{1}\" n'est aucun de : {2}", "\"{1}\" no es ninguno de: {2}"}},
    };
    return texts;
}

std::size_t languageIndex(int languageCode)
{
    // Codes 1..4 select German, English, French and Spanish; code 3 gives index 2, French, and 0,
    // 5 or -1 give index 1, English.
    return languageCode >= 1 && languageCode <= 4 ? static_cast<std::size_t>(languageCode - 1) : 1;
}

} // namespace

// Worked example: OutsideRange with details {"600", "1", "510"} and language 2 gives "600 is
// outside 1 to 510".
std::string fileFaultText(FileFault fault, const std::vector<std::string>& details, int languageCode)
{
    const auto found = faultTexts().find(fault);
    // A fault with no entry in the table gets its first detail as the whole message, or an empty
    // text when there are no details.
    if (found == faultTexts().end())
        return details.empty() ? std::string() : details.front();
    // The template is copied, so the replacements below never change the shared table.
    std::string text = found->second[languageIndex(languageCode)];
    // Marks are filled from the highest number down. A mark with no matching detail stays in the
    // text as "{n}", and details beyond the template's marks are ignored. A mark that an earlier,
    // higher-numbered detail brought into the text is still filled by a later, lower-numbered one.
    for (std::size_t i = details.size(); i-- > 0;) {
        // The closing brace is part of the mark, so "{1}" never matches the start of "{10}".
        const std::string mark = "{" + std::to_string(i + 1) + "}";
        // The search resumes after the inserted detail, so a detail that contains its own mark is
        // not replaced again and the loop ends. Every occurrence of the mark in the template is
        // replaced.
        for (auto at = text.find(mark); at != std::string::npos; at = text.find(mark, at + details[i].size()))
            text.replace(at, mark.size(), details[i]);
    }
    return text;
}

// The word for a line in the same language as fileFaultText, with the same fallback to English for
// unknown codes.
std::string lineWord(int languageCode)
{
    static constexpr Texts kLine{"Zeile", "line", "ligne", "línea"};
    return kLine[languageIndex(languageCode)];
}

} // namespace corvela
