// oculet: shows one share picture in a small window of its own. The main
// program starts one viewer per layer of a combine.

#include "oculetDlg.h"

#include <QApplication>
#include <QStringList>
#include <cstdio>
#include <optional>

namespace oculet {

class CViewerApp : public QApplication {
public:
    CViewerApp(int& argc, char** argv) : QApplication(argc, argv) {}

    // Runs the viewer's window until the user closes it; answers the exit code.
    int InitInstance() {
        QStringList args = arguments().mid(1);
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
        dialog.PlaceInCascade(cascade);
        dialog.exec();
        return 0;
    }

private:
    static int Usage() {
        std::fputs("usage: oculet [--cascade N] [SHARE.bmp]\n", stderr);
        return 2;
    }
};

} // namespace oculet

int main(int argc, char** argv) {
    oculet::CViewerApp app(argc, argv);
    return app.InitInstance();
}
