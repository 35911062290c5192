#pragma once
// The warning at start when the program directory (or its data/ folder) cannot be written: the
// settings and the notes are kept there, so every save would otherwise fail without a word. It
// is told once, in a message box and on standard error.

// Checks the program directory and, when it exists, its data/ folder; true when both can be
// written (nothing is shown then).
bool WarnIfProgramDirReadOnly();
