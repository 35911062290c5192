/*
 * Runs the application object from the stack; its Run result becomes the exit code.
 */
#include "app/calendar_app.h"

int main(int argc, char** argv)
{
    CCalendarApp app;
    return app.Run(argc, argv);
}
