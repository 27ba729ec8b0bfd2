/*
 * Holds the network window's wording and fault messages as tables with one text per language, and
 * fills their %1 to %4 markers. pick() chooses a table's entry by language code and replace()
 * fills one marker. The public functions combine the two: a field label is the protocol name plus
 * a label shared between protocols, and a fault text puts that label, the typed text and the range
 * into a template. The OLA module problem is always built in English and recognised later by its
 * English start, so it can be reworded in the operator's language.
 */
#include "output/network_texts.h"

#include <array>
#include <map>

namespace corvela {

namespace {

using Texts = std::array<std::string, kAllLanguages.size()>; // German, English, French, Spanish

// The entries stand in the order of the language codes, code 1 at index 0, so the code must lie
// between 1 and the number of languages.
const std::string& pick(Language language, const Texts& texts)
{
    return texts[static_cast<std::size_t>(languageCode(language) - 1)];
}

void replace(std::string& text, const std::string& marker, const std::string& value)
{
    // Only the first occurrence of the marker is replaced, and a template without the marker stays
    // as it is; the NameTooLong texts use %4 alone, so the %3 value is simply dropped for them.
    if (const auto at = text.find(marker); at != std::string::npos)
        text.replace(at, marker.size(), value);
}

// The map is built once, on the first call.
const Texts& faultTexts(NetworkFault fault)
{
    // %1 the field, %2 what was typed, %3 and %4 the range or limit.
    static const std::map<NetworkFault, Texts> texts = {
        {NetworkFault::NotANumber,
            {"%1: „%2“ ist keine ganze Zahl von %3 bis %4.", "%1: \"%2\" is not a whole number from %3 to %4.",
                "%1 : « %2 » n'est pas un nombre entier de %3 à %4.",
                "%1: «%2» no es un número entero de %3 a %4."}},
        {NetworkFault::OutOfRange,
            {"%1: %2 liegt nicht zwischen %3 und %4.", "%1: %2 is outside %3 to %4.",
                "%1 : %2 n'est pas entre %3 et %4.", "%1: %2 no está entre %3 y %4."}},
        {NetworkFault::NotASwitch,
            {"%1: „%2“ ist weder 0 noch 1.", "%1: \"%2\" is neither 0 nor 1.",
                "%1 : « %2 » n'est ni 0 ni 1.", "%1: «%2» no es ni 0 ni 1."}},
        {NetworkFault::NotAnAddress,
            {"%1: „%2“ ist keine IPv4-Adresse (etwa 192.168.1.20).",
                "%1: \"%2\" is not an IPv4 address (such as 192.168.1.20).",
                "%1 : « %2 » n'est pas une adresse IPv4 (par exemple 192.168.1.20).",
                "%1: «%2» no es una dirección IPv4 (por ejemplo 192.168.1.20)."}},
        {NetworkFault::AddressNeeded,
            {"%1: Diese Ausgabe braucht eine Adresse.", "%1: this output needs an address.",
                "%1 : cette sortie a besoin d'une adresse.", "%1: esta salida necesita una dirección."}},
        {NetworkFault::NameTooLong,
            {"%1: höchstens %4 Bytes.", "%1: at most %4 bytes.", "%1 : %4 octets au plus.",
                "%1: %4 bytes como máximo."}},
        {NetworkFault::NameNotPrintable,
            {"%1: nur druckbare Zeichen aus Windows-1252.", "%1: printable Windows-1252 characters only.",
                "%1 : uniquement des caractères Windows-1252 imprimables.",
                "%1: solo caracteres Windows-1252 imprimibles."}},
        {NetworkFault::NotACid,
            {"%1: „%2“ ist keine CID.", "%1: \"%2\" is not a CID.", "%1 : « %2 » n'est pas un CID.",
                "%1: «%2» no es un CID."}},
    };
    // at() throws std::out_of_range for a fault with no entry, so a new NetworkFault needs its
    // four texts in the map above.
    return texts.at(fault);
}

// Several fields share one label, such as the three Universe fields; networkFieldLabel puts the
// protocol name in front to tell them apart.
NetworkText labelOf(NetworkField field)
{
    switch (field) {
    case NetworkField::SacnEnabled:
    case NetworkField::ArtNetEnabled:
    case NetworkField::OlaEnabled:
        return NetworkText::Send;
    case NetworkField::SacnUniverse:
    case NetworkField::ArtNetUniverse:
    case NetworkField::OlaUniverse:
        return NetworkText::Universe;
    case NetworkField::SacnMulticast:
        return NetworkText::Multicast;
    case NetworkField::SacnUnicastAddress:
        return NetworkText::Unicast;
    case NetworkField::SacnMulticastInterface:
        return NetworkText::MulticastInterface;
    case NetworkField::SacnPriority:
        return NetworkText::Priority;
    case NetworkField::SacnSourceName:
        return NetworkText::SourceName;
    case NetworkField::SacnCid:
        return NetworkText::CidLabel;
    case NetworkField::ArtNetNet:
        return NetworkText::Net;
    case NetworkField::ArtNetSubNet:
        return NetworkText::SubNet;
    case NetworkField::ArtNetBroadcast:
        return NetworkText::DirectedBroadcast;
    case NetworkField::ArtNetAddress:
        return NetworkText::Address;
    }
    // Reached only for a value outside the enumeration, since the switch returns for each of its
    // sixteen fields.
    return NetworkText::Address;
}

// Relies on the order of NetworkField: every sACN field up to SacnCid, then the Art-Net fields up
// to ArtNetAddress, then OLA. A new field must be placed inside its protocol's block or it is
// reported under the wrong protocol.
NetworkProtocol protocolOf(NetworkField field)
{
    if (field <= NetworkField::SacnCid)
        return NetworkProtocol::Sacn;
    if (field <= NetworkField::ArtNetAddress)
        return NetworkProtocol::ArtNet;
    return NetworkProtocol::Ola;
}

} // namespace

// Returns a reference into a static table that lives until the program ends. Every NetworkText
// value has an entry; a value without one would make at() throw std::out_of_range.
const std::string& networkText(Language language, NetworkText text)
{
    static const std::map<NetworkText, Texts> texts = {
        {NetworkText::WindowTitle, {"Netzwerkausgabe", "Network output", "Sortie réseau", "Salida de red"}},
        {NetworkText::Send, {"Senden", "Send", "Envoyer", "Enviar"}},
        {NetworkText::Universe, {"Universum", "Universe", "Univers", "Universo"}},
        {NetworkText::Multicast,
            {"Multicast an 239.255.x.x", "Multicast to 239.255.x.x", "Multicast vers 239.255.x.x",
                "Multicast a 239.255.x.x"}},
        {NetworkText::Unicast, {"Unicast an", "Unicast to", "Unicast vers", "Unicast a"}},
        {NetworkText::MulticastInterface,
            {"Multicast über Adresse", "Multicast from address", "Multicast depuis l'adresse",
                "Multicast desde la dirección"}},
        {NetworkText::MulticastInterfaceHint,
            {"leer: Wahl des Systems", "blank: the system's choice", "vide : choix du système",
                "vacío: elección del sistema"}},
        {NetworkText::Priority, {"Priorität", "Priority", "Priorité", "Prioridad"}},
        {NetworkText::SourceName, {"Quellname", "Source name", "Nom de la source", "Nombre de la fuente"}},
        {NetworkText::CidLabel, {"CID", "CID", "CID", "CID"}},
        {NetworkText::Net, {"Net", "Net", "Net", "Net"}},
        {NetworkText::SubNet, {"Sub-Net", "Sub-Net", "Sub-Net", "Sub-Net"}},
        {NetworkText::DirectedBroadcast,
            {"Directed Broadcast an", "Directed broadcast to", "Broadcast dirigé vers", "Broadcast dirigido a"}},
        {NetworkText::Address, {"Adresse", "Address", "Adresse", "Dirección"}},
        {NetworkText::Apply, {"Übernehmen", "Apply", "Appliquer", "Aplicar"}},
        {NetworkText::Revert, {"Zurücksetzen", "Revert", "Rétablir", "Restablecer"}},
        {NetworkText::Status, {"Zustand", "State", "État", "Estado"}},
        {NetworkText::StatusOff, {"aus", "off", "arrêté", "apagado"}},
        {NetworkText::StatusSending, {"sendet", "sending", "envoi en cours", "enviando"}},
        {NetworkText::StatusFrozen,
            {"eingefroren: hält das letzte Bild", "frozen: holding the last frame", "figé : garde la dernière image",
                "congelado: mantiene la última imagen"}},
        {NetworkText::SendsAgain,
            {"%1 sendet wieder.", "%1 is sending again.", "%1 envoie de nouveau.", "%1 vuelve a enviar."}},
        {NetworkText::NothingChanged,
            {"Es wurde nichts geändert.", "Nothing was changed.", "Rien n'a été modifié.",
                "No se ha cambiado nada."}},
        {NetworkText::NotSaved,
            {"Die Einstellungen gelten, wurden aber nicht gespeichert:",
                "The settings are in use but were not saved:",
                "Les réglages sont appliqués mais n'ont pas été enregistrés :",
                "Los ajustes se aplican pero no se han guardado:"}},
        {NetworkText::NotLoaded,
            {"Die Netzwerkeinstellungen wurden nicht geladen; alle Netzwerkausgaben bleiben aus.",
                "The network settings were not loaded; every network output stays off.",
                "Les réglages réseau n'ont pas été chargés ; toutes les sorties réseau restent "
                "arrêtées.",
                "Los ajustes de red no se han cargado; todas las salidas de red siguen apagadas."}},
        {NetworkText::OlaModuleMissing,
            {"Das OLA-Modul (corvela-ola.so) lässt sich nicht laden: %1",
                "The OLA module (corvela-ola.so) cannot be loaded: %1",
                "Le module OLA (corvela-ola.so) ne peut pas être chargé : %1",
                "No se puede cargar el módulo OLA (corvela-ola.so): %1"}},
    };
    return pick(language, texts.at(text));
}

std::string networkFieldLabel(Language language, NetworkField field)
{
    // For SacnUniverse this is the sACN protocol's name, a space and the Universe label, as in the
    // header's "sACN Universe".
    return std::string(protocolName(protocolOf(field))) + " " + networkText(language, labelOf(field));
}

std::string networkFaultText(Language language, const NetworkSettingsFault& fault, const std::string& typed)
{
    // Worked example: field SacnUniverse, fault OutOfRange with min 1 and max 63999, typed
    // "64000", in English. %1 becomes the field label, %2 becomes "64000", %3 becomes "1" and %4
    // becomes "63999", giving "sACN Universe: 64000 is outside 1 to 63999."
    std::string text = pick(language, faultTexts(fault.fault));
    replace(text, "%1", networkFieldLabel(language, fault.field));
    replace(text, "%2", typed);
    replace(text, "%3", std::to_string(fault.min));
    replace(text, "%4", std::to_string(fault.max));
    return text;
}

std::string olaModuleMissingProblem(const std::string& reason)
{
    // The loader names each place it tried on a line of its own; a status line has one line.
    std::string oneLine = reason;
    // After each replacement the search goes on from the "; " just written, which holds no
    // newline, so "a\nb\nc" becomes "a; b; c".
    for (std::size_t at = 0; (at = oneLine.find('\n', at)) != std::string::npos;)
        oneLine.replace(at, 1, "; ");
    // Always English, like the other problems an output reports; networkProblemText rewords it for
    // the operator only when it is shown.
    std::string problem = networkText(Language::English, NetworkText::OlaModuleMissing);
    replace(problem, "%1", oneLine);
    return problem;
}

std::string networkProblemText(Language language, const std::string& problem)
{
    // The English template's text before %1 is the fixed start of every olaModuleMissingProblem
    // result. A problem without that start came from elsewhere and is returned unchanged.
    const std::string& english = networkText(Language::English, NetworkText::OlaModuleMissing);
    const std::string start = english.substr(0, english.find("%1"));
    if (!problem.starts_with(start))
        return problem;
    std::string text = networkText(language, NetworkText::OlaModuleMissing);
    // What follows that start is the loader's reason, already on one line, and it goes into the
    // chosen language's template.
    replace(text, "%1", problem.substr(start.size()));
    return text;
}

} // namespace corvela
