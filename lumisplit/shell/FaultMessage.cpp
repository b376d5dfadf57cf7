#include "shell/FaultMessage.h"

#include "shell/Interaction.h"

#include <QString>

namespace lumisplit {

void ShowFault(CInteraction& interaction, QWidget* owner, const Fault& fault) {
    if (fault.code != Failure::kStopped)
        interaction.ShowMessage(owner, QString::fromStdString(fault.Text()));
}

} // namespace lumisplit
