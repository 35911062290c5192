#include <gtest/gtest.h>

#include <QGuiApplication>

#include <cstdlib>

#include "platform/font_qt.h"

// The offscreen platform renders the same fonts and pixels as X11.
int RunTestsInGuiApplication(int argc, char** argv)
{
    setenv("QT_QPA_PLATFORM", "offscreen", 0);
    QGuiApplication app(argc, argv);
    RegisterFontSubstitutions();  // as the program does at start-up
    return RUN_ALL_TESTS();
}
