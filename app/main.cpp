// Зоревик: a desktop calendar of the Slavic-Aryan reckoning.
#include "CZvApp.h"

#include <QApplication>

int main(int argc, char** argv) {
    QApplication qapp(argc, argv);
    CZvApp app;
    return app.InitInstance();
}
