/*
 * Turns a fault into text, through SpanishText for Spanish and the fault's own Text otherwise, and
 * shows it through the interaction unless its code is kStopped.
 */
#include "shell/FaultMessage.h"

#include "shell/Interaction.h"
#include "shell/SpanishFailures.h"

namespace lumisplit {

QString FaultText(const Fault& fault, Language language) {
    return QString::fromStdString(language == Language::kSpanish ? SpanishText(fault)
                                                                 : fault.Text());
}

void ShowFault(CInteraction& interaction, QWidget* owner, const Fault& fault, Language language) {
    if (fault.code != Failure::kStopped)
        interaction.ShowMessage(owner, FaultText(fault, language));
}

} // namespace lumisplit
