/*
 * Builds one table of interface texts in four languages and hands it out one language at a time.
 * TableBuilder walks the desk's windows in a fixed order, and each add call records one target
 * with a text for each language. A target can be a numbered text slot, a menu or control caption,
 * a status panel, a window caption, a hint or a grid header. For each language a target gets its
 * own text, gets the English text again, or is left alone. tableRows builds the rows on its first
 * call, and languageAssignments splits them into one vector per language on its own first call.
 * windowAssignments, findAssignment and TextSlots::apply all read those vectors, so the order of
 * the build steps is the order in which every caller sees the assignments.
 */
#include "app/language.h"

#include "files/text_file.h"

#include <optional>
#include <stdexcept>

namespace corvela {

namespace {

// Window names stored in each target's window field. windowAssignments and findAssignment match
// them exactly as written, so a target reaches only callers that pass the very same name. This
// file draws no other meaning from these names.
constexpr const char* kFrame = "DMXMDI";
constexpr const char* kConsole = "Form1";
constexpr const char* kSceneDesk = "Scene_child";
constexpr const char* kTrackball = "Joystick_Child";
constexpr const char* kFaderMembership = "Pfolg";
// The four sequence-table windows, from A to D. sequenceTables takes them in this order and gives
// table index 0 the letter A, so changing their order here would change which caption lands on
// which window.
constexpr const char* kSequenceA = "seq_gen";
constexpr const char* kSequenceB = "seq_gen2";
constexpr const char* kSequenceC = "seq_gen3";
constexpr const char* kSequenceD = "seq_gen4";
constexpr const char* kSoundControl = "mcont";
constexpr const char* kSyncGroups = "SyncWin";
constexpr const char* kLoadedLibraries = "lo_libs";
// Also passed as the window name for the eight macro radio buttons that macroEditor adds in a
// loop.
constexpr const char* kMacros = "Makros";
constexpr const char* kGroupSelection = "grp_wahl";
constexpr const char* kFunctionKeys = "Ft_bel";
constexpr const char* kStage = "Stage";
constexpr const char* kLedPar = "PARLDMX";
constexpr const char* kPassword = "PasswortM";

// Markers in the table rows: no assignment at all, or the English text again.
const char* const kUntouched = nullptr;
// The marker is an array of its own, so add recognises it by its address and not by its contents.
// A literal with the same characters, such as one column of slot 81, does not match it. That
// literal is stored as its own text instead of falling back to English.
constexpr char kAsEnglishMarker[] = "";
// Passed to add in place of a text. add replaces it with the English argument of the same call.
// Example: slot(161) passes kAsEnglish for French, so the French column stores "Red".
const char* const kAsEnglish = kAsEnglishMarker;

// Numbered texts all sit in the frame window under the key "slot", with the number carried in
// index. TextSlots::apply picks them out by TargetKind::Slot alone and uses index directly as the
// position in its store.
TextTarget slot(int number) { return {TargetKind::Slot, kFrame, "slot", number}; }
// Frame menu items are addressed by key only. An index of -1 marks that this kind of target uses
// no index.
TextTarget menu(const char* key) { return {TargetKind::ControlText, kFrame, key, -1}; }
// A panel of the frame's status bar, chosen by panel number. frameStatusPanels fills panels 1 to
// 5.
TextTarget framePanel(int panel) { return {TargetKind::StatusPanel, kFrame, "statusBar", panel}; }
// A window's own caption. The window name is the whole address, so the key is left blank and the
// index is -1.
TextTarget caption(const char* window) { return {TargetKind::WindowCaption, window, "", -1}; }
// The text of any named control in any window, addressed by window and key. This is the kind
// behind most rows outside the slot list.
TextTarget control(const char* window, const char* key) {
    return {TargetKind::ControlText, window, key, -1};
}
// A hint can carry the same window and key as a control row and differ only in kind. sceneDesk
// uses this by giving fadeTimeLabel both a caption row and a hint row.
TextTarget hint(const char* window, const char* key) { return {TargetKind::Hint, window, key, -1}; }
// A status panel of a window other than the frame, counted from 0. trackballWindow uses panels 0
// to 3.
TextTarget panel(const char* window, int index) {
    return {TargetKind::StatusPanel, window, "statusBar", index};
}
// A column header cell of a window's grid, counted from 0. sequenceTables fills columns 0 to 4 and
// functionKeyTable fills columns 0 to 5.
TextTarget header(const char* window, int column) {
    return {TargetKind::HeaderCell, window, "StringGrid1", column};
}

// One target with its text in each language (German, English, French, Spanish);
// an empty optional means the language leaves the target alone.
struct Row {
    // Where the texts of this row go; it is copied unchanged into every language's assignment.
    TextTarget target;
    // Holds one entry per language, in the order of kAllLanguages. An entry with no value produces
    // no assignment for that language, so the target keeps whatever text it had before.
    std::array<std::optional<std::string>, kAllLanguages.size()> texts;
};

// Collects Row entries in rows_ through add. Each section method adds the rows of one window or of
// one group of alike windows.
class TableBuilder {
public:
    // Runs the sections in a fixed order and hands the rows out by move. Because every language's
    // vector keeps this order, moving a section call here also reorders what windowAssignments
    // returns.
    std::vector<Row> build() {
        textSlots();
        frameMenu();
        frameStatusPanels();
        frameControls();
        mainConsole();
        groupWindows();
        sceneDesk();
        trackballWindow();
        faderMembershipList();
        sequenceTables();
        soundControl();
        synchronousGroups();
        loadedLibraries();
        macroEditor();
        groupSelection();
        functionKeyTable();
        stagePlan();
        ledParDesk();
        passwordPrompt();
        // Moving out leaves rows_ valid but unspecified. tableRows therefore makes a fresh builder
        // for its single call instead of reusing one.
        return std::move(rows_);
    }

private:
    // Takes one argument per language, in the order German, English, French, Spanish. Each
    // argument is a text, kAsEnglish or kUntouched. The texts are copied into strings inside this
    // call, so the temporary c_str() results that sequenceTables and macroEditor build in the same
    // statement are still alive when they are read.
    void add(TextTarget target, const char* german, const char* english, const char* french,
             const char* spanish) {
        // The row starts with every language entry empty. A column that the loop below does not
        // fill stays untouched for that language.
        Row row{std::move(target), {}};
        // The four arguments in column order. The array has kAllLanguages.size() entries, so its
        // positions line up one to one with Row::texts.
        const std::array<const char*, kAllLanguages.size()> texts{german, english, french, spanish};
        for (std::size_t i = 0; i < texts.size(); ++i) {
            // The test compares pointers, so only the kAsEnglish address triggers the swap to
            // English. If the English argument were itself null, a column swapped to it would also
            // end up untouched.
            const char* text = texts[i] == kAsEnglish ? english : texts[i];
            // A null pointer is kUntouched, and that language gets no assignment for this target.
            // Example: menu("menuPassword") passes kUntouched for Spanish, so it yields German,
            // English and French assignments but none in Spanish.
            if (text != kUntouched) {
                row.texts[i] = text;
            }
        }
        // Each call appends exactly one row, even when every column is null, so the row count
        // equals the number of add calls.
        rows_.push_back(std::move(row));
    }

    // One method per part of the interface. The order in which they are declared has no effect;
    // only the order of the calls in build matters.
    void textSlots();
    void frameMenu();
    void frameStatusPanels();
    void frameControls();
    // Shared by the frame and the sound-control window, so these four check-box rows are added
    // once for each of the two windows.
    void sequenceCheckBoxes(const char* window);
    void mainConsole();
    void groupWindows();
    void sceneDesk();
    void trackballWindow();
    void faderMembershipList();
    void sequenceTables();
    void soundControl();
    void synchronousGroups();
    void loadedLibraries();
    void macroEditor();
    void groupSelection();
    void functionKeyTable();
    void stagePlan();
    void ledParDesk();
    void passwordPrompt();

