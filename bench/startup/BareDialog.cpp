// The yardstick for start-up: a bare Qt dialog of the main window's size with
// its four buttons and nothing else.
#include <QApplication>
#include <QDialog>
#include <QPushButton>

int main(int argc, char** argv) {
    QApplication app(argc, argv);
    QDialog dialog;
    dialog.setWindowTitle(QStringLiteral("BareDialog"));
    dialog.setFixedSize(747, 583);
    const char* texts[] = {"&Настройки", "&Помощь", "&О программе", "&Выход"};
    const int xs[] = {186, 283, 372, 471};
    for (int i = 0; i < 4; ++i) {
        auto* b = new QPushButton(QString::fromUtf8(texts[i]), &dialog);
        b->setGeometry(xs[i], 546, 79, 26);
        if (i == 3) {
            QObject::connect(b, &QPushButton::clicked, &dialog, &QDialog::accept);
        }
    }
    return dialog.exec();
}
