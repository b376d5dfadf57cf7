/*
 * Turns each reported Fault into an OK-only message box through the interaction seam. The box
 * stands over the owner window and has the application name as its caption.
 */
#include "shell/MessageSink.h"

#include "shell/Interaction.h"

#include <QString>

namespace lumisplit {

CMessageSink::CMessageSink(CInteraction& interaction, QWidget* owner)
    : m_interaction(interaction), m_pOwner(owner), m_scope(*this) {}

void CMessageSink::Report(const Fault& fault) {
    m_interaction.ShowMessage(m_pOwner, QString::fromStdString(fault.Text()));
}

} // namespace lumisplit