    // Rows in the order of the add calls; build hands them out by move.
    std::vector<Row> rows_;
};

// French and Spanish show the English texts of slots 158-174.
void TableBuilder::textSlots() {
    // Slot numbers run from 27 to 174 and from 228 to 231, the same ranges isTextSlot accepts.
    // TextSlots::text throws for any other number, so a slot added outside these ranges could be
    // stored by apply but never read back through text.
    add(slot(27),
        "Ihre Szenen wurden nicht gespeichert! Jetzt speichern?",
        "Your scenes will be lost! Save now?",
        "Vos scènes n'ont pas été mémorisées ! Voulez-vous les mémoriser maintenant ?",
        "Sus escenas se perderán!, ¿Guardar ahora?");
    // Slots 28 to 31 hold the unsaved-table prompts for sequence tables A to D, one slot for each
    // table in letter order.
    add(slot(28),
        "Ihre Sequenztabelle A wurden nicht gespeichert! Jetzt speichern?",
        "Your sequence table A will be lost! Save now?",
        "Votre tableau de séquence A n'a pas été mémorisé ! Voulez-vous le mémoriser maintenant ?",
        "Su tabla de secuencia A se perderá!, ¿Guardar ahora?");
    add(slot(29),
        "Ihre Sequenztabelle B wurden nicht gespeichert! Jetzt speichern?",
        "Your sequence table B will be lost! Save now?",
        "Votre tableau de séquence B n'a pas été mémorisé ! Voulez-vous le mémoriser maintenant ?",
        "Su tabla de secuencia B se perderá!, ¿Guardar ahora?");
    add(slot(30),
        "Ihre Sequenztabelle C wurden nicht gespeichert! Jetzt speichern?",
        "Your sequence table C will be lost! Save now?",
        "Votre tableau de séquence C n'a pas été mémorisé ! Voulez-vous le mémoriser maintenant ?",
        "Su tabla de secuencia C se perderá!, ¿Guardar ahora?");
    add(slot(31),
        "Ihre Sequenztabelle D wurden nicht gespeichert! Jetzt speichern?",
        "Your sequence table D will be lost! Save now?",
        "Votre tableau de séquence D n'a pas été mémorisé ! Voulez-vous le mémoriser maintenant ?",
        "Su tabla de secuencia D se perderá!, ¿Guardar ahora?");
    add(slot(32),
        "Programm wirklich beenden?",
        "Really quit the program?",
        "Voulez-vous vraiment quitter le programme ?",
        "¿Realmente desea salir del programa?");
    add(slot(33),
        "Aktuelles Verzeichnis",
        "Current directory",
        "Répertoire actuel",
        "Directorio actual");
    add(slot(34),
        "Neues Verzeichnis eingeben:",
        "Enter new directory:",
        "Entrez le nouveau répertoire :",
        "Introduzca el nuevo directorio:");
    add(slot(35),
        "Bitte nur Ganzzahlen eingeben !",
        "Please enter whole numbers only!",
        "Veuillez n'entrer que des nombres entiers !",
        "¡Introduzca sólo números enteros!");
    // The trailing space here and the leading space of slot 37 are part of the texts and are
    // stored as written. These texts read as pieces that are joined with other text.
    add(slot(36), "Szene ", "Scene ", "Scène ", "Escena ");
    add(slot(37),
        " ist schon vorhanden! Soll sie überschrieben werden?",
        " already exists! Overwrite it?",
        " existe déjà ! Voulez-vous l'écraser ?",
        " ya existe! ¿Desea sobrescribirla?");
    add(slot(38),
        "Bitte den letzten Fader der Gruppe eingeben: ",
        "Please enter the last fader of the group: ",
        "Veuillez entrer le dernier fader du groupe : ",
        "Introduzca el último fader del grupo: ");
    add(slot(39),
        "Bitte entweder nur durch Kommata oder einen Strich getrennt !",
        "Please separate either by commas only or by one dash!",
        "Veuillez séparer soit uniquement par des virgules, soit par un tiret !",
        "¡Separe sólo con comas o con un guión!");
    add(slot(40),
        "Bitte erst die Szenen speichern!",
        "Please save the scenes first!",
        "Veuillez d'abord mémoriser les scènes !",
        "¡Guarde primero las escenas!");
    add(slot(41),
        "Alle Faderzuordnungen für Szenen löschen?",
        "Delete all fader assignments for scenes?",
        "Effacer toutes les affectations de faders des scènes ?",
        "¿Eliminar todas las asignaciones de faders de las escenas?");
    add(slot(42),
        "Nur Werte von 0-255 !",
        "Only values from 0-255!",
        "Uniquement des valeurs de 0 à 255 !",
        "¡Sólo valores de 0-255!");
    // Slots 43 and 51 carry the same words, but each number is its own position in TextSlots, so
    // both rows stay.
    add(slot(43), "Szenen-Nr.", "Scene no.", "N° de scène", "Nº de escena");
    add(slot(44),
        "Zu ändernde Scene (1-2500):",
        "Scene to change (1-2500):",
        "Scène à modifier (1-2500) :",
        "Escena a modificar (1-2500):");
    add(slot(45), "Überblenddauer", "Fade time", "Durée de transition", "Tiempo de transición");
    add(slot(46),
        "Überblenddauer in ms:",
        "Fade time in ms:",
        "Durée de transition en ms :",
        "Tiempo de transición en ms:");
    add(slot(47), "Szenendauer", "Hold time", "Durée de scène", "Duración de escena");
    add(slot(48),
        "Szenendauer in ms (ohne Überblendung):",
        "Hold time in ms (without fade):",
        "Durée de scène en ms (sans transition) :",
        "Duración de escena en ms (sin transición):");
    add(slot(49), "Szenenbezeichnung", "Scene name", "Nom de scène", "Nombre de escena");
    add(slot(50),
        "Bezeichnung für die Szene:",
        "Name of the scene:",
        "Nom de la scène :",
        "Nombre de la escena:");
    add(slot(51), "Szenen-Nr.", "Scene no.", "N° de scène", "Nº de escena");
    add(slot(52), "Szene (1-2500):", "Scene (1-2500):", "Scène (1-2500) :", "Escena (1-2500):");
    add(slot(53),
        "Programmfolge",
        "Program sequence",
        "Suite de programmes",
        "Secuencia de programa");
    add(slot(54),
        "Bitte Szenen durch ein Komma getrennt eingeben:",
        "Please enter the scenes separated by commas:",
        "Veuillez entrer les scènes séparées par une virgule :",
        "Introduzca las escenas separadas por comas:");
    add(slot(55), "Szenendauer", "Hold time", "Durée de scène", "Duración de escena");
    add(slot(56),
        "Bitte Szenendauer in Millisekunden eingeben:",
        "Please enter the hold time in milliseconds:",
        "Veuillez entrer la durée de scène en millisecondes :",
        "Introduzca la duración de escena en milisegundos:");
    add(slot(57),
        "Kanal invertieren (z.B.:1-5 oder 12,14,17)",
        "Invert channel (e.g.:1-5 or 12,14,17)",
        "Inverser canal (p.ex.:1-5 ou 12,14,17)",
        "Invertir canal (p.ej.:1-5 o 12,14,17)");
    add(slot(58),
        "Welcher Kanal soll invertiert werden?",
        "Which channel shall be inverted?",
        "Quel canal faut-il inverser ?",
        "¿Qué canal desea invertir?");
    add(slot(59), "Faderbezeichnung", "Fader name", "Nom du fader", "Nombre del fader");
    add(slot(60),
        "Funktion des Faders: ",
        "Function of the fader: ",
        "Fonction du fader : ",
        "Función del fader: ");
    add(slot(61),
        "Faderzuordnung setzen",
        "Set fader assignment",
        "Affectation des faders",
        "Asignar faders");
    add(slot(62),
        "Bitte den ersten Fader der Gruppe eingeben: ",
        "Please enter the first fader of the group: ",
        "Veuillez entrer le premier fader du groupe : ",
        "Introduzca el primer fader del grupo: ");
    add(slot(63),
        "Direkte Werteeingabe",
        "Direct value input",
        "Saisie directe de valeur",
        "Entrada directa de valor");
    add(slot(64),
        "Wert 0-255 eingeben: ",
        "Enter value 0-255: ",
        "Entrez une valeur 0-255 : ",
        "Introduzca un valor 0-255: ");
    add(slot(65),
        "Max. 20 Kanäle und höchster Kanal ist 510",
        "Max. 20 channels and highest channel is 510",
        "Max. 20 canaux et le canal le plus élevé est 510",
        "Máx. 20 canales y el canal más alto es 510");
    add(slot(66),
        "Gleiche Kanalzuweisung nicht möglich !",
        "The same channel assignment is not possible!",
        "Affectation identique des canaux impossible !",
        "¡No es posible la misma asignación de canal!");
    add(slot(67),
        "Nur jeweils eine Zahl eingeben !",
        "Enter only one number at a time!",
        "N'entrez qu'un seul nombre à la fois !",
        "¡Introduzca sólo un número cada vez!");
    add(slot(68),
        "Kanalzuordnung(z.B.:1-5 oder 12,14,17)",
        "Channel assignment(e.g.:1-5 or 12,14,17)",
        "Affectation des canaux(p.ex.:1-5 ou 12,14,17)",
        "Asignación de canales(p.ej.:1-5 o 12,14,17)");
    add(slot(69),
        "Bitte Kanäle eingeben:",
        "Please enter channels:",
        "Veuillez entrer les canaux :",
        "Introduzca los canales:");
    add(slot(70), "Gruppenname", "Group name", "Nom du groupe", "Nombre del grupo");
    add(slot(71),
        "Neuer Gruppenname:",
        "New group name:",
        "Nouveau nom du groupe :",
        "Nuevo nombre del grupo:");
    add(slot(72),
        "Faderzuordnung für die X-Richtung",
        "Fader assignment for the X direction",
        "Affectation du fader pour la direction X",
        "Asignación de fader para la dirección X");
    add(slot(73),
        "Welcher Kanal soll zugeordnet werden?",
        "Which channel shall be assigned?",
        "Quel canal faut-il affecter ?",
        "¿Qué canal desea asignar?");
    add(slot(74),
        "Faderzuordnung für die Y-Richtung",
        "Fader assignment for the Y direction",
        "Affectation du fader pour la direction Y",
        "Asignación de fader para la dirección Y");
    add(slot(75),
        "Welcher Kanal soll zugeordnet werden?",
        "Which channel shall be assigned?",
        "Quel canal faut-il affecter ?",
        "¿Qué canal desea asignar?");
    add(slot(76),
        "Sollen alle Szenen gelöscht werden?",
        "Delete all scenes?",
        "Voulez-vous effacer toutes les scènes ?",
        "¿Desea eliminar todas las escenas?");
    add(slot(77),
        "Sollen die markierten Szenen gelöscht werden?",
        "Delete the selected scenes?",
        "Voulez-vous effacer les scènes marquées ?",
        "¿Desea eliminar las escenas marcadas?");
    add(slot(78),
        "Nur Scenen-Nummern von 1-2500 !",
        "Only scene numbers from 1-2500!",
        "Uniquement des numéros de scène de 1 à 2500 !",
        "¡Sólo números de escena de 1-2500!");
    add(slot(79), "Überblendzeiten", "Fade times", "Durées de transition", "Tiempos de transición");
    add(slot(80),
        "Minimale Zeit(ms):",
        "Minimum time(ms):",
        "Durée minimale(ms) :",
        "Tiempo mínimo(ms):");
    // Only the German column here holds a word. The short literals in the other columns are stored
    // exactly as written and are not replaced by English, because add reacts only to the address
    // of kAsEnglish.
    add(slot(81), "ein", "", " ", "");
    add(slot(82),
        "Maximale Zeit(ms):",
        "Maximum time(ms):",
        "Durée maximale(ms) :",
        "Tiempo máximo(ms):");
    add(slot(83),
        "Funktionstastenbelegung",
        "Function key settings",
        "Tableau des touches de fonctions",
        "Asignación de teclas de función");
    add(slot(84),
        "Bitte geben Sie die Szenen-Nr. für ",
        "Please enter the scene number for ",
        "Veuillez entrer le numéro de scène pour ",
        "Introduzca el número de escena para ");
    add(slot(85),
        "Numerische Szenenwahl",
        "Numeric scene choice",
        "Choix numérique de scène",
        "Selección numérica de escena");
    add(slot(86), "Szenen-Nummer:", "Scene number:", "Numéro de scène :", "Número de escena:");
    add(slot(87), "Szene ", "Scene ", "Scène ", "Escena ");
    add(slot(88),
        " aus der Sequenz löschen?",
        " - delete it from the sequence?",
        " - l'effacer de la séquence ?",
        " - ¿eliminarla de la secuencia?");
    add(slot(89), "Aktuelle Szene: ", "Current Scene: ", "Scène actuelle: ", "Escena Actual: ");
    add(slot(90),
        "Überblendzeit: ",
        "Fade Time: ",
        "Durée de transition: ",
        "Duración Transición: ");
    add(slot(91), "Szenendauer: ", "Hold Time: ", "Durée de scène: ", "Duración Escena: ");
    add(slot(92), "Aktiver Fader: ", "Active Fader: ", "Fader actif: ", "Fader Activo: ");
    // Slots 93 to 100 pair Stop and Start captions for sequences A to D: the odd numbers stop and
    // the even numbers start. The character after & is the accelerator key, so each language picks
    // its own letter.
    add(slot(93), "Sequenz A &Stop", "Sequence A &Stop", "Séquence A &Arrêt", "Secuencia A &Parar");
    add(slot(94),
        "Sequenz A &Start",
        "Sequence A &Start",
        "Séquence A &Démarrage",
        "Secuencia A &Iniciar");
    add(slot(95), "Sequenz B &Stop", "Sequence B &Stop", "Séquence B &Arrêt", "Secuencia B &Parar");
    add(slot(96),
        "Sequenz B &Start",
        "Sequence B &Start",
        "Séquence B &Démarrage",
        "Secuencia B &Iniciar");
    add(slot(97), "Sequenz C &Stop", "Sequence C &Stop", "Séquence C &Arrêt", "Secuencia C &Parar");
    add(slot(98),
        "Sequenz C &Start",
        "Sequence C &Start",
        "Séquence C &Démarrage",
        "Secuencia C &Iniciar");
    add(slot(99), "Sequenz D &Stop", "Sequence D &Stop", "Séquence D &Arrêt", "Secuencia D &Parar");
    add(slot(100),
        "Sequenz D &Start",
        "Sequence D &Start",
        "Séquence D &Démarrage",
        "Secuencia D &Iniciar");
    // Slots 101 to 107 are file-dialog filters made of description and pattern pairs separated by
    // '|'. Only the descriptions are translated; the pattern parts are the same in every column.
    // Example: slot 102 holds two pairs, each a label followed by its *.ext pattern.
    add(slot(101),
        "Szene (*.sce)|*.sce",
        "Scene (*.sce)|*.sce",
        "Scène (*.sce)|*.sce",
        "Escena (*.sce)|*.sce");
    add(slot(102),
        "Corvela Szene (*.sce)|*.sce|Brevik Szene (*.sne)|*.sne",
        "Corvela Scene (*.sce)|*.sce|Brevik Scene (*.sne)|*.sne",
        "Corvela Szene (*.sce)|*.sce|Brevik Szene (*.sne)|*.sne",
        "Escena Corvela (*.sce)|*.sce|Escena Brevik (*.sne)|*.sne");
    add(slot(103),
        "Sequenz  (*.squ)|*.squ",
        "Sequence  (*.squ)|*.squ",
        "Sequenz  (*.squ)|*.squ",
        "Secuencia  (*.squ)|*.squ");
    add(slot(104), "Sequenz: ", "Sequence: ", "Séquence : ", "Secuencia: ");
    add(slot(105),
        "Corvela Sequenz (*.squ)|*.squ|Brevik Sequenz (*.seq)|*.seq",
        "Corvela Sequence (*.squ)|*.squ|Brevik Sequence (*.seq)|*.seq",
        "Corvela séquence (*.squ)|*.squ|Brevik séquence (*.seq)|*.seq",
        "Secuencia Corvela (*.squ)|*.squ|Secuencia Brevik (*.seq)|*.seq");
    add(slot(106),
        "Corvela Gruppendatei (*.gpf)|*.gpf",
        "Corvela group file (*.gpf)|*.gpf",
        "Corvela données de groupe (*.gpf)|*.gpf",
        "Fichero de grupo Corvela (*.gpf)|*.gpf");
    add(slot(107),
        "Corvela Gruppendatei (*.gpf)|*.gpf|Brevik Gruppendatei (*.grd)|*.grd",
        "Corvela group file (*.gpf)|*.gpf|Brevik group file (*.grd)|*.grd",
        "Corvela données de groupe (*.gpf)|*.gpf|Brevik données de groupe (*.grd)|*.grd",
        "Fichero de grupo Corvela (*.gpf)|*.gpf|Fichero de grupo Brevik (*.grd)|*.grd");
    add(slot(108),
        "Rechte Maustaste: Änderung der Überblendzeit",
        "Right mouse button: change the fade time",
        "Bouton droit de la souris : modifier la durée de transition",
        "Botón derecho del ratón: cambiar el tiempo de transición");
    add(slot(109),
        "Faderzugehörigkeit für Szene ",
        "Fader membership for scene ",
        "Faders de la scène ",
        "Faders de la escena ");
    add(slot(110),
        "Kanäle verschieben (z.B. 5-20)",
        "Move channels (e.g. 5-20)",
        "Déplacement des canaux (p.ex. 5-20)",
        "Mover canales (p.ej. 5-20)");
    add(slot(111),
        "Bitte die zu verschiebenden Kanäle eingeben: ",
        "Please enter the channels to move: ",
        "Veuillez entrer les canaux à déplacer : ",
        "Introduzca los canales a mover: ");
    add(slot(112),
        "Kanäle verschieben",
        "Move channels",
        "Déplacement des canaux",
        "Mover canales");
    add(slot(113),
        "Bitte den ersten neuen Kanal eingeben: ",
        "Please enter the first new channel: ",
        "Veuillez entrer le premier nouveau canal : ",
        "Introduzca el primer canal nuevo: ");
    add(slot(114),
        " ms entspricht ",
        " ms corresponds to ",
        " ms correspond à ",
        " ms corresponde a ");
    add(slot(115), " Beats/Minute", " beats/minute", " battements/minute", " golpes/minuto");
    // Slots 116 to 119 count down the remaining beats from four to one, and slot 120 follows as
    // the closing text.
    add(slot(116),
        "Noch vier Schläge . . .",
        "Four more beats . . .",
        "Encore quatre battements . . .",
        "Faltan cuatro golpes . . .");
    add(slot(117),
        "Noch drei Schläge . . .",
        "Three more beats . . .",
        "Encore trois battements . . .",
        "Faltan tres golpes . . .");
    add(slot(118),
        "Noch zwei Schläge . . .",
        "Two more beats . . .",
        "Encore deux battements . . .",
        "Faltan dos golpes . . .");
    add(slot(119),
        "Noch ein Schlag . . .",
        "One more beat . . .",
        "Encore un battement . . .",
        "Falta un golpe . . .");
    add(slot(120), "Danke!", "Thank you!", "Merci !", "¡Gracias!");
    add(slot(121),
        "Neue Funktion für diesen Kanal",
        "New function for this channel",
        "Nouvelle fonction pour ce canal",
        "Nueva función para este canal");
    add(slot(122),
        "Bibliothek aus aktuellen Faderfunktionen erstellen",
        "Create library from the current fader functions",
        "Création d'une bibliothèque à partir des fonctions actuelles des faders",
        "Crear librería con las funciones actuales de los faders");
    add(slot(123),
        "Bitte den Kanalbereich der neuen Bibliothek angeben (z.B. 5-11):",
        "Please enter the channel range of the new library (e.g. 5-11):",
        "Veuillez indiquer la plage de canaux de la nouvelle bibliothèque (p.ex. 5-11) :",
        "Indique el rango de canales de la nueva librería (p.ej. 5-11):");
    add(slot(124),
        "Neuer Bibliotheksname ",
        "New library name ",
        "Nom de la nouvelle bibliothèque ",
        "Nombre de la nueva librería ");
    add(slot(125),
        "Bibliothek (*.bib)|*.bib",
        "Library (*.bib)|*.bib",
        "Bibliothèque (*.bib)|*.bib",
        "Librería (*.bib)|*.bib");
    add(slot(126),
        "Alle Bibliotheken",
        "Delete all libraries",
        "Effacer toutes les bibliothèques",
        "Eliminar todas las librerías");
    add(slot(127),
        "Bitte den gewünschten Startkanal eingeben",
        "Please enter the desired start channel",
        "Veuillez entrer le canal de départ souhaité",
        "Introduzca el canal inicial deseado");
    // Stored with its leading space, like the other fragments that continue a sentence.
    add(slot(128),
        " aus dem RAM-Speicher entfernen ?",
        " from RAM ?",
        " de la RAM ?",
        " de la memoria RAM ?");
    add(slot(129), "Bibliotheken", "Libraries", "Bibliothèques", "Librerías");
    add(slot(130), "Bibliotheksname", "Library name", "Nom de bibliothèque", "Nombre de librería");
    add(slot(131), "Kanal: Funktion", "Channel: Function", "Canal: Fonction", "Canal: Función");
    // The space sits before the German word but after the word in the other languages, which
    // follows each language's word order.
    add(slot(132), " löschen", "Delete ", "Effacer ", "Eliminar ");
    add(slot(133),
        "Synchrongruppe ",
        "Synchronized group ",
        "Groupe de synchronisation ",
        "Grupo sincronizado ");
    add(slot(134), "Wert", "Value", "Valeur", "Valor");
    add(slot(135),
        "Makros (*.mkr) | *.mkr",
        "Macros (*.mkr) | *.mkr",
        "Macros (*.mkr) | *.mkr",
        "Macros (*.mkr) | *.mkr");
    add(slot(136),
        "Shift-Taste gedrückt halten, Mittelpunkt mit der Maus bestimmen und doppelt klicken...",
        "Hold the Shift key, set the center with the mouse and double-click...",
        "Maintenez la touche Maj enfoncée, définissez le centre avec la souris et double-cliquez...",
        "Mantenga pulsada la tecla Mayús, marque el centro con el ratón y haga doble clic...");
    add(slot(137),
        "Shift-Taste gedrückt halten, Erste Ecke mit der Maus bestimmen und doppelt klicken...",
        "Hold the Shift key, set the first corner with the mouse and double-click...",
        "Maintenez la touche Maj enfoncée, définissez le premier coin avec la souris et double-cliquez...",
        "Mantenga pulsada la tecla Mayús, marque la primera esquina con el ratón y haga doble clic...");
    add(slot(138),
        "Shift-Taste gedrückt halten, Startpunkt mit der Maus bestimmen und doppelt klicken...",
        "Hold the Shift key, set the start point with the mouse and double-click...",
        "Maintenez la touche Maj enfoncée, définissez le point de départ avec la souris et double-cliquez...",
        "Mantenga pulsada la tecla Mayús, marque el punto inicial con el ratón y haga doble clic...");
    add(slot(139),
        "Shift-Taste gedrückt halten, Radius mit der Maus bestimmen",
        "Hold the Shift key and set the radius with the mouse",
        "Maintenez la touche Maj enfoncée et définissez le rayon avec la souris",
        "Mantenga pulsada la tecla Mayús y marque el radio con el ratón");
    add(slot(140),
        "Shift-Taste gedrückt halten und den entgegengesetzten Punkt mit der Maus bestimmen",
        "Hold the Shift key and set the opposite point with the mouse",
        "Maintenez la touche Maj enfoncée et définissez le point opposé avec la souris",
        "Mantenga pulsada la tecla Mayús y marque el punto opuesto con el ratón");
    add(slot(141),
        "Shift-Taste gedrückt halten und den nächsten Punkt mit der Maus bestimmen",
        "Hold the Shift key and set the next point with the mouse",
        "Maintenez la touche Maj enfoncée et définissez le point suivant avec la souris",
        "Mantenga pulsada la tecla Mayús y marque el punto siguiente con el ratón");
    add(slot(142),
        "Schaltfunktion oder Tastfunktion für den Flash-Button (\"S\" oder \"T\")?",
        "Switch function or flash function for the flash button (\"S\" or \"F\")?",
        "Fonction commutateur ou fonction flash pour le bouton flash (\"C\" ou \"F\") ?",
        "¿Función de conmutador o función flash para el botón flash (\"C\" o \"F\")?");
    add(slot(143), " (z.B. 1+13+25)", " (e.g. 1+13+25)", " (p.ex. 1+13+25)", " (p.ej. 1+13+25)");
    add(slot(144), "Eingabefehler !", "Input error!", "Erreur de saisie !", "¡Error de entrada!");
    add(slot(145), "X-Kanal: ", "X-Channel: ", "Canal X : ", "Canal X: ");
    add(slot(146), "Y-Kanal: ", "Y-Channel: ", "Canal Y : ", "Canal Y: ");
    add(slot(147), "X-Wert: ", "X-Value: ", "Valeur X : ", "Valor X: ");
    add(slot(148), "Y-Wert: ", "Y-Value: ", "Valeur Y : ", "Valor Y: ");
    add(slot(149),
        "Gerät (*.grt)|*.grt",
        "Device (*.grt)|*.grt",
        "Appareil (*.grt)|*.grt",
        "Aparato (*.grt)|*.grt");
    add(slot(150),
        "Corvela Gerät (*.grt)|*.grt",
        "Corvela device (*.grt)|*.grt",
        "Corvela appareil (*.grt)|*.grt",
        "Corvela aparato (*.grt)|*.grt");
    add(slot(151),
        "Corvela Gerätegruppe (*.grg)|*.grg",
        "Corvela group of devices (*.grg)|*.grg",
        "Corvela groupe d'appareils (*.grg)|*.grg",
        "Corvela grupo de aparatos (*.grg)|*.grg");
    add(slot(152), "Neues Gerät", "New device", "Nouvel appareil", "Nuevo aparato");
    add(slot(153), "Name", "Name", "Nom", "Nombre");
    add(slot(154),
        "Sequenz löschen?",
        "Delete sequence?",
        "Effacer la séquence ?",
        "¿Eliminar secuencia?");
    add(slot(155),
        "Blackou&t aktiviert!",
        "Blackou&t activated!",
        "Blackou&t activé !",
        "¡Blackou&t activado!");
    add(slot(156), "Blackou&t", "Blackou&t", "Blackou&t", "Blackou&t");
    add(slot(157),
        "Bitte zuerst die zugehörigen Fader für die Szene markieren!",
        "Please mark the faders belonging to the scene first!",
        "Veuillez d'abord marquer les faders de la scène !",
        "¡Marque primero los faders de la escena!");
    // Only German and English carry their own words from here to slot 174. A French or Spanish
    // translation is added by putting the text in place of kAsEnglish in the matching column.
    add(slot(158), "Geräte-Icon laden", "Load device icon", kAsEnglish, kAsEnglish);
    add(slot(159), "Anzahl DMX-Kanäle", "Number of DMX channels", kAsEnglish, kAsEnglish);
    add(slot(160), "Start-Kanal", "Start channel", kAsEnglish, kAsEnglish);
    add(slot(161), "Rot", "Red", kAsEnglish, kAsEnglish);
    add(slot(162), "Grün", "Green", kAsEnglish, kAsEnglish);
    add(slot(163), "Blau", "Blue", kAsEnglish, kAsEnglish);
    add(slot(164), "Master", "Master", kAsEnglish, kAsEnglish);
    add(slot(165), "Effekt", "Effect", kAsEnglish, kAsEnglish);
    add(slot(166), "Kanal", "Channel", kAsEnglish, kAsEnglish);
    add(slot(167), "Gruppe ", "Group ", kAsEnglish, kAsEnglish);
    add(slot(168), "DMX-Kanäle", "DMX channels", kAsEnglish, kAsEnglish);
    add(slot(169), "Neues Passwort", "New password", kAsEnglish, kAsEnglish);
    add(slot(170),
        "Passwort eingeben (max. 10 Zeichen):",
        "Enter password (max. 10 characters):",
        kAsEnglish,
        kAsEnglish);
    add(slot(171), "Passwort löschen ?", "Delete password ?", kAsEnglish, kAsEnglish);
    add(slot(172), "Passwort gelöscht!", "Password deleted!", kAsEnglish, kAsEnglish);
    add(slot(173), "Programm schützen ?", "Protect program ?", kAsEnglish, kAsEnglish);
    add(slot(174), "Altes Passwort", "Old password", kAsEnglish, kAsEnglish);
    // Slots 228 to 231 hold dialog button captions and a dialog title. isTextSlot accepts them as
    // a range of their own, so the slot store must reach index 231.
    add(slot(228), "&Ja", "&Yes", "&Oui", "&Si");
    add(slot(229), "&Nein", "&No", "&Non", "&No");
    add(slot(230), "&Abbrechen", "&Cancel", "&Arrêt", "&Cancelar");
    add(slot(231), "Bestätigung", "Confirmation", "Confirmation", "Confirmación");
}

// The four "&Land" items and a few others keep their captions in every language and
// have no rows here (menu_layout.h marks them). The Spanish table leaves the four
// password items alone; French shows them in English.
void TableBuilder::frameMenu() {
    // Frame menu rows address the frame window by menu key. findAssignment compares whole targets,
    // so each key here must be spelled exactly as the item it names.
    add(menu("menuFile"), "&Datei", "&File", "&Fichier", "&Archivo");
    add(menu("menuSaveStartSettings"),
        "&Start-Einstellungen speichern",
        "&Save Start Settings",
        "Mémorisation des réglages &démarrage",
        "Guardar &Configuración");
    add(menu("menuSaveGroups"),
        "&Gruppen speichern",
        "Save &Groups",
        "Mémorisation de &groupes",
        "Guardar &Grupos");
    add(menu("menuLoadGroups"),
        "Gruppen &laden",
        "&Load Groups",
        "Chargement de &groupes",
        "&Abrir Grupos");
    add(menu("menuDataDirectory"),
        "&Aktuelles Verzeichnis",
        "&Default Directory",
        "&Répertoire actuel",
        "&Directorio por defecto");
    add(menu("menuSaveShow"), "Show s&ichern", "Save s&how", "Enregistrer le &spectacle", "Guardar es&pectáculo");
    add(menu("menuOpenShow"), "Show ö&ffnen", "&Open show", "&Ouvrir un spectacle", "Abrir espectác&ulo");
    add(menu("menuRecentShows"), "&Zuletzt geöffnete Shows", "&Recently opened shows", "Spectacles ré&cents",
        "Espectáculos &recientes");
    add(menu("menuQuit"), "Programm b&eenden", "&Quit Program", "Q&uitter", "&Salir");
    add(menu("menuLanguage"), "&Land", "&Nation", "&Pays", "&Idioma");
    add(menu("menuLibraries"), "&Bibliotheken", "&Libraries", "&Bibliothèques", "&Librerías");
    add(menu("menuLoadedLibraries"),
        "&Geladene Bibliotheken",
        "&Loaded Libraries",
        "Bibliothèques &existantes",
        "&Librerías cargadas");
    add(menu("menuCreateLibrary"),
        "Bibliothek &erstellen",
        "&Create Library",
        "C&réation bibliothèque",
        "&Crear Librería");
    add(menu("menuLoadLibrary"),
        "Bibliothek &laden",
        "L&oad Library",
        "&Chargement bibliothèque",
        "C&argar Librería");
    add(menu("menuEditLibrary"),
        "Bibliothek e&ditieren",
        "&Edit Library",
        "&Modifier bibliothèque",
        "&Editar Librería");
    add(menu("menuDeleteLibrary"),
        "Bibliothek lö&schen",
        "&Delete Library from RAM",
        "&Effacement d'une bibliothèque de la RAM",
        "E&liminar Librería de la memoria");
    add(menu("menuDeleteAllLibraries"),
        "&Alle Bibliotheken aus dem RAM löschen",
        "Delete &all Libraries from RAM",
        "Efface&ment de toutes les bibliothèques de la RAM",
        "Eliminar tod&as las Librerías de la memoria");
    add(menu("menuFixtureLibrary"),
        "Geräte&bibliothek...",
        "&Fixture library...",
        "&Bibliothèque d'appareils...",
        "&Biblioteca de aparatos...");
    // "mnuStart", "mnuStop" and later "MenuBO" do not follow the "menu..." spelling of the keys
    // around them. Keys are matched as written, so these keep their spelling.
    add(menu("mnuStart"), "DMX &Start", "DMX &Start", "&Démarrage DMX", "&Iniciar DMX");
    add(menu("mnuStop"), "DM&X Freeze", "DM&X Freeze", "Gel DM&X", "Stop DM&X");
    add(menu("menuMoveChannels"),
        "Kanäle &verschieben",
        "&Move Channels",
        "Dé&placement des canaux",
        "&Mover Canales");
    add(menu("menuCopyChannels"),
        "Kanäle &kopieren",
        "&Copy Channels",
        "&Copie des canaux",
        "&Copiar Canales");
    add(menu("menuPrograms"), "&Programme", "&Program", "&Programmes", "&Programa");
    add(menu("menuCreateScene"),
        "&Szenen erstellen",
        "&Create Scene",
        "Création &scène",
        "&Crear Escena");
    add(menu("menuRecallScene"),
        "S&zenen abrufen",
        "Call &Scene",
        "Appel s&cène",
        "Cargar &Escena");
    add(menu("menuSaveScenes"),
        "Szenen s&peichern",
        "Sa&ve Scenes",
        "M&émorisation de scènes",
        "&Guardar Escenas");
    add(menu("menuLoadScenes"),
        "Szenen la&den",
        "&Load Scenes",
        "Ch&argement de scènes",
        "&Cargar Escenas");
    add(menu("menuAddScenes"),
        "Szenen &hinzuladen",
        "Load additional Scenes",
        "A&ddition de scènes",
        "Cargar escenas adicionales");
    add(menu("menuCreateSequence"),
        "Seque&nz erstellen",
        "C&reate Sequence",
        "Création séque&nce",
        "C&rear Secuencia");
    add(menu("menuSaveSequence"),
        "S&equenz speichern",
        "Save S&equence",
        "Mém&orisation de séquence",
        "Guardar S&ecuencia");
    add(menu("menuSaveSequenceA"),
        "Sequenztabelle &a",
        "Sequence table &a",
        "Tableau de séquence &a",
        "Tabla de Secuencia &A");
    add(menu("menuSaveSequenceB"),
        "Sequenztabelle &b",
        "Sequence table &b",
        "Tableau de séquence &b",
        "Tabla de Secuencia &B");
    add(menu("menuSaveSequenceC"),
        "Sequenztabelle &c",
        "Sequence table &c",
        "Tableau de séquence &c",
        "Tabla de Secuencia &C");
    add(menu("menuSaveSequenceD"),
        "Sequenztabelle &d",
        "Sequence table &d",
        "Tableau de séquence &d",
        "Tabla de Secuencia &D");
    add(menu("menuLoadSequence"),
        "Se&quenz laden",
        "Load Seq&uence",
        "Chargement de sé&quence",
        "Cargar sec&uencia");
    add(menu("menuLoadSequenceA"),
        "Nach Sequenztabelle &a",
        "To sequence table &a",
        "Pour le tableau de séquence &a",
        "a Tabla de Secuencia &A");
    add(menu("menuLoadSequenceB"),
        "Nach Sequenztabelle &b",
        "To sequence table &b",
        "Pour le tableau de séquence &b",
        "a Tabla de Secuencia &B");
    add(menu("menuLoadSequenceC"),
        "Nach Sequenztabelle &c",
        "To sequence table &c",
        "Pour le tableau de séquence &c",
        "a Tabla de Secuencia &C");
    add(menu("menuLoadSequenceD"),
        "Nach Sequenztabelle &d",
        "To sequence table &d",
        "Pour le tableau de séquence &d",
        "a Tabla de Secuencia &D");
    add(menu("menuMacros"), "&Makros", "&Macros", "&Macros", "&Macros");
    add(menu("menuAutomaticOn"),
        "Automatik e&in",
        "Automatic O&n",
        "Automatique dé&marrage",
        "O&n Automático");
    add(menu("menuAutomaticOff"),
        "Automatik a&us",
        "Automatic &Off",
        "Automatique a&rrêt",
        "Off A&utomático");
    add(menu("menuAutostartSequenceA"),
        "Sequenz-A Autosta&rt",
        "Sequence A Autosta&rt",
        "Déma&rrage automatique de séquence A",
        "Automatico iniciar de Secuencia A");
    add(menu("menuOptions"), "&Optionen", "&Options", "&Options", "&Opciones");
    // The French column spells out the English text here instead of passing kAsEnglish. The stored
    // result is the same either way.
    add(menu("menuPassword"), "&Passwort", "&Password", "&Password", kUntouched);
    add(menu("menuProtectProgram"),
        "Programm schüt&zen",
        "Protect program &by password",
        "Protect program &by password",
        kUntouched);
    add(menu("menuNewPassword"), "&Neues Passwort", "&New password", "&New password", kUntouched);
    add(menu("menuDeletePassword"),
        "Passwort &löschen",
        "&Delete password",
        "&Delete password",
        kUntouched);
    add(menu("menuSceneChange"),
        "&Szenenwechsel",
        "Changing &Scenes",
        "Changement de &scène",
        "Cambiar E&scenas");
    add(menu("menuSceneChangeAutomatic"),
        "&Automatisch",
        "&Automatic",
        "&Automatique",
        "&Automatico");
    add(menu("menuSceneChangeConfirmed"),
        "Mit &Bestätigung",
        "&With Confirmation",
        "Avec &confirmation",
        "&Con Confirmación");
    add(menu("menuZoomIn"), "Form Zoom &+", "Form Zoom &+", "Zoom &+", "Zoom &+");
    add(menu("menuZoomOut"), "Form Zoom &-", "Form Zoom &-", "Zoom &-", "Zoom &-");
    add(menu("menuFont"), "Schrift&art", "&Font Type", "&Police", "Tipo &Letra");
    add(menu("menuBackgroundColor"),
        "Hintergrund-&Farben",
        "Background &Colors",
        "&Couleur fond",
        "Color de Fo&ndo");
    add(menu("menuFrameBackgroundColor"),
        "Hintergrundfarbe &Hauptfenster",
        "Background Color &Main Window",
        "Couleur fond de la &fenêtre principal",
        "Color de Fondo de Ventana &Principal");
    add(menu("menuNetworkOutput"), "&Netzwerkausgabe", "&Network output", "Sortie &réseau", "Salida de &red");
    add(menu("menuControlSurfaces"), "MIDI/&OSC", "MIDI/&OSC", "MIDI/&OSC", "MIDI/&OSC");
    add(menu("menuLearn"), "MIDI l&ernen", "MIDI &learn", "Apprendre MI&DI", "&Aprender MIDI");
    add(menu("menuDevice"), "&Gerät", "Dev&ice", "&Appareil", "&Aparato");
    add(menu("menuNewDevice"), "&Neues Gerät", "&New device", "&Nouvel appareil", "&Nuevo aparato");
    add(menu("menuSaveDevice"),
        "Gerät &speichern",
        "&Save device",
        "&Mémoriser appareil",
        "&Memorizar aparato");
    add(menu("menuLoadDevice"),
        "Gerät &laden",
        "&Load device",
        "&Charger appareil",
        "&Cargar aparato ");
    add(menu("menuLoadDeviceGroup"),
        "&Gerätegruppe laden",
        "Load &group of devices",
        "Charger &Groupe d'appareils",
        "Cargar &grupo de aparatos ");
    // Repeats the texts of menuFixtureLibrary under a second key, so a change of wording belongs
    // in both rows.
    add(menu("menuFixtureLibraryDevices"),
        "Geräte&bibliothek...",
        "&Fixture library...",
        "&Bibliothèque d'appareils...",
        "&Biblioteca de aparatos...");
    add(menu("menuWindow"), "&Fenster", "&Window", "&Fenêtre", "Ve&ntana");
    add(menu("menuCascade"), "Über&lappend", "&Cascade", "&à cheval", "&Cascada");
    add(menu("menuTileSideBySide"),
        "&Nebeneinander",
        "Tile &Horizontally",
        "&Côte à côte",
        "Mosaico &Horizontal");
    add(menu("menuTileStacked"),
        "&Untereinander",
        "Tile &Vertically",
        "&L'une en dessous de l'autre",
        "Mosaico &Vertical");
    add(menu("menuMinimizeAll"), "&Minimieren", "M&inimize", "&Minimiser", "M&inimizar");
    add(menu("menuShowConsole"),
        "&Hauptpult",
        "&Main Mixer",
        "&Pupitre principal",
        "&Mezclador Principal");
    add(menu("menuShowTrackball"),
        "&Trackballfenster",
        "&Trackball Window",
        "&Fenêtre trackball",
        "Ventana &Joystick");
    add(menu("menuShowSceneDesk"), "&Szenenpult", "&Scene Desk", "&Pupitre scènes", "E&scenas");
    add(menu("menuShowSequenceA"),
        "Sequenztabelle &a",
        "Sequence table &a",
        "Tableau de séquence &a",
        "Tabla de Secuencia &A");
    add(menu("menuShowSequenceB"),
        "Sequenztabelle &b",
        "Sequence table &b",
        "Tableau de séquence &b",
        "Tabla de Secuencia &B");
    add(menu("menuShowSequenceC"),
        "Sequenztabelle &c",
        "Sequence table &c",
        "Tableau de séquence &c",
        "Tabla de Secuencia &C");
    add(menu("menuShowSequenceD"),
        "Sequenztabelle &d",
        "Sequence table &d",
        "Tableau de séquence &d",
        "Tabla de Secuencia &D");
    add(menu("menuShowSyncGroups"),
        "Synchrongruppen",
        "Synchronized &groups",
        "Groupes des &synchronisations",
        "&Grupos sincronizados");
    add(menu("menuShowFunctionKeys"),
        "Funktionstastenbelegung",
        "&Function key settings",
        "Tableau des touches de fonctions",
        "Panel de control de la teclas ");
    add(menu("menuSound"),
        "Musi&ksteuerung",
        "Sound Control",
        "Commande par la musique",
        "Control de sonido");
    add(menu("menuSoundControl"),
        "Musiksteuerung per &Soundkarte",
        "Sound Control via &sound card",
        "Commande par la carte-son",
        "Control por tarjeta &sonido");
    add(menu("menuManualBeat"),
        "Manueller &Beat",
        "Manual &Beat",
        "Mesure manuelle",
        "Medición Manual");
    add(menu("menuHelp"), "&Hilfe", "&Help", "&Aide", "A&yuda");
    add(menu("menuManual"), "&Anleitung", "&Manual", "&Notice d'utilisation", "&Manual");
    add(menu("MenuBO"), "Blackou&t", "Blackou&t", "Blackou&t", "Blackou&t");
}

// Fills panels 1 to 5 of the frame's status bar. There is no row for panel 0, so it keeps whatever
// text it already holds.
void TableBuilder::frameStatusPanels() {
    add(framePanel(1),
        "Aktuelle Szene: ",
        "Current Scene: ",
        "Scène actuelle: ",
        "Escena Actual: ");
    add(framePanel(2),
        "Überblendzeit: ",
        "Fade Time: ",
        "Durée de transition",
        "Duración Transición: ");
    add(framePanel(3), "Szenendauer:", "Hold Time: ", "Durée de scène", "Duración Escena: ");
    add(framePanel(4), "Aktueller Fader: ", "Current Fader:", "Fader actuel", "Fader Actual:");
    add(framePanel(5),
        "Aktive Sequenzen: ",
        "Active Sequences: ",
        "Séquence en cours: ",
        "Secuencia Actual: ");
}

// Every target here belongs to the frame window: the manual-beat panel, the four sequence check
// boxes and the device-save box.
void TableBuilder::frameControls() {
    // Manual-beat panel.
    add(control(kFrame, "MBeatLabel"),
        "Bitte den gewünschten Takt mit der Leertaste simulieren (vier Schläge)",
        "Please simulate the desired beat with the space bar (four beats)",
        "Veuillez simuler la mesure souhaitée avec la barre d'espace (quatre battements)",
        "Simule el ritmo deseado con la barra espaciadora (cuatro golpes)");
    add(control(kFrame, "Button3"), "&Start", "&Start", "&Démarrage", "&Iniciar");
    add(control(kFrame, "Button4"), "Sto&p", "Sto&p", "&Arrêt", "&Parar");
    add(control(kFrame, "Button5"),
        "Beat been&den",
        "&End beat",
        "&Terminer la mesure",
        "&Terminar medición");
    // Adds the same four rows that soundControl adds for its own window, so a change inside
    // sequenceCheckBoxes reaches both windows.
    sequenceCheckBoxes(kFrame);
    // Device-save box.
    add(control(kFrame, "saveSingleDevice"),
        "Einzelgerät speichern",
        "Save single device",
        "Mémoriser un appareil",
        "Memorizar un aparato");
    add(control(kFrame, "saveAllDevices"),
        "Alle Geräte speichern",
        "Save all devices",
        "Mémoriser tous les appareils",
        "Memorizar todos los aparatos");
}

// Keys chk_s1 to chk_s4 stand for sequences A to D in order. Each call adds four rows for the
// window it is given.
void TableBuilder::sequenceCheckBoxes(const char* window) {
    add(control(window, "chk_s1"), "Sequenz A", "Sequence A", "Séquence A", "Secuencia A");
    add(control(window, "chk_s2"), "Sequenz B", "Sequence B", "Séquence B", "Secuencia B");
    add(control(window, "chk_s3"), "Sequenz C", "Sequence C", "Séquence C", "Secuencia C");
    add(control(window, "chk_s4"), "Sequenz D", "Sequence D", "Séquence D", "Secuencia D");
}

// The console window's caption and four of its controls. Keys such as Button14 and Button1 are
// matched exactly as written.
void TableBuilder::mainConsole() {
    add(caption(kConsole),
        "Velmora USB-DMX-Steuerung",
        "Velmora USB-DMX-Control",
        "Velmora commande USB-DMX",
        "Velmora control USB-DMX");
    add(control(kConsole, "automaticOnButton"),
        "&Automatik ein",
        "&Automatic On",
        "&Automatique démarrage",
        "&On Automático");
    add(control(kConsole, "automaticOffButton"),
        "Automatik a&us",
        "Automatic O&ff",
        "Automatique a&rrêt",
        "Off A&utomático");
    add(control(kConsole, "Button14"),
        "Kanal &invertieren",
        "&Invert Channel",
        "&Inverser canal",
        "&Invertir Canal");
    add(control(kConsole, "Button1"),
        "Szene &erstellen",
        "&Create Scene",
        "Création &scène",
        "&Crear Escena");
}

// Ten windows, grp1 to grp10, each get the same nine menu items, which makes 90 rows. Example:
// group 3 gives the window name "grp3".
void TableBuilder::groupWindows() {
    for (int group = 1; group <= 10; ++group) {
        // Built again on each pass, so group 10 gives "grp10", not "grp1" followed by "0".
        const std::string windowName = "grp" + std::to_string(group);
        const char* window = windowName.c_str();
        add(control(window, "menuGroupName"),
            "&Gruppenname",
            "&Group name",
            "&Nom du groupe",
            "&Nombre del grupo");
        add(control(window, "menuChannelAssignment"),
            "&Kanalzuordnungen",
            "&Channel assignment",
            "Affectation &des canaux",
            "Asi&gnación de canales");
        add(control(window, "menuTrackballAssignment"),
            "&Trackballzuordnung",
            "&Trackball assignment",
            "Affectation du &trackball",
            "Asignación del &joystick");
        add(control(window, "menuBackgroundColor"),
            "Hintergrund&farbe",
            "Background c&olor",
            "&Couleur fond",
            "&Color de fondo");
        add(control(window, "menuTrackballAreaVisible"),
            "Trackball Area &sichtbar",
            "Trackball area &visible",
            "Zone trackball &visible",
            "Área joystick &visible");
        add(control(window, "menuSceneFaderAssignment"),
            "F&aderzuordnung-Szene",
            "Scene f&ader assignment",
            "Affectation des &faders - scène",
            "Asignación de &faders - escena");
        add(control(window, "menuAssignAllFaders"),
            "A&lle Fader zuordnen",
            "Assign a&ll faders",
            "Affecter tous &les faders",
            "Asignar &todos los faders");
        add(control(window, "menuClearAssignments"),
            "&Zuordnungen aufheben",
            "Clear assign&ments",
            "Ann&uler les affectations",
            "An&ular asignaciones");
        add(control(window, "menuCreateScene"),
            "Szene &erstellen",
            "Create &Scene",
            "Création &scène",
            "Crear &Escena");
    }
}

// The scene desk's caption, its fade-time label and hint, and three option controls.
void TableBuilder::sceneDesk() {
    add(caption(kSceneDesk), "Szenen", "Scenes", "Scènes", "Escenas");
    add(control(kSceneDesk, "fadeTimeLabel"),
        "Überblendzeit",
        "Fade time",
        "Durée de transition",
        "Tiempo de transición");
    // Shares the window and key of the label row above and differs only in kind. Its words are the
    // same as slot 108.
    add(hint(kSceneDesk, "fadeTimeLabel"),
        "Rechte Maustaste: Änderung der Überblendzeit",
        "Right mouse button: change the fade time",
        "Bouton droit de la souris : modifier la durée de transition",
        "Botón derecho del ratón: cambiar el tiempo de transición");
    add(control(kSceneDesk, "individualFadeTime"),
        "Individuelle Überblendzeit",
        "Individual fade time",
        "Durée de transition individuelle",
        "Tiempo de transición individual");
    add(control(kSceneDesk, "generalFadeTime"),
        "Generelle Überblendzeit",
        "General fade time",
        "Durée de transition générale",
        "Tiempo de transición general");
    add(control(kSceneDesk, "showFaderMembership"),
        "Faderzugehörigkeit zeigen",
        "Show fader membership",
        "Afficher les faders de la scène",
        "Mostrar los faders de la escena");
}

// The trackball window's assignment menu item and its status panels 0 to 3.
void TableBuilder::trackballWindow() {
    add(control(kTrackball, "menuTrackballFaderAssignment"),
        "&Faderzuordnung für den Trackball",
        "&Fader assignment for the trackball",
        "&Affectation des faders du trackball",
        "&Asignación de faders del joystick");
    // The Spanish table leaves these panels in the previous language.
    add(panel(kTrackball, 0), "X-Kanal", "X-Channel", "Canal X", kUntouched);
    add(panel(kTrackball, 1), "Y-Kanal", "Y-Channel", "Canal Y", kUntouched);
    add(panel(kTrackball, 2), "X-Wert", "X-Value", "Valeur X", kUntouched);
    add(panel(kTrackball, 3), "Y-Wert", "Y-Value", "Valeur Y", kUntouched);
}

// Only the caption of the fader-membership window is set here.
void TableBuilder::faderMembershipList() {
    add(caption(kFaderMembership),
        "Faderzugehörigkeit",
        "Fader membership",
        "Faders de la scène",
        "Faders de la escena");
}

// Each of the four windows gets eight rows: its caption, the start button, five header cells and
// the check box. That makes 32 rows in all.
void TableBuilder::sequenceTables() {
    const std::array<const char*, 4> windows{kSequenceA, kSequenceB, kSequenceC, kSequenceD};
    for (std::size_t table = 0; table < windows.size(); ++table) {
        const char* window = windows[table];
        // 'A' plus the table index: table 0 gives "A" and table 3 gives "D".
        const std::string letter(1, static_cast<char>('A' + table));
        // The joined strings are temporaries that live until add returns, and add copies them
        // before that.
        add(caption(window),
            ("Sequenztabelle " + letter).c_str(),
            ("Sequence table " + letter).c_str(),
            ("Tableau de séquence " + letter).c_str(),
            ("Tabla de Secuencia " + letter).c_str());
        add(control(window, "startStopButton"),
            ("Sequenz " + letter + " &Start").c_str(),
            ("Sequence " + letter + " &Start").c_str(),
            ("Séquence " + letter + " &Démarrage").c_str(),
            ("Secuencia " + letter + " &Iniciar").c_str());
        // The two trailing spaces in each header text are stored exactly as written, just like the
        // other texts.
        add(header(window, 0), "Lfd. Nummer  ", "Step No.  ", "N° d'ordre  ", "Nº de orden  ");
        add(header(window, 1), "Szenennummer  ", "Scene No.  ", "N° de scène  ", "Nº de escena  ");
        add(header(window, 2),
            "Szenenbezeichnung  ",
            "Scene name  ",
            "Nom de scène  ",
            "Nombre de escena  ");
        add(header(window, 3),
            "Überblendzeit  ",
            "Fade time  ",
            "Durée de transition  ",
            "Tiempo de transición  ");
        add(header(window, 4),
            "Szenendauer  ",
            "Hold time  ",
            "Durée de scène  ",
            "Duración de escena  ");
        add(control(window, "startWithFirstStep"),
            "Start mit Lfd. Nummer 1",
            "Start with step no. 1",
            "Démarrage avec le n° d'ordre 1",
            "Iniciar con el nº de orden 1");
    }
}

// The sound-control window's caption, its four sequence check boxes (through sequenceCheckBoxes)
// and its labels and options.
void TableBuilder::soundControl() {
    add(caption(kSoundControl),
        "Musiksteuerung per Soundkarte",
        "Sound control via sound card",
        "Commande par la carte-son",
        "Control por tarjeta de sonido");
    add(control(kSoundControl, "Auto"),
        "Auto-Schwellwert",
        "Auto threshold",
        "Seuil automatique",
        "Umbral automático");
    // Adds the same four check-box rows that the frame got, this time addressed to the
    // sound-control window.
    sequenceCheckBoxes(kSoundControl);
    add(control(kSoundControl, "Label1"),
        "Maximale Schläge/Minute",
        "Maximum beats/minute",
        "Battements/minute maximum",
        "Máximo de golpes/minuto");
    add(control(kSoundControl, "centerFrequencyLabel"),
        "Mitten-Frequenz",
        "Center frequency",
        "Fréquence centrale",
        "Frecuencia central");
    add(control(kSoundControl, "amplitudeFactorLabel"),
        "Amplituden-Faktor",
        "Amplitude factor",
        "Facteur d'amplitude",
        "Factor de amplitud");
    add(control(kSoundControl, "channelListLabel"),
        "DMX-Kanäle",
        "DMX channels",
        "Canaux DMX",
        "Canales DMX");
    add(control(kSoundControl, "channelListExampleLabel"),
        "(z.B. 4,9,12)",
        "(e.g. 4,9,12)",
        "(p.ex. 4,9,12)",
        "(p.ej. 4,9,12)");
    add(control(kSoundControl, "CheckBox1"),
        "ohne Überblendung",
        "without fade",
        "sans transition",
        "sin transición");
    add(control(kSoundControl, "macrosLabel"),
        "Makros ein/aus",
        "Macros on/off",
        "Macros marche/arrêt",
        "Macros on/off");
}

// The synchronized-groups window's caption and four menu items.
void TableBuilder::synchronousGroups() {
    add(caption(kSyncGroups),
        "Synchrongruppen",
        "Synchronized groups",
        "Groupes des synchronisations",
        "Grupos sincronizados");
    add(control(kSyncGroups, "menuNewSyncGroup"),
        "&Neue Synchrongruppe",
        "&New synchronized group",
        "&Nouveau groupe de synchronisation",
        "&Nuevo grupo sincronizado");
    add(control(kSyncGroups, "menuArrangeSyncGroups"),
        "Synchrongruppen nebeneinander &anordnen",
        "&Arrange synchronized groups side by side",
        "&Disposer les groupes côte à côte",
        "&Ordenar los grupos uno al lado del otro");
    add(control(kSyncGroups, "menuSaveSyncGroups"),
        "Sychrongruppen &speichern",
        "&Save synchronized groups",
        "&Mémoriser les groupes de synchronisation",
        "&Guardar grupos sincronizados");
    add(control(kSyncGroups, "menuLoadSyncGroups"),
        "Sychrongruppen &laden",
        "&Load synchronized groups",
        "&Charger les groupes de synchronisation",
        "&Cargar grupos sincronizados");
}

// This window's two delete items repeat the texts of the frame menu's items with the same keys.
// Because the window differs, they are separate targets.
void TableBuilder::loadedLibraries() {
    add(caption(kLoadedLibraries),
        "Geladene Bibliotheken",
        "Loaded Libraries",
        "Bibliothèques existantes",
        "Librerías cargadas");
    add(control(kLoadedLibraries, "menuDeleteLibrary"),
        "Bibliothek lö&schen",
        "&Delete Library from RAM",
        "&Effacement d'une bibliothèque de la RAM",
        "E&liminar Librería de la memoria");
    add(control(kLoadedLibraries, "menuDeleteAllLibraries"),
        "&Alle Bibliotheken aus dem RAM löschen",
        "Delete &all Libraries from RAM",
        "Efface&ment de toutes les bibliothèques de la RAM",
        "Eliminar tod&as las Librerías de la memoria");
    add(control(kLoadedLibraries, "menuEditValues"),
        "&Werte editieren",
        "&Edit values",
        "&Modifier les valeurs",
        "&Editar valores");
}

// The macro editor's caption, buttons, labels, figure choices, eight macro slots and four menu
// items.
void TableBuilder::macroEditor() {
    add(caption(kMacros), "Makro-Editor", "Macro editor", "Éditeur de macros", "Editor de macros");
    add(control(kMacros, "startButton"), "Start", "Start", "Démarrage", "Iniciar");
    add(control(kMacros, "stopButton"), "Stop", "Stop", "Arrêt", "Parar");
    add(control(kMacros, "applyButton"), "Anwenden", "Apply", "Appliquer", "Aplicar");
    add(control(kMacros, "refreshButton"), "Aktualisieren", "Refresh", "Actualiser", "Actualizar");
    add(control(kMacros, "stepsLabel"), "Schritte", "Steps", "Pas", "Pasos");
    add(control(kMacros, "xFactorLabel"), "X-Faktor", "X-Factor", "Facteur X", "Factor X");
    add(control(kMacros, "yFactorLabel"), "Y-Faktor", "Y-Factor", "Facteur Y", "Factor Y");
    add(control(kMacros, "panChannelLabel"),
        "PAN- Kanal",
        "PAN- Channel",
        "Canal PAN",
        "Canal PAN");
    add(control(kMacros, "tiltChannelLabel"),
        "TILT- Kanal",
        "TILT- Channel",
        "Canal TILT",
        "Canal TILT");
    add(control(kMacros, "xScaleLabel"), "X-Skalierung", "X-Scaling", "Échelle X", "Escala X");
    add(control(kMacros, "yScaleLabel"), "Y-Skalierung", "Y-Scaling", "Échelle Y", "Escala Y");
    add(control(kMacros, "macroTypeLabel"),
        "Makrotyp",
        "Macro type",
        "Type de macro",
        "Tipo de macro");
    add(control(kMacros, "macroNumberLabel"),
        "Makro-Nr.",
        "Macro no.",
        "N° de macro",
        "Nº de macro");
    add(control(kMacros, "stepWidthLabel"),
        "Schrittweite",
        "Step width",
        "Largeur de pas",
        "Tamaño de paso");
    add(control(kMacros, "menuHintLabel"),
        "Rechte Maustaste=Menü",
        "Right mouse button=Menu",
        "Bouton droit de la souris=Menu",
        "Botón derecho del ratón=Menú");
    add(control(kMacros, "circleRadio"), "Kreis", "Circle", "Cercle", "Círculo");
    add(control(kMacros, "rectangleRadio"), "Rechteck", "Rectangle", "Rectangle", "Rectángulo");
    add(control(kMacros, "eightRadio"), "Acht", "Eight", "Huit", "Ocho");
    add(control(kMacros, "spiralRadio"), "Spirale", "Spiral", "Spirale", "Espiral");
    add(control(kMacros, "freeHandRadio"), "Frei Hand", "Free hand", "Main levée", "Mano alzada");
    // Eight radio buttons with numbered keys. Example: slotNumber 5 gives the key "macro5Radio",
    // the German text "Makro 5" and "Macro 5" in the other three columns.
    for (int slotNumber = 1; slotNumber <= 8; ++slotNumber) {
        const std::string number = std::to_string(slotNumber);
        const std::string key = "macro" + number + "Radio";
        add(control(kMacros, key.c_str()),
            ("Makro " + number).c_str(),
            ("Macro " + number).c_str(),
            ("Macro " + number).c_str(),
            ("Macro " + number).c_str());
    }
    add(control(kMacros, "menuNewMacro"),
        "&Neues Makro",
        "&New macro",
        "&Nouvelle macro",
        "&Nueva macro");
    add(control(kMacros, "menuLoadMacro"),
        "Makro &laden",
        "&Load macro",
        "&Charger macro",
        "&Cargar macro");
    add(control(kMacros, "menuSaveMacro"),
        "Makro &speichern",
        "&Save macro",
        "&Mémoriser macro",
        "&Guardar macro");
    add(control(kMacros, "menuDeleteMacro"),
        "Makro lös&chen",
        "&Delete macro",
        "&Effacer macro",
        "&Eliminar macro");
}

// Keys "alle" and "keine" are matched exactly as written.
void TableBuilder::groupSelection() {
    add(control(kGroupSelection, "alle"),
        "&Alle auswählen",
        "Select &all",
        "Sélectionner &tout",
        "Seleccionar &todos");
    add(control(kGroupSelection, "keine"),
        "&Keine auswählen",
        "Select &none",
        "Sélectionner &aucun",
        "Seleccionar &ninguno");
}

// The function-key window's caption, six header columns from 0 to 5, a button with its hint, and
// five menu items.
void TableBuilder::functionKeyTable() {
    add(caption(kFunctionKeys),
        "Funktionstastenbelegung",
        "Function key settings",
        "Tableau des touches de fonctions",
        "Asignación de teclas de función");
    add(header(kFunctionKeys, 0),
        " Funktionstaste  ",
        " Function key  ",
        " Touche de fonction  ",
        " Tecla de función  ");
    add(header(kFunctionKeys, 1), " Ebene  ", " Level  ", " Niveau  ", " Nivel  ");
    add(header(kFunctionKeys, 2), " Szene  ", " Scene  ", " Scène  ", " Escena  ");
    add(header(kFunctionKeys, 3), " Sequenz  ", " Sequence  ", " Séquence  ", " Secuencia  ");
    add(header(kFunctionKeys, 4), " Name ", " Name ", " Nom ", " Nombre ");
    add(header(kFunctionKeys, 5), " Datei ", " File ", " Fichier ", " Archivo ");
    add(control(kFunctionKeys, "insertSequencesButton"),
        "Sequenzen einfügen",
        "Insert sequences",
        "Insérer des séquences",
        "Insertar secuencias");
    // A hint row on the same key as the button row above, told apart from it by its kind.
    add(hint(kFunctionKeys, "insertSequencesButton"),
        "Datei per Maus in die Tabelle ziehen",
        "Drag a file into the table with the mouse",
        "Faites glisser un fichier dans le tableau avec la souris",
        "Arrastre un archivo a la tabla con el ratón");
    add(control(kFunctionKeys, "menuAddSequences"),
        "Sequenzen hinzufügen",
        "Add sequences",
        "Ajouter des séquences",
        "Añadir secuencias");
    add(control(kFunctionKeys, "menuAddScenes"),
        "Szenen hinzufügen",
        "Add scenes",
        "Ajouter des scènes",
        "Añadir escenas");
    add(control(kFunctionKeys, "menuLoadTable"),
        "Funktionstabelle laden",
        "Load function table",
        "Charger le tableau des fonctions",
        "Cargar tabla de funciones");
    add(control(kFunctionKeys, "menuSaveTable"),
        "Funktionstabelle speichern",
        "Save function table",
        "Mémoriser le tableau des fonctions",
        "Guardar tabla de funciones");
    add(control(kFunctionKeys, "menuPrintTable"),
        "Funktionstabelle drucken",
        "Print function table",
        "Imprimer le tableau des fonctions",
        "Imprimir tabla de funciones");
    add(control(kFunctionKeys, "menuClearTable"),
        "Funktionstabelle lösche&n",
        "Clear functio&n table",
        "Effacer le tableau des fonctio&ns",
        "Borrar tabla de funcio&nes");
}

// French and Spanish show the English texts of the stage plan, the LED-PAR desk
// and the password prompt.
void TableBuilder::stagePlan() {
    // Rows for the stage-plan window; these, along with the LED-PAR and password sections, give
    // French and Spanish the English texts.
    add(control(kStage, "menuNewDevice"), "&Neues Gerät", "&New device", kAsEnglish, kAsEnglish);
    add(control(kStage, "menuArrangeDevices"),
        "Geräte &automatisch anordnen",
        "&Arrange devices automatically",
        kAsEnglish,
        kAsEnglish);
    add(control(kStage, "menuDeleteDevice"),
        "Gerät &löschen",
        "&Delete device",
        kAsEnglish,
        kAsEnglish);
    add(control(kStage, "menuNewBackground"),
        "Neuer &Hintergrund",
        "New &background",
        kAsEnglish,
        kAsEnglish);
    add(control(kStage, "menuSaveStage"),
        "Bühne &speichern",
        "&Save stage",
        kAsEnglish,
        kAsEnglish);
}

// Fifteen rows for the LED-PAR desk window, all with English texts for French and Spanish.
void TableBuilder::ledParDesk() {
    add(control(kLedPar, "menuFile"), "&Datei", "&File", kAsEnglish, kAsEnglish);
    add(control(kLedPar, "menuNewDesk"), "&Neues Bedien-Pult", "&New desk", kAsEnglish, kAsEnglish);
    add(control(kLedPar, "menuLoadDesk"),
        "Bedien-Pult &laden",
        "&Load desk",
        kAsEnglish,
        kAsEnglish);
    add(control(kLedPar, "menuSaveDesk"),
        "Bedien-Pult &speichern",
        "&Save desk",
        kAsEnglish,
        kAsEnglish);
    add(control(kLedPar, "menuWindow"), "&Fenster", "&Window", kAsEnglish, kAsEnglish);
    add(control(kLedPar, "menuArrangeDesks"),
        "Parl-Geräte &anordnen",
        "&Arrange PAR devices",
        kAsEnglish,
        kAsEnglish);
    add(control(kLedPar, "menuFader"), "F&ader", "F&ader", kAsEnglish, kAsEnglish);
    add(control(kLedPar, "menuFaderVisible"),
        "Fader &sichtbar",
        "Fader &visible",
        kAsEnglish,
        kAsEnglish);
    add(control(kLedPar, "menuFaderHidden"),
        "Fader &unsichtbar",
        "Fader &invisible",
        kAsEnglish,
        kAsEnglish);
    add(control(kLedPar, "menuCreateScene"), "&Szene erstellen", "Create &Scene", kAsEnglish, kAsEnglish);
    add(control(kLedPar, "redLabel"), "Rot", "Red", kAsEnglish, kAsEnglish);
    add(control(kLedPar, "greenLabel"), "Grün", "Green", kAsEnglish, kAsEnglish);
    add(control(kLedPar, "blueLabel"), "Blau", "Blue", kAsEnglish, kAsEnglish);
    add(control(kLedPar, "masterLabel"), "Master", "Master", kAsEnglish, kAsEnglish);
    add(control(kLedPar, "effectLabel"), "Effekt", "Effect", kAsEnglish, kAsEnglish);
}

// The password window's caption and its label.
void TableBuilder::passwordPrompt() {
    add(caption(kPassword), "Passwort-Manager", "Password Manager", kAsEnglish, kAsEnglish);
    add(control(kPassword, "passwordLabel"), "Passwort:", "Password:", kAsEnglish, kAsEnglish);
}

// The function-local static is set up on the first call, and C++ makes that setup thread-safe.
// Later calls return the same vector, so references to it stay valid for the rest of the program.
const std::vector<Row>& tableRows() {
    static const std::vector<Row> rows = TableBuilder().build();
    return rows;
}

// The column index is the language code less one, so code 1 selects column 0 and code 4 selects
// column 3. The column order of Row must therefore follow the order of the codes.
std::size_t languageIndex(Language language) {
    return static_cast<std::size_t>(languageCode(language) - 1);
}

} // namespace

// Accepts any code from German's code up to Spanish's code and casts it straight to Language,
// which relies on each enum value being equal to its code. A code below or above that span gives
// nullopt.
std::optional<Language> languageFromCode(int code) {
    if (code < languageCode(Language::German) || code > languageCode(Language::Spanish)) {
        return std::nullopt;
    }
    return static_cast<Language>(code);
}

// Reads a language code from a settings line. A line that is not a number, or a number outside 1
// to 4, gives German instead of an error. Example: "3" gives the language whose value is 3, while
// "x" or "9" gives German.
Language languageFromSettingsLine(const std::string& line) {
    const std::optional<long long> code = parseInteger(line);
    if (!code || *code < 1 || *code > 4) {
        return Language::German;
    }
    return static_cast<Language>(*code);
}

// Splits the table into one vector per language on its first call and keeps the table's row order
// in each. The vectors are static, so references and pointers into them stay valid for the rest of
// the program.
const std::vector<TextAssignment>& languageAssignments(Language language) {
    // Holds one vector for each of the four columns. The loop below uses its size, so it must
    // equal the size of Row::texts.
    static const std::array<std::vector<TextAssignment>, 4> assignments = [] {
        std::array<std::vector<TextAssignment>, 4> byLanguage;
        for (const Row& row : tableRows()) {
            for (std::size_t i = 0; i < byLanguage.size(); ++i) {
                // Columns without a value are skipped here, which is how kUntouched leaves a
                // target out of that language.
                if (row.texts[i]) {
                    byLanguage[i].push_back({row.target, *row.texts[i]});
                }
            }
        }
        return byLanguage;
    }();
    return assignments[languageIndex(language)];
}

// Scans the language's assignments and copies those whose window equals the given name, keeping
// table order. A window with no rows gives an empty vector. Example: "grp3" yields that window's
// nine menu rows.
std::vector<TextAssignment> windowAssignments(Language language, std::string_view window) {
    std::vector<TextAssignment> result;
    for (const TextAssignment& assignment : languageAssignments(language)) {
        if (assignment.target.window == window) {
            result.push_back(assignment);
        }
    }
    return result;
}

// Returns the first assignment whose whole target equals the given one, or nullptr when none
// matches, for instance when that language leaves the target untouched. The pointer refers to
// static storage and stays valid.
const TextAssignment* findAssignment(Language language, const TextTarget& target) {
    for (const TextAssignment& assignment : languageAssignments(language)) {
        if (assignment.target == target) {
            return &assignment;
        }
    }
    return nullptr;
}

// The accepted numbers are 27 to 174 and 228 to 231, which makes 152 slots in all.
bool isTextSlot(int slot) { return (slot >= 27 && slot <= 174) || (slot >= 228 && slot <= 231); }

// Refuses a non-slot number with out_of_range, naming the number in the message. texts_ is indexed
// by the slot number itself, so slot 27 is texts_[27] and the positions between the two ranges are
// never read.
const std::string& TextSlots::text(int slot) const {
    if (!isTextSlot(slot)) {
        throw std::out_of_range("not a text slot: " + std::to_string(slot));
    }
    return texts_[static_cast<std::size_t>(slot)];
}

// Writes only the Slot-kind assignments of the language and ignores every other kind. at() throws
// if an index lies beyond texts_. Each slot row in this table has all four columns filled, so each
// call rewrites all 152 slots.
void TextSlots::apply(Language language) {
    for (const TextAssignment& assignment : languageAssignments(language)) {
        if (assignment.target.kind == TargetKind::Slot) {
            texts_.at(static_cast<std::size_t>(assignment.target.index)) = assignment.text;
        }
    }
}

} // namespace corvela
