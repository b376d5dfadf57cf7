#pragma once
// CFrontDialog "Criptografía Visual": the window the user meets. Its buttons
// run the hidden main window's commands and draw the secret or the stacked
// result beside them.

#include <QDialog>
#include <QString>
#include <optional>

class QLineEdit;
class QScrollArea;

namespace lumisplit {

class CFrameCommands;

class CFrontDialog : public QDialog {
    Q_OBJECT
public:
    // Control ids, also the controls' object names.
    static constexpr int kSalirId = 2;
    static constexpr int kEditN = 1006;
    static constexpr int kEditK = 1007;
    static constexpr int kEncriptarId = 1008;
    static constexpr int kDesencriptarId = 1009;
    static constexpr int kAbrirId = 1010;

    explicit CFrontDialog(QWidget* parent = nullptr);
    ~CFrontDialog() override;

    // Runs the dialog modally on the frame's commands until SALIR or Escape.
    void DoModalWithFrame(CFrameCommands* pFrame);

    void OnAbrir();
    void OnEncriptar();
    void OnDesencriptar();
    // Shows the main window with its other schemes and methods.
    void OnAvanzado();
    // Draws a picture file as this program reads it in place of the last one,
    // inside the box "Imagen", scrolled when larger; a file it cannot read
    // shows so in place of the picture.
    void DrawImageFile(const QString& path);

protected:
    void keyPressEvent(QKeyEvent* event) override;

private:
    // In place of the picture: a short text.
    void ShowText(const QString& text);
    QRect DialogUnits(int x, int y, int width, int height) const;
    // The n in its edit, when a combine may propose it as its count.
    std::optional<int> LayersProposed() const;

    CFrameCommands* m_pFrame = nullptr; // not owned
    int m_nN = 2;
    int m_nK = 2;
    QLineEdit* m_editN = nullptr;
    QLineEdit* m_editK = nullptr;
    QScrollArea* m_pictureArea = nullptr; // keeps the last picture drawn for every repaint
};

} // namespace lumisplit
