/*
 * A Spanish dialog asking how many layers to combine, starting from the given count; m_nLayers
 * holds the answer once accepted.
 */
#include "shell/CoalesceDialog.h"

#include <QLineEdit>

namespace lumisplit {

CCoalesceDialog::CCoalesceDialog(CInteraction& interaction, int layers, QWidget* parent)
    : CUnitDialog(interaction, QString(), 111, 55, parent, Language::kSpanish), m_nLayers(layers) {
    setWindowFlags(Qt::Dialog | Qt::CustomizeWindowHint | Qt::WindowTitleHint);
    setObjectName(QStringLiteral("COALESCE"));
    AddStatic(QStringLiteral("¿Cuantas capas vas a combinar?"), 5, 5, 105, 8);
    m_pEdit = AddEdit(2021, layers, 50, 20, 10, 12);
    AddOk(22, 38, 32, 12);
    AddCancel(58, 38, 32, 12);
}

void CCoalesceDialog::accept() {
    // When ReadInt gives no value, the dialog stays open and m_nLayers unchanged.
    const auto layers = ReadInt(*m_pEdit, kMinLayers, kMaxLayers);
    if (!layers)
        return;
    m_nLayers = *layers;
    CUnitDialog::accept();
}

} // namespace lumisplit
