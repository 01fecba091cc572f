// Test main for widget tests: one QApplication, offscreen unless told otherwise.
#include "ZvFonts.h"

#include <QApplication>
#include <QStandardPaths>
#include <gtest/gtest.h>

int main(int argc, char** argv) {
    if (qEnvironmentVariableIsEmpty("QT_QPA_PLATFORM")) {
        qputenv("QT_QPA_PLATFORM", "offscreen");
    }
    QApplication app(argc, argv);
    // No test reads or writes the user's own data folder (their own holidays).
    QStandardPaths::setTestModeEnabled(true);
    // The program's own faces, as its main() installs them.
    ZvInstallFonts();
    ::testing::InitGoogleTest(&argc, argv);
    return RUN_ALL_TESTS();
}
