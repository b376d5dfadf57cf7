#pragma once
// The desktop program's one way to show a failure the core answered: a
// message box through the seam, in the core's words or their Spanish twin
// for the windows that speak Spanish. A stop is no failure and shows nothing.

#include "base/Failure.h"
#include "shell/Language.h"

#include <QString>

class QWidget;

namespace lumisplit {

class CInteraction;

// The fault's text in the language.
QString FaultText(const Fault& fault, Language language);

// The caption stays the application name in either language.
void ShowFault(CInteraction& interaction, QWidget* owner, const Fault& fault,
               Language language = Language::kEnglish);

// Shows the fault of an answer that was refused; true when it was.
template <class Answer>
bool ShownIfRefused(CInteraction& interaction, QWidget* owner, const Answer& answer,
                    Language language = Language::kEnglish) {
    if (answer)
        return false;
    ShowFault(interaction, owner, answer.fault(), language);
    return true;
}

} // namespace lumisplit
