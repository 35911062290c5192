#pragma once
// A note's built-in icon as a bitmap for the windows that show it.

class CBitmap;
struct DaySchedule;

// For a built-in icon, replaces the holder's bitmap with bitmap note.iconBitmapId; for a path
// icon leaves the holder as it was.
void LoadNoteIconBitmap(const DaySchedule& note, CBitmap& holder);
