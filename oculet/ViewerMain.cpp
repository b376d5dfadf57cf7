#include "ViewerMain.h"

#include "oculetDlg.h"

#include <QMessageBox>
#include <cstdio>
#include <optional>

namespace oculet {

namespace {

int Usage() {
    std::fputs(kUsage, stderr);
    return 2;
}

} // namespace

int RunViewer(QStringList args) {
    // --cascade N: the viewer of the Nth layer (from 0) of a combine.
    int cascade = 0;
    if (args.size() >= 2 && args.at(0) == QLatin1String("--cascade")) {
        bool isNumber = false;
        cascade = args.at(1).toInt(&isNumber);
        if (!isNumber || cascade < 0)
            return Usage();
        args = args.mid(2);
    }
    if (args.size() > 1 || (!args.isEmpty() && args.at(0).startsWith(QLatin1String("--"))))
        return Usage();
    std::optional<QString> sharePath;
    if (args.size() == 1)
        sharePath = args.at(0);
    CViewerDlg dialog(sharePath);
    // An empty window would pass for a blank share: say why instead, where a
    // viewer started by lumisplit (with no terminal) is seen too.
    if (const QString problem = dialog.Problem(); !problem.isEmpty()) {
        std::fprintf(stderr, "oculet: %s\n", qUtf8Printable(problem));
        QMessageBox box(QMessageBox::Warning, QStringLiteral("oculet"), problem, QMessageBox::Ok);
        box.exec();
        return 1;
    }
    dialog.PlaceInCascade(cascade);
    dialog.exec();
    return 0;
}

} // namespace oculet
