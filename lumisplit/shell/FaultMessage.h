#pragma once
// The desktop program's one way to show a failure the core answered: a
// message box through the seam, in the core's words. A stop is no failure
// and shows nothing.

#include "base/Failure.h"

class QWidget;

namespace lumisplit {

class CInteraction;

void ShowFault(CInteraction& interaction, QWidget* owner, const Fault& fault);

// Shows the fault of an answer that was refused; true when it was.
template <class Answer>
bool ShownIfRefused(CInteraction& interaction, QWidget* owner, const Answer& answer) {
    if (answer)
        return false;
    ShowFault(interaction, owner, answer.fault());
    return true;
}

} // namespace lumisplit
