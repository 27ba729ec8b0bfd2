/*
 * Turns a scene message and a language into display text. A table built on first use holds four
 * translations for each message, the language code picks one of them, and the markers %1 and %2
 * are then filled in from the caller's two values.
 */
#include "scenes/scene_texts.h"

#include <array>
#include <map>

namespace corvela {

namespace {

using Texts = std::array<const char*, 4>; // German, English, French, Spanish

// Built once, on the first call. Every SceneMessage value has an entry, so the at() lookup in
// sceneMessage finds each of them.
const std::map<SceneMessage, Texts>& table()
{
    static const std::map<SceneMessage, Texts> texts = {
        {SceneMessage::FileNotLoaded,
            {"Die Datei wurde nicht geladen; die Szenen im Speicher bleiben, wie sie waren.",
                "The file was not loaded; the scenes in memory stay as they were.",
                "Le fichier n'a pas été chargé ; les scènes en mémoire restent inchangées.",
                "El fichero no se ha cargado; las escenas en memoria siguen como estaban."}},
        {SceneMessage::FileNotSaved,
            {"Die Szenen wurden nicht gespeichert.", "The scenes were not saved.",
                "Les scènes n'ont pas été mémorisées.", "Las escenas no se han guardado."}},
        {SceneMessage::AddDoesNotFit,
            {"Die Datei enthält %1 Szenen, bis Szene 500 sind nur noch %2 frei. Es wurde nichts hinzugeladen.",
                "The file holds %1 scenes, but only %2 are free up to scene 500. Nothing was added.",
                "Le fichier contient %1 scènes, mais seules %2 sont libres jusqu'à la scène 500. Rien n'a été ajouté.",
                "El fichero contiene %1 escenas, pero solo quedan %2 libres hasta la escena 500. No se ha añadido nada."}},
        {SceneMessage::NothingToSave,
            {"Die Szenenliste ist leer: es gibt nichts zu speichern.", "The scene list is empty: there is nothing to save.",
                "La liste des scènes est vide : il n'y a rien à mémoriser.",
                "La lista de escenas está vacía: no hay nada que guardar."}},
        {SceneMessage::MembershipFileMissing,
            {"Die Datei %1 fehlt: die Faderzuordnungen dieses Kanals sind verloren.",
                "The file %1 is missing: this channel's memberships are lost.",
                "Le fichier %1 manque : les affectations de ce canal sont perdues.",
                "Falta el fichero %1: las asignaciones de este canal se han perdido."}},
        {SceneMessage::MembershipsNotParked,
            {"Die Faderzuordnungen wurden nicht ausgelagert.", "The memberships were not parked.",
                "Les affectations n'ont pas été mises de côté.", "Las asignaciones no se han apartado."}},
        {SceneMessage::MembershipsNotRestored,
            {"Die Faderzuordnungen wurden nicht zurückgeholt; der Kanal bleibt ausgelagert.",
                "The memberships were not restored; the channel stays parked.",
                "Les affectations n'ont pas été rétablies ; le canal reste de côté.",
                "Las asignaciones no se han recuperado; el canal sigue apartado."}},
    };
    return texts;
}

void replace(std::string& text, const std::string& marker, const std::string& value)
{
    // Only the first occurrence is replaced; each text holds each marker at most once.
    const auto at = text.find(marker);
    // A text without the marker, such as NothingToSave, stays unchanged, so surplus arguments are
    // ignored.
    if (at != std::string::npos)
        text.replace(at, marker.size(), value);
}

} // namespace

std::string sceneMessage(Language language, SceneMessage message, const std::string& first, const std::string& second)
{
    // Code 1 selects index 0, the German text; code 4 selects the Spanish one.
    std::string text = table().at(message)[static_cast<std::size_t>(languageCode(language) - 1)];
    // Example: AddDoesNotFit with "12" and "3" gives "The file holds 12 scenes, but only 3 are
    // free up to scene 500. Nothing was added." in English.
    replace(text, "%1", first);
    // %1 is filled before %2, and both default to empty strings.
    replace(text, "%2", second);
    return text;
}

} // namespace corvela
