#include "app/extra_texts.h"

#include <array>
#include <map>

namespace corvela {

const std::string& extraText(Language language, ExtraText text)
{
    // German, English, French, Spanish.
    static const std::map<ExtraText, std::array<std::string, 4>> texts = {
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
    };
    return texts.at(text)[static_cast<std::size_t>(languageCode(language) - 1)];
}

} // namespace corvela
