/*
 * Builds the parameter dialogs for the threshold structures. One dialog asks for k and n; a
 * one-field n dialog is shared by the (n,n), (2,n) and general structures, which differ only in
 * title and object name. On OK each dialog reads its edits through ReadInt and stores them only
 * when every field reads within range. When a field is refused, accept returns early and the
 * dialog stays open with its old values.
 */
#include "shell/ParamDialogs.h"

#include "basis/BasisPair.h"

#include <QLineEdit>

namespace lumisplit {

namespace {
constexpr int kEditK = 3020;
constexpr int kEditN = 3021;
const char* const kAskK = "Enter the qualified set threshold, k =";
const char* const kAskN = "Enter the number of participants, n =";
} // namespace

CKxNDialog::CKxNDialog(CInteraction& interaction, int k, int n, QWidget* parent)
    : CUnitDialog(interaction, QStringLiteral("(k,n)-threshold Visual Cryptography Scheme"), 200,
                  80, parent),
      m_nK(k), m_nN(n) {
    setObjectName(QStringLiteral("KXNVCS"));
    AddStatic(kAskK, 30, 15, 115, 8);
    m_pEditK = AddEdit(kEditK, k, 147, 13, 20, 12);
    AddStatic(kAskN, 30, 35, 115, 8);
    m_pEditN = AddEdit(kEditN, n, 147, 33, 20, 12);
    AddOk(37, 60, 60, 15);
    AddCancel(103, 60, 60, 15);
}

void CKxNDialog::accept() {
    // n is read first because it bounds k. With n = 5, k is accepted from kMinParticipants up to
    // 5, so (k,n) = (6,5) is refused at the k field.
    const auto n = ReadInt(*m_pEditN, kMinParticipants, kMaxParticipants);
    if (!n)
        return;
    const auto k = ReadInt(*m_pEditK, kMinParticipants, *n);
    if (!k)
        return;
    // Both fields are stored only after both have read, so a refused k also leaves the previous n
    // in place.
    m_nN = *n;
    m_nK = *k;
    CUnitDialog::accept();
}

CParticipantsDialog::CParticipantsDialog(CInteraction& interaction, const QString& title,
                                         const QString& name, int n, QWidget* parent)
    : CUnitDialog(interaction, title, 200, 60, parent), m_nN(n) {
    setObjectName(name);
    AddStatic(kAskN, 30, 15, 115, 8);
    m_pEditN = AddEdit(kEditN, n, 147, 13, 20, 12);
    AddOk(37, 40, 60, 15);
    AddCancel(103, 40, 60, 15);
}

void CParticipantsDialog::accept() {
    const auto n = ReadInt(*m_pEditN, kMinParticipants, kMaxParticipants);
    if (!n)
        return;
    m_nN = *n;
    CUnitDialog::accept();
}

CNxNDialog::CNxNDialog(CInteraction& interaction, int n, QWidget* parent)
    : CParticipantsDialog(interaction, QStringLiteral("(n,n)-threshold Visual Cryptography Scheme"),
                          QStringLiteral("NXNVCS"), n, parent) {}

C2xNDialog::C2xNDialog(CInteraction& interaction, int n, QWidget* parent)
    : CParticipantsDialog(interaction, QStringLiteral("(2,n)-threshold Visual Cryptography Scheme"),
                          QStringLiteral("2XNVCS"), n, parent) {}

CGenDialog::CGenDialog(CInteraction& interaction, int n, QWidget* parent)
    : CParticipantsDialog(interaction, QStringLiteral("General Access Structure VCS"),
                          QStringLiteral("GENVCS"), n, parent) {}

} // namespace lumisplit
