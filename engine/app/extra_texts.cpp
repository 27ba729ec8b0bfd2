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
    };
    return texts.at(text)[static_cast<std::size_t>(languageCode(language) - 1)];
}

} // namespace corvela
