// Takes the stacking lab's picture after an encryption, for the documentation:
// two shares of a (2,3) scheme stacked, the secret showing.
// Needs a real X server:  xvfb-run -a gui_lab_screenshot <out.png> <secret.bmp>

#include "ScriptedInteraction.h"
#include "princip/FrameLab.h"
#include "princip/PictureView.h"
#include "princip/ShareFrame.h"
#include "princip/StackLab.h"
#include "support/TestSupport.h"

#include <QApplication>
#include <QCheckBox>
#include <QDir>
#include <QFile>
#include <QFileInfo>
#include <QScreen>
#include <QTimer>
#include <cstdio>

int main(int argc, char** argv) {
    QApplication app(argc, argv);
    if (argc != 3) {
        std::fprintf(stderr, "usage: gui_lab_screenshot <out.png> <secret.bmp>\n");
        return 2;
    }
    const QString out = QFileInfo(QString::fromLocal8Bit(argv[1])).absoluteFilePath();
    lumisplit::test::TempDir dir; // the shares land here, not beside the sample
    const QString secret = QString::fromStdString(dir.File("secreto.bmp"));
    if (!QFile::copy(QString::fromLocal8Bit(argv[2]), secret)) {
        std::fprintf(stderr, "cannot copy %s\n", argv[2]);
        return 1;
    }
    const QString previous = QDir::currentPath();

    lumisplit::test::ScriptedInteraction ui;
    lumisplit::CShareFrame frame(ui);
    ui.fileAnswers.push_back(secret);
    frame.OnOpenSecretImage();
    frame.SetThresholdScheme(3, 2);
    ui.yesNoAnswers.push_back(true);
    frame.OnEncrypt();
    lumisplit::CStackLab& lab = frame.Lab().Lab();
    lab.resize(900, 420);
    lab.ShareBox(1).setChecked(true);
    lab.View().FitToView();

    int status = 1;
    QTimer::singleShot(1500, [&] {
        const QPixmap shot = lab.screen()->grabWindow(lab.winId());
        status = shot.save(out) ? 0 : 1;
        app.quit();
    });
    app.exec();
    QDir::setCurrent(previous);
    return status;
}
