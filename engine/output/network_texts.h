#pragma once
// The texts of the network output window and its messages, in the four languages.

#include "app/language.h"
#include "output/network_outputs.h"
#include "output/network_settings.h"

#include <string>

namespace corvela {

enum class NetworkText {
    WindowTitle,
    Send,
    Universe,
    Multicast,
    Unicast,
    MulticastInterface,
    MulticastInterfaceHint, // shown in the empty field
    Priority,
    SourceName,
    CidLabel,
    Net,
    SubNet,
    DirectedBroadcast,
    Address,
    Apply,
    Revert,
    Status,
    StatusOff,
    StatusSending,
    StatusFrozen,     // the desk's output is frozen: the last frame is kept alive
    SendsAgain,       // %1 the protocol
    NothingChanged,   // after a refused field
    NotSaved,         // before the write fault
    NotLoaded,        // before the read fault
    OlaModuleMissing, // %1 what the loader said
};

const std::string& networkText(Language language, NetworkText text);

// "sACN Universe": the protocol and the field's label.
std::string networkFieldLabel(Language language, NetworkField field);

// Why a field was refused, naming the field: "sACN Universe: 64000 is outside 1 to 63999."
std::string networkFaultText(Language language, const NetworkSettingsFault& fault, const std::string& typed);

// The problem the OLA output reports when its module cannot be loaded. Like the system's and
// olad's own problems it is English; networkProblemText words it in the operator's language.
std::string olaModuleMissingProblem(const std::string& reason);

// A problem an output reported, in the operator's language where the desk itself worded it.
std::string networkProblemText(Language language, const std::string& problem);

} // namespace corvela
