/*
 * Hands out the desk's extra messages in four languages, by message key and language. Most of them
 * report files not loaded or not saved, and input that was refused. The first overload looks a key
 * up in one table, which is built on the first call and read by every later call, and takes the
 * column of the asked language. The second overload copies that text and puts caller-given values
 * in place of its numbered marks %1, %2 and so on. Each translation places its marks where its own
 * grammar needs them, so callers pass values by mark number, not by their position in the
 * sentence.
 */
#include "app/extra_texts.h"

#include <array>
#include <map>

namespace corvela {

// Returns a reference into the static table, so the text stays valid for the rest of the program
// and is shared by every caller. The table is a function-local static: C++ builds it once, on the
// first call, even when several threads reach that call together, and later calls only look it up.
// Each row holds kAllLanguages.size() strings. A key with no row makes at() throw
// std::out_of_range, so each new ExtraText value needs its row added here, with one string per
// language in the column order.
const std::string& extraText(Language language, ExtraText text)
{
    // German, English, French, Spanish.
    static const std::map<ExtraText, std::array<std::string, kAllLanguages.size()>> texts = {
        {ExtraText::FolderMissing,
            {"Dieses Verzeichnis gibt es nicht:", "This folder does not exist:", "Ce répertoire n'existe pas :",
                "Este directorio no existe:"}},
        {ExtraText::AllValuesUsed,
            {"Alle 50 Werte dieses Kanals sind belegt.", "All 50 values of this channel are in use.",
                "Les 50 valeurs de ce canal sont occupées.", "Los 50 valores de este canal están ocupados."}},
        {ExtraText::ReservedValueName,
            {"Ein Wert darf nicht \"Ende\" heißen oder mit \"Channel\" beginnen.",
                "A value must not be called \"Ende\" or start with \"Channel\".",
                "Une valeur ne peut pas s'appeler \"Ende\" ni commencer par \"Channel\".",
                "Un valor no puede llamarse \"Ende\" ni empezar por \"Channel\"."}},
        {ExtraText::ChannelOutOfRange,
            {"Nur Kanäle von 1-510 !", "Only channels 1-510 !", "Seulement les canaux 1-510 !",
                "¡Sólo canales de 1-510 !"}},
        {ExtraText::SceneFileNotLoaded,
            {"Die Datei wurde nicht geladen; die Szenen im Speicher bleiben, wie sie waren.",
                "The file was not loaded; the scenes in memory stay as they were.",
                "Le fichier n'a pas été chargé ; les scènes en mémoire restent inchangées.",
                "El fichero no se ha cargado; las escenas en memoria siguen como estaban."}},
        {ExtraText::SceneFileNotSaved,
            {"Die Szenen wurden nicht gespeichert.", "The scenes were not saved.",
                "Les scènes n'ont pas été mémorisées.", "Las escenas no se han guardado."}},
        {ExtraText::ScenesDoNotFit,
            {"Die Datei enthält %1 Szenen, bis Szene 500 sind nur noch %2 frei. Es wurde nichts hinzugeladen.",
                "The file holds %1 scenes, but only %2 are free up to scene 500. Nothing was added.",
                "Le fichier contient %1 scènes, mais seules %2 sont libres jusqu'à la scène 500. Rien n'a été ajouté.",
                "El fichero contiene %1 escenas, pero solo quedan %2 libres hasta la escena 500. No se ha añadido nada."}},
        {ExtraText::NoScenesToSave,
            {"Die Szenenliste ist leer: es gibt nichts zu speichern.", "The scene list is empty: there is nothing to save.",
                "La liste des scènes est vide : il n'y a rien à mémoriser.",
                "La lista de escenas está vacía: no hay nada que guardar."}},
        {ExtraText::MembershipFileMissing,
            {"Die Datei %1 fehlt: die Faderzuordnungen dieses Kanals sind verloren.",
                "The file %1 is missing: this channel's memberships are lost.",
                "Le fichier %1 manque : les affectations de ce canal sont perdues.",
                "Falta el fichero %1: las asignaciones de este canal se han perdido."}},
        {ExtraText::MembershipsNotParked,
            {"Die Faderzuordnungen wurden nicht ausgelagert.", "The memberships were not parked.",
                "Les affectations n'ont pas été mises de côté.", "Las asignaciones no se han apartado."}},
        {ExtraText::MembershipsNotRestored,
            {"Die Faderzuordnungen wurden nicht zurückgeholt; der Kanal bleibt ausgelagert.",
                "The memberships were not restored; the channel stays parked.",
                "Les affectations n'ont pas été rétablies ; le canal reste de côté.",
                "Las asignaciones no se han recuperado; el canal sigue apartado."}},
        {ExtraText::SequenceFileNotLoaded,
            {"Die Sequenz wurde nicht geladen; Tabellen und Szenen bleiben, wie sie waren.",
                "The sequence was not loaded; the tables and scenes stay as they were.",
                "La séquence n'a pas été chargée ; les tableaux et les scènes restent inchangés.",
                "La secuencia no se ha cargado; las tablas y las escenas siguen como estaban."}},
        {ExtraText::SequenceFileNotSaved,
            {"Die Sequenz wurde nicht gespeichert.", "The sequence was not saved.",
                "La séquence n'a pas été mémorisée.", "La secuencia no se ha guardado."}},
        {ExtraText::SequenceScenesOfSeveralFiles,
            {"Die Tabelle enthält Szenen aus mehreren Szenendateien; eine Sequenzdatei verweist nur auf eine.",
                "The table holds scenes of several scene files; a sequence file refers to one only.",
                "Le tableau contient des scènes de plusieurs fichiers ; un fichier de séquence n'en désigne qu'un.",
                "La tabla contiene escenas de varios ficheros; un fichero de secuencia solo remite a uno."}},
        {ExtraText::SequenceWithoutSceneFile,
            {"Die Szenen der Tabelle stehen in keiner gespeicherten Szenendatei.",
                "No saved scene file holds the scenes of the table.",
                "Aucun fichier de scènes mémorisé ne contient les scènes du tableau.",
                "Ningún fichero de escenas guardado contiene las escenas de la tabla."}},
        {ExtraText::SequenceBadStep,
            {"Sequenz %1, Zeile %2: %3", "Sequence %1, row %2: %3", "Séquence %1, ligne %2 : %3",
                "Secuencia %1, fila %2: %3"}},
        {ExtraText::SequenceRowNotInSceneFile,
            {"Sequenz %1, Zeile %2: Szene %3 steht nicht in der Szenendatei der Tabelle (sie hält %4 Szenen). "
             "Die Tabelle wurde nicht gespeichert.",
                "Sequence %1, row %2: scene %3 is not in the table's scene file (it holds %4 scenes). "
                "The table was not saved.",
                "Séquence %1, ligne %2 : la scène %3 n'est pas dans le fichier de scènes du tableau (il contient "
                "%4 scènes). Le tableau n'a pas été enregistré.",
                "Secuencia %1, fila %2: la escena %3 no está en el fichero de escenas de la tabla (contiene %4 "
                "escenas). La tabla no se ha guardado."}},
        {ExtraText::DevicesLoadedAlready,
            {"%1 Geräte dieser Gerätegruppe sind schon geladen. Als Kopien noch einmal hinzufügen? "
             "(Nein: die geladenen bleiben, nur die übrigen werden geladen.)",
                "%1 devices of this device group are loaded already. Add them again as copies? "
                "(No: the loaded ones stay, only the others are loaded.)",
                "%1 appareils de ce groupe d'appareils sont déjà chargés. Les ajouter encore comme copies ? "
                "(Non : les appareils chargés restent, seuls les autres sont chargés.)",
                "%1 aparatos de este grupo de aparatos ya están cargados. ¿Añadirlos otra vez como copias? "
                "(No: los cargados se quedan, solo se cargan los demás.)"}},
        {ExtraText::CharactersNotStorable,
            {"Diese Zeichen lassen sich in den Dateien des Pults nicht speichern: %1\nBitte ohne sie eingeben.",
                "These characters cannot be stored in the desk's files: %1\nPlease enter the text without them.",
                "Ces caractères ne peuvent pas être enregistrés dans les fichiers de la console : %1\n"
                "Veuillez saisir le texte sans eux.",
                "Estos caracteres no se pueden guardar en los ficheros de la mesa: %1\nEscriba el texto sin ellos."}},
        {ExtraText::NoTextEditor,
            {"Kein Texteditor gefunden: der Desktop nennt kein Programm für Textdateien (text/plain).",
                "No text editor found: the desktop names no program for text files (text/plain).",
                "Aucun éditeur de texte trouvé : le bureau n'indique aucun programme pour les fichiers texte (text/plain).",
                "No se ha encontrado ningún editor de texto: el escritorio no indica ningún programa para ficheros de texto (text/plain)."}},
        {ExtraText::NoBrowserForManual,
            {"Die Anleitung konnte nicht geöffnet werden: der Desktop nennt kein Programm für HTML-Seiten.\n%1",
                "The manual could not be opened: the desktop names no program for HTML pages.\n%1",
                "Impossible d'ouvrir la notice : le bureau n'indique aucun programme pour les pages HTML.\n%1",
                "No se ha podido abrir el manual: el escritorio no indica ningún programa para páginas HTML.\n%1"}},
        {ExtraText::MacroFigureDone,
            {"Die Figur ist fertig: \"Start\" spielt sie ab, ein Doppelklick beginnt eine neue.",
                "The figure is done: \"Start\" plays it, a double click begins a new one.",
                "La figure est terminée : \"Démarrage\" la joue, un double clic en commence une nouvelle.",
                "La figura está terminada: \"Iniciar\" la reproduce, un doble clic empieza una nueva."}},
        {ExtraText::NewDeviceNamePreset, {"Geraet", "Device", "Appareil", "Aparato"}},
        {ExtraText::DeviceNameMenu, {"&Gerätename", "&Device name", "&Nom de l'appareil", "&Nombre del aparato"}},
        {ExtraText::DeviceNameTitle, {"Gerätename", "Device name", "Nom de l'appareil", "Nombre del aparato"}},
        {ExtraText::DeviceNamePrompt,
            {"Neuer Gerätename:", "New device name:", "Nouveau nom de l'appareil :", "Nuevo nombre del aparato:"}},
        {ExtraText::AtMostChannels,
            {"Max. %1 Kanäle und höchster Kanal ist 510", "Max. %1 channels and highest channel is 510",
                "Max. %1 canaux et le canal le plus élevé est 510", "Máx. %1 canales y el canal más alto es 510"}},
        {ExtraText::ListEntryNotTaken,
            {"Übernahmefehler", "Entry not taken: not a number", "Saisie non reprise : ce n'est pas un nombre",
                "Entrada no aceptada: no es un número"}},
        {ExtraText::FileNotThere,
            {"%1 nicht vorhanden!", "%1 not found!", "%1 introuvable !", "¡%1 no encontrado!"}},
        {ExtraText::TooManyDevices,
            {"Es können höchstens 100 Geräte angelegt werden; bitte das Programm neu starten.",
                "At most 100 devices can be made; please start the program again.",
                "On peut créer au plus 100 appareils ; veuillez redémarrer le programme.",
                "Se pueden crear como máximo 100 aparatos; reinicie el programa."}},
        {ExtraText::DeviceFilesMissing,
            {"Diese Gerätedateien gibt es nicht:\n%1", "These device files do not exist:\n%1",
                "Ces fichiers d'appareil n'existent pas :\n%1", "Estos ficheros de aparato no existen:\n%1"}},
        {ExtraText::DevicesNotLoaded,
            {"Die Gerätegruppe wurde nicht geladen.", "The group of devices was not loaded.",
                "Le groupe d'appareils n'a pas été chargé.", "El grupo de aparatos no se ha cargado."}},
        {ExtraText::GroupsNotLoaded,
            {"Die Gruppendatei wurde nicht geladen; die Gruppen bleiben, wie sie waren.",
                "The group file was not loaded; the groups stay as they were.",
                "Le fichier de groupes n'a pas été chargé ; les groupes restent inchangés.",
                "El fichero de grupos no se ha cargado; los grupos siguen como estaban."}},
        {ExtraText::FunctionKeyTableNotLoaded,
            {"Die Funktionstabelle wurde nicht geladen:", "The function table was not loaded:",
                "Le tableau des fonctions n'a pas été chargé :", "La tabla de funciones no se ha cargado:"}},
        {ExtraText::FunctionKeyTableNotSaved,
            {"Die Funktionstabelle wurde nicht gespeichert:", "The function table was not saved:",
                "Le tableau des fonctions n'a pas été mémorisé :", "La tabla de funciones no se ha guardado:"}},
        {ExtraText::FunctionKeyNotCalled,
            {"Funktionstaste %1 (Ebene %2) ruft nichts auf:", "Function key %1 (level %2) calls nothing:",
                "La touche de fonction %1 (niveau %2) n'appelle rien :",
                "La tecla de función %1 (nivel %2) no llama a nada:"}},
        {ExtraText::FunctionKeyWithoutTable,
            {"Die Zeile nennt keine Sequenztabelle A-D.", "The row names no sequence table A-D.",
                "La ligne n'indique aucune table de séquence A-D.", "La fila no indica ninguna tabla de secuencia A-D."}},
        {ExtraText::PasswordReserved,
            {"\"KEINPASSW\" steht für kein Passwort und kann nicht als Passwort gewählt werden.",
                "\"KEINPASSW\" stands for no password and cannot be chosen as a password.",
                "« KEINPASSW » signifie aucun mot de passe et ne peut pas être choisi comme mot de passe.",
                "\"KEINPASSW\" significa sin contraseña y no se puede elegir como contraseña."}},
        {ExtraText::PasswordNotSaved,
            {"Das Passwort wurde nicht gespeichert; das bisherige bleibt gültig:",
                "The password was not saved; the previous one stays in force:",
                "Le mot de passe n'a pas été mémorisé ; l'ancien reste valable :",
                "La contraseña no se ha guardado; la anterior sigue vigente:"}},
        {ExtraText::PasswordFileNotRead,
            {"Das Passwort konnte nicht gelesen werden; das bisherige bleibt gültig:",
                "The password could not be read; the one in force stays:",
                "Le mot de passe n'a pas pu être lu ; celui en vigueur reste valable :",
                "No se ha podido leer la contraseña; la vigente se mantiene:"}},
        {ExtraText::SoundInputMissing,
            {"Es gibt keinen Aufnahmeeingang; die Musiksteuerung läuft nicht.",
                "There is no recording input; the sound control is not running.",
                "Il n'y a pas d'entrée d'enregistrement ; la commande par le son ne fonctionne pas.",
                "No hay ninguna entrada de grabación; el control por sonido no funciona."}},
        {ExtraText::SoundInputFailed,
            {"Die Aufnahme ließ sich nicht starten; die Musiksteuerung läuft nicht: %1",
                "Recording could not be started; the sound control is not running: %1",
                "L'enregistrement n'a pas pu démarrer ; la commande par le son ne fonctionne pas : %1",
                "No se ha podido iniciar la grabación; el control por sonido no funciona: %1"}},
        {ExtraText::SoundRateNotValid,
            {"\"%1\" ist keine Abtastrate (1 bis 192000 Hz).",
                "\"%1\" is not a sample rate (1 to 192000 Hz).",
                "\"%1\" n'est pas une fréquence d'échantillonnage (1 à 192000 Hz).",
                "\"%1\" no es una frecuencia de muestreo (1 a 192000 Hz)."}},
        {ExtraText::SoundNotANumber,
            {"\"%1\" ist keine Zahl.",
                "\"%1\" is not a number.",
                "\"%1\" n'est pas un nombre.",
                "\"%1\" no es un número."}},
        {ExtraText::SoundSettingsNotSaved,
            {"Die Einstellungen der Musiksteuerung wurden nicht gespeichert:",
                "The sound control settings were not saved:",
                "Les réglages de la commande par le son n'ont pas été mémorisés :",
                "No se han guardado los ajustes del control por sonido:"}},
        {ExtraText::TooManyLedParDesks,
            {"Es gibt höchstens 49 Bedien-Pulte.", "There are at most 49 desks.",
                "Il y a au plus 49 pupitres.", "Hay como máximo 49 pupitres."}},
        {ExtraText::LedParDesksDoNotFit,
            {"Die Datei enthält %1 Bedien-Pulte, es sind nur noch %2 frei. Es wurde nichts hinzugeladen.",
                "The file holds %1 desks, but only %2 are free. Nothing was added.",
                "Le fichier contient %1 pupitres, mais seuls %2 sont libres. Rien n'a été ajouté.",
                "El fichero contiene %1 pupitres, pero solo quedan %2 libres. No se ha añadido nada."}},
        {ExtraText::LedParDesksNotLoaded,
            {"Die Bedien-Pulte wurden nicht geladen:", "The desks were not loaded:",
                "Les pupitres n'ont pas été chargés :", "Los pupitres no se han cargado:"}},
        {ExtraText::LedParDesksNotSaved,
            {"Die Bedien-Pulte wurden nicht gespeichert:", "The desks were not saved:",
                "Les pupitres n'ont pas été mémorisés :", "Los pupitres no se han guardado:"}},
        {ExtraText::OperatorFolderNotPrepared,
            {"Der Datenordner %1 konnte nicht eingerichtet werden:\n%2\nCorvela startet nicht. Bitte Platz "
             "schaffen oder das Schreiben erlauben und Corvela neu starten; im Ordner wurde nichts überschrieben.",
                "The data folder %1 could not be prepared:\n%2\nCorvela does not start. Free some space or make "
                "the folder writable and start Corvela again; nothing in the folder was overwritten.",
                "Le dossier de données %1 n'a pas pu être préparé :\n%2\nCorvela ne démarre pas. Libérez de la "
                "place ou autorisez l'écriture, puis relancez Corvela ; rien n'a été écrasé dans le dossier.",
                "No se ha podido preparar la carpeta de datos %1:\n%2\nCorvela no se inicia. Libere espacio o "
                "permita la escritura y vuelva a iniciar Corvela; no se ha sobrescrito nada en la carpeta."}},
        {ExtraText::ShippedPicturesNotAdded,
            {"Neue Bilder konnten nicht in den Datenordner %1 kopiert werden:\n%2\nCorvela startet ohne sie.",
                "New pictures could not be copied into the data folder %1:\n%2\nCorvela starts without them.",
                "Les nouvelles images n'ont pas pu être copiées dans le dossier de données %1 :\n%2\n"
                "Corvela démarre sans elles.",
                "No se han podido copiar las imágenes nuevas en la carpeta de datos %1:\n%2\n"
                "Corvela se inicia sin ellas."}},
        {ExtraText::ShippedDataMissing,
            {"Die mitgelieferten Dateien von Corvela (Vorlagen der Einstellungen, Bilder) fehlen in:\n%1\n"
             "Bitte Corvela neu installieren.",
                "Corvela's shipped files (settings templates, pictures) are missing in:\n%1\n"
                "Please install Corvela again.",
                "Les fichiers fournis avec Corvela (modèles de réglages, images) manquent dans :\n%1\n"
                "Veuillez réinstaller Corvela.",
                "Faltan los ficheros que acompañan a Corvela (plantillas de ajustes, imágenes) en:\n%1\n"
                "Vuelva a instalar Corvela."}},
        {ExtraText::OperatorFolderUnknown,
            {"Weder XDG_DATA_HOME noch HOME nennen einen Ordner: Corvela weiß nicht, wo es seine Dateien "
             "ablegen soll, und startet nicht.",
                "Neither XDG_DATA_HOME nor HOME names a folder: Corvela does not know where to keep its files "
                "and does not start.",
                "Ni XDG_DATA_HOME ni HOME n'indiquent de dossier : Corvela ne sait pas où ranger ses fichiers "
                "et ne démarre pas.",
                "Ni XDG_DATA_HOME ni HOME indican una carpeta: Corvela no sabe dónde guardar sus ficheros "
                "y no se inicia."}},
        {ExtraText::LineBreakNotStorable,
            {"Ein Zeilenumbruch lässt sich hier nicht speichern: der Text wird eine Zeile der Datei.\n"
             "Bitte in einer Zeile eingeben.",
                "A line break cannot be stored here: the text becomes one line of the file.\n"
                "Please enter it on one line.",
                "Un saut de ligne ne peut pas être enregistré ici : le texte devient une ligne du fichier.\n"
                "Veuillez le saisir sur une seule ligne.",
                "Aquí no se puede guardar un salto de línea: el texto ocupa una línea del fichero.\n"
                "Escríbalo en una sola línea."}},
    };
    // The column is languageCode minus one, so the codes must run from 1 up to the number of
    // languages, in the same order as the strings of each row: code 1 picks the first string
    // (German) and code 2 picks the second (English). operator[] of std::array does not check the
    // index, so the caller's language must map into that range.
    return texts.at(text)[static_cast<std::size_t>(languageCode(language) - 1)];
}

// Fills the marks of one message. A mark without a value stays in the text as it is: with two
// values, %3 stays. A value without a mark is ignored. An empty values list returns the plain
// looked-up text unchanged, because the loop never runs.
std::string extraText(Language language, ExtraText text, const std::vector<std::string>& values)
{
    // A copy, because the looked-up string is the shared table entry and must stay as it is for
    // later calls.
    std::string filled = extraText(language, text);
    // From the last value down, so %1 never eats the start of %10.
    for (std::size_t i = values.size(); i-- > 0;) {
        // The test i-- > 0 lets the unsigned index reach 0 inside the body without wrapping, so
        // the marks run from values.size() down to %1. Take ten values and the text "%10 and %1":
        // the pass for i=9 replaces %10 first, and only later does the pass for %1 see the lone
        // %1. In the opposite order, %10 would have become value 1 followed by a 0. Each pass for
        // a lower number runs later over the whole string, so a mark inside an already inserted
        // value is replaced too, for instance a %1 inside the value for %3.
        const std::string mark = "%" + std::to_string(i + 1);
        // Replaces every occurrence of the mark, not only the first. The next search starts right
        // after the inserted value (at plus the value's length). A value that itself contains the
        // mark, such as the value "%2" for mark %2, is therefore not searched again and cannot
        // keep the loop replacing forever. With an empty value, the search restarts where the mark
        // was removed.
        for (auto at = filled.find(mark); at != std::string::npos; at = filled.find(mark, at + values[i].size()))
            filled.replace(at, mark.size(), values[i]);
    }
    return filled;
}

} // namespace corvela
