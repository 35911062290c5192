// Font tests need the GUI toolkit to resolve and render fonts. The application object is made in
// a UTF-8 source (Qt's headers cannot be compiled with code page 932 literals).
#include <gtest/gtest.h>

int RunTestsInGuiApplication(int argc, char** argv);  // gui_app_qt.cpp

int main(int argc, char** argv)
{
    ::testing::InitGoogleTest(&argc, argv);
    return RunTestsInGuiApplication(argc, argv);
}
