/*
 * Gives the control-surface window and its messages their text in one of four languages. Each text
 * is a row of four strings, in the column order German, English, French, Spanish, and pick chooses
 * the column from the language's code. The message table and the target-name table are
 * function-local statics, built on first use and kept until the program ends, so the references
 * handed out stay valid. surfaceControlName builds on the target names, surfaceBindingName builds
 * on surfaceControlName, and surfaceProblemText builds on the "%1" substitution of surfaceText.
 */
#include "surfaces/surface_texts.h"

#include <array>
#include <map>

namespace corvela {

namespace {

using Texts = std::array<std::string, 4>; // German, English, French, Spanish

// Takes column languageCode minus one, so it relies on languageCode giving 1 to 4 in the same
// order as the strings of a Texts row; code 1 picks the first string of the row.
const std::string& pick(Language language, const Texts& texts)
{
    return texts[static_cast<std::size_t>(languageCode(language) - 1)];
}

// Takes the text by value and replaces only the first "%1", inserting value as it stands; a text
// without "%1" comes back unchanged. For example, "Learned: %1" with "CC 7" gives "Learned: CC 7".
std::string replaced(std::string text, const std::string& value)
{
    // Replacing two characters at the found position removes just the marker. The search runs
    // once, before the replacement, so a "%1" inside value is never expanded.
    if (const auto at = text.find("%1"); at != std::string::npos)
        text.replace(at, 2, value);
    return text;
}

// Built on the first call only; the strings it holds stay put for the rest of the program, which
// is what lets surfaceText return references into it.
const std::map<SurfaceText, Texts>& texts()
{
    static const std::map<SurfaceText, Texts> table{
        {SurfaceText::WindowTitle, {"MIDI und OSC", "MIDI and OSC", "MIDI et OSC", "MIDI y OSC"}},
        {SurfaceText::MidiInput, {"MIDI-Eingang", "MIDI input", "Entrée MIDI", "Entrada MIDI"}},
        {SurfaceText::MidiOutput, {"MIDI-Ausgang", "MIDI output", "Sortie MIDI", "Salida MIDI"}},
        {SurfaceText::NoPort, {"(keiner)", "(none)", "(aucune)", "(ninguna)"}},
        {SurfaceText::MidiSystem, {"MIDI über %1", "MIDI through %1", "MIDI par %1", "MIDI por %1"}},
        {SurfaceText::NoMidiSystem,
            {"Weder ALSA noch JACK erreichbar: kein MIDI.", "Neither ALSA nor JACK can be reached: no MIDI.",
                "Ni ALSA ni JACK ne sont joignables : pas de MIDI.", "No se alcanza ni ALSA ni JACK: sin MIDI."}},
        {SurfaceText::MidiModuleMissing,
            {"Das MIDI-Modul lässt sich nicht laden: kein MIDI.", "The MIDI module cannot be loaded: no MIDI.",
                "Le module MIDI ne peut pas être chargé : pas de MIDI.", "No se puede cargar el módulo MIDI: sin MIDI."}},
        {SurfaceText::OscOn, {"OSC empfangen", "Receive OSC", "Recevoir OSC", "Recibir OSC"}},
        {SurfaceText::OscPort, {"UDP-Port", "UDP port", "Port UDP", "Puerto UDP"}},
        {SurfaceText::Apply, {"Übernehmen", "Apply", "Appliquer", "Aplicar"}},
        {SurfaceText::Bindings, {"Zuordnungen", "Bindings", "Affectations", "Asignaciones"}},
        {SurfaceText::Target, {"Bedienelement", "Control", "Commande", "Control"}},
        {SurfaceText::Number, {"Nummer", "Number", "Numéro", "Número"}},
        {SurfaceText::Learn, {"Lernen", "Learn", "Apprendre", "Aprender"}},
        {SurfaceText::Remove, {"Entfernen", "Remove", "Supprimer", "Quitar"}},
        {SurfaceText::Learning,
            {"%1: Regler bewegen oder Taste drücken …", "%1: move a controller or press a pad …",
                "%1 : bougez un réglage ou appuyez sur un pad …", "%1: mueva un control o pulse un pad …"}},
        {SurfaceText::Learned, {"Gelernt: %1", "Learned: %1", "Appris : %1", "Aprendido: %1"}},
        {SurfaceText::PortOpen, {"Verbunden: %1", "Connected: %1", "Connecté : %1", "Conectado: %1"}},
        {SurfaceText::PortMissing,
            {"%1 fehlt; wird verbunden, sobald es da ist.", "%1 is missing; connected as soon as it appears.",
                "%1 est absent ; connecté dès qu'il apparaît.", "%1 no está; se conecta en cuanto aparezca."}},
        {SurfaceText::PortGone,
            {"%1 ist verschwunden.", "%1 has gone.", "%1 a disparu.", "%1 ha desaparecido."}},
        {SurfaceText::OscListening,
            {"OSC empfängt auf UDP-Port %1.", "OSC listens on UDP port %1.", "OSC écoute sur le port UDP %1.",
                "OSC escucha en el puerto UDP %1."}},
        {SurfaceText::OscCannotListen,
            {"OSC kann nicht empfangen:", "OSC cannot listen:", "OSC ne peut pas écouter :", "OSC no puede escuchar:"}},
        {SurfaceText::NotSaved,
            {"Die Einstellungen wurden nicht gespeichert:", "The settings were not saved:",
                "Les réglages n'ont pas été enregistrés :", "Los ajustes no se guardaron:"}},
        {SurfaceText::NotLoaded,
            {"Die MIDI/OSC-Einstellungen wurden nicht geladen:", "The MIDI/OSC settings were not loaded:",
                "Les réglages MIDI/OSC n'ont pas été chargés :", "Los ajustes MIDI/OSC no se cargaron:"}},
        {SurfaceText::MalformedOsc,
            {"Unlesbares OSC-Paket von %1 übergangen.", "Unreadable OSC packet from %1 ignored.",
                "Paquet OSC illisible de %1 ignoré.", "Paquete OSC ilegible de %1 ignorado."}},
        {SurfaceText::UnknownOscAddress,
            {"Unbekannte OSC-Adresse %1 übergangen.", "Unknown OSC address %1 ignored.",
                "Adresse OSC inconnue %1 ignorée.", "Dirección OSC desconocida %1 ignorada."}},
        {SurfaceText::BadOscValue,
            {"Wert außerhalb des Bereichs für %1 übergangen.", "Value out of range for %1 ignored.",
                "Valeur hors plage pour %1 ignorée.", "Valor fuera de rango para %1 ignorado."}},
        {SurfaceText::LearnMenu, {"MIDI &lernen", "&Learn MIDI", "&Apprendre MIDI", "Aprender &MIDI"}},
        {SurfaceText::Locked,
            {"Gesperrt: MIDI und OSC ändern nichts.", "Locked: MIDI and OSC change nothing.",
                "Verrouillé : MIDI et OSC ne changent rien.", "Bloqueado: MIDI y OSC no cambian nada."}},
        {SurfaceText::NameNotStorable,
            {"Der Name %1 passt nicht in die Datei; der Anschluss wird nach einem Neustart nicht wiedergefunden.",
                "The name %1 does not fit the file; the port will not be found again after a restart.",
                "Le nom %1 ne tient pas dans le fichier ; le port ne sera pas retrouvé après un redémarrage.",
                "El nombre %1 no cabe en el archivo; el puerto no se encontrará tras reiniciar."}},
        {SurfaceText::OscFromEverywhere,
            {"OSC aus dem ganzen Netz", "OSC from the whole network", "OSC depuis tout le réseau",
                "OSC desde toda la red"}},
        {SurfaceText::OscFromThisComputer,
            {"OSC nur von diesem Computer", "OSC from this computer only", "OSC depuis cet ordinateur seulement",
                "OSC solo desde este ordenador"}},
        {SurfaceText::OscAllowedClients,
            {"Nur diese Adressen (leer: alle)", "Only these addresses (empty: all)",
                "Seulement ces adresses (vide : toutes)", "Solo estas direcciones (vacío: todas)"}},
        {SurfaceText::OscClientRefused,
            {"OSC von %1 abgewiesen (nicht erlaubt).", "OSC from %1 refused (not allowed).",
                "OSC de %1 refusé (non autorisé).", "OSC de %1 rechazado (no permitido)."}},
        {SurfaceText::OscNotAnAddress,
            {"%1 ist keine IP-Adresse; die OSC-Einstellungen bleiben, wie sie waren.",
                "%1 is not an IP address; the OSC settings stay as they were.",
                "%1 n'est pas une adresse IP ; les réglages OSC restent inchangés.",
                "%1 no es una dirección IP; los ajustes OSC quedan como estaban."}},
    };
    return table;
}

// Indexed by the integer value of SurfaceTarget, so the rows must keep the enumerator order; the
// second row names whichever target has the value 1.
const std::array<Texts, kSurfaceTargetCount>& targetNames()
{
    // The outer braces belong to std::array, the inner ones to the plain array it wraps.
    static const std::array<Texts, kSurfaceTargetCount> names{{
        {"Hauptpult-Regler", "Console fader", "Fader de la console", "Fader de la consola"},
        {"Master", "Master", "Master", "Master"},
        {"Gruppenregler", "Group fader", "Fader de groupe", "Fader de grupo"},
        {"Geräteregler", "Device fader", "Fader d'appareil", "Fader de aparato"},
        {"Synchrongruppe", "Synchronous group", "Groupe synchrone", "Grupo síncrono"},
        {"Flash-Taste", "Flash button", "Bouton flash", "Botón flash"},
        {"BO", "BO", "BO", "BO"},
        {"Menü-Blackout", "Menu blackout", "Blackout du menu", "Blackout del menú"},
        {"Start/Freeze", "Start/freeze", "Start/freeze", "Start/freeze"},
        {"Szenentaste S", "Scene button S", "Bouton de scène S", "Botón de escena S"},
        {"Szenenpult Start", "Scene desk Start", "Pupitre de scènes Start", "Mesa de escenas Start"},
        {"Szenenpult Schritt", "Scene desk Step", "Pupitre de scènes Pas", "Mesa de escenas Paso"},
        {"Sequenztabelle Start/Stopp", "Sequence table start/stop", "Table de séquence marche/arrêt",
            "Tabla de secuencia marcha/paro"},
        {"Sequenztabelle Schritt", "Sequence table step", "Table de séquence pas", "Tabla de secuencia paso"},
        {"Automatik", "Automatic mode", "Mode automatique", "Modo automático"},
        {"Manueller Beat: Tippen", "Manual beat: tap", "Battement manuel : frappe", "Ritmo manual: toque"},
        {"Makro ein/aus", "Macro on/off", "Macro marche/arrêt", "Macro sí/no"},
    }};
    return names;
}

} // namespace

// Returns a reference into the static table, valid for the program's whole run. map::at throws
// std::out_of_range for a text that has no entry in the table.
const std::string& surfaceText(Language language, SurfaceText text)
{
    return pick(language, texts().at(text));
}

// Returns a copy with the first "%1" filled in. For example, PortOpen in English with "USB
// Keyboard" gives "Connected: USB Keyboard".
std::string surfaceText(Language language, SurfaceText text, const std::string& value)
{
    return replaced(surfaceText(language, text), value);
}

const std::string& surfaceTargetName(Language language, SurfaceTarget target)
{
    // The target's integer value picks the row, and the language picks the string within it.
    return pick(language, targetNames()[static_cast<std::size_t>(target)]);
}

// Appends the control's numbers to its target name in a form chosen per target. Targets not listed
// in the switch, such as Master, get the bare name.
std::string surfaceControlName(Language language, const SurfaceControl& control)
{
    const std::string& name = surfaceTargetName(language, control.target);
    const std::string index = std::to_string(control.index);
    switch (control.target) {
    // No blank before the number: index 3 gives "Scene button S3" in English.
    case SurfaceTarget::QuickScene: return name + index;
    case SurfaceTarget::ConsoleFader:
    case SurfaceTarget::Flash:
    case SurfaceTarget::SyncFader:
    case SurfaceTarget::Macro: return name + " " + index;
    case SurfaceTarget::GroupFader:
    // Index, then sub, joined by a slash: index 2 with sub 5 gives "Group fader 2/5".
    case SurfaceTarget::DeviceFader: return name + " " + index + "/" + std::to_string(control.sub);
    case SurfaceTarget::SequenceRun:
    // The index is counted as a letter from 'A', so index 0 shows as "A" and index 1 as "B". It is
    // appended as one character, not as digits.
    case SurfaceTarget::SequenceStep: return name + " " + static_cast<char>('A' + control.index);
    default: return name;
    }
}

std::string surfaceBindingName(Language language, const SurfaceBinding& binding)
{
    const auto& source = binding.source;
    // Static, so the four channel words are built once; pick chooses among them like any other
    // row.
    static const Texts channel{"Kanal", "channel", "canal", "canal"};
    // Every source kind other than Controller is shown as "Note".
    std::string text = source.kind == MidiSourceKind::Controller ? "CC " : "Note ";
    text += std::to_string(source.number);
    // A fine binding also names the number 32 higher, so CC 7 marked fine shows as "CC 7/39".
    if (binding.fine)
        text += "/" + std::to_string(source.number + 32);
    // The channel is shown one higher than it is stored. For example, in English, controller 7 on
    // stored channel 0 bound to console fader 3 reads "CC 7 channel 1 → Console fader 3".
    text += " " + pick(language, channel) + " " + std::to_string(source.channel + 1) + " \u2192 " +
        surfaceControlName(language, binding.control);
    return text;
}

// Each of the three problems maps to its message, with detail put in place of "%1".
std::string surfaceProblemText(Language language, SurfaceProblem problem, const std::string& detail)
{
    switch (problem) {
    case SurfaceProblem::MalformedOsc: return surfaceText(language, SurfaceText::MalformedOsc, detail);
    case SurfaceProblem::UnknownOscAddress: return surfaceText(language, SurfaceText::UnknownOscAddress, detail);
    case SurfaceProblem::BadOscValue: return surfaceText(language, SurfaceText::BadOscValue, detail);
    }
    // Reached only for a value outside the three cases; the detail then stands alone.
    return detail;
}

} // namespace corvela
